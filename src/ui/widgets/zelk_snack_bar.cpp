/*
 * Shows a wrapped text in the window's floating stack and takes it away after kShownMs. show()
 * makes the bar already there leave before the new one joins, and each bar's own timer, started in
 * its constructor, calls leave(). sizeFor and paintEvent share the paddings, so the space measured
 * is the space drawn in.
 */
#include "ui/widgets/zelk_snack_bar.h"

#include "ui/kit/desk_decoration.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int kPaddingX = 16;
constexpr int kPaddingY = 14;
} // namespace

ZelkSnackBar* ZelkSnackBar::show(QWidget* context, const QString& text, Tone tone)
{
    // Without a context there is no window to float over, and the caller gets null.
    QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    if (ZelkSnackBar* shown = current(context)) {
        shown->leave();
    }
    auto* bar = new ZelkSnackBar(window, text, tone);
    bar->join();
    return bar;
}

ZelkSnackBar* ZelkSnackBar::current(const QWidget* context)
{
    // The stack can hold other kinds of item; the cast skips them.
    for (FloatingStackItem* item : itemsOf(context ? context->window() : nullptr)) {
        if (auto* bar = qobject_cast<ZelkSnackBar*>(item))
            return bar;
    }
    return nullptr;
}

ZelkSnackBar::ZelkSnackBar(QWidget* window, const QString& text, Tone tone)
    : FloatingStackItem(window), m_text(text), m_tone(tone), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("zelkSnackBar"));
    setAccessibleName(text);
    setFont(AppFonts::text(14, 500));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &FloatingStackItem::leave);
    m_timer->start(kShownMs);
}

QSize ZelkSnackBar::sizeFor(int windowWidth) const
{
    const int width = qMax(0, qMin(kWidth, windowWidth - 2 * kMargin));
    // Measured at the width left for the text: 420 px leaves 388 after both paddings. The wrap
    // flag must match the one in paintEvent, or the lines would break differently from the height
    // reserved.
    const QRect text =
        fontMetrics().boundingRect(QRect(0, 0, width - 2 * kPaddingX, 1000), Qt::TextWordWrap, m_text);
    return {width, text.height() + 2 * kPaddingY};
}

void ZelkSnackBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool dark = AppTheme::isDark(this);
    QColor background = dark ? QColor(0xFF2C2C2E) : QColor(0xFF1F2937);
    QColor text = Qt::white;
    if (m_tone != Tone::Neutral) {
        background = m_tone == Tone::Success ? QColor(0xFF22C55E) : QColor(0xFFEF4444);
        text = dark ? QColor(Qt::white) : QColor(0xFF1F2937);
    }
    DeskDecoration{background, QColor(), 10}.paint(painter, rect());
    painter.setPen(text);
    painter.drawText(rect().adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY),
                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, m_text);
}
