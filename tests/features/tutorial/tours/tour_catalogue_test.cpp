/*
 * Checks the tours of the catalogue against a table kept by hand. tourCases() pairs each tour id
 * with the control names its screen offers and the number of steps expected on the desktop, and
 * most tests look the tour up by id and compare. One test goes further: it builds widgets under
 * those names, plays the tour in a window through TourHost and checks that the overlay lights
 * them. The rest pin the form and planning tours and the wording left after
 * tutorialDesktopWording(). A new tour needs a row in the table and a place in the ordered id list
 * of the first test.
 */
#include "features/tutorial/analytics_tutorial_keys.h"
#include "features/tutorial/desk_tutorial_keys.h"
#include "features/tutorial/goals_tutorial_keys.h"
#include "features/tutorial/home_tutorial_keys.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/tutorial/support/tour_window.h"
#include "features/tutorial/tours/entry_tours.h"
#include "features/tutorial/tours/history_tours.h"
#include "features/tutorial/tours/planning_tours.h"
#include "features/tutorial/tours/tab_tours.h"
#include "features/tutorial/tours/wallet_tours.h"
#include "features/tutorial/utils/tutorial_desktop_wording.h"
#include "features/tutorial/widgets/tutorial_overlay.h"

#include <QRegularExpression>
#include <QSet>

