/*
 * Turns the detected subscriptions into a strip of figures and up to two tables, one for the
 * running and one for the stopped. render() writes the header and calls fillBody, which settles
 * for skeletons, an error or an empty state when there is nothing to list. table() lays out the
 * column titles and calls row() for each subscription; both use the same column weights, so the
 * two must change together. A quiet refresh starts when the view is first shown, and a forced one
 * when the user retries after an error.
 */
#include "features/planning/screens/desktop_subscriptions_view.h"

#include "core/platform/crash_hooks.h"
#include "core/utils/app_error_mapper.h"
#include "features/planning/services/planning_links.h"
#include "features/planning/utils/planning_figures.h"
#include "features/planning/widgets/planning_kpi_strip.h"
#include "features/planning/widgets/planning_load_error.h"
#include "features/planning/widgets/planning_money.h"
#include "features/subscriptions/providers/subscriptions_providers.h"
#include "features/subscriptions/utils/subscription_format.h"
#include "features/subscriptions/utils/subscription_status_color.h"
#include "features/subscriptions/utils/subscriptions_tutorial_keys.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_elision.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_row.h"
#include "ui/kit/desk_section.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/desk_status_pill.h"
#include "ui/kit/glass_panel.h"
#include "ui/kit/hairline.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/first_shown.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace PlanningFigures;

namespace {
// Column weights shared by the header and the rows, in the order name, cycle, due date, status,
// amount. They add up to 15, of which the name has 5. A column added to one place needs a weight
// here and a cell in the other.
constexpr int kFlexes[] = {5, 2, 3, 2, 3};

// The counterpart of refreshForced, for the refresh nobody asked for: it passes false where the
// retry passes true. Neither holds on to the view, so both can outlast it.
QCoro::Task<void> refreshQuietly()
{
    const auto subscriptions = ProviderContainer::current().notifier(subscriptionsProvider);
    co_await subscriptions->refresh(false);
}

QCoro::Task<void> refreshForced()
{
    const auto subscriptions = ProviderContainer::current().notifier(subscriptionsProvider);
    co_await subscriptions->refresh(true);
}

// The subscriptions screen holds the tracked categories and the reminders switch.
QCoro::Task<void> openSubscriptionsScreen()
{
    co_await pushRoute(QStringLiteral("/subscriptions"));
}

// Made for the header and again for the empty state. Both buttons carry the same object name, by
// which render() finds them to renew the label. The handler captures nothing, so it does not
// depend on the view.
DeskButton* subscriptionsScreenButton(const QString& label)
{
    auto* button = new DeskButton({.label = label, .icon = QStringLiteral("tune"), .onPressed = [] {
                                       startDetached(openSubscriptionsScreen());
                                   }});
    button->setObjectName(QStringLiteral("mySubscriptions"));
    return button;
}
} // namespace

// Monthly leaves the switch and shares the final return, which also serves a value outside the
// enum. With no default label, a compiler that warns about unhandled enumerators can point here
// when a cycle is added.
QString DesktopSubscriptionsView::cycleLabel(SubscriptionCycle cycle, bool french)
{
    switch (cycle) {
    case SubscriptionCycle::weekly:
        return french ? QStringLiteral("Hebdomadaire") : QStringLiteral("Weekly");
    case SubscriptionCycle::quarterly:
        return french ? QStringLiteral("Trimestriel") : QStringLiteral("Quarterly");
    case SubscriptionCycle::yearly:
        return french ? QStringLiteral("Annuel") : QStringLiteral("Yearly");
    case SubscriptionCycle::monthly:
        break;
    }
    return french ? QStringLiteral("Mensuel") : QStringLiteral("Monthly");
}

// Built like cycleLabel, with inactive as the fallback: a value that matches no case reads as
// inactive.
QString DesktopSubscriptionsView::statusLabel(SubscriptionStatus status, bool french)
{
    switch (status) {
    case SubscriptionStatus::dueToday:
        return french ? QStringLiteral("Aujourd'hui") : QStringLiteral("Today");
    case SubscriptionStatus::late:
        return french ? QStringLiteral("En retard") : QStringLiteral("Late");
    case SubscriptionStatus::upcoming:
        return french ? QStringLiteral("À venir") : QStringLiteral("Upcoming");
    case SubscriptionStatus::active:
        return french ? QStringLiteral("Actif") : QStringLiteral("Active");
    case SubscriptionStatus::inactive:
        break;
    }
    return french ? QStringLiteral("Inactif") : QStringLiteral("Inactive");
}

// Renders once from the state already held, so the page has contents before the refresh. That
// refresh waits until the view is first shown, so a view that is created but stays hidden does not
// start it.
DesktopSubscriptionsView::DesktopSubscriptionsView(QWidget* parent)
    : DeskRenderedPage({.name = QStringLiteral("planning"), .maxWidth = 1180}, parent)
{
    setObjectName(QStringLiteral("desktopSubscriptionsView"));
    page()->addAction(subscriptionsScreenButton(text("my_subscriptions")));
    follow(subscriptionsProvider);
    render();
    runWhenFirstShown(this, [] { startDetached(refreshQuietly()); });
}

