#include "ui/widgets/dialog_layer.h"

#include "ui/kit/desktop_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/motion.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

DialogLayer* DialogLayer::open(QWidget* dialog, QWidget* context, bool dismissible)
{
    auto* layer = new DialogLayer(dialog, context, dismissible);
    layer->ModalLayer::open();
    return layer;
}

DialogLayer::DialogLayer(QWidget* dialog, QWidget* context, bool dismissible)
    : ModalLayer(context, dismissible), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("dialogLayer"));
    setPanel(dialog);
    m_animation->setDuration(kDurationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
}

void DialogLayer::placePanel()
{
    QWidget* dialog = panel();
    const int insetX = desktopDialogInset(width());
    const int maxWidth = qMax(0, width() - 2 * insetX);
    const int maxHeight = qMax(0, height() - 80);
    const QSize hint = dialog->sizeHint();
    const int w = std::clamp(hint.width(), qMin(dialog->minimumSizeHint().width(), maxWidth), maxWidth);
    // Never shorter than the dialog asks for; taller when its width makes its texts wrap.
    const int wanted =
        dialog->hasHeightForWidth() ? qMax(dialog->heightForWidth(w), hint.height()) : hint.height();
    const int h = qMin(wanted, maxHeight);
    dialog->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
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