namespace {
// Fourteen names that every row of the table shares, because a tour may point at the frame from
// whichever screen it runs on.
const QSet<QString> kSidebar{
    DeskTutorialKeys::navHome,          DeskTutorialKeys::navTransactions, DeskTutorialKeys::navInsights,
    DeskTutorialKeys::navZelk,          DeskTutorialKeys::navBudgets,      DeskTutorialKeys::navGoals,
    DeskTutorialKeys::navSubscriptions, DeskTutorialKeys::navWallets,      DeskTutorialKeys::navHelp,
    DeskTutorialKeys::navProfile,       DeskTutorialKeys::toolbarSearch,   DeskTutorialKeys::toolbarEye,
    DeskTutorialKeys::toolbarBell,      DeskTutorialKeys::toolbarNew};

// Takes the set by value because QSet::unite() changes the set it is called on; the work is done
// on that copy and kSidebar stays as it was. A name present in both sets is kept once.
QSet<QString> withFrame(QSet<QString> screen)
{
    return screen.unite(kSidebar);
}

// The suffixes bring their own hyphen: "expense" with "-amount" gives "tuto-expense-amount".
QSet<QString> entryForm(const QString& prefix, const QStringList& suffixes)
{
    QSet<QString> names;
    for (const QString& suffix : suffixes)
        names.insert(QStringLiteral("tuto-") + prefix + suffix);
    return names;
}

// What each screen names its controls, inside the desktop frame (sidebar and
// toolbar); where a screen keeps its names as constants, they are used here.
struct TourCase {
    // Serves as the lookup key and also as the end of the stored "seen" key in the playing test.
    QString id;
    // Names a step may use, not names it must use: an entry no step points at fails no test.
    QSet<QString> anchors;
    // Length of stepsFor(true), the desktop list, so a step added to or dropped from a tour has to
    // be matched here.
    int steps;
};

// Built on the first call and kept for the whole run, so the returned reference stays valid and
// the tests can loop over it directly.
const std::vector<TourCase>& tourCases()
{
    static const std::vector<TourCase> cases{
        {"home",
         withFrame({DeskTutorialKeys::homeBalance, DeskTutorialKeys::homeMonth, HomeTutorialKeys::cards,
                    HomeTutorialKeys::quickActions, HomeTutorialKeys::transactions}),
         18},
        {"add_expense",
         withFrame(entryForm("expense", {"-amount", "-template", "-wallet", "-category", "-date", "-repeat",
                                         "-description", "-submit"})),
         9},
        {"add_income",
         withFrame(entryForm("income", {"-amount", "-wallet", "-category", "-date", "-repeat", "-submit"})),
         6},
        {"add_transfer",
         withFrame(
             entryForm("transfer", {"-amount", "-type", "-wallets", "-fee", "-date", "-repeat", "-submit"})),
         7},
        {"transactions_list",
         withFrame({"tuto-list-search", "tuto-list-month", "tuto-list-kind", "tuto-list-wallets",
                    "tuto-list-summary", "tuto-list-first-row"}),
         7},
        {"search", withFrame({"tuto-search-field"}), 3},
        {"edit_transaction",
         withFrame({"tuto-edit-amount", "tuto-edit-wallet-type", "tuto-edit-date", "tuto-edit-submit"}), 5},
        {"recurring", withFrame({"tuto-recurring-card", "tuto-recurring-toggle", "tuto-recurring-delete"}),
         5},
        {"ask_zelk",
         withFrame({"tuto-zelk-input", "tuto-zelk-conversation", "tuto-zelk-send", "tuto-zelk-recap",
                    "tuto-zelk-quick-replies", "tuto-zelk-header"}),
         8},
        {"planning", kSidebar, 4},
        {"budget",
         withFrame({"tuto-budget-summary", "tuto-budget-filter", "tuto-budget-list", "tuto-budget-history",
                    "tuto-budget-refresh", "tuto-budget-create"}),
         7},
        {"create_budget",
         withFrame({"tuto-create-budget-progress", "tuto-create-budget-amount", "tuto-create-budget-wallets",
                    "tuto-create-budget-name", "tuto-create-budget-category", "tuto-create-budget-next"}),
         8},
        {"wallets", withFrame({"tuto-wallets-cards", "tuto-wallets-list", "tuto-wallets-add"}), 5},
        {"add_wallet",
         withFrame({"tuto-add-wallet-progress", "tuto-add-wallet-amount", "tuto-add-wallet-currency",
                    "tuto-add-wallet-name", "tuto-add-wallet-next"}),
         8},
        {"analytics",
         withFrame({AnalyticsTutorialKeys::periods, AnalyticsTutorialKeys::stats,
                    AnalyticsTutorialKeys::spending, AnalyticsTutorialKeys::categories,
                    AnalyticsTutorialKeys::deskDetails}),
         5},
        {"subscriptions", withFrame({"tuto-subs-header", "tuto-subs-sections"}), 4},
        {"subscription_detail", withFrame({"tuto-subs-pay", "tuto-subs-price"}), 2},
        {"goals",
         withFrame({GoalsTutorialKeys::header, GoalsTutorialKeys::card, GoalsTutorialKeys::addButton}), 4},
        {"goal_detail",
         withFrame({GoalsTutorialKeys::ring, GoalsTutorialKeys::actions, GoalsTutorialKeys::plan,
                    GoalsTutorialKeys::wallets}),
         4},
        {"profile",
         withFrame({"tuto-profile-activity", "tuto-profile-preferences", "tuto-profile-security",
                    "tuto-profile-guide", "tuto-profile-account"}),
         5},
    };
    return cases;
}
} // namespace

// The lists are compared whole, so a tour that is missing, registered twice or out of place fails
// alike.
TEST(TourCatalogue, EveryTourIsRegisteredOnceInAreaOrder)
{
    QStringList ids;
    for (const TutorialTour& tour : allTutorialTours())
        ids.append(tour.id);
    EXPECT_EQ(ids,
              (QStringList{
                  "home",          "add_expense",         "add_income", "add_transfer", "transactions_list",
                  "search",        "edit_transaction",    "recurring",  "ask_zelk",     "planning",
                  "budget",        "create_budget",       "wallets",    "add_wallet",   "analytics",
                  "subscriptions", "subscription_detail", "goals",      "goal_detail",  "profile"}));
    // An id that is not in the catalogue gives an empty optional rather than some default tour.
    EXPECT_FALSE(tutorialTourById(QStringLiteral("setup")).has_value());
    // Every tour the screens ask for by id is there.
    for (const TourCase& c : tourCases())
        EXPECT_TRUE(tutorialTourById(c.id).has_value()) << c.id.toStdString();
}

