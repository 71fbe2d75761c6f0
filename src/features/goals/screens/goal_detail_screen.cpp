/*
 * Builds the page of one goal and runs the changes the user makes from it. render() is the centre:
 * it reads the goal from goalsProvider, lets follow() subscribe to the analyses that the goal's
 * status calls for, then lays out the whole page anew. Provider listeners store what they receive
 * and schedule another render, so an action does not touch the widgets itself. Actions read the
 * goal again when triggered and run as detached coroutines. Those that edit, archive, reactivate
 * or delete pass through guarded(), which admits one at a time and reports failures. The page can
 * be destroyed at any suspension, so code after a co_await checks a QPointer first.
 */
#include "features/goals/screens/goal_detail_screen.h"

#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/goals/providers/goals_providers.h"
#include "features/goals/screens/goal_form_screen.h"
#include "features/goals/screens/goal_navigation.h"
#include "features/goals/utils/goal_format.h"
#include "features/goals/widgets/goal_allocation_sheet.h"
#include "features/goals/widgets/goal_detail_card.h"
#include "features/goals/widgets/goal_history_cards.h"
#include "features/goals/widgets/goal_plan_card.h"
#include "features/goals/widgets/goal_ui.h"
#include "features/goals/widgets/goal_widgets.h"
#include "features/transactions/models/expense_prefill.h"
#include "features/tutorial/goals_tutorial_keys.h"
#include "features/tutorial/services/screen_tour.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_fixed_surface.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QBoxLayout>
#include <QPointer>
#include <algorithm>
#include <cmath>

using namespace GoalUi;

namespace {
// Tones handed to snack() as a plain int. A value other than Error or Celebration gives the
// neutral bar.
enum Tone { Plain = 0, Error = 1, Celebration = 2 };

constexpr int kFigureGap = 24;

// A muted caption over its value. Without a color the value gets an invalid QColor, which is how
// Qt expresses "no color". The name goes on the box, while the value label inside is called
// figureValue in each figure, so look up the box first and then its label.
QWidget* figure(const QString& label, const QString& value, std::optional<QColor> color, const QString& name)
{
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(new DeskLabel(label, DeskTextStyle(12, 400, DeskTextTone::muted)));
    auto* shown = new DeskLabel(value, DeskTextStyle(15, 700, DeskTextTone::text, color.value_or(QColor())));
    shown->setObjectName(QStringLiteral("figureValue"));
    layout->addWidget(shown);
    return box;
}

// The name serves both as object name and as the id selector in the style sheet, so the tint
// applies to this panel and not to its children. Renaming the panel afterwards would lose the
// style. The panel takes ownership of the layout given as content.
QWidget* tinted(const QString& name, const QString& css, QLayout* content)
{
    auto* panel = new QWidget;
    panel->setObjectName(name);
    // Asks Qt to paint the style sheet's background on a plain QWidget.
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#%1{%2}").arg(name, css));
    panel->setLayout(content);
    return panel;
}
} // namespace

// m_tour has to exist before the first render(), because ownsTutorialKeys() dereferences it while
// widgets are being named. The tour's callback schedules a render so that those names can be given
// or withdrawn.
GoalDetailScreen::GoalDetailScreen(qint64 goalId, QWidget* parent)
    : DeskDetailPage(QStringLiteral("goalDetail"), parent), m_id(goalId),
      m_tour(new ScreenTour(this, GoalsTutorialKeys::detailOwner, QStringLiteral("goal_detail"),
                            [this] { scheduleRender(); }))
{
    // The provider holds the goals of the whole application, so the listener compares this page's
    // goal before and after and ignores changes to the others.
    m_goals = ProviderContainer::current().listen(
        goalsProvider, [this](const GoalsState& before, const GoalsState& after) {
            // The refreshing flag matters only to a page whose goal is not there (yet).
            const std::optional<Goal> goal = after.byId(m_id);
            // With the goal present, a refresh that starts and ends without altering it causes no
            // rebuild. With the goal absent, isRefreshing going from true to false has to trigger
            // one, since that is what turns the skeleton into the "no longer exists" message.
            if (before.byId(m_id) != goal || before.hasLoaded != after.hasLoaded ||
                (!goal && before.isRefreshing != after.isRefreshing))
                scheduleRender();
        });
    // Called directly rather than scheduled, so the page has content as soon as it is constructed.
    render();
}

// Tells whether this page may give its widgets the object names that the tutorial looks for. The
// answer can change during the page's life, so it is asked again at each render.
bool GoalDetailScreen::ownsTutorialKeys() const
{
    return m_tour->ownsKeys();
}

// Reads the provider at each call instead of keeping a copy. It is empty when the goal is not
// loaded or has been removed, and an action triggered at that moment then does nothing.
std::optional<Goal> GoalDetailScreen::goal() const
{
    return ProviderContainer::current().read(goalsProvider).byId(m_id);
}

