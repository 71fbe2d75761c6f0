// The assistant tab against the stand-in server: a question and the answer
// that arrives through the channel, keys of the input, a recap asked through
// the menu, deleting messages (and a refused deletion), feedback votes and
// the width at which the side panel appears.
#include "core/localization/localization_notifier.h"
#include "features/ask_zelk/providers/ask_zelk_providers.h"
#include "features/ask_zelk/screens/ask_zelk_screen.h"
#include "features/ask_zelk/utils/ask_zelk_tutorial_keys.h"
#include "features/ask_zelk/widgets/chat_pressable.h"
#include "features/ask_zelk/widgets/message_bubble.h"
#include "features/ask_zelk/widgets/message_delete_dialogs.h"
#include "features/ask_zelk/widgets/recap_card.h"
#include "features/ask_zelk/widgets/recap_menu.h"
#include "support/keyboard_probe.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "support/widget_queries.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desktop_theme.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_switch.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/modal_layer.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Gathers the text of every DeskLabel below the root. A null root gives an empty list, so the
// caller's expectation fails instead of the test crashing.
QStringList labels(const QWidget* root)
{
    QStringList texts;
    if (!root)
        return texts;
    // Labels rebuilt by queued events must be in place before they are collected.
    QCoreApplication::processEvents();
    for (const DeskLabel* label : root->findChildren<DeskLabel*>())
        texts << label->text();
    return texts;
}

