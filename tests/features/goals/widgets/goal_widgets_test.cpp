// The goal display kit and the detail page's cards, built from values.
#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/provider_container.h"
#include "features/goals/providers/goals_providers.h"
#include "features/goals/screens/goal_detail_screen.h"
#include "features/goals/widgets/goal_allocation_sheet.h"
#include "features/goals/widgets/goal_history_cards.h"
#include "features/goals/widgets/goal_plan_card.h"
#include "features/goals/widgets/goal_widgets.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/motion.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// findChildren searches the whole tree below the root, so tests can look for a sentence without
// knowing how the card nests its labels.
QStringList labelTexts(const QWidget* root)
{
    QStringList texts;
    for (const DeskLabel* label : root->findChildren<DeskLabel*>())
        texts.append(label->text());
    return texts;
}

// A goal one third of the way there. The progress is filled in by hand because the struct is built
// directly here and no server answer supplies it.
Goal goal(GoalStatus status = GoalStatus::Active, GoalKind kind = GoalKind::Project)
{
    Goal g;
    g.id = 4;
    g.name = QStringLiteral("Moto");
    g.kind = kind;
    g.status = status;
    g.targetAmount = 900000;
    g.allocated = 300000;
    g.progress = 300000.0 / 900000.0;
    g.deadline = QDate(2027, 6, 1);
    return g;
}