DesktopSubscriptionsView::~DesktopSubscriptionsView() = default;

void DesktopSubscriptionsView::render()
{
    const bool french = languageCode() == u"fr";
    const SubscriptionsState state = ProviderContainer::current().read(subscriptionsProvider);
    // Counts what current() returns, not the whole list. In French the plural starts at two: 1
    // gives "1 suivi" and 3 gives "3 suivis".
    const qsizetype running = state.current().size();
    page()->setTitle(text("subscriptions"));
    page()->setSubtitle(french ? QStringLiteral("Repérés automatiquement dans vos dépenses · %1 suivi%2")
                                     .arg(running)
                                     .arg(running >= 2 ? QStringLiteral("s") : QString())
                               : QStringLiteral("Detected from your spending · %1 tracked").arg(running));
    // The header and the empty state can each hold a button of this name, so the loop covers more
    // than the first match.
    for (DeskButton* button : page()->findChildren<DeskButton*>(QStringLiteral("mySubscriptions")))
        button->setLabel(text("my_subscriptions"));
    // Must live until fillBody returns, hence the local that is otherwise not used.
    const auto shown = rebuild();
    fillBody(bodyLayout());
}

void DesktopSubscriptionsView::fillBody(QVBoxLayout* layout)
{
    const QString language = languageCode();
    const bool french = language == u"fr";
    const bool dark = AppTheme::isDark(this);
    const SubscriptionsState state = ProviderContainer::current().read(subscriptionsProvider);

    const bool nothing = state.subscriptions.isEmpty();
    // An empty list is not believed while a refresh is running and the full history is not there
    // yet: the skeletons stay instead of announcing that nothing was found. Once the refresh ends,
    // or if the full history is already held, the same empty list goes on to the error or empty
    // state below.
    if (!state.hasLoaded || (nothing && state.isRefreshing && !state.hasFullHistory)) {
        layout->addWidget(new DeskSkeletonKpis(4));
        layout->addSpacing(16);
        layout->addWidget(new DeskSkeletonRows(6, true, true));
        return;
    }
    if (nothing) {
        // The error is looked at only when the list is empty; with subscriptions to show, the
        // tables take its place.
        if (state.error) {
            layout->addWidget(planningLoadError(AppErrorMapper::toUserMessage(state.error, language), french,
                                                [this] { retry(); }));
        } else {
            auto* empty = new DeskEmpty({.icon = QStringLiteral("autorenew"),
                                         .title = text("no_subscription_found"),
                                         .hint = text("zelk_spots_them_as_soon_as_the_same_expense"),
                                         .action = subscriptionsScreenButton(text("my_subscriptions"))});
            empty->setObjectName(QStringLiteral("subscriptionsEmpty"));
            layout->addWidget(empty);
        }
        return;
    }

    const QList<DetectedSubscription> running = runningSubscriptions(state.current());
    // Gathered from the whole list by status, in the order of that list, as the running ones come
    // from current().
    QList<DetectedSubscription> stopped;
    for (const DetectedSubscription& subscription : state.subscriptions) {
        if (subscription.status == SubscriptionStatus::inactive)
            stopped.append(subscription);
    }
    // Only running subscriptions are passed in, so the stopped ones count neither in the costs nor
    // in the amount paid this year.
    const SubscriptionFigures figures = subscriptionFigures(running);
    // Starts as a dash and is filled only if something is running, since constFirst() must not be
    // called on an empty list. It takes the first entry as the next payment and so relies on the
    // order runningSubscriptions gives.
    PlanningKpi next{text("next_payment"), QStringLiteral("—")};
    if (!running.isEmpty()) {
        next.value = running.constFirst().name(language);
        next.hint = dueLabel(running.constFirst(), language);
    }
    // The yearly cost is twelve times the monthly figure, so 25 a month shows as 300. It is a
    // projection and not a sum of payments, hence the estimate hint.
    auto* strip = new PlanningKpiStrip({
        {text("monthly_cost"), planningMoney(figures.currency, figures.monthly), std::nullopt,
         dark ? QColor(0xFFFFAEA7) : QColor(0xFFC0262C)},
        {text("yearly_cost"), planningMoney(figures.currency, figures.monthly * 12), text("estimate")},
        {text("paid_this_year"), planningMoney(figures.currency, figures.paidThisYear)},
        next,
    });
    strip->setObjectName(SubscriptionsTutorialKeys::header);
    layout->addWidget(strip);
    layout->addSpacing(16);
    // Added even when nothing is running; the table then shows its column titles alone.
    layout->addWidget(table(running, language, SubscriptionsTutorialKeys::sections));
    if (!stopped.isEmpty()) {
        layout->addWidget(new DeskSection(text("inactive"), nullptr, DeskSection::kLaterSpacing));
        QWidget* dimmed = table(stopped, language, QStringLiteral("stoppedSubscriptions"));
        // One effect on the whole panel fades the header and the rows alike; the panel takes
        // ownership of it.
        auto* effect = new QGraphicsOpacityEffect(dimmed);
        effect->setOpacity(0.6);
        dimmed->setGraphicsEffect(effect);
        layout->addWidget(dimmed);
    }
}