// Clicks the centre of the target. The assertion on null leaves only this helper: the calling test
// goes on and fails at its next wait or check.
void press(ChatPressable* target)
{
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

// Each test works through the real screen in a real window, and uses direct server calls to
// prepare data or to check what was stored.
class AskZelkScreenTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // Reduced motion is a global setting, so TearDown has to switch it back for the tests that
        // follow.
        Motion::setReduced(true);
        token = signInToStandIn();
        // A new container after the sign-in gives each test providers without values left from the
        // previous one.
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // Index 1 is the assistant's tab. With another index the screen hides its content, and
        // open() would wait in vain for the welcome area.
        ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(1);
    }
    void TearDown() override
    {
        // The window goes first, because its widgets still use the providers of the current
        // container while they live.
        window.reset();
        ProviderContainer::setCurrent(nullptr);
        Motion::setReduced(false);
    }

    // Builds the screen in a new window and returns once the input is enabled and the welcome area
    // shows, so it suits only a conversation without messages. The default width of 1200 lies
    // above the 1100 at which the side panel appears. Failures use EXPECT, as ASSERT cannot be
    // used in a function that returns a value.
    AskZelkScreen* open(int width = 1200)
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new AskZelkScreen;
        // The layout gives the screen to the window as its child, so resetting the window deletes
        // it.
        layout->addWidget(screen);
        window->resize(width, 860);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(
            waitFor([&] { return screen->input()->isEnabled() && screen->areaShown() == u"welcome"; }));
        return screen;
    }

    // Finds an open sheet by the type of its content, starting with the layer opened last, so the
    // topmost match wins. Returns null while no such sheet is open, which lets waitFor poll it.
    template <typename T> T* sheet() const
    {
        const QList<ModalLayer*> layers = ModalLayer::openOn(window.get());
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            if (auto* zelk = qobject_cast<ZelkSheet*>(*it))
                if (auto* content = qobject_cast<T*>(zelk->content()))
                    return content;
        }
        return nullptr;
    }
    // For sheets whose content is known by object name rather than by a type of its own. Null
    // means that the sheet is not open, or not yet.
    QWidget* sheetNamed(const QString& name) const
    {
        for (ModalLayer* layer : ModalLayer::openOn(window.get())) {
            if (auto* zelk = qobject_cast<ZelkSheet*>(layer); zelk && zelk->content()->objectName() == name)
                return zelk->content();
        }
        return nullptr;
    }
    // The confirmation lies in a DialogLayer, not in a ZelkSheet, so sheet() would not find it.
    MessageDeleteConfirmation* confirmation() const
    {
        for (ModalLayer* layer : ModalLayer::openOn(window.get())) {
            if (auto* dialog = qobject_cast<DialogLayer*>(layer))
                if (auto* content = qobject_cast<MessageDeleteConfirmation*>(dialog->dialog()))
                    return content;
        }
        return nullptr;
    }
    // An empty string stands both for no bar and for a bar that is hidden.
    QString snack() const
    {
        const ZelkSnackBar* bar = ZelkSnackBar::current(window.get());
        return bar && bar->isVisible() ? bar->text() : QString();
    }
    // The raw message contents in the order of the bubbles, with any Markdown marks left in.
    QStringList contents() const
    {
        QStringList texts;
        for (const MessageBubble* bubble : screen->bubbles())
            texts << bubble->message().content;
        return texts;
    }
    // Inserts at the cursor and keeps what is already there, so a test can type in several steps.
    // ask() replaces the whole text instead.
    void type(const QString& text) { screen->input()->insertPlainText(text); }
    // Needs the exact content and returns the first match, so tests give each question its own
    // wording.
    MessageBubble* bubbleWith(const QString& content) const
    {
        for (MessageBubble* bubble : screen->bubbles())
            if (bubble->message().content == content)
                return bubble;
        return nullptr;
    }
    // Sends `text` and waits for the server's echo and Zelk's answer.
    void ask(const QString& text)
    {
        // Counting from the current size lets a test ask several times: with 2 bubbles present,
        // the wait ends at 4, the question and its answer added.
        const auto before = screen->bubbles().size();
        screen->input()->setPlainText(text);
        QTest::keyClick(screen->input(), Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return screen->bubbles().size() >= before + 2; }))
            << contents().join('|').toStdString();
    }
    // An operation of the demo user dated now, so that it falls in this month's figures.
    void spend(double amount, int typeId, int walletId, int categoryId, const QString& description = {})
    {
        // Type 1 is counted as an expense and type 2 as income, as the month's recap below shows.
        // The keys are spelled the way the server reads them.
        QJsonObject body{{"typeId", typeId},
                         {"montant", amount},
                         {"walletId", walletId},
                         {"categorieId", categoryId},
                         {"dateTransaction", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
        // Without a description the key is left out rather than sent empty.
        if (!description.isEmpty())
            body.insert("description", description);
        ASSERT_EQ(server.call("POST", QStringLiteral("/transaction"), body, token).status, 201);
    }
    // Reads the conversation's id first, then its messages, straight from the server. The result
    // therefore shows what is stored, whatever the screen displays.
    QJsonArray serverMessages() const
    {
        const qint64 id = server.call("GET", QStringLiteral("/ask-zelk/conversation"), {}, token)
                              .json()[QStringLiteral("id")]
                              .toInteger();
        return server.call("GET", QStringLiteral("/ask-zelk/conversation/%1/messages").arg(id), {}, token)
            .json()
            .array();
    }
    // Walks the whole path: message actions, choice of scope, confirmation. The option is the
    // object name of the scope's button, "deleteForMe" or "deleteForEveryone". It returns when all
    // layers are closed, which can be before the bubble goes, so callers wait for the removal
    // themselves.
    void deleteThrough(MessageBubble* bubble, const QString& option)
    {
        ASSERT_NE(bubble, nullptr);
        ASSERT_TRUE(bubble->canDelete());
        bubble->showMessageActions();
        // The condition stores the sheet while it polls, so the pointer is set as soon as the wait
        // succeeds.
        QWidget* actions = nullptr;
        ASSERT_TRUE(waitFor(
            [&] { return (actions = sheetNamed(QStringLiteral("messageActionsSheet"))) != nullptr; }));
        press(actions->findChild<ChatPressable*>(QStringLiteral("deleteMessage")));
        MessageDeleteSheet* scope = nullptr;
        ASSERT_TRUE(waitFor([&] { return (scope = sheet<MessageDeleteSheet>()) != nullptr; }));
        press(scope->findChild<ChatPressable*>(option));
        ASSERT_TRUE(waitFor([&] { return confirmation() != nullptr; }));
        QTest::mouseClick(confirmation()->findChild<QPushButton*>(QStringLiteral("confirmDelete")),
                          Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return ModalLayer::openOn(window.get()).isEmpty(); }));
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    const StandInServer& server = StandInServer::shared();
    // Authorises the direct server calls as the user who is signed in on the screen.
    QString token;
    std::unique_ptr<QWidget> window;
    // Owned by the window: valid from open() until the window is reset.
    AskZelkScreen* screen = nullptr;
};
} // namespace