// Widgets read their state from the current provider container, so each test gets a new one and no
// override or hidden-amounts setting carries over.
class GoalWidgets : public testing::Test {
  protected:
    void SetUp() override
    {
        // Reduced motion is a process-wide setting, which is why TearDown switches it back for the
        // tests that follow.
        Motion::setReduced(true);
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    void TearDown() override
    {
        ProviderContainer::setCurrent(nullptr);
        Motion::setReduced(false);
    }
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(GoalWidgets, ProgressShowsASliverForAnyProgressAndClampsTheRest)
{
    // Progress above zero gets a visible minimum, so 0.001 is drawn as 0.02 of the bar and 0.012
    // of the ring. Exactly 0 stays empty, 1.4 fills the shape and stops there, and a negative
    // value is drawn as 0.
    const struct {
        double progress;
        double bar;
        double ring;
    } cases[] = {{0, 0, 0}, {0.001, 0.02, 0.012}, {0.5, 0.5, 0.5}, {1.4, 1, 1}, {-0.3, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        GoalProgressBar bar(c.progress, Qt::red, 6);
        GoalProgressRing ring(c.progress, Qt::red, 112, 10);
        EXPECT_DOUBLE_EQ(bar.shownFraction(), c.bar);
        EXPECT_DOUBLE_EQ(ring.arcFraction(), c.ring);
    }
}

TEST_F(GoalWidgets, AccentsBadgesAndFeasibility)
{
    const Goal achieved = goal(GoalStatus::Achieved, GoalKind::Emergency);
    // Being achieved overrides the colour of the kind. A badge built from an icon and a kind knows
    // no status and keeps the kind's colour, while one built from the goal with GoalBadge::of
    // follows the goal's accent. Archiving does not change the colour.
    EXPECT_EQ(goalAccent(achieved), QColor(0xFFE0A800));
    EXPECT_EQ(GoalBadge(achieved.icon, achieved.kind, 40).color(), QColor(0xFFFF6B35));
    EXPECT_EQ(GoalBadge::of(achieved, 40)->color(), QColor(0xFFE0A800));
    EXPECT_EQ(goalAccent(goal(GoalStatus::Archived, GoalKind::Savings)), QColor(0xFF14B8A6));

    // Archived: nothing; overdue: known without the server.
    GoalFeasibilityBadge archived(goal(GoalStatus::Archived), QStringLiteral("fr"), true);
    // With no verdict there is no chip, and the badge also shrinks to nothing so that it leaves no
    // gap in the layout around it.
    EXPECT_EQ(archived.chip(), nullptr);
    EXPECT_EQ(archived.size(), QSize(0, 0));
    Goal late = goal();
    late.deadline = QDate(2026, 1, 10); // before the test clock's day
    GoalFeasibilityBadge overdue(late, QStringLiteral("en"), false);
    ASSERT_NE(overdue.chip(), nullptr);
    EXPECT_EQ(overdue.chip()->label(), QStringLiteral("Overdue"));
    EXPECT_EQ(FeasibilityChip::labelFor(GoalFeasibility::Unknown, QStringLiteral("fr")),
              QStringLiteral("À analyser"));
}

TEST_F(GoalWidgets, WalletLogosUseOnlyPlainAssetNames)
{
    // The name is trimmed, and since it has no extension four file types are tried in this order.
    EXPECT_EQ(GoalWalletLogo::candidates(QStringLiteral(" mvola ")),
              (QStringList{":/assets/wallet-icons/mvola.png", ":/assets/wallet-icons/mvola.jpg",
                           ":/assets/wallet-icons/mvola.jpeg", ":/assets/wallet-icons/mvola.webp"}));
    // A name that already carries a known image extension gives a single candidate.
    EXPECT_EQ(GoalWalletLogo::candidates(QStringLiteral("orange.png")),
              (QStringList{":/assets/wallet-icons/orange.png"}));
    // Names with a path separator, an extension that is not an image, or nothing but spaces give
    // no candidates at all, so the widget shows its fallback and looks up no file.
    for (const char* unsafe : {"../../etc/passwd", "a/b.png", "x.exe", "   "}) {
        SCOPED_TRACE(unsafe);
        EXPECT_TRUE(GoalWalletLogo::candidates(QString::fromLatin1(unsafe)).isEmpty());
        EXPECT_TRUE(GoalWalletLogo(QString::fromLatin1(unsafe), 34).showsFallbackOnly());
    }
    EXPECT_TRUE(GoalWalletLogo(std::nullopt, 34).showsFallbackOnly());
}

TEST_F(GoalWidgets, GoalCardMasksBothAmountsButNotThePercent)
{
    // 300000 of 900000 is 33.3 %, shown as 33 % because percentages are rounded down.
    GoalCard card(goal(), QStringLiteral("fr"), {});
    EXPECT_EQ(card.amountLine(), QStringLiteral("300 000 / 900 000 MGA"));
    EXPECT_EQ(card.percentText(), QStringLiteral("33 %"));
    // The setting changes after the card was built, so the checks below also show that an existing
    // card follows it.
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    // The mask takes the place of the currency as well as the figure: no MGA is left on the line.
    EXPECT_EQ(card.amountLine(), kAmountMask + QStringLiteral(" / ") + kAmountMask);
    EXPECT_EQ(card.percentText(), QStringLiteral("33 %"));
}

TEST_F(GoalWidgets, PlanHeadlinesFollowTheVerdict)
{
    GoalPlan plan;
    // The monthly amount is set by hand and not derived from the remaining one. The headline has
    // to repeat the plan's 40000, not compute its own figure.
    plan.remaining = 600000;
    plan.monthlyNeeded = 40000;
    const struct {
        GoalFeasibility feasibility;
        bool deadline;
        // With no verdict the headline depends on the deadline: with one it gives the monthly
        // amount, without one just what is left. The other verdicts have their own sentence, and
        // the achieved one names no amount.
        const char* expected;
    } cases[] = {
        {GoalFeasibility::Unknown, true, "Réservez 40 000 MGA par mois jusqu'en juin 2027."},
        {GoalFeasibility::Unknown, false, "Il reste 600 000 MGA à réserver."},
        {GoalFeasibility::Achieved, true, "Tout est réservé, bravo !"},
        {GoalFeasibility::Overdue, true, "L'échéance est passée : il reste 600 000 MGA à réserver."},
        {GoalFeasibility::NoDeadline, false,
         "Pas d'échéance : avancez à votre rythme. Il reste 600 000 MGA."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Goal g = goal();
        // goal() always comes with a deadline, so the rows without one have to remove it.
        if (!c.deadline)
            g.deadline.reset();
        plan.feasibility = c.feasibility;
        EXPECT_EQ(goalPlanHeadline(g, plan, QStringLiteral("fr"), false), QString::fromUtf8(c.expected));
    }
    plan.feasibility = GoalFeasibility::Unknown;
    // The last argument hides amounts; the month stays readable because it is not an amount.
    EXPECT_EQ(goalPlanHeadline(goal(), plan, QStringLiteral("en"), true),
              QStringLiteral("Reserve ") + kAmountMask + QStringLiteral(" per month until June 2027."));
}

TEST_F(GoalWidgets, PlanCardOffersADeadlineOrCutsOnlyWhenTheGoalNeedsHelp)
{
    GoalPlan plan;
    plan.remaining = 600000;
    // A negative capacity means spending exceeded income. The card turns it into a sentence with
    // the positive figure, 50 000 MGA per month.
    plan.capacityMonthly = -50000;
    // The suggestion has a label in English only, and of its two amounts the second, 20000, is the
    // cut the card proposes.
    plan.cutSuggestions = {
        GoalCutSuggestion{{{QStringLiteral("en"), QStringLiteral("Leisure")}}, 80000, 20000}};
    // Changes the shared plan, builds a card from it and hands the card over to the caller, who
    // owns it through the unique_ptr.
    const auto build = [&](GoalFeasibility feasibility, std::optional<QDate> suggested) {
        plan.feasibility = feasibility;
        plan.suggestedDeadline = suggested;
        return std::unique_ptr<QWidget>(buildGoalPlanCard({.goal = goal(), .plan = plan}));
    };

    // A suggested date is supplied on purpose: a goal that is on track must not show it, nor the
    // cuts, even when the plan contains them.
    auto onTrack = build(GoalFeasibility::OnTrack, QDate(2028, 1, 1));
    EXPECT_EQ(onTrack->findChild<QWidget*>(QStringLiteral("deadlineProposal")), nullptr);
    EXPECT_EQ(onTrack->findChild<QWidget*>(QStringLiteral("cutSuggestions")), nullptr);
    EXPECT_TRUE(labelTexts(onTrack.get())
                    .contains(QStringLiteral(
                        "Ces 3 derniers mois, vos dépenses ont dépassé vos revenus de 50 000 MGA "
                        "par mois.")));

    // Overdue and without a suggested date, the card asks the user to pick a new one.
    auto overdue = build(GoalFeasibility::Overdue, std::nullopt);
    EXPECT_NE(overdue->findChild<QWidget*>(QStringLiteral("pickNewDate")), nullptr);
    // The card is in French but the category has no French label, so the English one is used.
    EXPECT_TRUE(labelTexts(overdue.get()).contains(QStringLiteral("Réduire Leisure de 20 000 MGA/mois")));

    // With a suggested date the card presents that date, and the button for picking one
    // disappears.
    auto tight = build(GoalFeasibility::Tight, QDate(2028, 1, 1));
    EXPECT_EQ(tight->findChild<QWidget*>(QStringLiteral("pickNewDate")), nullptr);
    auto* proposal = tight->findChild<DeskLabel*>(QStringLiteral("proposalText"));
    ASSERT_NE(proposal, nullptr);
    EXPECT_EQ(proposal->text(), QStringLiteral("Échéance réaliste : janvier 2028"));
}

TEST_F(GoalWidgets, MovementsCardFoldsAfterSixAndSignsAmounts)
{
    GoalMovement release;
    release.walletName = QStringLiteral("MVola");
    release.amount = -25000;
    // The sign is the typographic minus U+2212, not the hyphen on the keyboard, so a comparison
    // with "-" would fail.
    EXPECT_EQ(movementAmountText(release, QStringLiteral("MGA"), false),
              QString(QChar(0x2212)) + "25 000 MGA");
    // Hiding the amount keeps the sign: a release can still be told from a reservation.
    EXPECT_EQ(movementAmountText(release, QStringLiteral("MGA"), true), QString(QChar(0x2212)) + kAmountMask);

    // Six is the most the card shows unfolded, so with exactly six rows there must be no toggle.
    QList<GoalMovement> six(6, release);
    std::unique_ptr<QWidget> card(buildGoalMovementsCard({.goal = goal(), .movements = six}));
    EXPECT_EQ(card->findChildren<QWidget*>(QStringLiteral("movementRow")).size(), 6);
    EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("movementsToggle")), nullptr);
    // Without date and note there is no second line; with a note only, the note.
    EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("movementDetail")), nullptr);
    // The six rows above hold copies made earlier, so adding a note here affects the next card
    // alone.
    release.note = QStringLiteral("Réparation");
    std::unique_ptr<QWidget> noted(
        buildGoalMovementsCard({.goal = goal(), .movements = QList<GoalMovement>{release}}));
    EXPECT_EQ(noted->findChild<DeskLabel*>(QStringLiteral("movementDetail"))->text(),
              QStringLiteral("Réparation"));
}

