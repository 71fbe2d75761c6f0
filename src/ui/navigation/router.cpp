/*
 * Keeps a stack of pages, made by matching a location against a flattened route table. go rebuilds
 * the whole stack, replace swaps its top, and a push adds one page and returns a task that ends
 * with that page's result. A fresh id ties each pushed page to its waiter in m_results. Changes
 * update m_pages first, then emit changed, then wake the waiters, so resumed callers see the new
 * stack. Locations that match nothing lead to kSplashLocation.
 */
#include "ui/navigation/router.h"

#include <QCoro/QCoroSignal>
#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

// Wakes the caller of a push when its page goes.
class RouterPageSignal : public QObject {
    Q_OBJECT
  signals:
    void finished();
};

// Shared between m_results and the waiting coroutine, so it stays valid for the caller after the
// page, or the router itself, is gone.
struct Router::PageResult {
    RouterPageSignal signal;
    QVariant value;
    bool done = false;

    void finish(const QVariant& result)
    {
        // The first result stands; later calls neither change it nor wake anyone.
        if (done)
            return;
        // Value and flag are set before the signal, because the waiter it wakes reads the value.
        value = result;
        done = true;
        emit signal.finished();
    }
};

// A route with its full pattern and the chain of routes from the top of the table to it.
struct Router::FlatRoute {
    QStringList segments;
    struct Level {
        QString name;
        PageBuilder builder;
        // Counted from the root: for ":id" under "/goals" the chain holds the counts 1 and 2.
        int segmentCount;
    };
    QList<Level> chain;
};

namespace {
QStringList segmentsOf(const QString& path)
{
    return path.split(u'/', Qt::SkipEmptyParts);
}
} // namespace

Router::Router(QList<RouteDefinition> routes, const QString& initialLocation, QObject* parent)
    : QObject(parent)
{
    std::function<void(const QList<RouteDefinition>&, const QStringList&, const QList<FlatRoute::Level>&)>
        add = [&](const QList<RouteDefinition>& level, const QStringList& parentSegments,
                  const QList<FlatRoute::Level>& parentChain) {
            for (const RouteDefinition& route : level) {
                FlatRoute flat;
                flat.segments = parentSegments + segmentsOf(route.path);
                flat.chain = parentChain;
                flat.chain.append({route.name, route.builder, int(flat.segments.size())});
                m_routes.append(flat);
                add(route.routes, flat.segments, flat.chain);
            }
        };
    // Routes are stored depth first, parents before children, and resolve takes the first match. A
    // fixed path such as "new" must therefore be registered before a sibling ":id", which would
    // match it too.
    add(routes, {}, {});

    const bool platformDefault = initialLocation.isEmpty() || initialLocation == QStringLiteral("/");
    go(platformDefault ? kSplashLocation : initialLocation);
}

Router::~Router()
{
    // Nobody waits for ever on a page of a router that is gone.
    releaseWaiters();
}

void Router::releaseWaiters()
{
    // Taken first: a waiter that wakes may drop the last hold on the router.
    const auto results = std::exchange(m_results, {});
    for (const auto& result : results)
        result->finish({});
}

std::optional<QList<Router::Page>> Router::resolve(const QString& location, const QVariant& extra) const
{
    const QUrl url(location);
    // Only paths within the app pass: a scheme, a host or a missing leading slash is refused.
    if (!url.isValid() || !url.scheme().isEmpty() || !url.host().isEmpty() || !url.path().startsWith(u'/'))
        return std::nullopt;
    // Empty segments are dropped, so "/goals/" matches like "/goals".
    const QStringList segments = segmentsOf(url.path(QUrl::FullyDecoded));
    QMap<QString, QString> query;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        // The first value of a repeated key wins: "?id=1&id=2" gives 1.
        if (!query.contains(key))
            query.insert(key, value);
    }

    for (const FlatRoute& route : m_routes) {
        if (route.segments.size() != segments.size())
            continue;
        QMap<QString, QString> parameters;
        bool matches = true;
        for (int i = 0; i < segments.size() && matches; ++i) {
            if (route.segments[i].startsWith(u':'))
                parameters.insert(route.segments[i].mid(1), segments[i]);
            else
                matches = route.segments[i] == segments[i];
        }
        if (!matches)
            continue;

        QList<Page> pages;
        const QStringList rawSegments = url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts);
        // Each level of the chain becomes a page, so "/goals/7" puts "/goals" under the detail
        // page and a pop has somewhere to go back to.
        for (const FlatRoute::Level& level : route.chain) {
            const bool leaf = level.segmentCount == segments.size();
            Page page;
            page.builder = level.builder;
            page.match.name = level.name;
            page.match.extra = extra;
            if (leaf) {
                page.match.location = u'/' + rawSegments.join(u'/');
                if (url.hasQuery())
                    page.match.location += u'?' + url.query(QUrl::FullyEncoded);
                page.match.pathParameters = parameters;
                page.match.queryParameters = query;
            } else {
                page.match.location = u'/' + rawSegments.mid(0, level.segmentCount).join(u'/');
                for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
                    // A parent page gets only the parameters named in its own part of the pattern,
                    // and no query; `extra` goes to every level.
                    if (route.segments.mid(0, level.segmentCount).contains(u':' + it.key()))
                        page.match.pathParameters.insert(it.key(), it.value());
                }
            }
            pages.append(page);
        }
        return pages;
    }
    return std::nullopt;
}

