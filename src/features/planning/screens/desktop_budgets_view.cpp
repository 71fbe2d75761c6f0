/*
 * Turns the active budget statuses and the full budget list into a page of summary figures,
 * filterable cards and upcoming cards. The constructor creates the header actions once and follows
 * the providers; render() then refreshes the header texts and has fillBody() create the body's
 * widgets again from the current provider state. What must outlive a redraw, such as the chosen
 * filter, is therefore kept in the view. Navigation goes through the callbacks of PlanningLinks,
 * and actions without a callback are left out. retry() reloads the providers, while
 * refreshTracking() awaits a recount and reports its outcome in a snack bar.
 */
#include "features/planning/screens/desktop_budgets_view.h"

#include "core/localization/app_locale.h"
#include "core/localization/text_tables.h"
#include "core/network/server_reachability.h"
#include "core/platform/clock.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/utils/app_error_mapper.h"
#include "features/budget/providers/active_budgets.h"
#include "features/budget/providers/budget_actions.h"
#include "features/budget/providers/budget_live_sync.h"
#include "features/budget/providers/budget_providers.h"
#include "features/budget/services/budget_socket_service.h"
#include "features/budget/utils/budget_currency.h"
#include "features/budget/utils/budget_tutorial_keys.h"
#include "features/planning/services/planning_links.h"
#include "features/planning/widgets/planning_kpi_strip.h"
#include "features/planning/widgets/planning_load_error.h"
#include "features/planning/widgets/planning_money.h"
#include "features/transactions/utils/category_visuals.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_grid.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_section.h"
#include "ui/kit/desk_segmented.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/desk_status_pill.h"
#include "ui/kit/desk_tile.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/widgets/category_icon.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace PlanningFigures;

namespace {
// Takes the time from the platform's clock when one is set and from the system otherwise. Both are
// local time, which the month title and the days left are worked out in.
QDateTime now()
{
    if (const auto& clock = Platform::current().clock)
        return clock->now().toLocalTime();
    return QDateTime::currentDateTime();
}

// Read again at each call, so a card drawn after the wallets change uses the new list for its
// currency.
QList<Wallet> heldWallets()
{
    return ProviderContainer::current().read(walletsProvider).wallets;
}

QColor red(bool dark)
{
    return dark ? QColor(0xFFFFAEA7) : QColor(0xFFC0262C);
}

QColor green(bool dark)
{
    return dark ? QColor(0xFF90CA90) : QColor(0xFF2F7D33);
}

struct StatusLook {
    QString label;
    QColor color;
};

StatusLook statusLook(const BudgetStatus& status, bool french)
{
    // The order matters: a budget flagged both as exceeded and as on alert is shown as exceeded.
    if (status.estDepasse)
        return {zelkText(french, QStringLiteral("over_3")), QColor(0xFFEF4444)};
    if (status.estEnAlerte)
        return {zelkText(french, QStringLiteral("warning_2")), QColor(0xFFFF9500)};
    return {zelkText(french, QStringLiteral("on_track")), QColor(0xFF0A66C2)};
}

// Copies the budget's category into the type that categoryVisualFor() is given here. A budget
// without a category yields nothing, and the budget's name is then what is left to choose a visual
// from.
std::optional<TransactionCategory> categoryOf(const Budget& budget)
{
    if (!budget.category)
        return std::nullopt;
    TransactionCategory category;
    category.id = budget.category->id;
    category.value = budget.category->value;
    category.type = budget.category->type;
    category.isGlobal = budget.category->isGlobal;
    category.photoUrl = budget.category->photoUrl;
    // The status is not taken from the budget; it is filled with a fixed value.
    category.status = QStringLiteral("active");
    return category;
}

QWidget* categoryIcon(const Budget& budget)
{
    return new CategoryIcon({.visual = categoryVisualFor(categoryOf(budget), budget.name), .size = 34});
}

// The column of a budget card in `content`, headed by the category's icon, the
// budget's name over `detail`, and `pill` on the right.
QVBoxLayout* cardColumn(QWidget* content, const Budget& budget, DeskLabel* detail, QWidget* pill)
{
    // The layout is installed on `content`, which thereby becomes the parent of the widgets added
    // below, including the `detail` and `pill` passed in.
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 6, 4, 6);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(categoryIcon(budget));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new DeskLabel(budget.name, DeskTextStyle(15, 600));
    name->setObjectName(QStringLiteral("budgetName"));
    names->addWidget(name);
    names->addWidget(detail);
    // The names take the free width, which keeps the pill at the right edge, aligned to the top
    // even when the names are taller.
    top->addLayout(names, 1);
    top->addWidget(pill, 0, Qt::AlignTop);
    column->addLayout(top);
    return column;
}