TEST_F(GoalWidgets, AllocationsCardWithoutMoneySaysSoAndOffersToReserveUnlessArchived)
{
    Goal empty = goal();
    // The wallet is listed but holds 0, and that has to count as nothing reserved: the card must
    // show its empty text and not a row for Cash.
    empty.allocations = {GoalAllocation{3, QStringLiteral("Cash"), std::nullopt, 0}};
    std::unique_ptr<QWidget> active(buildGoalAllocationsCard(empty, QStringLiteral("en"), false, [] {}));
    EXPECT_TRUE(
        labelTexts(active.get())
            .contains(QStringLiteral("Nothing reserved yet. Pick a wallet and set a first amount aside.")));
    EXPECT_NE(active->findChild<QWidget*>(QStringLiteral("allocationsReserve")), nullptr);
    empty.status = GoalStatus::Archived;
    std::unique_ptr<QWidget> archived(buildGoalAllocationsCard(empty, QStringLiteral("en"), false, {}));
    // An archived goal gets a closing sentence instead of an invitation to reserve.
    EXPECT_TRUE(labelTexts(archived.get()).contains(QStringLiteral("Nothing is reserved anymore.")));
    EXPECT_EQ(archived->findChild<QWidget*>(QStringLiteral("allocationsReserve")), nullptr);
}

