/*
 * Hides the page and plays its snapshot on an overlay in its place. The factories either apply the
 * end values at once and return null, or build an overlay that starts its own animation. Animation
 * values go through setProgress to the caller's tick handler and a repaint; the animation's end
 * leads to finish, which brings back an opening page with its focus and held keys, runs the done
 * handler and deletes the overlay.
 */
#include "ui/kit/page_motion.h"

#include "ui/theme/motion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

QEasingCurve PageMotion::emphasizedCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.24, 1.0), QPointF(0.4, 1.0), QPointF(1.0, 1.0));
    return curve;
}

PageMotion* PageMotion::fadeUpwards(QWidget* page, bool opening, int durationMs, std::function<void()> done)
{
    // The page's visibility is left as it is here, whereas a played closing leaves it hidden; done
    // has already run when the caller gets the null.
    if (Motion::reduced()) {
        if (done)
            done();
        return nullptr;
    }
    return new PageMotion(page, Style::FadeUpwards, opening, durationMs, QEasingCurve::Linear, {},
                          std::move(done));
}

PageMotion* PageMotion::glass(QWidget* page, bool opening, std::function<void(qreal)> onTick,
                              std::function<void()> done)
{
    if (Motion::reduced()) {
        if (onTick)
            onTick(opening ? 1 : 0);
        if (done)
            done();
        return nullptr;
    }
    // Halfway through closing, ease-in has covered 0.125 of the way, so progress is still 0.875:
    // the page lingers, then goes quickly.
    return new PageMotion(page, Style::Glass, opening, opening ? 310 : 175,
                          opening ? emphasizedCurve() : QEasingCurve(QEasingCurve::InCubic),
                          std::move(onTick), std::move(done));
}

// The overlay is the page's sibling, as a child would be hidden along with it.
PageMotion::PageMotion(QWidget* page, Style style, bool opening, int durationMs, QEasingCurve curve,
                       std::function<void(qreal)> onTick, std::function<void()> done)
    : QWidget(page->parentWidget()), m_page(page), m_style(style), m_opening(opening),
      m_progress(opening ? 0 : 1), m_animation(new QVariantAnimation(this)), m_onTick(std::move(onTick)),
      m_done(std::move(done))
{
    setObjectName(QStringLiteral("pageMotion"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(page->geometry());
    m_snapshot = page->grab();
    // Read before hide(), which makes Qt move the focus off the page.
    if (QWidget* focused = QApplication::focusWidget(); focused && page->isAncestorOf(focused))
        m_focus = focused;
    page->hide();
    m_focusWhileHidden = QApplication::focusWidget();
    // An opening page that has the keys keeps them: what is typed meanwhile
    // would otherwise reach whatever Qt moved the focus to (the sidebar).
    if (opening && m_focus)
        qApp->installEventFilter(this);
    show();
    raise();
    m_animation->setStartValue(opening ? 0.0 : 1.0);
    m_animation->setEndValue(opening ? 1.0 : 0.0);
    m_animation->setDuration(durationMs);
    // Closing runs the curve backwards in time, as a reversed route animation does.
    m_animation->setEasingCurve(curve);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setProgress(v.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, &PageMotion::finish);
    setProgress(m_progress);
    m_animation->start();
}

PageMotion::~PageMotion() = default;

void PageMotion::setProgress(qreal t)
{
    m_progress = t;
    if (m_onTick)
        m_onTick(t);
    update();
}

void PageMotion::finish()
{
    // First, or the held keys sent below would be caught and held again.
    qApp->removeEventFilter(this);
    m_animation->stop();
    setProgress(m_opening ? 1 : 0);
    if (m_page && m_opening) {
        m_page->show();
        if (m_focus && m_focus->isVisible() && QApplication::focusWidget() == m_focusWhileHidden)
            m_focus->setFocus(Qt::OtherFocusReason);
        // Each key to where the focus is then: one may move it (Tab) or close the page.
        for (const std::unique_ptr<QKeyEvent>& key : std::exchange(m_heldKeys, {})) {
            QWidget* target = QApplication::focusWidget();
            if (!target || !m_page || !m_page->isAncestorOf(target))
                break;
            QCoreApplication::sendEvent(target, key.get());
        }
    }
    // Emptied before the call, so a handler that calls finish() again does not run twice.
    if (m_done)
        std::exchange(m_done, {})();
    deleteLater();
}

bool PageMotion::eventFilter(QObject* watched, QEvent* event)
{
    // An application-wide filter can see one key at several receivers, such as the window and then
    // the widget; only its delivery to the focus widget is held.
    if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget() || !m_page ||
        !window()->isAncestorOf(static_cast<QWidget*>(watched)))
        return false;
    // A copy, as the event itself does not outlive its delivery.
    m_heldKeys.push_back(std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(event->clone())));
    return true;
}

void PageMotion::paintEvent(QPaintEvent*)
{
    const qreal t = qBound(0.0, m_progress, 1.0);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF size = m_snapshot.deviceIndependentSize();
    if (m_style == Style::FadeUpwards) {
        // The animation is linear and the curves apply here: at t = 0.5 opacity is 0.25 and slide
        // 0.875, so a page 800 high sits 25 px low.
        p.setOpacity(QEasingCurve(QEasingCurve::InQuad).valueForProgress(t));
        const qreal slide = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
        p.drawPixmap(QPointF(0, size.height() * 0.25 * (1 - slide)), m_snapshot);
        return;
    }
    p.setOpacity(t);
    const qreal scale = 0.97 + 0.03 * t;
    p.translate(size.width() / 2, size.height() / 2);
    p.scale(scale, scale);
    p.translate(-size.width() / 2, -size.height() / 2);
    p.drawPixmap(QPointF(0, 0), m_snapshot);
}