// Two layers on a faint track: spent with the planned operations behind, spent in front.
class BudgetGauge : public QWidget {
  public:
    // Both values are fractions of the track's width, expected between 0 and 1. The painting skips
    // zero and below but does not cap the upper end, so budgetCard() clamps them beforehand.
    BudgetGauge(double back, double front, QColor color) : m_back(back), m_front(front), m_color(color)
    {
        setObjectName(QStringLiteral("budgetGauge"));
        setFixedHeight(6);
    }
    double front() const { return m_front; }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = AppTheme::isDark(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF box = rect();
        const qreal radius = box.height() / 2;
        painter.setBrush(dark ? withOpacity(Qt::white, 0.08) : withOpacity(Qt::black, 0.06));
        painter.drawRoundedRect(box, radius, radius);
        const auto bar = [&](double fraction, QColor color) {
            if (fraction <= 0)
                return;
            painter.setBrush(color);
            painter.drawRoundedRect(QRectF(box.left(), box.top(), box.width() * fraction, box.height()),
                                    radius, radius);
        };
        // The paler bar has to be drawn first: both start at the left edge, and the front one
        // covers it except for the part that stands for planned operations.
        bar(m_back, withOpacity(m_color, 0.3));
        bar(m_front, m_color);
    }

  private:
    double m_back;
    double m_front;
    QColor m_color;
};

QCoro::Task<void> connectChannel()
{
    try {
        auto& container = ProviderContainer::current();
        // Through the live sync, which keeps the channel for the session.
        container.read(budgetLiveSyncProvider);
        // The shared pointer keeps the service alive while the coroutine is suspended in the
        // connection attempt. An exception from any step here ends in the empty catch, so a failed
        // connection shows no message on the page.
        const std::shared_ptr<BudgetSocketService> channel = container.read(budgetSocketServiceProvider);
        co_await channel->ensureConnection();
    } catch (...) {
    }
}
} // namespace

QString DesktopBudgetsView::countText(int count)
{
    // The word and its plural ending are the same in French and English; whether the count takes
    // the plural is left to the language rule.
    return QString::number(count) + QStringLiteral(" budget") +
           (UiLanguage::takesPlural(count) ? QStringLiteral("s") : QString());
}

DesktopBudgetsView::DesktopBudgetsView(QWidget* parent)
    : DeskRenderedPage({.name = QStringLiteral("planning"), .maxWidth = 1180}, parent)
{
    setObjectName(QStringLiteral("desktopBudgetsView"));
    // The object name given here is also the key by which render() finds the button again to
    // relabel it, so a header button with a new name needs its own branch there.
    const auto button = [&](const char* key, const QString& icon, const QString& name, bool primary,
                            std::function<void()> onPressed) {
        auto* b = new DeskButton(
            {.label = text(key), .icon = icon, .onPressed = std::move(onPressed), .primary = primary});
        b->setObjectName(name);
        return b;
    };
    const PlanningLinks& links = PlanningLinks::current();
    page()->setTitle(QStringLiteral("Budgets"));
    if (links.openBudgetHistory)
        page()->addAction(button("history", QStringLiteral("history"), BudgetTutorialKeys::history, false,
                                 links.openBudgetHistory));
    // The click handler cannot await the coroutine, so it is started detached; refreshTracking()
    // does its own error handling and guards against the view being gone.
    page()->addAction(button("refresh", QStringLiteral("refresh"), BudgetTutorialKeys::refresh, false,
                             [this] { startDetached(refreshTracking()); }));
    // The link is tested once, when the page is built, and looked up again in openCreate() at the
    // moment of the click.
    if (links.openBudgetForm)
        page()->addAction(button("new_budget_2", QStringLiteral("add"), BudgetTutorialKeys::create, true,
                                 [this] { openCreate(std::nullopt); }));
    follow(activeBudgetsProvider);
    follow(budgetsProvider);
    // A budget the server sent without its wallet takes its wallets' currency.
    follow(walletsProvider);
    // Kept alive so that a recount in flight finds its notifier.
    m_budgetActions =
        ProviderContainer::current().listen(budgetActionsProvider, [](const auto&, const auto&) {});
    render();
    // Connecting starts on the next turn of the event loop, after the constructor has finished.
    // With the view as context, the start is dropped if the view is destroyed before that.
    QTimer::singleShot(0, this, [] { startDetached(connectChannel()); });
}