TEST_F(AskZelkScreenTest, AQuestionAppearsWithTheAnswerThatComesThroughTheChannel)
{
    // Recorded before the question, since the answer quotes this amount and its category,
    // Transport.
    spend(2500, 1, 1, 2);
    open();
    EXPECT_TRUE(labels(screen).contains(QStringLiteral("Bonjour, je suis Zelk")));
    EXPECT_FALSE(screen->sendButton()->isEnabled());
    type(QStringLiteral("Combien j'ai dépensé ?"));
    EXPECT_TRUE(screen->sendButton()->isEnabled());
    QTest::keyClick(screen->input(), Qt::Key_Return);
    // The input empties on sending, without waiting for the server.
    EXPECT_TRUE(screen->input()->toPlainText().isEmpty());
    ASSERT_TRUE(waitFor([&] { return screen->bubbles().size() == 2; }));
    EXPECT_EQ(screen->areaShown(), u"list");
    // Compares message contents, not drawn text, hence the asterisks of the bold mark. The
    // thousands separator is a narrow no-break space, U+202F, and an ordinary space would not
    // match.
    EXPECT_EQ(
        contents(),
        (QStringList{
            QStringLiteral("Combien j'ai dépensé ?"),
            QStringLiteral(
                "Ce mois-ci, tu as dépensé **2\u202F500 MGA**, surtout en Transport (2\u202F500 MGA).")}));
    EXPECT_TRUE(screen->bubbles()[0]->isUserMessage());
    EXPECT_TRUE(screen->bubbles()[0]->canDelete());
    EXPECT_FALSE(screen->bubbles()[1]->isUserMessage());
    EXPECT_FALSE(screen->bubbles()[1]->canDelete()); // the assistant's messages cannot be deleted
    // Only the answer can be voted on, so the question has no feedback row.
    EXPECT_EQ(screen->bubbles()[0]->findChild<QWidget*>(QStringLiteral("feedbackRow")), nullptr);
    EXPECT_NE(screen->bubbles()[1]->findChild<QWidget*>(QStringLiteral("feedbackRow")), nullptr);
    EXPECT_EQ(screen->dateSeparators().size(), 1);
    EXPECT_TRUE(screen->quickReplyLabels().isEmpty()); // a plain text answer offers none
}

TEST_F(AskZelkScreenTest, ASwitchOfThemeRedrawsTheBubblesTheInputBarAndTheRecapButton)
{
    // Under the app's style sheet, whose filled-button look writes white.
    ThemeSwitch::apply(AppTheme::darkTheme());
    // Theme and style sheet belong to the whole application. The guard restores them even when an
    // assertion leaves the test early.
    const auto back = qScopeGuard([] {
        ThemeSwitch::apply(AppTheme::lightTheme());
        qApp->setStyleSheet({});
    });
    open();
    ask(QStringLiteral("Combien j'ai dépensé ?"));
    auto* bar = screen->findChild<QWidget*>(AskZelkTutorialKeys::input);
    auto* recap = screen->findChild<QPushButton*>(AskZelkTutorialKeys::recap);
    auto* answer = screen->bubbles()[1]->findChild<QWidget*>(QStringLiteral("bubbleSurface"));
    ASSERT_TRUE(bar && recap && answer);
    // Inside the bar's border, and at the middle of the answer's left edge, past its border.
    const auto fills = [&] {
        // grab() draws the widget anew on each call, so the same lambda gives the colours of
        // whichever theme is in force.
        return std::pair{bar->grab().toImage().pixelColor(6, bar->height() / 2),
                         answer->grab().toImage().pixelColor(4, answer->height() / 2)};
    };
    const auto recapInk = [&] {
        // The style sheet reaches the palette when the widget is polished. Reading before that
        // could return the colour of the previous look.
        recap->ensurePolished();
        return recap->palette().color(QPalette::ButtonText);
    };
    // In the dark theme the bar and the answer have different fills, so the pair also shows that
    // each took its own colour. In the light theme both are white.
    EXPECT_EQ(fills(), std::pair(QColor(0xFF1F1F21), QColor(0xFF262626)));
    EXPECT_EQ(recapInk(), QColor(Qt::white));
    ThemeSwitch::apply(AppTheme::lightTheme());
    // Lets updates queued by the switch run before the pixels are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(fills(), std::pair(QColor(Qt::white), QColor(Qt::white)));
    EXPECT_EQ(recapInk(), QColor(Qt::black));
}