// Ties the three sources together: the tour's steps, the table's names and the wording shown on
// the desktop.
TEST(TourCatalogue, EveryStepPointsAtANameItsScreenGives)
{
    for (const TourCase& c : tourCases()) {
        SCOPED_TRACE(c.id.toStdString());
        const std::optional<TutorialTour> tour = tutorialTourById(c.id);
        // Must stop here on a missing tour, since the next line dereferences the optional. ASSERT
        // leaves the whole test, so the tours after it are not checked in that run.
        ASSERT_TRUE(tour.has_value());
        const QList<TutorialStep> steps = tour->stepsFor(true);
        EXPECT_EQ(steps.size(), c.steps);
        for (const TutorialStep& step : steps) {
            // Both languages need a title and a body; one empty text out of the four fails the
            // step.
            EXPECT_FALSE(step.title.fr.isEmpty() || step.title.en.isEmpty() || step.body.fr.isEmpty() ||
                         step.body.en.isEmpty());
            // An empty target is allowed: such a step has no control to light and shows its card
            // alone.
            EXPECT_TRUE(step.target.isEmpty() || c.anchors.contains(step.target))
                << step.target.toStdString();
            // Card texts read as clicks on the desktop.
            EXPECT_FALSE(tutorialDesktopWording(step.body.fr).contains(QStringLiteral("ouchez")));
            // The searches are case sensitive. "ouchez" leaves out its first letter to catch
            // "Touchez" and "touchez" at once, while "Tap " with its space finds only the
            // capitalised word; the last test of the file searches more widely.
            EXPECT_FALSE(tutorialDesktopWording(step.body.en).contains(QStringLiteral("Tap ")));
        }
    }
}

// Form tours take their target names from the holder passed in, so two forms can run the same kind
// of tour without sharing names.
TEST(TourCatalogue, FormToursPointAtTheirOwnHolderOnly)
{
    // Without a holder the steps are still there, but none of them points at a control.
    for (const TutorialStep& step : addExpenseTour().steps)
        EXPECT_TRUE(step.target.isEmpty());
    // The prefix given here becomes the middle of each name, as in "tuto-income-date".
    const EntryFormTutorialKeys income(QStringLiteral("income"));
    QStringList targets;
    for (const TutorialStep& step : addIncomeTour(&income).steps)
        targets.append(step.target);
    // Order counts here, as it is the order in which the controls are lit.
    EXPECT_EQ(targets, (QStringList{"tuto-income-amount", "tuto-income-wallet", "tuto-income-category",
                                    "tuto-income-date", "tuto-income-repeat", "tuto-income-submit"}));
    EXPECT_EQ(EntryFormTutorialKeys(QStringLiteral("expense")).templateLoader,
              QStringLiteral("tuto-expense-template"));

    // The third step, at index 2, asks for a round hole with a margin of 2 pixels, and the fourth
    // has no target even though a holder is given.
    const RecurringTutorialKeys rules;
    const QList<TutorialStep> recurring = recurringTour(&rules).steps;
    EXPECT_TRUE(recurring[2].circle);
    EXPECT_EQ(recurring[2].padding, 2);
    EXPECT_TRUE(recurring[3].target.isEmpty());
    EXPECT_TRUE(recurringTour().steps[0].target.isEmpty());
}

// Sections 0, 1 and 2 have a tour each; a number outside that range, above or below, falls back to
// the budget tour.
TEST(TourCatalogue, PlanningSectionsHaveTheirTours)
{
    EXPECT_EQ(planningSectionTour(0).id, QStringLiteral("budget"));
    EXPECT_EQ(planningSectionTour(1).id, QStringLiteral("goals"));
    EXPECT_EQ(planningSectionTour(2).id, QStringLiteral("subscriptions"));
    EXPECT_EQ(planningSectionTour(7).id, QStringLiteral("budget"));
    EXPECT_EQ(planningSectionTour(-1).id, QStringLiteral("budget"));
    // Steps 1 and 2 light the same sidebar entry with different margins.
    const QList<TutorialStep>& steps = planningTour().steps;
    // Same target, but margins of 6 and then 4 pixels, so the hole differs between the two steps.
    EXPECT_EQ(steps[0].target, steps[1].target);
    EXPECT_EQ(steps[0].padding, 6);
    EXPECT_EQ(steps[1].padding, 4);
}

