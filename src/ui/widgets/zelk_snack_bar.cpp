#include "ui/widgets/zelk_snack_bar.h"

#include "ui/kit/desk_decoration.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace {
constexpr int kMargin = 24;
constexpr int kPaddingX = 16;
constexpr int kPaddingY = 14;
} // namespace

ZelkSnackBar* ZelkSnackBar::show(QWidget* context, const QString& text, Tone tone)
{
    QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    if (ZelkSnackBar* shown = current(context)) {
        // Gone for readers at once, although deleted on the next turn of the loop.
        shown->setObjectName(QStringLiteral("zelkSnackBarLeaving"));
        shown->hide();
        shown->deleteLater();
    }
    auto* bar = new ZelkSnackBar(window, text, tone);
    bar->QWidget::show();
    bar->raise();
    return bar;
}

ZelkSnackBar* ZelkSnackBar::current(const QWidget* context)
{
    const QWidget* window = context ? context->window() : nullptr;
    return window
               ? window->findChild<ZelkSnackBar*>(QStringLiteral("zelkSnackBar"), Qt::FindDirectChildrenOnly)
               : nullptr;
}

ZelkSnackBar::ZelkSnackBar(QWidget* window, const QString& text, Tone tone)
    : QWidget(window), m_text(text), m_tone(tone), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("zelkSnackBar"));
    setAccessibleName(text);
    setFont(AppFonts::text(14, 500));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QObject::deleteLater);
    m_timer->start(kShownMs);
    window->installEventFilter(this);
    place();
}

void ZelkSnackBar::place()
{
    const QWidget* window = parentWidget();
    const int width = qMin(kWidth, window->width() - 2 * kMargin);
    const QRect text =
        fontMetrics().boundingRect(QRect(0, 0, width - 2 * kPaddingX, 1000), Qt::TextWordWrap, m_text);
    const int height = text.height() + 2 * kPaddingY;
    setGeometry((window->width() - width) / 2, window->height() - kMargin - height, width, height);
}

bool ZelkSnackBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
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
