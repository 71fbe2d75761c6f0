/*
 * Drives the help center as a user does, by typing in the search field, clicking rows and pressing
 * keys, then reads back which guides are listed and which one is shown. A search filters the rows,
 * and the guide page follows the clicked guide or the first match. Guide actions are kept in
 * HelpGuideCatalogue rather than in the screen, so a test sets them before it builds its host, and
 * the host clears them when it goes.
 */
#include "core/services/auth_storage_service.h"
#include "features/tutorial/guides/help_guide_catalogue.h"
#include "features/tutorial/screens/help_center_screen.h"
#include "features/tutorial/screens/help_guide_screen.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/tutorial/widgets/help_guide_row.h"
#include "support/keyboard_probe.h"
#include "support/layer_host.h"
#include "support/run_task.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_link_button.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// The window comes from LayerHost, whose part is built first, so it already exists when the screen
// is created on it.
struct HelpHost : LayerHost {
    HelpCenterScreen* screen = new HelpCenterScreen(&window);
    HelpHost()
    {
        screen->setGeometry(0, 0, 1000, 800);
        screen->show();
    }
    // Actions outlive the host otherwise. The ones set here capture a local counter by reference,
    // and each test declares that counter before its host, so they are cleared while the counter
    // still exists.
    ~HelpHost() { HelpGuideCatalogue::clearActions(); }

    QStringList listed() const
    {
        QStringList ids;
        for (HelpGuideRow* row : screen->rows())
            ids.append(row->guideId());
        return ids;
    }
    // Gives an empty string when no guide page is there, so a test can compare it without a null
    // check.
    QString shown() const { return screen->guidePage() ? screen->guidePage()->guide().id : QString(); }
    void search(const QString& text) const
    {
        // As typed: the field tells the screen of every change.
        screen->searchField()->setText(text);
    }
};
} // namespace

TEST(HelpCenterScreen, ListsEveryGuideAndShowsTheFirst)
{
    HelpHost host;
    EXPECT_EQ(host.listed().size(), 24);
    EXPECT_EQ(host.shown(), "setup");
    EXPECT_EQ(host.screen->emptyText(), "");
    EXPECT_FALSE(host.screen->backButton()->isVisible()) << "nothing to go back to";
    EXPECT_EQ(host.screen->replayButton()->text(), "Revoir tous les tutoriels");
    EXPECT_EQ(host.screen->searchField()->placeholderText(), "Rechercher un guide");
    // The setup guide's action waits for the guided setup screen.
    EXPECT_FALSE(host.screen->guidePage()->showMeButton());
}

TEST(HelpCenterScreen, SearchingKeepsOrReplacesTheClickedGuide)
{
    HelpHost host;
    host.search(QStringLiteral("budget"));
    const QStringList budget = host.listed();
    EXPECT_TRUE(budget.contains("budgets"));
    EXPECT_TRUE(budget.contains("budget_create"));
    EXPECT_FALSE(budget.contains("security"));
    // Nothing has been clicked yet, so the shown guide is simply the first match.
    EXPECT_EQ(host.shown(), budget.first());

    // Clicked, then still listed: it stays shown.
    HelpGuideRow* create =
        host.screen->findChild<HelpGuideRow*>(QStringLiteral("helpGuideRow_budget_create"));
    ASSERT_TRUE(create);
    create->click();
    EXPECT_EQ(host.shown(), "budget_create");
    host.search(QStringLiteral("budget seuil"));
    EXPECT_TRUE(host.listed().contains("budget_create"));
    // The clicked guide wins over the first match for as long as it is listed.
    EXPECT_EQ(host.shown(), "budget_create");

    // Hidden by the search: the first match shows; cleared: the clicked guide comes back.
    host.search(QStringLiteral("  Thème   SOMBRE "));
    // Capitals and extra spaces do not matter, and neither does the accent: the keyboard test
    // finds the same guide with "theme sombre".
    EXPECT_EQ(host.listed(), QStringList({"preferences"}));
    EXPECT_EQ(host.shown(), "preferences");
    // A search made only of spaces counts as no search, so all 24 guides are back.
    host.search(QStringLiteral("   "));
    EXPECT_EQ(host.listed().size(), 24);
    EXPECT_EQ(host.shown(), "budget_create");

    host.search(QStringLiteral("introuvable"));
    EXPECT_TRUE(host.listed().isEmpty());
    EXPECT_EQ(host.screen->emptyText(), "Aucun guide trouvé");
    // With no match the clicked guide is not kept on the page either.
    EXPECT_EQ(host.shown(), "");
}