DesktopBudgetsView::~DesktopBudgetsView() = default;

void DesktopBudgetsView::setFilter(PlanningFigures::BudgetFilter filter)
{
    // The choice lives in the view because the segmented control is created anew by each redraw
    // and reads its selection from here.
    m_filter = filter;
    render();
}

void DesktopBudgetsView::render()
{
    const bool french = languageCode() == u"fr";
    const ActiveBudgetsState active = ProviderContainer::current().read(activeBudgetsProvider);
    // Without a value, while loading or after a first failure, the subtitle counts zero budgets.
    const int count = active.budgets ? int(active.budgets->size()) : 0;
    QString month = appLocale(french).toString(now().date(), QStringLiteral("MMMM yyyy"));
    // French month names start in lower case, so "mai 2030" becomes "Mai 2030". The test protects
    // the access to the first character.
    if (!month.isEmpty())
        month[0] = month[0].toUpper();
    page()->setSubtitle(month + QStringLiteral(" · ") + countText(count));
    // The header buttons are created once in the constructor, so a change of language reaches them
    // through this loop. Buttons with other names are passed over.
    for (QWidget* button : page()->findChildren<DeskButton*>()) {
        if (button->objectName() == BudgetTutorialKeys::history)
            static_cast<DeskButton*>(button)->setLabel(text("history"));
        else if (button->objectName() == BudgetTutorialKeys::refresh)
            static_cast<DeskButton*>(button)->setLabel(text("refresh"));
        else if (button->objectName() == BudgetTutorialKeys::create)
            static_cast<DeskButton*>(button)->setLabel(text("new_budget_2"));
    }
    // The returned object is held until the function ends, so it is still alive while fillBody()
    // adds the new widgets.
    const auto shown = rebuild();
    fillBody(bodyLayout());
}

