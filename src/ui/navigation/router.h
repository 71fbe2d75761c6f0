#pragma once
// The application's URL router: a page stack driven by locations.
//
//   router.go("/goals/7");                                 // replaces the stack (goals list, then goal 7)
//   router.replace("/complete-profile", extra);            // swaps the top page only
//   QVariant picked = co_await router.push("/search");     // on top; completes when it is popped
//   router.pop(value);                                     // the top page goes, its push gets `value`
//   router.maybePop();                                     // a back action: pop guards may refuse it
//   connect(&router, &Router::changed, this, [&] { ... router.location() ... });
//
// A location that matches no route, or a page whose arguments are unusable,
// sends the router to "/splash". Pages are built and shown by RouterView.
#include "ui/navigation/route_definition.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;

// Answers whether the page may go on a back action; a refusing guard does its own follow-up.
using PopGuard = std::function<bool()>;

class Router : public QObject {
    Q_OBJECT
  public:
    static inline const QString kSplashLocation = QStringLiteral("/splash");

    struct Page {
        quint64 id = 0;
        RouteMatch match;
        PageBuilder builder;
        QPointer<QWidget> widget; // set by the view once built
    };

    // An empty location or "/" as the initial location means "/splash".
    explicit Router(QList<RouteDefinition> routes, const QString& initialLocation = kSplashLocation,
                    QObject* parent = nullptr);
    ~Router() override;

    void go(const QString& location, const QVariant& extra = {});
    // Swaps the top page for the page of `location`; the pages below it stay.
    void replace(const QString& location, const QVariant& extra = {});
    // Completes with the value given to pop, or a null value when the page went otherwise.
    QCoro::Task<QVariant> push(QString location, QVariant extra = {});
    // Pushes a page that has no location of its own (the router's location stays).
    QCoro::Task<QVariant> pushPage(QString routeName, PageBuilder builder);
    void pop(const QVariant& result = {});
    // A back action: refused when a guard of the top page says no; returns whether a page went.
    bool maybePop(const QVariant& result = {});
    // Pops every page above the first one.
    void popUntilFirst();
    bool canPop() const { return m_pages.size() > 1; }
    // Completes every waiting push with a null value; the pages stay. A waiter
    // may hold the router while it waits, so its owner calls this when it lets
    // go of the router: otherwise the router and its waiters keep each other.
    void releaseWaiters();

    // Guards the page that holds `widget` (the page itself or a widget inside it) while `widget` lives.
    void setPopGuard(QWidget* widget, PopGuard guard);

    // The location shown: that of the topmost page that has one.
    QString location() const;
    QString path() const;
    // The route name of the page on top (pages pushed without a path included).
    QString topRouteName() const;
    const QList<Page>& pages() const { return m_pages; }
    void attachWidget(quint64 pageId, QWidget* widget);

  signals:
    void changed();

  private:
    struct PageResult;
    std::optional<QList<Page>> resolve(const QString& location, const QVariant& extra) const;
    std::shared_ptr<PageResult> pushResolved(Page page);
    void replacePages(QList<Page> pages);
    static QCoro::Task<QVariant> awaitResult(std::shared_ptr<PageResult> result);

    struct FlatRoute;
    QList<FlatRoute> m_routes;
    QList<Page> m_pages;
    QHash<quint64, std::shared_ptr<PageResult>> m_results;
    QList<QPair<QPointer<QWidget>, PopGuard>> m_guards;
    quint64 m_nextPageId = 1;
};
