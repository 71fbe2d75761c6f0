/*
 * Paints a capsule whose colours follow one of two schemes, picked by whether m_tone is valid.
 * setState() stores the label and the flag, and sizeHint() and paintEvent() work from these at
 * each call, so a theme change needs no stored colours updated.
 */
#include "ui/kit/desk_status_pill.h"

#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QPainter>
#include <cmath>

namespace {
// Moves each channel 12 % of the way to white or black: 100 becomes 119 on dark and 88 on light.
QColor toneLabel(QColor tone, bool dark)
{
    const QColor toward = dark ? QColor(Qt::white) : QColor(Qt::black);
    const auto mix = [](int from, int to) { return int(std::lround(from + (to - from) * 0.12)); };
    return QColor(mix(tone.red(), toward.red()), mix(tone.green(), toward.green()),
                  mix(tone.blue(), toward.blue()));
}
} // namespace

DeskStatusPill::DeskStatusPill(const QString& label, bool on, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("deskStatusPill"));
    setFont(AppFonts::text(12, 600));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setState(label, on);
}

// Starts as an off pill, then the tone takes over. While it is valid the on flag has no effect on
// the colours, and an invalid tone leaves the off look.
DeskStatusPill::DeskStatusPill(const QString& label, QColor tone, QWidget* parent)
    : DeskStatusPill(label, false, parent)
{
    m_tone = tone;
}

void DeskStatusPill::setState(const QString& label, bool on)
{
    m_label = label;
    m_on = on;
    setAccessibleName(label);
    // The width follows the label, so the layout has to measure the pill again.
    updateGeometry();
    update();
}

QColor DeskStatusPill::color(bool on, bool dark)
{
    if (on)
        return dark ? QColor(0xFF90CA90) : QColor(0xFF2F7D33);
    return DeskPalette::muted(dark);
}

QSize DeskStatusPill::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QSize padding = m_tone.isValid() ? QSize(20, 8) : QSize(16, 6);
    return {metrics.horizontalAdvance(m_label) + padding.width(), metrics.height() + padding.height()};
}

void DeskStatusPill::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QColor fill;
    QColor label;
    if (m_tone.isValid()) {
        fill = withOpacity(m_tone, dark ? 0.16 : 0.10);
        label = toneLabel(m_tone, dark);
    } else {
        label = color(m_on, dark);
        fill = withOpacity(label, 0.12);
    }
    QPainter painter(this);
    DeskDecoration{fill, QColor(), height() / 2.0}.paint(painter, rect());
    painter.setPen(label);
    painter.drawText(rect(), Qt::AlignCenter, m_label);
}