void DesktopBudgetsView::fillBody(QVBoxLayout* layout)
{
    auto& container = ProviderContainer::current();
    const bool french = languageCode() == u"fr";
    const bool dark = AppTheme::isDark(this);
    const ActiveBudgetsState active = container.read(activeBudgetsProvider);

    // With no value at all the page shows either the error or the skeletons. An error that comes
    // with an earlier value passes this test, and the kept budgets are shown further down under an
    // offline notice.
    if (!active.hasValue()) {
        if (active.hasError()) {
            layout->addWidget(planningLoadError(AppErrorMapper::toUserMessage(active.error, languageCode()),
                                                french, [this] { retry(); }));
        } else {
            layout->addWidget(new DeskSkeletonKpis(4));
            layout->addSpacing(46);
            layout->addWidget(new DeskSkeletonGrid(6, false));
        }
        return;
    }
    const QList<BudgetStatus> statuses = *active.budgets;
    const AsyncValue<QList<Budget>> budgets = container.read(budgetsProvider);
    // While the full list is loading or has failed, an empty list stands in for it, so the cards
    // of the active budgets do not have to wait for it.
    const QList<Budget> upcoming = upcomingBudgets(budgets.valueOr({}), statuses, now());

    if (statuses.isEmpty() && upcoming.isEmpty()) {
        // When the full list failed to load, having nothing to show does not prove that there are
        // no budgets, so the error takes the place of the invitation to create one.
        if (budgets.hasError()) {
            layout->addWidget(planningLoadError(
                AppErrorMapper::toUserMessage(budgets.error(), languageCode()), french, [this] { retry(); }));
        } else {
            // Stays null when no budget form is available, and the empty state is then given no
            // action.
            DeskButton* create = nullptr;
            if (PlanningLinks::current().openBudgetForm) {
                create = new DeskButton({.label = text("create_a_budget"),
                                         .icon = QStringLiteral("add"),
                                         .onPressed = [this] { openCreate(std::nullopt); },
                                         .primary = true});
                create->setObjectName(QStringLiteral("createFirstBudget"));
            }
            auto* empty = new DeskEmpty({.icon = QStringLiteral("donut_large"),
                                         .title = text("no_budget_yet"),
                                         .hint = text("set_a_limit_per_category_zelk_warns_you_befo"),
                                         .action = create});
            empty->setObjectName(QStringLiteral("budgetsEmpty"));
            layout->addWidget(empty);
        }
        return;
    }

    if (active.hasError()) {
        // Kept statuses shown while the server cannot be reached.
        auto* offline = new DeskLabel(text("offline_saved_data") + QStringLiteral(" · ") +
                                          text("check_your_connection_and_try_again"),
                                      DeskTextStyle(13, 500, DeskTextTone::muted));
        offline->setObjectName(QStringLiteral("budgetsOffline"));
        ServerReachability::whenBackOnline(offline, [this] { retry(); });
        layout->addWidget(offline);
        layout->addSpacing(10);
    }
    if (!statuses.isEmpty()) {
        const BudgetFigures figures = budgetFigures(statuses, heldWallets());
        // Negative once spending exceeds the total, which turns the figure red in the strip below;
        // exactly zero still counts as green.
        const double left = figures.total - figures.spent;
        std::optional<QString> spentHint;
        // A total of zero would mean a division by zero, so the hint is left out. Otherwise 45
        // spent of 60 gives 75 %.
        if (figures.total > 0)
            spentHint = QString::number(roundWhole(figures.spent / figures.total * 100)) +
                        QStringLiteral(" % ") + text("of_total");
        // In French the word for exceeded budgets takes an s from two on; the English text stays
        // as it is.
        const QString watch = QString::number(figures.over) + u' ' + text("over_2") +
                              (french && figures.over > 1 ? QStringLiteral("s") : QString()) +
                              QStringLiteral(" · ") + QString::number(figures.warning) + u' ' +
                              text("warning_3");
        auto* strip = new PlanningKpiStrip({
            {text(figures.monthly ? "monthly_budgets" : "current_budgets"),
             planningMoney(figures.currency, figures.total)},
            {text("spent_2"), planningMoney(figures.currency, figures.spent), spentHint, red(dark)},
            {text("left"), planningMoney(figures.currency, left), std::nullopt,
             left >= 0 ? green(dark) : red(dark)},
            {text("to_watch"), watch},
        });
        strip->setObjectName(BudgetTutorialKeys::summary);
        layout->addWidget(strip);

        // Each segment carries its filter's enum value as a number, which the handler below
        // converts back.
        QList<DeskSegmented::Segment> segments{
            {int(BudgetFilter::all), text("all_2")},
            {int(BudgetFilter::onTrack), text("on_track")},
            {int(BudgetFilter::alert), text("warning_2")},
            {int(BudgetFilter::over), text("over")},
        };
        auto* filter = new DeskSegmented(segments, int(m_filter), [this](const QVariant& value) {
            const auto chosen = BudgetFilter(value.toInt());
            // Set after the click has been handled: the control goes with the redraw.
            QTimer::singleShot(0, this, [this, chosen] { setFilter(chosen); });
        });
        filter->setObjectName(BudgetTutorialKeys::filter);
        layout->addWidget(new DeskSection(text("your_budgets"), filter, DeskSection::kLaterSpacing));

        // The filter narrows the cards alone. The summary above is computed from all statuses, and
        // the upcoming budgets below are not filtered.
        const QList<BudgetStatus> shown = filteredBudgets(statuses, m_filter);
        // Budgets exist here but none match the filter. The control above stays in place, so the
        // user can choose another one.
        if (shown.isEmpty()) {
            auto* empty = new DeskEmpty({.icon = QStringLiteral("filter_alt_off"),
                                         .title = text("no_budget_here"),
                                         .hint = text("try_another_filter")});
            empty->setObjectName(QStringLiteral("budgetsFilterEmpty"));
            layout->addWidget(empty);
        } else {
            QList<QWidget*> cards;
            for (const BudgetStatus& status : shown)
                cards.append(budgetCard(status, french));
            auto* grid = new DeskGrid(cards, DeskGrid::kCards);
            grid->setObjectName(BudgetTutorialKeys::list);
            layout->addWidget(grid);
        }
    }
    if (!upcoming.isEmpty()) {
        // As the first section of the page it needs no space above; after the active budgets it
        // takes the spacing of a later section.
        layout->addWidget(
            new DeskSection(text("upcoming"), nullptr, statuses.isEmpty() ? 0 : DeskSection::kLaterSpacing));
        QList<QWidget*> cards;
        for (const Budget& budget : upcoming)
            cards.append(upcomingCard(budget, french));
        auto* grid = new DeskGrid(cards, DeskGrid::kCards);
        grid->setObjectName(QStringLiteral("upcomingBudgets"));
        layout->addWidget(grid);
    }
}

