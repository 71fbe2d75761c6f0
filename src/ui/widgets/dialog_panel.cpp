#include "ui/widgets/dialog_panel.h"

#include "ui/kit/desk_decoration.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QPainter>

DialogPanel::DialogPanel(qreal radius, Look look, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_look(look)
{
}

QColor DialogPanel::fill(Look look, bool dark)
{
    return look == Look::Themed && dark ? QColor(0xFF262626) : QColor(Qt::white);
}

bool DialogPanel::isDarkSurface() const
{
    return m_look == Look::Themed && AppTheme::isDark(this);
}

void DialogPanel::paintEvent(QPaintEvent*)
{
    const bool dark = isDarkSurface();
    QPainter painter(this);
    DeskDecoration{fill(m_look, dark), dark ? whiteAt(0.10) : QColor(), m_radius}.paint(painter, rect());
}