TEST_F(AskZelkScreenTest, TheInputBarIsLaidOutAtOnceForTheFontItsInputShows)
{
    // The app's look is in force before the screen is built, as at start; its style sheet gives the
    // input its font only once shown.
    installDesktopStyle();
    ThemeSwitch::apply(AppTheme::lightTheme());
    const auto back = qScopeGuard([] {
        ThemeSwitch::apply(AppTheme::lightTheme());
        qApp->setStyleSheet({});
    });
    open();
    QPlainTextEdit* input = screen->input();
    auto* bar = screen->findChild<QWidget*>(AskZelkTutorialKeys::input);
    ASSERT_NE(bar, nullptr);
    // The height after the first display is the reference that later theme switches must
    // reproduce.
    const int built = bar->height();
    // One line of the font in use plus 10 pixels: a line spacing of 17 gives 27. A height worked
    // out from the font the input had before the style sheet applied would differ as soon as the
    // spacings do.
    EXPECT_EQ(input->height(), input->fontMetrics().lineSpacing() + 10);
    // A switch of theme lays the bar out again: it must not change its height.
    for (const ThemeData& theme : {AppTheme::darkTheme(), AppTheme::lightTheme()}) {
        SCOPED_TRACE(theme.isDark() ? "dark" : "light");
        ThemeSwitch::apply(theme);
        QCoreApplication::processEvents();
        // The metrics are read again for each theme, so the input must fit its present font, while
        // the bar must keep the height it had at first.
        EXPECT_EQ(input->height(), input->fontMetrics().lineSpacing() + 10);
        EXPECT_EQ(bar->height(), built);
    }
}