// Nothing waits for the load here: its result reaches the page through the goalsProvider listener.
void GoalDetailScreen::started()
{
    startDetached(ProviderContainer::current().notifier(goalsProvider)->ensureLoaded());
}

// Keeps the analyses of the goal as the page needs them: the history always,
// the plan while the goal is active, the free money while spent reservations show.
void GoalDetailScreen::follow(const std::optional<Goal>& goal)
{
    // This runs at each render, so the m_follow flags make sure a provider is subscribed to once
    // and not again on later renders. A flag and its listener must change together: a flag left
    // true without a listener would keep the page from hearing further updates.
    ProviderContainer& container = ProviderContainer::current();
    // Without a goal, everything is dropped, flags included, so that a goal which appears later
    // subscribes and reads from the start.
    if (!goal) {
        m_followPlan = m_followMovements = m_followAvailability = false;
        m_planListener.reset();
        m_movementsListener.reset();
        m_availabilityListener.reset();
        return;
    }
    using Plan = AsyncValue<GoalPlan>;
    using Movements = AsyncValue<QList<GoalMovement>>;
    using Availability = AsyncValue<QList<WalletAvailability>>;
    // A state with neither value nor error, such as a first load, changes nothing here, so the
    // card keeps what it showed before. A value clears the old error and an error clears the old
    // plan, so the two are not shown together.
    const auto takePlan = [this](const Plan& value) {
        if (value.hasValue()) {
            m_plan = value.value();
            m_planError = nullptr;
        } else if (value.hasError()) {
            m_plan.reset();
            m_planError = value.error();
        }
    };
    // Same rule as for the plan: loading without a value leaves the history on screen.
    const auto takeMovements = [this](const Movements& value) {
        if (value.hasValue()) {
            m_movements = value.value();
            m_movementsError = nullptr;
        } else if (value.hasError()) {
            m_movements.reset();
            m_movementsError = value.error();
        }
    };
    if (goal->status == GoalStatus::Active) {
        if (!m_followPlan) {
            m_followPlan = true;
            // Subscribing comes before the read, so a change between the two is not missed.
            m_planListener =
                container.listen(goalPlanProvider(m_id), [this, takePlan](const Plan&, const Plan& next) {
                    takePlan(next);
                    scheduleRender();
                });
            // Takes what the provider holds now. No render is scheduled, because render() calls
            // follow() before it builds the cards that use this value.
            takePlan(container.read(goalPlanProvider(m_id)));
        }
    } else {
        // Clearing the flag matters for a goal that goes from active to achieved and back: on its
        // return the plan is subscribed to and read again.
        m_followPlan = false;
        m_planListener.reset();
    }
    if (!m_followMovements) {
        m_followMovements = true;
        m_movementsListener = container.listen(
            goalMovementsProvider(m_id), [this, takeMovements](const Movements&, const Movements& next) {
                takeMovements(next);
                scheduleRender();
            });
        takeMovements(container.read(goalMovementsProvider(m_id)));
    }
    // The same condition decides in render() whether the uncovered banner is shown. Change both
    // together, or the banner would be built without the wallet figures it names.
    if (goal->uncovered > 0 && goal->status != GoalStatus::Archived) {
        if (!m_followAvailability) {
            m_followAvailability = true;
            m_availabilityListener = container.listen(walletAvailabilityProvider,
                                                      [this](const Availability&, const Availability& next) {
                                                          // Unlike the plan and the history, the whole state
                                                          // is stored, loading and error included.
                                                          // uncoveredBanner() handles a state without a value.
                                                          m_availability = next;
                                                          scheduleRender();
                                                      });
            m_availability = container.read(walletAvailabilityProvider);
        }
    } else {
        m_followAvailability = false;
        m_availabilityListener.reset();
    }
}