TEST(HelpCenterScreen, TheGuidePageShowsItsSectionsAndRunsItsAction)
{
    int opened = 0;
    // Set before the host is built, so the action is there when the page is made. The co_return
    // makes the lambda a coroutine, as its return type asks, though it waits for nothing.
    HelpGuideCatalogue::setAction(QStringLiteral("add_expense"), [&](QWidget*) -> QCoro::Task<void> {
        ++opened;
        co_return;
    });
    HelpHost host;
    host.screen->findChild<HelpGuideRow*>(QStringLiteral("helpGuideRow_add_expense"))->click();
    HelpGuideScreen* page = host.screen->guidePage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->showMeButton());
    EXPECT_EQ(page->showMeButton()->text(), "Voir en direct");
    const QStringList texts = page->texts();
    EXPECT_EQ(texts.first(), "Ajouter une dépense");
    EXPECT_TRUE(texts.contains("Pièces jointes"));
    // Touch wording reads as clicks on the desktop.
    EXPECT_TRUE(texts.contains("Renommez ou supprimez vos lieux dans Profil → Mes lieux."));
    // Joined into one string so that a single check covers every text of the page.
    EXPECT_FALSE(texts.join(' ').contains(QStringLiteral("Touchez")));
    page->showMeButton()->click();
    // The action is a task, so the test waits for its effect instead of expecting it when click()
    // returns. The count must be exactly 1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened == 1; }));

    // Guides without an action have no button.
    for (const char* id : {"security", "reminders", "my_data", "faq"}) {
        // The page is asked for again after each click, since a different guide is then shown.
        host.screen->findChild<HelpGuideRow*>(QStringLiteral("helpGuideRow_") + id)->click();
        EXPECT_FALSE(host.screen->guidePage()->showMeButton()) << id;
    }
}

TEST(HelpCenterScreen, ReplayAllForgetsTheSeenToursAndSaysSo)
{
    HelpHost host;
    // Seen tours are recorded per user, so the user id has to be in place before any tour is
    // marked.
    host.platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("7"));
    // The replay button acts on the shared service, so the test marks its tours there.
    TutorialService& tutorials = TutorialService::instance();
    runTask(tutorials.markSeen(QStringLiteral("home")));
    runTask(tutorials.markSeen(QStringLiteral("budget")));
    // Switched off here so that the last check can show that the replay button switches the
    // tutorials on again.
    tutorials.setEnabled(false);
    // Without this check, an unseen tour at the end could just mean that it was never marked.
    ASSERT_TRUE(runTask(tutorials.isSeen(QStringLiteral("home"))));

    host.screen->replayButton()->click();
    // The click only starts the work; the flags are read once the message shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ZelkSnackBar::current(host.screen) != nullptr; }));
    EXPECT_EQ(ZelkSnackBar::current(host.screen)->text(),
              "C'est noté : chaque écran se présentera de nouveau.");
    EXPECT_FALSE(runTask(tutorials.isSeen(QStringLiteral("home"))));
    EXPECT_FALSE(runTask(tutorials.isSeen(QStringLiteral("budget"))));
    EXPECT_TRUE(tutorials.isEnabled());
}

// From the keyboard alone: Down from the search goes into the guides found,
// the arrows move there and Enter shows the guide with the focus kept on its
// row; Enter in the search shows the first guide found and gives the focus to
// its action, or to its row when it has none.
TEST(HelpCenterScreen, TheKeyboardFindsAndOpensAGuide)
{
    int opened = 0;
    HelpGuideCatalogue::setAction(QStringLiteral("preferences"), [&](QWidget*) -> QCoro::Task<void> {
        ++opened;
        co_return;
    });
    HelpHost host;
    host.window.activateWindow();
    // A widget has the keyboard focus only while its window is active, so nothing below holds
    // before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    KeyboardProbe keys(&host.window);
    host.screen->searchField()->setFocus(Qt::TabFocusReason);

    keys.type(QStringLiteral("budget"));
    const QStringList found = host.listed();
    // The test goes down to the second row, so two matches are needed.
    ASSERT_GE(found.size(), 2);
    keys.press(Qt::Key_Down);
    ASSERT_EQ(KeyboardProbe::focus(), host.screen->rows().first()) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Down);
    HelpGuideRow* second = host.screen->rows().at(1);
    ASSERT_EQ(KeyboardProbe::focus(), second) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Return);
    // The list was read before the arrow keys were pressed: moving through the rows and opening
    // one leaves it as it was.
    EXPECT_EQ(host.shown(), found.at(1));
    EXPECT_TRUE(second->isSelected());
    EXPECT_FALSE(host.screen->rows().first()->isSelected());
    EXPECT_EQ(KeyboardProbe::focus(), second) << KeyboardProbe::focusName();
    EXPECT_EQ(KeyboardProbe::faultOf(second), "");

    // A guide without an action: its row takes the focus.
    host.screen->searchField()->setFocus(Qt::TabFocusReason);
    host.screen->searchField()->clear();
    keys.type(QStringLiteral("rappel quotidien"));
    // Stops here on an empty list, since first() below needs an element.
    ASSERT_FALSE(host.listed().isEmpty());
    keys.press(Qt::Key_Return);
    EXPECT_EQ(host.shown(), host.listed().first());
    EXPECT_EQ(KeyboardProbe::focus(), host.screen->rows().first()) << KeyboardProbe::focusName();

    // With an action: the action, which Enter runs.
    host.screen->searchField()->setFocus(Qt::TabFocusReason);
    host.screen->searchField()->clear();
    keys.type(QStringLiteral("theme sombre"));
    keys.press(Qt::Key_Return);
    EXPECT_EQ(host.shown(), "preferences");
    ASSERT_TRUE(host.screen->guidePage()->showMeButton());
    // Waits for the focus, which may reach the button only after the key press has been handled.
    EXPECT_TRUE(keys.waitFocusOn(host.screen->guidePage()->showMeButton())) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Return);
    // Exactly one run: had an earlier Enter already started the action, the count would pass 1 and
    // the wait would fail.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened == 1; }));
}
