#include "ui/widgets/dialog_layer.h"

#include "ui/kit/desktop_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/motion.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

DialogLayer* DialogLayer::open(QWidget* dialog, QWidget* context, bool dismissible, QWidget* anchor)
{
    auto* layer = new DialogLayer(dialog, context, dismissible, anchor);
    layer->ModalLayer::open();
    return layer;
}

DialogLayer::DialogLayer(QWidget* dialog, QWidget* context, bool dismissible, QWidget* anchor)
    : ModalLayer(context, dismissible), m_anchor(anchor), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("dialogLayer"));
    setPanel(dialog);
    m_animation->setDuration(kDurationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
}

void DialogLayer::placePanel()
{
    place();
    // The window's layouts move the anchor after the layer has been resized: follow it once they settle.
    // Posted as a layout request, it comes after those of the widgets that move the anchor.
    if (m_anchor && !m_followPending) {
        m_followPending = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
}

bool DialogLayer::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest && m_followPending) {
        m_followPending = false;
        place();
        return true;
    }
    return ModalLayer::event(event);
}

void DialogLayer::place()
{
    QWidget* dialog = panel();
    const int insetX = desktopDialogInset(width());
    const int maxWidth = qMax(0, width() - 2 * insetX);
    const int maxHeight = qMax(0, height() - 80);
    const QSize hint = dialog->sizeHint();
    const int w = std::clamp(qMax(hint.width(), dialog->minimumWidth()),
                             qMin(dialog->minimumSizeHint().width(), maxWidth), maxWidth);
    // Never shorter than the dialog asks for; taller when its width makes its texts wrap.
    const int wanted =
        dialog->hasHeightForWidth() ? qMax(dialog->heightForWidth(w), hint.height()) : hint.height();
    // Placed by the size it will really take (a minimum above the window's room still holds).
    const QSize size = QSize(w, qMin(wanted, maxHeight)).expandedTo(dialog->minimumSize());
    const QPoint centred((width() - size.width()) / 2, (height() - size.height()) / 2);
    dialog->setGeometry(QRect(anchoredAt(size).value_or(centred), size));
}

std::optional<QPoint> DialogLayer::anchoredAt(QSize size) const
{
    if (!m_anchor || !m_anchor->isVisible())
        return std::nullopt;
    const QRect row(mapFromGlobal(m_anchor->mapToGlobal(QPoint(0, 0))), m_anchor->size());
    // Under the row's right end, so that the row's own value stays in sight above it.
    const int x = std::clamp(row.right() + 1 - size.width(), kEdgeMargin,
                             qMax(kEdgeMargin, width() - kEdgeMargin - size.width()));
    int y = row.bottom() + 1 + kAnchorGap;
    if (y + size.height() > height() - kEdgeMargin)
        y = row.top() - kAnchorGap - size.height();
    y = std::clamp(y, kEdgeMargin, qMax(kEdgeMargin, height() - kEdgeMargin - size.height()));
    return QPoint(x, y);
}

void DialogLayer::fade(qreal from, qreal to, std::function<void()> done)
{
    m_animation->stop();
    m_animation->disconnect(this);
    auto* effect = new QGraphicsOpacityEffect(panel());
    effect->setOpacity(from);
    panel()->setGraphicsEffect(effect);
    m_t = from;
    m_animation->setStartValue(from);
    m_animation->setEndValue(to);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toReal();
        if (auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(panel()->graphicsEffect()))
            opacity->setOpacity(m_t);
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this, done = std::move(done)] {
        panel()->setGraphicsEffect(nullptr);
        done();
    });
    m_animation->start();
}

void DialogLayer::animateIn()
{
    if (Motion::reduced())
        return;
    fade(0, 1, [] {});
}

void DialogLayer::animateOut(std::function<void()> done)
{
    if (Motion::reduced()) {
        hide();
        done();
        return;
    }
    fade(m_t, 0, [this, done = std::move(done)] {
        hide();
        done();
    });
}

void DialogLayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), blackAt(kBarrierOpacity * m_t));
}
