/*
 * Shows a currency code as a small tappable surface. The label holds the code itself, and m_onTap
 * keeps the callback so that tapping can be switched off and on again.
 */
#include "features/guided_setup/widgets/devise_chip.h"

#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/color_opacity.h"

#include <QHBoxLayout>

DeviseChip::DeviseChip(const QString& devise, std::function<void()> onTap, qreal radius, int height,
                       QWidget* parent)
    : SetupSurface(
          radius,
          [](const SetupColors&) {
              return Look{withOpacity(SetupColors::accent(), 0.10), QColor(), 0, false};
          },
          parent),
      m_onTap(std::move(onTap)), m_code(new DeskLabel(devise, DeskTextStyle(14, 800, DeskTextTone::accent)))
{
    setObjectName(QStringLiteral("deviseChip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(2);
    row->addWidget(m_code);
    row->addWidget(new DeskGlyph(QStringLiteral("expand_more"), 18, DeskTextTone::accent));
    if (height > 0)
        setFixedHeight(height);
    // Fixed in width, so a layout does not stretch the chip. Its height is fixed too when one was
    // given.
    setSizePolicy(QSizePolicy::Fixed, height > 0 ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    setTapEnabled(true);
}

void DeviseChip::setDevise(const QString& devise)
{
    m_code->setText(devise);
    // A new code can have another width, so the layout must ask for the size again.
    updateGeometry();
}

QString DeviseChip::devise() const
{
    return m_code->text();
}

// Disabling hands the surface an empty function and leaves m_onTap untouched for the next
// enabling.
void DeviseChip::setTapEnabled(bool enabled)
{
    setOnTap(enabled ? m_onTap : std::function<void()>());
}
