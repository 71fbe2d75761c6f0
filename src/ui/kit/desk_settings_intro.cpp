/*
 * Introduces a settings page with an icon tile at the left and, beside it, a title row above a
 * wrapped text. The title, the text and the optional pill are handed to the layouts, which give
 * them their parent. `setTexts` replaces the two texts in place, while the icon and the pill stay
 * as they were built.
 */
#include "ui/kit/desk_settings_intro.h"

#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_status_pill.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
class IconTile : public QWidget {
  public:
    explicit IconTile(const QString& icon)
    {
        setFixedSize(44, 44);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new DeskGlyph(icon, 22, DeskTextTone::accent), 0, Qt::AlignCenter);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        // The fill is worked out at each paint, so after a theme change a repaint is enough.
        QPainter painter(this);
        DeskDecoration{DeskSettingsIntro::tileFill(AppTheme::isDark(this)), QColor(), 12}.paint(painter,
                                                                                                rect());
    }
};
} // namespace

DeskSettingsIntro::DeskSettingsIntro(Spec spec, QWidget* parent)
    : QWidget(parent), m_title(new DeskLabel(spec.title, {15, 600})),
      m_text(new DeskLabel(spec.text, {13, 400, DeskTextTone::muted, QColor(), 0, 1.45})), m_pill(spec.pill)
{
    setObjectName(QStringLiteral("deskSettingsIntro"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 20);
    row->setSpacing(14);
    // Kept at the top, so the tile stays beside the title when the text wraps onto more lines.
    row->addWidget(new IconTile(spec.icon), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(m_title);
    if (m_pill)
        titleRow->addWidget(m_pill, 0, Qt::AlignVCenter);
    // Takes the spare width, which keeps the pill right after the title instead of spreading the
    // two apart.
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    m_text->setWrap(true);
    column->addWidget(m_text);
    // The stretch gives the column all the width the tile leaves, and the text wraps within it.
    row->addLayout(column, 1);
}

QColor DeskSettingsIntro::tileFill(bool dark)
{
    return withOpacity(DeskPalette::accent(), dark ? 0.22 : 0.10);
}

void DeskSettingsIntro::setTexts(const QString& title, const QString& text)
{
    m_title->setText(title);
    m_text->setText(text);
}