TEST_F(AskZelkScreenTest, EnterSendsShiftEnterBreaksTheLineAndBlanksSendNothing)
{
    open();
    type(QStringLiteral("   "));
    EXPECT_FALSE(screen->sendButton()->isEnabled());
    QTest::keyClick(screen->input(), Qt::Key_Return);
    EXPECT_EQ(screen->input()->toPlainText(), QStringLiteral("   ")); // consumed, nothing sent
    screen->input()->clear();
    type(QStringLiteral("ligne 1"));
    // With Shift, Return goes into the text as a line break, and the draft stays in the input.
    QTest::keyClick(screen->input(), Qt::Key_Return, Qt::ShiftModifier);
    type(QStringLiteral("ligne 2"));
    EXPECT_EQ(screen->input()->toPlainText(), QStringLiteral("ligne 1\nligne 2"));
    // The keypad's Enter is a key of its own and carries a modifier. It must send like Return, and
    // the modifier must not be taken for Shift.
    QTest::keyClick(screen->input(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(screen->input()->toPlainText().isEmpty());
    // The line break has to survive the way to the server and back.
    ASSERT_TRUE(waitFor([&] { return contents().contains(QStringLiteral("ligne 1\nligne 2")); }));
}

TEST_F(AskZelkScreenTest, ARecapChosenInTheMenuArrivesAsACardWithItsQuickReplies)
{
    open();
    QTest::mouseClick(screen->recapButton(), Qt::LeftButton);
    QWidget* menu = nullptr;
    ASSERT_TRUE(waitFor([&] { return (menu = sheetNamed(QStringLiteral("recapMenuSheet"))) != nullptr; }));
    // No operation was recorded for this user, so the day's recap takes the empty form checked
    // below.
    press(menu->findChild<ChatPressable*>(QStringLiteral("recap_day")));
    // Looks at the type of the last message rather than at the number of bubbles, so other
    // messages may come before the card.
    ASSERT_TRUE(waitFor([&] {
        const QList<MessageBubble*> all = screen->bubbles();
        return !all.isEmpty() && all.last()->message().type == u"recap";
    }));
    auto* card = screen->bubbles().last()->findChild<RecapCard*>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(labels(card).contains(QStringLiteral("Ton récapitulatif")));
    EXPECT_TRUE(labels(card).contains(QStringLiteral("Aucune opération sur cette période.")));
    // Without "previousRequest" only these two are offered.
    EXPECT_EQ(screen->quickReplyLabels(),
              (QStringList{QStringLiteral("Autre récap"), QStringLiteral("Voir mes stats")}));
}

TEST_F(AskZelkScreenTest, TheMonthsRecapIsDrawnFromTheUsersOwnOperations)
{
    // Two expenses in different categories and one income: enough to tell totals from category
    // lines. The description is given only to the largest expense, which the card names.
    spend(30000, 1, 1, 1, QStringLiteral("Marché"));
    spend(2500, 1, 1, 2);
    spend(200000, 2, 2, 6);
    open();
    QTest::mouseClick(screen->recapButton(), Qt::LeftButton);
    QWidget* menu = nullptr;
    ASSERT_TRUE(waitFor([&] { return (menu = sheetNamed(QStringLiteral("recapMenuSheet"))) != nullptr; }));
    press(menu->findChild<ChatPressable*>(QStringLiteral("recap_month")));
    ASSERT_TRUE(waitFor([&] {
        const QList<MessageBubble*> all = screen->bubbles();
        return !all.isEmpty() && all.last()->message().type == u"recap";
    }));
    auto* card = screen->bubbles().last()->findChild<RecapCard*>();
    ASSERT_NE(card, nullptr);
    // The notice for an empty period must be absent once there are operations.
    EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("recapEmpty")), nullptr);
    QStringList amounts;
    for (const DeskLabel* label : card->findChildren<DeskLabel*>(QStringLiteral("recapAmount")))
        amounts << label->text();
    // Expenses, income and transfers, then the two expense categories and the income one.
    const auto money = [](double amount) { return RecapCard::money(amount, QStringLiteral("MGA"), true); };
    // The order matters as well as the values. Expenses are 30000 + 2500 = 32500, income is 200000
    // and there are no transfers. Each category then repeats its own sum, the larger expense
    // first.
    EXPECT_EQ(amounts,
              (QStringList{money(32500), money(200000), money(0), money(30000), money(2500), money(200000)}));
    // Net is 200000 - 32500 = 167500. The plus is added here because money() writes none for a
    // positive amount.
    EXPECT_EQ(card->findChild<DeskLabel*>(QStringLiteral("recapNet"))->text(), u'+' + money(167500));
    const QStringList all = labels(card);
    EXPECT_TRUE(all.contains(QStringLiteral("Opérations : 3")));
    EXPECT_TRUE(all.contains(QStringLiteral("Alimentation")));
    // Matches only the start of the label, so whatever follows the description is left open.
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const QString& text) {
        return text.startsWith(QStringLiteral("Plus grosse dépense : ") + money(30000) +
                               QStringLiteral(", Marché"));
    }));
}