namespace {
// Names the wallet after its id, W1 for id 1, and uses the goal's currency unless another is
// given.
WalletAvailability freeMoney(qint64 id, double available, const QString& devise = QStringLiteral("MGA"))
{
    WalletAvailability wallet;
    wallet.walletId = id;
    wallet.walletName = QStringLiteral("W%1").arg(id);
    wallet.devise = devise;
    wallet.available = available;
    return wallet;
}

// The free money the sheet would get from the server, set by the test.
void serveAvailability(QList<WalletAvailability> wallets)
{
    // The override applies to the container that SetUp made current and goes away with it. The
    // list is captured by value, so it does not depend on the caller's variable.
    ProviderContainer::current().overrideWith(
        walletAvailabilityProvider,
        [wallets](Ref&) -> QCoro::Task<QList<WalletAvailability>> { co_return wallets; });
}

QList<qint64> rowsOf(std::optional<qint64> initial)
{
    GoalAllocationSheet sheet(goal(), false, initial);
    // The wallets arrive asynchronously, so the rows are empty until the event loop has run; the
    // wait ends as soon as they appear. EXPECT is used because gtest's ASSERT macros need a
    // function that returns void.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet.shownWalletIds().isEmpty(); }, 5000));
    return sheet.shownWalletIds();
}
} // namespace

