/*
 * Assembles a tappable card from a plus square, two stacked texts and a chevron, leaving the
 * drawing and tap handling to SetupSurface.
 */
#include "features/guided_setup/widgets/custom_type_button.h"

#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/color_opacity.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Passed to the base as a function of the colours, not as a finished look, so the card colour
// comes from the SetupColors it is given.
SetupSurface::Look outline(const SetupColors& colors)
{
    return {colors.card(), withOpacity(SetupColors::accent(), 0.35), 1, false};
}
} // namespace

CustomTypeButton::CustomTypeButton(const QString& title, const QString& subtitle, std::function<void()> onTap,
                                   QWidget* parent)
    : SetupSurface(18, outline, parent)
{
    setObjectName(QStringLiteral("customTypeButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(SetupSurface::glyphSquare(QStringLiteral("add"), 40));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new DeskLabel(title, DeskTextStyle(15, 700));
    texts->addWidget(m_title);
    auto* sub = new DeskLabel(subtitle, DeskTextStyle(12, 400, DeskTextTone::muted));
    sub->setWrap(true);
    texts->addWidget(sub);
    // The stretch gives the texts the spare width and pushes the chevron to the right edge.
    row->addLayout(texts, 1);
    row->addWidget(new DeskGlyph(QStringLiteral("chevron_right"), 22, DeskTextTone::accent));
    setOnTap(std::move(onTap));
}

// Read back from the label, so there is no second copy to keep in step.
QString CustomTypeButton::title() const
{
    return m_title->text();
}
