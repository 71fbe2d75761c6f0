#include "ui/navigation/router_view.h"

#include "ui/kit/desk_keyboard.h"

#include <QApplication>
#include <QStackedLayout>
#include <QTimer>

RouterView::RouterView(std::shared_ptr<Router> router, QWidget* parent)
    : QWidget(parent), m_router(std::move(router)), m_layout(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("routerView"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_router.get(), &Router::changed, this, &RouterView::sync);
    sync();
}

QWidget* RouterView::currentPage() const
{
    QWidget* shown = m_layout->currentWidget();
    const auto presented = m_presented.constFind(shown);
    return presented != m_presented.cend() ? presented.value().data() : shown;
}

QWidget* RouterView::currentPresentation() const
{
    return m_layout->currentWidget();
}

bool RouterView::focusNextPrevChild(bool next)
{
    // A control of the page that hides or is disabled (a row drawn anew after a save) keeps the focus
    // in the page, never hands it to the sidebar: the page holds it meanwhile, then gives it to the
    // same control once drawn again, else to where the page goes back to.
    QWidget* page = currentPage();
    QWidget* focus = QApplication::focusWidget();
    if (!page || !page->isVisible() || !focus || !page->isAncestorOf(focus) ||
        (focus->isVisible() && focus->isEnabled()))
        return QWidget::focusNextPrevChild(next);
    const DeskKeyboard::FocusTrace trace = DeskKeyboard::FocusTrace::of(focus);
    page->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, page, [page, trace] {
        if (QApplication::focusWidget() != page)
            return;
        if (QWidget* again = trace.findIn(page))
            again->setFocus(Qt::OtherFocusReason);
        else
            DeskKeyboard::focusBack(page);
    });
    return true;
}

QWidget* RouterView::build(const Router::Page& page)
{
    QString failure;
    try {
        if (page.builder) {
            if (QWidget* widget = page.builder(page.match, *m_router))
                return widget;
        }
        failure = QStringLiteral("no page");
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    qWarning("Route %s cannot be shown: %s", qPrintable(page.match.name), qPrintable(failure));
    // A page that cannot be built sends the application back through the start-up chain.
    if (page.match.location != Router::kSplashLocation)
        QTimer::singleShot(0, m_router.get(),
                           [router = m_router.get()] { router->go(Router::kSplashLocation); });
    return new QWidget;
}

void RouterView::sync()
{
    // A page built here may navigate at once; its change is applied after this one.
    if (m_syncing) {
        m_resync = true;
        return;
    }
    m_syncing = true;
    do {
        m_resync = false;
        syncOnce();
    } while (m_resync);
    m_syncing = false;
}

void RouterView::syncOnce()
{
    const QList<Router::Page> pages = m_router->pages();
    QPointer<QWidget> top = m_layout->currentWidget();
    const bool backToKept = !pages.isEmpty() && m_pages.contains(pages.last().id);
    QSet<quint64> live;
    for (const Router::Page& page : pages)
        live.insert(page.id);
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (live.contains(it.key())) {
            ++it;
            continue;
        }
        if (QWidget* gone = it.value()) {
            m_presented.remove(gone);
            m_layout->removeWidget(gone);
            gone->hide();
            gone->deleteLater(); // the page may be the one whose code is navigating now
        }
        it = m_pages.erase(it);
    }
    for (const Router::Page& page : pages) {
        if (m_pages.contains(page.id))
            continue;
        QWidget* widget = build(page);
        widget->setProperty("routeName", page.match.name);
        DeskKeyboard::markScope(widget, true);
        QWidget* shown = m_presenter ? m_presenter(widget, page) : widget;
        if (shown != widget)
            m_presented.insert(shown, widget);
        m_layout->addWidget(shown);
        m_pages.insert(page.id, shown);
        m_router->attachWidget(page.id, widget);
    }
    if (!pages.isEmpty()) {
        if (QWidget* shown = m_pages.value(pages.last().id))
            m_layout->setCurrentWidget(shown);
    }
    // The top page left for one that was already under it.
    if (top && m_layout->indexOf(top) < 0 && backToKept && m_leaving)
        m_leaving(top);
}