TEST_F(GoalWidgets, AllocationSheetFoldsLongWalletListsAroundTheChosenOne)
{
    // Six wallets have free MGA, wallet 7 is empty and wallet 8 holds another currency. Wallet 1
    // has the least free money, so the order on screen cannot be mistaken for the order of the
    // ids.
    serveAvailability({freeMoney(1, 10), freeMoney(2, 60), freeMoney(3, 50), freeMoney(4, 40),
                       freeMoney(5, 30), freeMoney(6, 20), freeMoney(7, 0),
                       freeMoney(8, 999, QStringLiteral("EUR"))});
    // The folded list shows the four wallets with the most free money, richest first.
    EXPECT_EQ(rowsOf(std::nullopt), (QList<qint64>{2, 3, 4, 5}));
    // Wallet 1 would be folded away with its 10, but a chosen wallet has to stay visible, so it is
    // added as a fifth row.
    EXPECT_EQ(rowsOf(1), (QList<qint64>{2, 3, 4, 5, 1}));
    // A chosen wallet without free money gives way to the one with the most.
    GoalAllocationSheet sheet(goal(), false, 7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.shownWalletIds().isEmpty(); }, 5000));
    // Wallet 7 was asked for but has nothing to give, so the selection moves to wallet 2 with 60.
    EXPECT_EQ(sheet.selectedWalletId(), 2);
    const QStringList texts = labelTexts(&sheet);
    // Six usable wallets less the four shown leaves 2, namely 6 and 1. The sentence about hidden
    // wallets counts wallet 7; the euro wallet is in neither count.
    EXPECT_TRUE(texts.contains(QStringLiteral("Voir les 2 autres")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1 portefeuille sans argent libre masqué.")));
    sheet.showAll();
    // Unfolding gives six rows and not eight: the empty wallet and the one in euros remain out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.shownWalletIds().size() == 6; }, 5000));
}

TEST_F(GoalWidgets, AllocationSheetWithoutFreeMoneySaysSo)
{
    // Zero, a negative amount and money in another currency all count as no free money for this
    // goal.
    serveAvailability({freeMoney(1, 0), freeMoney(2, -5000), freeMoney(8, 999, QStringLiteral("EUR"))});
    GoalAllocationSheet sheet(goal(), false, std::nullopt);
    // The text is awaited rather than a row, because in this case no row ever appears.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return labelTexts(&sheet).contains(
                QStringLiteral("Aucun argent libre dans vos portefeuilles en MGA : tout est déjà réservé ou "
                               "les soldes sont à zéro."));
        },
        5000));
    Goal nothingHeld = goal();
    // The second argument opens the sheet for releasing. The goal has no allocation, so there is
    // nothing to release, and the sentence is there at once without waiting for the wallets.
    GoalAllocationSheet release(nothingHeld, true, std::nullopt);
    EXPECT_TRUE(
        labelTexts(&release).contains(QStringLiteral("Rien n'est encore réservé pour cet objectif.")));
}

TEST_F(GoalWidgets, TheUncoveredBannerNamesTheWalletsThatLackTheMoney)
{
    Goal g = goal();
    g.allocations = {GoalAllocation{1, QStringLiteral("A"), std::nullopt, 100},
                     GoalAllocation{2, QStringLiteral("B"), std::nullopt, 100}};
    // Wallet A has 50 free, less than the 100 the goal holds from it, and is still covered: free
    // money is what remains beyond the reservations. A wallet is named when that figure is below
    // zero, as with B at -20000.
    WalletAvailability a = freeMoney(1, 50);
    a.walletName = QStringLiteral("A");
    WalletAvailability b = freeMoney(2, -20000);
    b.walletName = QStringLiteral("B");
    std::optional<qint64> first;
    // The third argument receives the id of the first uncovered wallet, here 2.
    EXPECT_EQ(GoalDetailScreen::uncoveredWalletNames(g, {a, b}, &first), QStringLiteral("B"));
    EXPECT_EQ(first, 2);
    // Cleared so that the last check cannot pass or fail on the id left by the call above.
    first.reset();
    // Without any availability neither wallet can be shown to cover its part, so both are named,
    // but no id is given back.
    EXPECT_EQ(GoalDetailScreen::uncoveredWalletNames(g, {}, &first), QStringLiteral("A, B"));
    EXPECT_FALSE(first);
}