// The name becomes the panel's object name and is what tells the running table from the stopped
// one. Rows keep the order of the list they are given.
QWidget* DesktopSubscriptionsView::table(const QList<DetectedSubscription>& subscriptions,
                                         const QString& language, const QString& name)
{
    auto* panel = new GlassPanel(16);
    panel->setObjectName(name);
    auto* content = new QWidget;
    auto* lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 4);
    lines->setSpacing(0);

    QList<QWidget*> headers;
    // The order must match the cells built in row(), because titles and values are paired by
    // position only. Index 4, the amount, is the end-aligned column in both.
    const char* keys[] = {"subscription", "cycle", "due", "status", "amount_2"};
    for (const char* key : keys)
        headers.append(new DeskLabel(text(key), DeskTextStyle(12, 500, DeskTextTone::muted)));
    auto* header = new DeskRow({.cells = headers,
                                .flexes = {std::begin(kFlexes), std::end(kFlexes)},
                                .endAligned = {4},
                                .trailingWidth = 0});
    header->setObjectName(QStringLiteral("subscriptionsHeader"));
    header->setMinimumHeight(36);
    // The side margins of 16 are those of the rows, so titles and values start at the same edge;
    // only the vertical margins differ.
    header->layout()->setContentsMargins(16, 8, 16, 8);
    lines->addWidget(header);
    lines->addWidget(new Hairline);
    for (int i = 0; i < subscriptions.size(); ++i) {
        // Dividers go between rows only: three rows get two, and the first row sits right under
        // the header's own line.
        if (i > 0)
            lines->addWidget(new Hairline(Qt::Horizontal, 16));
        lines->addWidget(row(subscriptions[i], language));
    }
    panel->setChild(content);
    return panel;
}

// Builds the five cells in the order of the column titles. The first is a small layout of its own,
// with the optional logo beside the name and the payment count.
QWidget* DesktopSubscriptionsView::row(const DetectedSubscription& subscription, const QString& language)
{
    const bool french = language == u"fr";
    const PlanningLinks& links = PlanningLinks::current();
    auto* who = new QWidget;
    auto* whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(10);
    if (links.subscriptionLogo)
        whoRow->addWidget(links.subscriptionLogo(subscription, 28));
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    auto* name = new DeskLabel(subscription.name(language), DeskTextStyle(14, 500));
    name->setObjectName(QStringLiteral("subscriptionName"));
    name->setMinimumWidth(0);
    DeskElision::declare(name); // a long name is cut at its column, whole in its tooltip
    names->addWidget(name);
    const qsizetype payments = subscription.payments.size();
    // The s is added from two payments up, in either language: 1 payment, 3 payments.
    auto* count = new DeskLabel(QString::number(payments) + u' ' + text("payment") +
                                    (payments >= 2 ? QStringLiteral("s") : QString()),
                                DeskTextStyle(12, 400, DeskTextTone::muted));
    count->setObjectName(QStringLiteral("subscriptionPayments"));
    names->addWidget(count);
    whoRow->addLayout(names, 1);

    auto* cycle = new DeskLabel(cycleLabel(subscription.cycle, french), DeskTextStyle(13, 400));
    cycle->setObjectName(QStringLiteral("subscriptionCycle"));
    auto* due = new DeskLabel(shortDate(subscription.nextDate, language), DeskTextStyle(13, 400));
    due->setObjectName(QStringLiteral("subscriptionDue"));
    auto* pill = new DeskStatusPill(statusLabel(subscription.status, french),
                                    subscriptionStatusColor(subscription.status));
    auto* amount =
        new DeskLabel(planningMoney(subscription.devise, subscription.estimate), DeskTextStyle(14, 600));
    amount->setObjectName(QStringLiteral("subscriptionAmount"));

    // Copies the callback and the key, as the subscription is only a reference into a list that
    // ends with fillBody. Without the link, onTap stays empty.
    std::function<void()> onTap;
    if (links.openSubscriptionDetail)
        onTap = [open = links.openSubscriptionDetail, key = subscription.key] { open(key); };
    // The trailing width of 0 repeats the header's; a different value on one side would leave the
    // columns out of line.
    auto* line = new DeskRow({.cells = {who, cycle, due, pill, amount},
                              .flexes = {std::begin(kFlexes), std::end(kFlexes)},
                              .endAligned = {4},
                              .onTap = std::move(onTap),
                              .trailingWidth = 0});
    line->layout()->setContentsMargins(16, 10, 16, 10);
    line->setObjectName(QStringLiteral("subscriptionRow"));
    return line;
}

// Reached from the load error only. The coroutine is a free function, so it runs on even if the
// view goes away.
void DesktopSubscriptionsView::retry()
{
    startDetached(refreshForced());
}