namespace {
// A tour that comes on screen is walked to its end, its controls lit.
struct TourHost : TourWindow {
    // Hides the base method of the same name and hands it a callback that walks the tour; the
    // base's answer, whether the tour was shown, is passed on.
    bool plays(const TutorialTour& tour)
    {
        return TourWindow::plays(tour, [&tour](TutorialOverlay* shown) {
            const int steps = static_cast<int>(tour.stepsFor(true).size());
            for (int i = 0; i < steps; ++i) {
                // The key is pressed only once the overlay stands still on step i, so a slow
                // animation cannot make the loop run ahead of the tour.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !shown->isMoving() && shown->index() == i; }, 5000));
                // Every named control of the step is on the window: the spotlight finds it.
                if (!tour.stepsFor(true)[i].target.isEmpty()) {
                    EXPECT_TRUE(shown->spotlight().has_value()) << i;
                }
                // One key per step: the press on the last step is the one that ends the tour.
                QTest::keyClick(shown, Qt::Key_Right);
            }
        });
    }
};
} // namespace

// The seen mark belongs to a user and a tour, so a second play is refused for user 42 but granted
// to user 7.
TEST(TourCatalogue, EachTourPlaysOncePerUserWithItsControlsLit)
{
    for (const TourCase& c : tourCases()) {
        SCOPED_TRACE(c.id.toStdString());
        TourHost host;
        auto* grid = new QWidget(host.screen);
        grid->setGeometry(300, 100, 600, 600);
        int n = 0;
        // A QSet has no fixed order, so a control's cell can change from run to run. The test may
        // therefore ask only that a hole is found, not where.
        for (const QString& anchor : c.anchors) {
            auto* control = new QWidget(grid);
            control->setObjectName(anchor);
            // Four columns, 140 pixels apart, in rows of 90: control 5 lands at (140, 90). The
            // largest set, add_expense with up to 22 names, ends at 510 and so fits in the 600
            // pixel grid.
            control->setGeometry((n % 4) * 140, (n / 4) * 90, 120, 60);
            ++n;
        }
        // Shown after the controls are added, which makes them visible along with it; a child
        // added to a visible parent would need its own show().
        grid->show();
        const TutorialTour tour = *tutorialTourById(c.id);
        host.signIn(42);
        EXPECT_TRUE(host.plays(tour));
        // Nothing changed since the first play except the mark it left, so the refusal comes from
        // that mark.
        EXPECT_FALSE(host.plays(tour));
        host.signIn(7);
        EXPECT_TRUE(host.plays(tour));
        // For the home tour the key is "tuto_seen_42_home". It is read after user 7 has signed in,
        // which shows that the mark outlives the change of user.
        EXPECT_TRUE(host.platform->preferences->values.value("tuto_seen_42_" + c.id).toBool());
    }
}

TEST(TourCatalogue, NoDesktopTourTextSpeaksOfAPhone)
{
    // Whole words only, in either case: "Tap" is caught, "tape" is not. The Unicode option makes
    // accented letters count as parts of a word, so the word boundaries hold in French text.
    static const QRegularExpression phone(
        QStringLiteral(
            "\\b(touchez|appuyez|tap|tapping|swipe|balayez|menu du bas|bottom menu|téléphone|phone)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    for (const TutorialTour& tour : allTutorialTours()) {
        for (const TutorialStep& step : tour.stepsFor(true)) {
            for (const QString& text : {step.title.fr, step.title.en, step.body.fr, step.body.en}) {
                // The text is judged after rewriting, so a source text may say "touchez" as long
                // as the wording step turns it into a click.
                const QString shown = tutorialDesktopWording(text);
                EXPECT_FALSE(phone.match(shown).hasMatch())
                    << tour.id.toStdString() << ": " << shown.toStdString();
            }
        }
    }
}