QWidget* DesktopBudgetsView::budgetCard(const BudgetStatus& status, bool french)
{
    const bool dark = AppTheme::isDark(this);
    const Budget& budget = status.budget;
    // The wallets are passed along because a budget may come without its own wallet, and its
    // currency is then derived from them.
    const QString currency = budgetCurrency(budget, heldWallets());
    const StatusLook look = statusLook(status, french);
    const double spent = budgetSpent(status);

    // Any period other than weekly or yearly is labelled as monthly.
    QString period = text(budget.periode == BudgetPeriode::weekly   ? "weekly_2"
                          : budget.periode == BudgetPeriode::yearly ? "annual_2"
                                                                    : "monthly_2");
    // The end date is converted to local time to match now(). When no number of days comes back,
    // the label shows the period alone.
    if (const std::optional<qint64> days = budgetDaysLeft(budget.dateFin.toLocalTime(), now())) {
        period += QStringLiteral(" · ") + (french ? QStringLiteral("encore %1 j").arg(*days)
                                                  : QStringLiteral("%1 d left").arg(*days));
    }
    auto* periodLabel = new DeskLabel(period, DeskTextStyle(12, 400, DeskTextTone::muted));
    periodLabel->setObjectName(QStringLiteral("budgetPeriod"));
    auto* content = new QWidget;
    QVBoxLayout* column =
        cardColumn(content, budget, periodLabel, new DeskStatusPill(look.label, look.color));

    auto* figure = new QVBoxLayout;
    figure->setSpacing(2);
    // The label carries the sign, so the amount below is shown without one: a remainder of -12
    // reads as over by 12, in red. Zero still counts as left.
    auto* leftLabel = new DeskLabel(text(status.montantRestant >= 0 ? "left" : "over_by"),
                                    DeskTextStyle(12, 500, DeskTextTone::muted));
    leftLabel->setObjectName(QStringLiteral("budgetLeftLabel"));
    figure->addWidget(leftLabel);
    DeskTextStyle amountStyle(22, 600);
    if (status.montantRestant < 0)
        amountStyle.color = red(dark);
    auto* amount = new DeskLabel(planningMoney(currency, std::abs(status.montantRestant)), amountStyle);
    amount->setObjectName(QStringLiteral("budgetLeft"));
    figure->addWidget(amount);
    column->addLayout(figure);

    const double limit = budget.montant;
    // With a limit of 200, 50 spent and 30 planned, the front bar fills 0.25 of the track and the
    // back bar 0.4. Both stop at 1 when the limit is exceeded, and a limit of zero leaves them
    // empty instead of dividing by it.
    const double front = limit > 0 ? std::clamp(spent / limit, 0.0, 1.0) : 0.0;
    const double back = limit > 0 ? std::clamp((spent + status.montantPrevu) / limit, 0.0, 1.0) : 0.0;
    column->addWidget(new BudgetGauge(back, front, look.color));

    auto* footer = new QHBoxLayout;
    QString used = planningMoney(currency, spent) + QStringLiteral(" / ") + planningMoney(currency, limit);
    if (status.montantPrevu > 0)
        used += QStringLiteral(" · ") + planningMoney(currency, status.montantPrevu) + u' ' + text("planned");
    auto* usedLabel = new DeskLabel(used, DeskTextStyle(12, 400, DeskTextTone::muted));
    usedLabel->setObjectName(QStringLiteral("budgetUsed"));
    usedLabel->setWrap(true); // a narrow card puts what is planned on a second line
    footer->addWidget(usedLabel, 1);
    // Unlike the gauge, the percentage is not capped: 250 spent of 200 fills the bar and reads 125
    // %.
    const qint64 percent = limit > 0 ? roundWhole(spent / limit * 100) : 0;
    DeskTextStyle percentStyle(12, 600);
    percentStyle.color = look.color;
    auto* percentLabel = new DeskLabel(QString::number(percent) + QStringLiteral(" %"), percentStyle);
    percentLabel->setObjectName(QStringLiteral("budgetPercent"));
    footer->addWidget(percentLabel);
    column->addLayout(footer);

    std::function<void()> onTap;
    // The callback and the status are captured by value, since the list that `status` refers to is
    // local to fillBody() and is gone by the time of a click. Without a link, `onTap` stays empty.
    if (const auto& open = PlanningLinks::current().openBudgetDetail)
        onTap = [open, status] { open(status); };
    auto* card = new DeskTile(content, std::move(onTap));
    card->setObjectName(QStringLiteral("budgetCard"));
    return card;
}