// The recap menu and its months with the keyboard alone: each sheet opens
// with the focus on its list (the first period, the current month), the
// arrows move, Enter chooses.
TEST_F(AskZelkScreenTest, TheRecapMenuAndItsMonthsAnswerTheKeyboardAlone)
{
    open();
    KeyboardProbe keys(window.get());
    // Without an active window Qt gives no widget the keyboard focus, and the waits below would
    // fail.
    ASSERT_TRUE(keys.activate());
    QTest::mouseClick(screen->recapButton(), Qt::LeftButton);
    QWidget* menu = nullptr;
    ASSERT_TRUE(waitFor([&] { return (menu = sheetNamed(QStringLiteral("recapMenuSheet"))) != nullptr; }));
    ASSERT_TRUE(keys.waitFocusOn(menu->findChild<QWidget*>(QStringLiteral("recap_day"))))
        << KeyboardProbe::focusName();
    // From the day, three steps down lead to the choice of a month, so an entry added between them
    // changes this count.
    for (int i = 0; i < 3; ++i)
        keys.press(Qt::Key_Down);
    ASSERT_EQ(KeyboardProbe::focus(), menu->findChild<QWidget*>(QStringLiteral("recap_pick_month")))
        << KeyboardProbe::focusName();
    keys.press(Qt::Key_Return);
    MonthPickerSheet* months = nullptr;
    ASSERT_TRUE(waitFor([&] { return (months = sheet<MonthPickerSheet>()) != nullptr; }));
    // The current month is found by its highlight, so the test does not depend on the date on
    // which it runs.
    QToolButton* current = nullptr;
    for (int month = 1; month <= 12; ++month)
        if (months->monthButton(month)->property("highlighted").toBool())
            current = months->monthButton(month);
    ASSERT_NE(current, nullptr);
    ASSERT_TRUE(keys.waitFocusOn(current)) << KeyboardProbe::focusName();
    // Where Left leads depends on the current month, so only the move itself is checked. Return
    // then chooses the month that has the focus.
    keys.press(Qt::Key_Left);
    EXPECT_NE(KeyboardProbe::focus(), current) << "the months move with the arrows";
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] {
        const QList<MessageBubble*> all = screen->bubbles();
        return !all.isEmpty() && all.last()->message().type == u"recap";
    }));
}

TEST_F(AskZelkScreenTest, ADismissedRecapMenuSendsNothing)
{
    open();
    QTest::mouseClick(screen->recapButton(), Qt::LeftButton);
    QWidget* menu = nullptr;
    ASSERT_TRUE(waitFor([&] { return (menu = sheetNamed(QStringLiteral("recapMenuSheet"))) != nullptr; }));
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return ModalLayer::openOn(window.get()).isEmpty(); }));
    // Nothing signals that no request was sent, so the test leaves time for one to show before it
    // checks the screen and the server.
    QTest::qWait(400);
    EXPECT_TRUE(screen->bubbles().isEmpty());
    EXPECT_TRUE(serverMessages().isEmpty());
}

TEST_F(AskZelkScreenTest, DeletingForMeAndForEveryoneRemovesOnlyAfterTheServerAccepts)
{
    open();
    ask(QStringLiteral("premier"));
    ask(QStringLiteral("second"));
    deleteThrough(bubbleWith(QStringLiteral("premier")), QStringLiteral("deleteForMe"));
    // The sheets are closed by now, but the bubble goes only with the server's consent, hence a
    // separate wait.
    ASSERT_TRUE(waitFor([&] { return !contents().contains(QStringLiteral("premier")); }));
    deleteThrough(bubbleWith(QStringLiteral("second")), QStringLiteral("deleteForEveryone"));
    ASSERT_TRUE(waitFor([&] { return !contents().contains(QStringLiteral("second")); }));
    // Reading the server's list shows that the messages are gone there too, for either option.
    QStringList onServer;
    for (const QJsonValue& message : serverMessages())
        onServer << message[QStringLiteral("content")].toString();
    EXPECT_FALSE(onServer.contains(QStringLiteral("premier")));
    EXPECT_FALSE(onServer.contains(QStringLiteral("second")));
    // Two questions with their answers make 4 bubbles, less the 2 deleted questions.
    EXPECT_EQ(screen->bubbles().size(), 2); // Zelk's two answers stay
}

TEST_F(AskZelkScreenTest, ARefusedDeletionKeepsTheMessageAndSaysWhy)
{
    open();
    ask(QStringLiteral("à garder"));
    // The scripted path contains the message's id, so the message has to exist before the refusal
    // can be prepared.
    const qint64 id = bubbleWith(QStringLiteral("à garder"))->message().id;
    server.script({{"method", "DELETE"},
                   {"path", QStringLiteral("/ask-zelk/message/%1").arg(id)},
                   {"status", 500},
                   {"body", "{\"statusCode\":500,\"message\":\"Internal server error\"}"}});
    deleteThrough(bubbleWith(QStringLiteral("à garder")), QStringLiteral("deleteForEveryone"));
    // The notice marks the moment when the refusal has been handled. Checking for the message
    // earlier would prove nothing, as it would still be there either way.
    ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
    EXPECT_TRUE(contents().contains(QStringLiteral("à garder")));
    bool onServer = false;
    for (const QJsonValue& message : serverMessages())
        onServer = onServer || message[QStringLiteral("content")].toString() == u"à garder";
    EXPECT_TRUE(onServer);
}

