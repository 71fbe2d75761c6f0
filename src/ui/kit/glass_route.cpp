/*
 * Stacks a page over a backdrop made from a snapshot of what lay below, and drives both with one
 * transition. The route takes the snapshot when it is built, open() and close() run the page's
 * motion, and each step passes its progress to the backdrop, which repaints its blur and its halos
 * or veil. The two functions at the end build such a route and push one through the router.
 */
#include "ui/kit/glass_route.h"

#include "ui/kit/backdrop_blur.h"
#include "ui/kit/desk_halos.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/page_motion.h"
#include "ui/navigation/router.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <cmath>

GlassBackdrop::GlassBackdrop(bool isFirstRoute, QWidget* parent) : QWidget(parent), m_first(isFirstRoute)
{
    setObjectName(QStringLiteral("glassBackdrop"));
}

void GlassBackdrop::setBackdropSource(QWidget* source)
{
    m_snapshot = source ? source->grab().toImage() : QImage();
    // No real sigma is negative, so the next paint blurs the new snapshot even at an unchanged
    // progress.
    m_blurredSigma = -1;
    update();
}

void GlassBackdrop::setProgress(qreal t)
{
    m_t = qBound(0.0, t, 1.0);
    update();
}

void GlassBackdrop::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter p(this);
    if (!m_snapshot.isNull()) {
        // Re-blur only when the radius moved noticeably: a few steps suffice to the eye.
        const qreal sigma = std::round(24 * m_t / 3) * 3;
        // Sigma moves in steps of 3: t = 0.3 gives 7.2, rounded to 6, and t = 0.5 gives 12. Frames
        // that fall on the same step reuse the blurred image.
        if (sigma != m_blurredSigma) {
            m_blurred = BackdropBlur::blurred(m_snapshot, sigma);
            m_blurredSigma = sigma;
        }
        p.drawImage(rect(), m_blurred);
    }
    if (m_first) {
        p.setOpacity(m_t);
        DeskHalos::paint(p, rect(), dark);
    } else {
        p.fillRect(rect(), blackAt(veilOpacity(dark, m_t)));
    }
}

GlassRoute::GlassRoute(QWidget* page, bool isFirstRoute, QWidget* backdropSource, QWidget* parent)
    : QWidget(parent), m_page(page), m_backdrop(new GlassBackdrop(isFirstRoute, this))
{
    setObjectName(QStringLiteral("glassRoute"));
    // Over the window's bars: the keyboard stays on the page.
    DeskKeyboard::markLayer(this);
    m_backdrop->setBackdropSource(backdropSource);
    page->setParent(this);
    // The backdrop fills the same rectangle, so the page has to stay above it.
    page->raise();
}

void GlassRoute::resizeEvent(QResizeEvent* event)
{
    // open() passes null to place both children before the motion starts; the base class needs a
    // real event.
    if (event)
        QWidget::resizeEvent(event);
    m_backdrop->setGeometry(rect());
    m_page->setGeometry(rect());
}

bool GlassRoute::focusNextPrevChild(bool next)
{
    // A control of the page that hides (a step leaving) hands the focus on inside the page, not to the bars.
    if (m_closing)
        return QWidget::focusNextPrevChild(next);
    if (QWidget* w = DeskKeyboard::nextStopIn(this, QApplication::focusWidget(), next))
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Reported as handled even when no stop was found, so that Qt does not look for one outside
    // the route.
    return true;
}

void GlassRoute::open()
{
    resizeEvent(nullptr);
    // The guarded pointer lets a step that comes after the backdrop's deletion do nothing.
    QPointer<GlassBackdrop> backdrop = m_backdrop;
    PageMotion::glass(m_page, true, [backdrop](qreal t) {
        if (backdrop)
            backdrop->setProgress(t);
    });
}

void GlassRoute::close(std::function<void()> done)
{
    // Set before the motion starts, so focus can leave the page while it is still fading out.
    m_closing = true;
    DeskKeyboard::markLayer(this, false);
    QPointer<GlassBackdrop> backdrop = m_backdrop;
    PageMotion::glass(
        m_page, false,
        [backdrop](qreal t) {
            if (backdrop)
                backdrop->setProgress(t);
        },
        std::move(done));
}

GlassRoute* desktopGlassPage(QWidget* page, bool isFirstRoute, QWidget* below)
{
    auto* route = new GlassRoute(page, isFirstRoute, below);
    // Opens once the page stack has placed and shown it.
    QTimer::singleShot(0, route, [route] { route->open(); });
    return route;
}

QCoro::Task<QVariant> desktopGlassRoute(Router& router, std::function<QWidget*()> builder)
{
    // The builder is moved into the callback, which therefore does not depend on this function's
    // argument after the return.
    return router.pushPage(kGlassRouteName,
                           [builder = std::move(builder)](const RouteMatch&, Router&) { return builder(); });
}