// Shares the heading with the active cards through cardColumn(), but shows the planned amount and
// a note on the start instead of a gauge, since there is no status with spending to draw from.
QWidget* DesktopBudgetsView::upcomingCard(const Budget& budget, bool french)
{
    const QLocale locale = appLocale(french);
    const QString pattern = text("mmmm_d");
    // Dates are converted to local time before the day is taken; near midnight the day could
    // otherwise differ from the user's calendar.
    const QString start = locale.toString(budget.dateDebut.toLocalTime().date(), pattern);
    const QString end = locale.toString(budget.dateFin.toLocalTime().date(), pattern);

    auto* dates = new DeskLabel(french ? QStringLiteral("Du %1 au %2").arg(start, end)
                                       : QStringLiteral("%1 to %2").arg(start, end),
                                DeskTextStyle(12, 400, DeskTextTone::muted));
    auto* content = new QWidget;
    QVBoxLayout* column =
        cardColumn(content, budget, dates, new DeskStatusPill(text("upcoming"), QColor(0xFF0A66C2)));

    column->addWidget(new DeskLabel(text("budget_2"), DeskTextStyle(12, 500, DeskTextTone::muted)));
    auto* amount = new DeskLabel(planningMoney(budgetCurrency(budget, heldWallets()), budget.montant),
                                 DeskTextStyle(22, 600));
    amount->setObjectName(QStringLiteral("upcomingAmount"));
    column->addWidget(amount);
    auto* note = new DeskLabel(
        french ? QStringLiteral("Commence le %1 : le suivi des dépenses démarrera ce jour-là.").arg(start)
               : QStringLiteral("Starts on %1: spending is tracked from that day.").arg(start),
        DeskTextStyle(12, 400, DeskTextTone::muted));
    note->setWrap(true);
    column->addWidget(note);

    std::function<void()> onTap;
    // A tap opens the form with a copy of this budget, not the detail page, which is opened with a
    // BudgetStatus that an upcoming budget does not have here.
    if (PlanningLinks::current().openBudgetForm)
        onTap = [this, budget] { openCreate(budget); };
    auto* card = new DeskTile(content, std::move(onTap));
    card->setObjectName(QStringLiteral("upcomingCard"));
    return card;
}

void DesktopBudgetsView::openCreate(std::optional<Budget> budget)
{
    // The link has to be set: the places that offer this action test it first, and it is called
    // here without another test. The create buttons pass no budget, an upcoming card passes its
    // own.
    PlanningLinks::current().openBudgetForm(this, std::move(budget));
}

void DesktopBudgetsView::retry()
{
    auto& container = ProviderContainer::current();
    // Both providers are invalidated because the error views and the offline notice share this
    // method, and either source may be the one that failed.
    container.invalidate(activeBudgetsProvider);
    container.invalidate(budgetsProvider);
    scheduleRender();
}

QCoro::Task<void> DesktopBudgetsView::refreshTracking()
{
    // Clicks made while a recount is under way are ignored, so two recounts started from this view
    // do not overlap.
    if (m_refreshing)
        co_return;
    m_refreshing = true;
    // The view can be destroyed while the coroutine is suspended, and this pointer then becomes
    // null.
    QPointer<DesktopBudgetsView> guard(this);
    std::exception_ptr failure;
    try {
        const auto actions = ProviderContainer::current().notifier(budgetActionsProvider);
        co_await actions->updateBudgetTracking();
    } catch (...) {
        // The exception is kept rather than reported at once, so that success and failure both
        // pass the guard and the reset of the flag below.
        failure = std::current_exception();
    }
    // This test has to come before any use of a member or of `this` after the wait.
    if (!guard)
        co_return;
    m_refreshing = false;
    if (failure)
        ZelkSnackBar::show(this, AppErrorMapper::toUserMessage(failure, languageCode()),
                           ZelkSnackBar::Tone::Error);
    else
        ZelkSnackBar::show(this, text("budgets_updated"));
}