TEST_F(AskZelkScreenTest, CancelInTheConfirmationGoesBackAndAClickBesideItDoesNotCloseIt)
{
    open();
    ask(QStringLiteral("peut-être"));
    // Follows the same path as deleteThrough(), step by step, in order to stop at the
    // confirmation.
    bubbleWith(QStringLiteral("peut-être"))->showMessageActions();
    QWidget* actions = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (actions = sheetNamed(QStringLiteral("messageActionsSheet"))) != nullptr; }));
    press(actions->findChild<ChatPressable*>(QStringLiteral("deleteMessage")));
    MessageDeleteSheet* scope = nullptr;
    ASSERT_TRUE(waitFor([&] { return (scope = sheet<MessageDeleteSheet>()) != nullptr; }));
    press(scope->findChild<ChatPressable*>(QStringLiteral("deleteForMe")));
    ASSERT_TRUE(waitFor([&] { return confirmation() != nullptr; }));
    // A click in the window's corner, beside the dialog.
    QWidget* layer = ModalLayer::openOn(window.get()).last();
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    // Gives the dialog time to close, should the click have dismissed it.
    QTest::qWait(300);
    ASSERT_NE(confirmation(), nullptr);
    QTest::mouseClick(confirmation()->findChild<QPushButton*>(QStringLiteral("confirmCancel")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return confirmation() == nullptr; }));
    // The scope sheet stays open beneath the confirmation, so cancelling steps back by one level
    // only.
    EXPECT_NE(sheet<MessageDeleteSheet>(), nullptr); // back to both options
    QTest::mouseClick(sheet<MessageDeleteSheet>()->findChild<QPushButton*>(QStringLiteral("deleteCancel")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return ModalLayer::openOn(window.get()).isEmpty(); }));
    // A deletion sent in spite of the cancel would have time to remove the bubble.
    QTest::qWait(300);
    EXPECT_TRUE(contents().contains(QStringLiteral("peut-être")));
}

TEST_F(AskZelkScreenTest, AFeedbackVoteThanksAndARefusedOneBringsTheThumbsBack)
{
    open();
    ask(QStringLiteral("un avis ?"));
    MessageBubble* answer = screen->bubbles().last();
    ASSERT_FALSE(answer->isUserMessage());
    // The scripted failure serves a single request: the second vote, to the same path, gets
    // through.
    server.script({{"method", "POST"},
                   {"path", QStringLiteral("/ask-zelk/message/%1/feedback").arg(answer->message().id)},
                   {"status", 500},
                   {"body", "{}"}});
    answer->sendFeedback(true);
    // Checked straight after the call, so the sending state must be set before any reply arrives.
    EXPECT_TRUE(answer->isSendingFeedback());
    ASSERT_TRUE(waitFor([&] { return !answer->isSendingFeedback(); }));
    EXPECT_EQ(snack(), QStringLiteral("Échec de l'envoi du retour"));
    // The refused vote must not be kept, otherwise the answer would look as if it had been rated.
    EXPECT_FALSE(answer->feedback().has_value());
    ASSERT_TRUE(waitFor([&] { return answer->findChild<QWidget*>(QStringLiteral("thumbUp")) != nullptr; }));
    answer->sendFeedback(false);
    // A negative vote is a stored false, which differs from an empty value, the state without a
    // vote.
    ASSERT_TRUE(waitFor([&] { return answer->feedback() == std::optional<bool>(false); }));
    EXPECT_TRUE(labels(answer).contains(QStringLiteral("Merci, je vais m'améliorer")));
}

