/*
 * Mirrors the router's page stack in a stacked layout. Every change signal leads to sync(), which
 * builds widgets for new page ids, drops those whose ids have left the stack and then raises the
 * last page. The page id is the key throughout, so a page that stays on the stack keeps its widget
 * and state.
 */
#include "app/router/router_view.h"

#include "core/platform/crash_hooks.h"

#include <QStackedLayout>
#include <QTimer>

RouterView::RouterView(std::shared_ptr<Router> router, QWidget* parent)
    : QWidget(parent), m_router(std::move(router)), m_layout(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("routerView"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_router.get(), &Router::changed, this, &RouterView::sync);
    // The router may hold pages already, and no signal will come for those.
    sync();
}

QWidget* RouterView::currentPage() const
{
    return m_layout->currentWidget();
}

// Gives back a widget in all cases, since sync() uses the result without a null check. A missing
// builder, a null result or an exception yields an empty widget, and only the exception is
// reported.
QWidget* RouterView::build(const Router::Page& page)
{
    try {
        if (page.builder) {
            if (QWidget* widget = page.builder(page.match, *m_router))
                return widget;
        }
    } catch (...) {
        CrashHooks::reportUncaught(std::current_exception());
        // A page that cannot be built sends the application back through the start-up chain.
        if (page.match.location != Router::kSplashLocation) {
            // Deferred to the event loop because this runs inside sync(), which is still walking
            // the router's pages. The splash itself is excluded above, as its own failure would
            // otherwise repeat without end.
            QTimer::singleShot(0, m_router.get(),
                               [router = m_router.get()] { router->go(Router::kSplashLocation); });
        }
    }
    return new QWidget;
}

void RouterView::sync()
{
    // The ids on the stack now; the second loop removes what is not among them.
    QSet<quint64> live;
    for (const Router::Page& page : m_router->pages()) {
        live.insert(page.id);
        if (m_pages.contains(page.id))
            continue;
        QWidget* widget = build(page);
        widget->setProperty("routeName", page.match.name);
        // The layout and m_pages hold the presented widget, while the router is given the page's
        // own widget below. The two differ when a presenter wraps the page.
        QWidget* shown = m_presenter ? m_presenter(widget, page) : widget;
        m_layout->addWidget(shown);
        m_pages.insert(page.id, shown);
        m_router->attachWidget(page.id, widget);
    }
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (live.contains(it.key())) {
            ++it;
            continue;
        }
        // The entry is a QPointer and may be null if the widget was destroyed elsewhere; the entry
        // is erased either way.
        if (QWidget* gone = it.value()) {
            m_layout->removeWidget(gone);
            gone->hide();
            gone->deleteLater(); // the page may be the one whose code is navigating now
        }
        it = m_pages.erase(it);
    }
    // Raised last, once new pages are in the layout and old ones are out of it.
    if (!m_router->pages().isEmpty()) {
        if (QWidget* top = m_pages.value(m_router->pages().last().id))
            m_layout->setCurrentWidget(top);
    }
}