void Router::replacePages(QList<Page> pages)
{
    for (Page& page : pages)
        page.id = m_nextPageId++;
    const QList<Page> removed = std::exchange(m_pages, std::move(pages));
    emit changed();
    for (const Page& page : removed) {
        // Pages placed by go or replace have no waiter, and take then returns null. A pushed page
        // that is removed here ends its push with an invalid QVariant.
        if (const auto result = m_results.take(page.id))
            result->finish({});
    }
}

void Router::go(const QString& location, const QVariant& extra)
{
    std::optional<QList<Page>> pages = resolve(location, extra);
    if (!pages)
        pages = resolve(kSplashLocation, {});
    // If even the splash location matches no route, the stack becomes empty.
    replacePages(pages.value_or(QList<Page>{}));
}

void Router::replace(const QString& location, const QVariant& extra)
{
    std::optional<QList<Page>> pages = resolve(location, extra);
    // With no page to swap, go builds the full chain; an unknown location goes to the splash page
    // without its extra.
    if (!pages || m_pages.isEmpty()) {
        go(pages ? location : kSplashLocation, pages ? extra : QVariant());
        return;
    }
    // Only the last page of the chain is used: replacing the top of [A, B] with "/goals/7" gives A
    // and the detail page, without "/goals".
    Page page = pages->last();
    page.id = m_nextPageId++;
    const Page removed = std::exchange(m_pages.last(), std::move(page));
    emit changed();
    // The push that opened the replaced page ends here; the new page does not inherit its waiter.
    if (const auto result = m_results.take(removed.id))
        result->finish({});
}

std::shared_ptr<Router::PageResult> Router::pushResolved(Page page)
{
    page.id = m_nextPageId++;
    auto result = std::make_shared<PageResult>();
    // Registered before changed is emitted, so a listener that pops the page at once still finds
    // its waiter.
    m_results.insert(page.id, result);
    m_pages.append(std::move(page));
    emit changed();
    return result;
}

QCoro::Task<QVariant> Router::awaitResult(std::shared_ptr<PageResult> result)
{
    // The page may be gone before the wait begins; its signal would then already have been missed.
    if (!result->done)
        co_await qCoro(&result->signal, &RouterPageSignal::finished);
    co_return result->value;
}

// Not a coroutine itself: the page is on the stack when this returns, awaited or not, and the
// waiting coroutine holds only the result, never the router.
QCoro::Task<QVariant> Router::push(QString location, QVariant extra)
{
    std::optional<QList<Page>> pages = resolve(location, extra);
    if (!pages) {
        go(kSplashLocation);
        // The caller gets a task that is already finished, with an invalid QVariant.
        auto nothing = std::make_shared<PageResult>();
        nothing->finish({});
        return awaitResult(std::move(nothing));
    }
    return awaitResult(pushResolved(pages->last()));
}

QCoro::Task<QVariant> Router::pushPage(QString routeName, PageBuilder builder)
{
    Page page;
    // The location stays empty, which makes location() look past this page.
    page.match.name = std::move(routeName);
    page.builder = std::move(builder);
    return awaitResult(pushResolved(std::move(page)));
}

void Router::pop(const QVariant& result)
{
    if (!canPop())
        return;
    const Page page = m_pages.takeLast();
    emit changed();
    if (const auto pending = m_results.take(page.id))
        pending->finish(result);
}

bool Router::maybePop(const QVariant& result)
{
    if (m_pages.isEmpty())
        return false;
    QWidget* top = m_pages.last().widget;
    m_guards.removeIf([](const auto& guard) { return guard.first.isNull(); });
    // Iterates over a copy, since a guard is free to run code that registers another one.
    const auto guards = m_guards;
    for (const auto& [widget, guard] : guards) {
        // Only guards on the top page or inside it are asked, and the first refusal keeps the
        // page. pop() asks none of them.
        if (top && widget && (widget == top || top->isAncestorOf(widget)) && !guard())
            return false;
    }
    if (!canPop())
        return false;
    pop(result);
    return true;
}

void Router::popUntilFirst()
{
    if (!canPop())
        return;
    // From [A, B, C] this takes B and C, whose pushes then end without a result.
    const QList<Page> removed = m_pages.mid(1);
    m_pages.resize(1);
    emit changed();
    for (const Page& page : removed) {
        if (const auto result = m_results.take(page.id))
            result->finish({});
    }
}

void Router::setPopGuard(QWidget* widget, PopGuard guard)
{
    m_guards.append({QPointer<QWidget>(widget), std::move(guard)});
}

QString Router::location() const
{
    // Searched from the top down, so a page pushed without a path reports the location of the
    // nearest page below that has one.
    for (auto it = m_pages.crbegin(); it != m_pages.crend(); ++it) {
        if (!it->match.location.isEmpty())
            return it->match.location;
    }
    return kSplashLocation;
}

QString Router::path() const
{
    return QUrl(location()).path();
}

QString Router::topRouteName() const
{
    return m_pages.isEmpty() ? QString() : m_pages.last().match.name;
}

void Router::attachWidget(quint64 pageId, QWidget* widget)
{
    // An id whose page has already left the stack matches nothing, and the call has no effect.
    for (Page& page : m_pages) {
        if (page.id == pageId)
            page.widget = widget;
    }
}

#include "router.moc"