TEST_F(AskZelkScreenTest, TheSidePanelNeedsElevenHundredPixels)
{
    // Tests both sides of the limit: 1099 hides the panel and 1100, the limit itself, shows it.
    for (const auto& [width, shown] : {std::pair{1099, false}, std::pair{1100, true}}) {
        open(width);
        QTest::qWait(50);
        EXPECT_EQ(screen->sidePanel()->isVisible(), shown) << width;
        // Same order as in TearDown, window before container. The new container has lost the
        // chosen tab, so index 1 is set again for the next width.
        window.reset();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(1);
    }
}

TEST_F(AskZelkScreenTest, AnotherTabShowsNothingAndKeepsTheDraft)
{
    open();
    type(QStringLiteral("brouillon"));
    ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(0);
    // Read without a wait, so the screen must follow the tab within the call to set().
    EXPECT_FALSE(screen->input()->isVisible());
    ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(1);
    EXPECT_TRUE(screen->input()->isVisible());
    // The input is hidden and shown again rather than rebuilt empty, or the text would be lost.
    EXPECT_EQ(screen->input()->toPlainText(), QStringLiteral("brouillon"));
}

// The message input takes the focus each time the screen appears, not only when it is built.
TEST_F(AskZelkScreenTest, TheInputTakesTheFocusEachTimeTheScreenAppears)
{
    open();
    KeyboardProbe keys(window.get());
    ASSERT_TRUE(keys.activate());
    ASSERT_TRUE(keys.waitFocusOn(screen->input())) << KeyboardProbe::focusName();
    // Moves the focus elsewhere first. Otherwise the input could still hold it from the first
    // display, and the last check would prove nothing.
    screen->recapButton()->setFocus(Qt::TabFocusReason);
    ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(0);
    ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(1);
    EXPECT_TRUE(keys.waitFocusOn(screen->input())) << KeyboardProbe::focusName();
}

// The empty input shows its hint, in the app's look and language, light and dark.
TEST_F(AskZelkScreenTest, TheEmptyInputShowsItsHint)
{
    installDesktopStyle();
    const auto back = qScopeGuard([] {
        ThemeSwitch::apply(AppTheme::lightTheme());
        qApp->setStyleSheet({});
    });
    open();
    QPlainTextEdit* input = screen->input();
    // The ink where the input lies in the window: pixels that differ from the bar's fill.
    const auto inkPixels = [&] {
        QCoreApplication::processEvents();
        // Grabs the window and cuts out the input's area, so that what lies behind the input is in
        // the picture as well.
        const QImage image =
            window->grab(QRect(input->viewport()->mapTo(window.get(), QPoint()), input->viewport()->size()))
                .toImage();
        // The fill is sampled 2 pixels in from the bottom right corner, away from where the hint
        // begins, so it is right for either theme.
        const QColor fill = image.pixelColor(image.width() - 2, image.height() - 2);
        int ink = 0;
        // A pixel counts when its lightness, on a scale of 0 to 255, differs from the fill by more
        // than 40. The absolute difference serves dark text on light as well as light on dark, and
        // leaves out faint edges.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += std::abs(image.pixelColor(x, y).lightness() - fill.lightness()) > 40;
        return ink;
    };
    const struct {
        AppLanguage language;
        QString hint;
    } languages[] = {{AppLanguage::french, QStringLiteral("Posez votre question à Zelk…")},
                     {AppLanguage::english, QStringLiteral("Ask Zelk anything…")}};
    for (const auto& language : languages) {
        // The change of language runs as a task and is finished before the themes are tried, so
        // every hint is seen in both.
        runTask(ProviderContainer::current().notifier(localizationProvider)->setLanguage(language.language));
        for (const ThemeData& theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
            SCOPED_TRACE((language.hint + (theme.isDark() ? " dark" : " light")).toStdString());
            ThemeSwitch::apply(theme);
            // The right text alone is not enough: it could be set and yet be drawn in the colour
            // of the fill, which the ink count below would reveal.
            ASSERT_TRUE(waitFor([&] { return input->placeholderText() == language.hint; }));
            EXPECT_GT(inkPixels(), 150); // more than a caret
        }
    }
}