// Rebuilds the page from the current state. The order counts: follow() fills the analyses that the
// cards read, and rebuild() comes before the first widget is added.
void GoalDetailScreen::render()
{
    const std::optional<Goal> current = goal();
    const GoalsState state = ProviderContainer::current().read(goalsProvider);
    const QString code = languageCode();
    const bool french = isFrench(code);
    follow(current);
    // The result is not used again, but holding it in a local keeps it alive until render()
    // returns, on the early return as well.
    const auto shown = rebuild();

    if (!current) {
        QWidget* placeholder = nullptr;
        // A missing goal counts as gone once a load has been recorded and no refresh is running. A
        // cached list that lacks the goal while a refresh is under way still shows the skeleton,
        // since the fetched list may contain it.
        if (state.hasLoaded && !state.isRefreshing) {
            placeholder = new DeskEmpty(
                {.icon = QStringLiteral("flag"),
                 .title = pick(french, "Cet objectif n'existe plus.", "This goal no longer exists.")});
            placeholder->setObjectName(QStringLiteral("goalGone"));
        } else {
            placeholder = new DeskSkeletonGrid(2, false);
            placeholder->setObjectName(QStringLiteral("goalLoading"));
        }
        showMissing(pick(french, "Objectif", "Goal"), placeholder);
        return;
    }

    // From here on this local hides the member function goal(). The callbacks below capture this
    // and not the local, so a click works on the goal as it is then, not as it was drawn.
    const Goal goal = *current;
    page()->setTitle(goal.name);
    page()->setSubtitle(deadlineLine(goal, code));
    const bool archived = goal.status == GoalStatus::Archived;
    if (!archived) {
        // When no wallet holds money for the goal, the button gets an empty callback, so a release
        // cannot be started from it.
        const bool canRelease = !goal.heldAllocations().isEmpty();
        auto* release =
            new DeskButton({.label = pick(french, "Libérer", "Release"),
                            .icon = QStringLiteral("remove"),
                            .onPressed = canRelease ? std::function<void()>([this] { allocate(true); })
                                                    : std::function<void()>()});
        release->setObjectName(QStringLiteral("releaseButton"));
        actionsLayout()->addWidget(release);
        auto* reserve = new DeskButton({.label = pick(french, "Réserver", "Reserve"),
                                        .icon = QStringLiteral("add"),
                                        .onPressed = [this] { allocate(false); },
                                        .primary = true});
        // The tutorial name replaces the usual one, so a lookup of "reserveButton" finds nothing
        // while this page owns the keys.
        reserve->setObjectName(ownsTutorialKeys() ? GoalsTutorialKeys::actions
                                                  : QStringLiteral("reserveButton"));
        actionsLayout()->addWidget(reserve);
    }
    // An archived goal offers Reactivate and Delete; any other offers Edit, Archive and Delete.
    // menuLabels() finds this menu by its object name.
    QList<DeskMenuItem> items;
    if (!archived)
        items.append({pick(french, "Modifier", "Edit"), [this] { edit(); }});
    if (archived)
        items.append({pick(french, "Réactiver", "Reactivate"), [this] { reactivate(); }});
    else
        items.append({pick(french, "Archiver", "Archive"), [this] { archive(false); }});
    items.append({pick(french, "Supprimer", "Delete"), [this] { remove(); }, true});
    auto* menu = new DeskMenu(items);
    menu->setObjectName(QStringLiteral("goalMenu"));
    actionsLayout()->addWidget(menu);

    // The left column tells where the goal stands: progress, banners, plan. The right one holds
    // the details: wallets, history, note. Both are created without a parent and handed to
    // setColumns() at the end.
    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("leftColumn"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(14);
    auto* right = new QWidget;
    right->setObjectName(QStringLiteral("rightColumn"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(14);

    auto* heroCard = new GoalDetailCard;
    heroCard->setObjectName(QStringLiteral("goalHero"));
    heroCard->addContent(hero(goal));
    leftLayout->addWidget(heroCard);
    if (archived)
        leftLayout->addWidget(archivedBanner());
    if (goal.status == GoalStatus::Achieved)
        leftLayout->addWidget(achievedCard(goal));
    // This banner can follow the achieved card: a goal may have reached its target and then had
    // part of its reserved money spent.
    if (goal.uncovered > 0 && !archived)
        leftLayout->addWidget(uncoveredBanner(goal));
    if (goal.status == GoalStatus::Active) {
        // Until a first result arrives the card gets neither plan nor error. Retrying invalidates
        // the provider, and the new result comes back through the listener set in follow().
        QWidget* plan = buildGoalPlanCard(
            {.goal = goal,
             .languageCode = code,
             .hideAmounts = amountsHidden(),
             .plan = m_plan,
             .error = m_planError,
             .onAdopt = [this](QDate date) { adoptDeadline(date); },
             .onEdit = [this] { edit(); },
             .onRetry = [this] { ProviderContainer::current().invalidate(goalPlanProvider(m_id)); }});
        if (ownsTutorialKeys())
            plan->setObjectName(GoalsTutorialKeys::plan);
        leftLayout->addWidget(plan);
    }

    // An archived goal passes an empty callback, so money cannot be reserved from this card until
    // the goal is reactivated.
    QWidget* wallets = buildGoalAllocationsCard(
        goal, code, amountsHidden(), archived ? std::function<void()>() : [this] { allocate(false); });
    if (ownsTutorialKeys())
        wallets->setObjectName(GoalsTutorialKeys::wallets);
    rightLayout->addWidget(wallets);
    rightLayout->addWidget(buildGoalMovementsCard(
        {.goal = goal,
         .languageCode = code,
         .hideAmounts = amountsHidden(),
         .movements = m_movements,
         .error = m_movementsError,
         .expanded = m_movementsExpanded,
         .onToggle =
             [this] {
                 // The flag belongs to the page because the card is built anew at each render and
                 // would forget whether it was expanded.
                 m_movementsExpanded = !m_movementsExpanded;
                 scheduleRender();
             },
         .onRetry = [this] { ProviderContainer::current().invalidate(goalMovementsProvider(m_id)); }}));
    // An empty note is treated like an absent one, which avoids a card with a title and no text.
    if (goal.note && !goal.note->isEmpty()) {
        auto* note = new GoalDetailCard(QStringLiteral("Note"));
        note->setObjectName(QStringLiteral("goalNote"));
        auto* text = new DeskLabel(*goal.note, DeskTextStyle(13, 400, DeskTextTone::text, {}, 0, 1.45));
        text->setObjectName(QStringLiteral("noteText"));
        text->setWrap(true);
        note->addContent(text);
        rightLayout->addWidget(note);
    }
    setColumns({.first = left, .second = right, .stackedGap = 14});
}

// Ring, badges, figures and bar for the goal. Hiding amounts masks the money figures but leaves
// the percentage, ring and bar visible.
QWidget* GoalDetailScreen::hero(const Goal& goal)
{
    const QString code = languageCode();
    const bool french = isFrench(code);
    const bool masked = amountsHidden();
    const bool achieved = goal.status == GoalStatus::Achieved;
    const QColor accent = goalAccent(goal);
    // The mask replaces the whole text, currency included. The lambda captures locals by
    // reference, so it must not be kept beyond this call.
    const auto money = [&](double value) {
        return masked ? kAmountMask : formatGoalAmount(value, goal.devise);
    };

    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    // This widget is passed to the ring below as its content, which puts the percentage and its
    // caption in the middle.
    auto* center = new QWidget;
    auto* centerLayout = new QVBoxLayout(center);
    centerLayout->setContentsMargins(0, 0, 0, 0);
    centerLayout->setSpacing(0);
    auto* percent = new DeskLabel(formatPercent(goal.progress), DeskTextStyle(22, 800));
    percent->setObjectName(QStringLiteral("ringPercent"));
    percent->setAlignment(Qt::AlignCenter);
    centerLayout->addWidget(percent);
    auto* under =
        new DeskLabel(achieved ? pick(french, "atteint", "achieved") : pick(french, "réservé", "reserved"),
                      DeskTextStyle(11.5, 500, DeskTextTone::muted));
    under->setObjectName(QStringLiteral("ringLabel"));
    under->setAlignment(Qt::AlignCenter);
    centerLayout->addWidget(under);
    auto* ring = new GoalProgressRing(goal.progress, accent, 112, 10, center);
    if (ownsTutorialKeys())
        ring->setObjectName(GoalsTutorialKeys::ring);
    row->addWidget(ring, 0, Qt::AlignVCenter);

    auto* side = new QVBoxLayout;
    side->setSpacing(12);
    auto* badges = new QHBoxLayout;
    badges->setSpacing(8);
    badges->addWidget(GoalBadge::of(goal, 22));
    badges->addWidget(new GoalFeasibilityBadge(goal, code, true));
    badges->addStretch(1);
    side->addLayout(badges);
    // Each figure reads whole: a large amount moves the next figure to another line.
    auto* figures = new FlowLayout(kFigureGap);
    figures->addWidget(figure(pick(french, "Réservé", "Reserved"), money(goal.allocated), std::nullopt,
                              QStringLiteral("figureReserved")));
    figures->addWidget(figure(pick(french, "Objectif", "Target"), money(goal.targetAmount), std::nullopt,
                              QStringLiteral("figureTarget")));
    // An achieved goal shows a fixed 100 % instead of an amount. Otherwise the remainder stops at
    // zero: 300 reserved of 1000 leaves 700, while 1200 of 1000 would give -200 and shows 0. Both
    // variants share one object name.
    if (achieved)
        figures->addWidget(figure(pick(french, "Atteint", "Reached"), QStringLiteral("100 %"), accent,
                                  QStringLiteral("figureLeft")));
    else
        figures->addWidget(figure(pick(french, "Reste à réserver", "Left to reserve"),
                                  money(std::max(0.0, goal.targetAmount - goal.allocated)), std::nullopt,
                                  QStringLiteral("figureLeft")));
    side->addLayout(figures);
    side->addWidget(new GoalProgressBar(goal.progress, accent, 6));
    row->addLayout(side, 1);
    return box;
}

// Its button runs the same reactivate() as the menu entry, so the two cannot behave differently.
QWidget* GoalDetailScreen::archivedBanner()
{
    const bool french = isFrench(languageCode());
    auto* row = new QHBoxLayout;
    row->setContentsMargins(14, 12, 10, 12);
    row->setSpacing(10);
    row->addWidget(new DeskGlyph(QStringLiteral("archive"), 20, DeskTextTone::muted, 22));
    auto* text = new DeskLabel(pick(french, "Objectif archivé : son argent a été libéré.",
                                    "Archived goal: its money has been released."),
                               DeskTextStyle(13.5, 500));
    text->setWrap(true);
    row->addWidget(text, 1);
    auto* button = new DeskButton(
        {.label = pick(french, "Réactiver", "Reactivate"), .onPressed = [this] { reactivate(); }});
    button->setObjectName(QStringLiteral("bannerReactivate"));
    row->addWidget(button);
    return tinted(QStringLiteral("archivedBanner"),
                  QStringLiteral("background: rgba(128,128,128,0.10); border-radius: 16px;"), row);
}

// The card has two versions. A purchase goal explains two steps, recording the expense and then
// marking the goal as done, and has a button for each. Other goals get the second button alone,
// with a text saying that the money stays reserved until released.
QWidget* GoalDetailScreen::achievedCard(const Goal& goal)
{
    const bool french = isFrench(languageCode());
    // QColor built from a QRgb ignores the alpha byte, so this is an opaque color.
    const QColor brown(0xFF3D2E00);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* icon = new DeskGlyph(QStringLiteral("celebration"), 22, DeskTextTone::text, 38);
    icon->setColor(brown);
    top->addWidget(icon);
    top->addWidget(new DeskLabel(pick(french, "Objectif atteint !", "Goal achieved!"),
                                 DeskTextStyle(17, 800, DeskTextTone::text, brown)),
                   1);
    column->addLayout(top);
    const QString target = amountsHidden() ? kAmountMask : formatGoalAmount(goal.targetAmount, goal.devise);
    const bool purchase = goal.kind == GoalKind::Purchase;
    QString text = pick(french, "Les ", "The ") + target;
    if (purchase)
        text += pick(
            french,
            " sont réservés. Vous avez fait l'achat ? Enregistrez-le comme dépense depuis le portefeuille "
            "utilisé, puis marquez l'objectif comme terminé : l'argent réservé est libéré.",
            " are reserved. Made the purchase? Record it as an expense from the wallet you used, then mark "
            "the goal as done: the reserved money is released.");
    else
        text += pick(french, " sont réservés. L'argent reste mis de côté tant que vous ne le libérez pas.",
                     " are reserved. The money stays set aside until you release it.");
    auto* body = new DeskLabel(text, DeskTextStyle(13.5, 500, DeskTextTone::text, brown, 0, 1.4));
    body->setObjectName(QStringLiteral("achievedText"));
    body->setWrap(true);
    column->addWidget(body);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    if (purchase) {
        auto* record = new DeskButton({.label = pick(french, "Enregistrer l'achat", "Record purchase"),
                                       .icon = QStringLiteral("receipt_long"),
                                       .onPressed = [this] { recordPurchase(); }});
        record->setObjectName(QStringLiteral("recordPurchase"));
        buttons->addWidget(record, 1);
    }
    // Marking as done is archiving: archive(true) makes the same change as the menu's entry and
    // differs in the wording of its question.
    auto* done = new DeskButton({.label = pick(french, "Marquer comme terminé", "Mark as done"),
                                 .icon = QStringLiteral("check"),
                                 .onPressed = [this] { archive(true); },
                                 .primary = true});
    done->setObjectName(QStringLiteral("markDone"));
    buttons->addWidget(done, 1);
    column->addLayout(buttons);
    // Gold in both themes, with its brown texts.
    QWidget* card = tinted(
        QStringLiteral("achievedCard"),
        QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #F7C948, stop:1 #E0A800); "
                       "border-radius: 20px;"),
        column);
    DeskFixedSurface::declare(card);
    return card;
}

// Lists the goal's wallets whose available money is below zero, in the order of the availability
// list. If the goal holds money in A and B, and the figures are A -40, B 10 and C -5, the result
// is "A": B is not short and C holds nothing for this goal. The id of A goes to firstUncovered,
// which may be null.
QString GoalDetailScreen::uncoveredWalletNames(const Goal& goal,
                                               const QList<WalletAvailability>& availability,
                                               std::optional<qint64>* firstUncovered)
{
    const QList<GoalAllocation> held = goal.heldAllocations();
    QStringList names;
    for (const WalletAvailability& wallet : availability) {
        const bool holds = std::any_of(
            held.begin(), held.end(), [&](const GoalAllocation& a) { return a.walletId == wallet.walletId; });
        if (holds && wallet.available < 0) {
            if (names.isEmpty() && firstUncovered)
                *firstUncovered = wallet.walletId;
            names.append(wallet.walletName);
        }
    }
    // With no figures yet, or none below zero, the names of all wallets holding the goal's money
    // are given instead. firstUncovered is left as the caller set it, because no single wallet
    // stands out.
    if (names.isEmpty()) {
        for (const GoalAllocation& allocation : held)
            names.append(allocation.walletName);
    }
    return names.join(QStringLiteral(", "));
}

QWidget* GoalDetailScreen::uncoveredBanner(const Goal& goal)
{
    const bool french = isFrench(languageCode());
    // Figures that are still loading or have failed count as an empty list. The banner then names
    // the wallets that hold the goal's money and preselects none.
    const QList<WalletAvailability> availability =
        m_availability.hasValue() ? m_availability.value() : QList<WalletAvailability>();
    std::optional<qint64> first;
    const QString names = uncoveredWalletNames(goal, availability, &first);
    const QString amount = amountsHidden() ? kAmountMask : formatGoalAmount(goal.uncovered, goal.devise);
    QString plain = amount + pick(french, " réservés ont été dépensés", " of reserved money has been spent");
    // Without any name the sentence ends after "spent", so it does not trail off with "from" and
    // nothing behind it.
    const QString tail = names.isEmpty() ? QStringLiteral(". ")
                                         : pick(french, " depuis ", " from ") + names + QStringLiteral(". ");
    plain += tail;
    plain +=
        pick(french, "Rechargez ce portefeuille, ou libérez la réservation pour garder des comptes justes.",
             "Top up this wallet, or release the reservation to keep your figures right.");
    auto* column = new QVBoxLayout;
    column->setContentsMargins(14, 12, 10, 10);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* icon = new DeskGlyph(QStringLiteral("warning"), 20, DeskTextTone::text, 22);
    icon->setColor(kOrange);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* label = new DeskLabel(plain, DeskTextStyle(13.5, 500, DeskTextTone::text, {}, 0, 1.35));
    label->setObjectName(QStringLiteral("uncoveredText"));
    label->setWrap(true);
    row->addWidget(label, 1);
    column->addLayout(row);
    // The wallet id is copied into the callback, since the local is gone by the time of a click.
    // When the availability changes, follow()'s listener schedules a render and the button is
    // replaced by one with the new id.
    auto* button = new DeskButton(
        {.label = pick(french, "Libérer", "Release"), .onPressed = [this, first] { allocate(true, first); }});
    button->setObjectName(QStringLiteral("uncoveredRelease"));
    column->addWidget(button, 0, Qt::AlignRight);
    return tinted(QStringLiteral("uncoveredBanner"),
                  QStringLiteral("background: rgba(255,149,0,0.12); border: 1px solid rgba(255,149,0,0.35); "
                                 "border-radius: 16px;"),
                  column);
}

// Reads the labels from the menu on the page. When there is none, as on the placeholder for a
// missing goal, the list is empty.
QStringList GoalDetailScreen::menuLabels() const
{
    QStringList labels;
    if (const auto* menu = findChild<DeskMenu*>(QStringLiteral("goalMenu"))) {
        for (const DeskMenuItem& item : menu->items())
            labels.append(item.label);
    }
    return labels;
}

void GoalDetailScreen::snack(const QString& text, int tone)
{
    ZelkSnackBar::show(this, text,
                       tone == Error         ? ZelkSnackBar::Tone::Error
                       : tone == Celebration ? ZelkSnackBar::Tone::Success
                                             : ZelkSnackBar::Tone::Neutral);
}

// Runs one change and returns true when it completed. False means it was ignored or failed, and a
// failure has already been shown if the page still exists, so callers add no message of their own.
// The action is taken by value on purpose: its captures must live in this coroutine's frame while
// it is suspended, and a reference could outlive the caller's object.
QCoro::Task<bool> GoalDetailScreen::guarded(std::function<QCoro::Task<void>()> action)
{
    // One change of the goal at a time: a repeated click while one runs is ignored.
    if (m_busy)
        co_return false;
    // No suspension lies between the test above and this line, so two clicks cannot both get
    // through.
    m_busy = true;
    // The page may be destroyed while the action runs. From then on members are reached through
    // this pointer, and the language is read beforehand for the same reason.
    QPointer<GoalDetailScreen> guard(this);
    const QString code = languageCode();
    bool ok = false;
    try {
        co_await action();
        ok = true;
    } catch (const std::exception& error) {
        if (guard)
            guard->snack(goalErrorMessage(error, code), Error);
    }
    // Reached after success and after a reported error alike, so a failed change does not block
    // the next one.
    if (guard)
        guard->m_busy = false;
    // The result does not depend on the page still being there. runDelete() relies on this, as it
    // has to know of the success even if the page is gone.
    co_return ok;
}

// With release true the sheet frees money, otherwise it reserves some. The wallet id is passed on
// by the uncovered banner and may be empty.
void GoalDetailScreen::allocate(bool release, std::optional<qint64> walletId)
{
    if (const std::optional<Goal> current = goal())
        startDetached(runAllocate(*current, release, walletId));
}

// The goal is taken by value as a snapshot from before the sheet opens; comparing it with the
// returned goal shows what happened.
QCoro::Task<void> GoalDetailScreen::runAllocate(Goal before, bool release, std::optional<qint64> walletId)
{
    QPointer<GoalDetailScreen> guard(this);
    const std::optional<Goal> after = co_await showGoalAllocationSheet(this, before, release, walletId);
    if (!after || !guard)
        co_return;
    const bool french = isFrench(languageCode());
    // Congratulates on the change of status, not on the status itself: adding money to a goal that
    // was already achieved gives the ordinary message.
    if (before.status != GoalStatus::Achieved && after->status == GoalStatus::Achieved) {
        snack(pick(french, "Objectif atteint ! Bravo.", "Goal achieved! Well done."), Celebration);
        co_return;
    }
    // The amount moved is worked out from the two totals. A release from 300 to 250 gives -50, and
    // the absolute value lets both directions share the line: the wording says which one it was.
    const double moved = std::abs(after->allocated - before.allocated);
    const QString amount = amountsHidden() ? kAmountMask : formatGoalAmount(moved, after->devise);
    if (release)
        snack(amount + pick(french, " libérés : de nouveau disponibles.", " released: available again."));
    else
        snack(french ? amount + QStringLiteral(" réservés pour « ") + after->name + QStringLiteral(" ».")
                     : amount + QStringLiteral(" reserved for “") + after->name + QStringLiteral("”."));
}

void GoalDetailScreen::edit()
{
    if (const std::optional<Goal> current = goal())
        startDetached(GoalFormScreen::open(this, *current));
}

void GoalDetailScreen::adoptDeadline(const QDate& date)
{
    if (const std::optional<Goal> current = goal())
        startDetached(runAdopt(*current, date));
}

// The date is taken by value because the reference given to adoptDeadline() need not last beyond
// the first suspension.
QCoro::Task<void> GoalDetailScreen::runAdopt(Goal goal, QDate date)
{
    QPointer<GoalDetailScreen> guard(this);
    const QString code = languageCode();
    const qint64 id = goal.id;
    // Captures the id and date but not the page, so the change can finish after the page has been
    // destroyed. The later runs build their actions the same way.
    std::function<QCoro::Task<void>()> action = [id, date]() -> QCoro::Task<void> {
        // Only the deadline is set; the other fields of the change are left at their defaults.
        GoalChanges changes;
        changes.deadline = date;
        // Holding the shared pointer in this frame keeps the notifier alive until the update has
        // finished.
        const std::shared_ptr<GoalsNotifier> goals = ProviderContainer::current().notifier(goalsProvider);
        co_await goals->updateGoal(id, changes);
    };
    const bool ok = co_await guarded(std::move(action));
    if (ok && guard)
        snack(pick(isFrench(code), "Nouvelle échéance : ", "New deadline: ") + monthYear(date, code) + u'.');
}

void GoalDetailScreen::archive(bool done)
{
    if (const std::optional<Goal> current = goal())
        startDetached(runArchive(*current, done));
}

// Asks, archives, then reports. The done flag alters the title and the confirm label; the request
// sent is the same either way.
QCoro::Task<void> GoalDetailScreen::runArchive(Goal goal, bool done)
{
    QPointer<GoalDetailScreen> guard(this);
    const bool french = isFrench(languageCode());
    ConfirmDialog::Spec question;
    question.title =
        done ? (french ? QStringLiteral("Marquer « ") + goal.name + QStringLiteral(" » comme terminé ?")
                       : QStringLiteral("Mark “") + goal.name + QStringLiteral("” as done?"))
             : (french ? QStringLiteral("Archiver « ") + goal.name + QStringLiteral(" » ?")
                       : QStringLiteral("Archive “") + goal.name + QStringLiteral("”?"));
    question.message =
        pick(french,
             "L'argent réservé redevient disponible dans vos portefeuilles. L'objectif reste visible "
             "dans « Archivés ».",
             "The reserved money becomes available in your wallets again. The goal stays visible under "
             "“Archived”.");
    question.cancel = pick(french, "Annuler", "Cancel");
    question.confirm = done ? pick(french, "Terminer", "Mark as done") : pick(french, "Archiver", "Archive");
    question.confirmColor = kBlue;
    const bool confirmed = co_await showConfirmDialog(this, question);
    // The page can disappear while the question is open. guarded() is a member, so it must not be
    // called then.
    if (!confirmed || !guard)
        co_return;
    const qint64 id = goal.id;
    std::function<QCoro::Task<void>()> action = [id]() -> QCoro::Task<void> {
        const std::shared_ptr<GoalsNotifier> goals = ProviderContainer::current().notifier(goalsProvider);
        co_await goals->archive(id);
    };
    const bool ok = co_await guarded(std::move(action));
    if (ok && guard)
        snack(pick(french, "Objectif archivé : l'argent réservé est de nouveau disponible.",
                   "Goal archived: the reserved money is available again."));
}

void GoalDetailScreen::reactivate()
{
    if (const std::optional<Goal> current = goal())
        startDetached(runReactivate(*current));
}

// Unlike archiving and deleting, this starts without a confirmation.
QCoro::Task<void> GoalDetailScreen::runReactivate(Goal goal)
{
    QPointer<GoalDetailScreen> guard(this);
    const bool french = isFrench(languageCode());
    const qint64 id = goal.id;
    std::function<QCoro::Task<void>()> action = [id]() -> QCoro::Task<void> {
        const std::shared_ptr<GoalsNotifier> goals = ProviderContainer::current().notifier(goalsProvider);
        co_await goals->reactivate(id);
    };
    const bool ok = co_await guarded(std::move(action));
    if (ok && guard)
        snack(pick(french, "Objectif réactivé.", "Goal reactivated."));
}

void GoalDetailScreen::remove()
{
    if (const std::optional<Goal> current = goal())
        startDetached(runDelete(*current));
}

// Asks first, deletes the goal, then leaves its page. No success message is shown here.
QCoro::Task<void> GoalDetailScreen::runDelete(Goal goal)
{
    QPointer<GoalDetailScreen> guard(this);
    const bool french = isFrench(languageCode());
    ConfirmDialog::Spec question;
    question.title = french ? QStringLiteral("Supprimer « ") + goal.name + QStringLiteral(" » ?")
                            : QStringLiteral("Delete “") + goal.name + QStringLiteral("”?");
    question.message =
        pick(french,
             "L'objectif et son historique sont effacés, et l'argent réservé redevient disponible. Vos "
             "portefeuilles et transactions ne changent pas.",
             "The goal and its history are erased, and the reserved money becomes available again. "
             "Your wallets and transactions don't change.");
    question.cancel = pick(french, "Annuler", "Cancel");
    question.confirm = pick(french, "Supprimer", "Delete");
    const bool confirmed = co_await showConfirmDialog(this, question);
    if (!confirmed || !guard)
        co_return;
    // The navigator is looked up before the deletion, because afterwards this page may no longer
    // exist to start the search from.
    PageNavigator* navigator = PageNavigator::of(this);
    // QPointer needs a QObject, hence the cast to the widget behind the navigator. A null
    // navigator also gives a null pointer here, so the single test after the deletion covers both
    // a missing and a destroyed navigator.
    QPointer<QWidget> navigatorWidget = dynamic_cast<QWidget*>(navigator);
    const qint64 id = goal.id;
    std::function<QCoro::Task<void>()> action = [id]() -> QCoro::Task<void> {
        const std::shared_ptr<GoalsNotifier> goals = ProviderContainer::current().notifier(goalsProvider);
        co_await goals->deleteGoal(id);
    };
    const bool ok = co_await guarded(std::move(action));
    if (!ok || !navigatorWidget)
        co_return;
    // If there is no page to go back to, this one stays and shows the message for a missing goal
    // once the provider has dropped it.
    if (navigator->canPop())
        navigator->pop();
}

// Opens the expense form with suggested values. Nothing is recorded here and the goal keeps its
// reservations until it is marked as done.
void GoalDetailScreen::recordPurchase()
{
    const std::optional<Goal> current = goal();
    if (!current)
        return;
    QList<GoalAllocation> held = current->heldAllocations();
    // The wallet holding the most is suggested, and the stable sort keeps the goal's order among
    // equals. With A 200, B 500 and C 500 the choice is B. If nothing is held, the wallet is left
    // unset.
    std::stable_sort(held.begin(), held.end(),
                     [](const GoalAllocation& a, const GoalAllocation& b) { return a.amount > b.amount; });
    ExpensePrefill prefill;
    if (!held.isEmpty())
        prefill.walletId = held.first().walletId;
    // The suggested amount is the target, not what was reserved: a goal of 900 with 1000 set aside
    // suggests 900.
    prefill.amount = current->targetAmount;
    prefill.description = current->name;
    pushGoalLocation(QStringLiteral("/add-expense"), QVariant::fromValue(prefill));
}
