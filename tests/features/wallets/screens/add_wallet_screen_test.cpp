/*
 * Drives the wallet creation wizard through its widgets against a test server: amount, name and
 * currency first, then the type, then the savings choice. WizardHost opens the wizard, waits for
 * its lists to load and holds the pending task, which ends with the created wallet or with
 * nothing. Tests script delays and refusals on the server, then compare what the wizard returned
 * with what the server stored. A first step can be filled only after open has loaded the
 * currencies, and result can be taken once, as it uses up the task.
 */
#include "features/wallets/screens/add_wallet_screen.h"
#include "features/wallets/widgets/custom_wallet_type_sheet.h"
#include "features/wallets/widgets/wallet_choice_tile.h"
#include "features/wallets/widgets/wallet_option_list_sheet.h"
#include "support/keyboard_probe.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/wallets_host.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_label.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
struct WizardHost : WalletsHost {
    // Kept as a member because the wizard goes on running while the test clicks through it. It is
    // empty before open and again after result.
    std::optional<QCoro::Task<std::optional<Wallet>>> task;
    AddWalletScreen* wizard = nullptr;

    // The ASSERT checks in this helper leave the helper only; the calling test carries on after a
    // failure here.
    void open()
    {
        task.emplace(AddWalletScreen::open(&window));
        wizard = sheet<AddWalletScreen>();
        ASSERT_NE(wizard, nullptr);
        // Both lists are needed before a test goes on: the currency picker is indexed through
        // devises, and the type step builds its tiles from types.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !wizard->devises().isEmpty() && !wizard->types().isEmpty(); }, 10000));
    }
    // Waits until the wizard has ended, then moves the task out, so it needs an open before each
    // call.
    std::optional<Wallet> result()
    {
        std::optional<Wallet> value = runTask(std::move(*task));
        task.reset();
        return value;
    }
    void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    WalletChoiceTile* tile(qint64 id) const
    {
        // Looks through the tiles now in the grid, which the search narrows, so a type that is
        // filtered out gives null.
        for (const auto& [tileId, tile] : wizard->typeTiles()) {
            if (tileId == id)
                return tile;
        }
        return nullptr;
    }
    QList<qint64> tileIds() const
    {
        QList<qint64> ids;
        for (const auto& entry : wizard->typeTiles())
            ids.append(entry.first);
        return ids;
    }
    // Step 0 filled in through the controls, the currency through its picker.
    void fillFirstStep(const QString& amount, const QString& name, const QString& currency)
    {
        // Keys are added to what a field already holds. An empty amount therefore leaves an
        // earlier one in place, and a test that calls this again clears the name first.
        type(wizard->amountField(), amount);
        type(wizard->nameField(), name);
        click(wizard->currencyChip());
        auto* picker = waitForSheet<WalletOptionListSheet>();
        ASSERT_NE(picker, nullptr);
        // The position in devises is used as the row number in the picker, so both must keep the
        // same order. An unknown currency gives -1, which is stopped before it can index the rows.
        const int index = [&] {
            for (int i = 0; i < wizard->devises().size(); ++i) {
                if (wizard->devises()[i].symbole == currency)
                    return i;
            }
            return -1;
        }();
        ASSERT_GE(index, 0);
        click(picker->rows()[index]);
        // The choice may reach the wizard only after the click has returned, so the helper waits
        // for it before the test reads the currency or presses on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->chosenCurrency() == currency; }, 3000));
    }
};
} // namespace

TEST(AddWalletScreen, CreatesTheWalletThroughTheThreeStepsAndClosesWithIt)
{
    WizardHost host;
    host.open();
    AddWalletScreen* wizard = host.wizard;
    EXPECT_EQ(wizard->stepTitle(), QStringLiteral("Montant Initial"));
    EXPECT_EQ(wizard->counterText(), QStringLiteral("1 / 3"));
    // Loaded currencies choose none: "MGA" beside the amount is only a placeholder,
    // the chip asks for a currency and the first step waits for one.
    EXPECT_EQ(wizard->chosenCurrency(), std::nullopt);
    EXPECT_EQ(wizard->currencyTag()->text(), QStringLiteral("MGA"));
    EXPECT_EQ(wizard->currencyChip()->label(), QStringLiteral("Sélectionner la devise"));
    host.type(wizard->nameField(), QStringLiteral("Poche"));
    EXPECT_FALSE(wizard->mainButton()->isEnabled()) << "no currency chosen yet";
    wizard->nameField()->clear();
    host.fillFirstStep(QString(), QStringLiteral("Poche"), QStringLiteral("MGA"));
    EXPECT_EQ(wizard->currencyChip()->label(), QStringLiteral("MGA"));
    EXPECT_TRUE(wizard->mainButton()->isEnabled()) << "name and currency are enough";
    wizard->nameField()->clear();

    // The comma is taken as the decimal sign and shown as a point, and thousands are grouped:
    // 1500,75 becomes 1 500.75, and the final 9 is not accepted.
    host.type(wizard->amountField(), QStringLiteral("1500,759"));
    EXPECT_EQ(wizard->amountField()->text(), QStringLiteral("1 500.75")) << "a third decimal is refused";
    // A name made only of spaces counts as no name, even though the currency is already chosen.
    host.type(wizard->nameField(), QStringLiteral("   "));
    EXPECT_FALSE(wizard->mainButton()->isEnabled());
    wizard->nameField()->clear();
    // No amount is typed, so 1 500.75 stays in the field. The spaces around the name are there on
    // purpose: the wallet created below must be called "Compte BNI" without them.
    host.fillFirstStep(QString(), QStringLiteral("  Compte BNI "), QStringLiteral("EUR"));
    EXPECT_EQ(wizard->currencyTag()->text(), QStringLiteral("EUR"));
    ASSERT_TRUE(wizard->mainButton()->isEnabled());
    host.click(wizard->mainButton());
    EXPECT_EQ(wizard->step(), 1);
    EXPECT_EQ(wizard->stepTitle(), QStringLiteral("Type de portefeuille"));
    EXPECT_FALSE(wizard->mainButton()->isEnabled()) << "no type chosen yet";

    // Search folds case and accents; the grid is sorted by name.
    // The stand-in's catalogue: AccèsBanque, Airtel Money, Banque, … (45 types).
    EXPECT_EQ(host.tileIds().size(), 45);
    // Ids 20, 12 and 3 are AccèsBanque, Airtel Money and Banque, so the order follows the names
    // and not the ids.
    EXPECT_EQ(host.tileIds().mid(0, 3), (QList<qint64>{20, 12, 3}));
    // The capital É also finds "Caisse d'Épargne", so the search looks inside the name and not
    // just at its start.
    host.type(wizard->searchField(), QStringLiteral("ÉPARGNE"));
    EXPECT_EQ(host.tileIds(), (QList<qint64>{27, 5})) << "Caisse d'Épargne, then Épargne";
    // Type 3 is not among the search results, so its tile can be found again only after the search
    // is emptied.
    wizard->searchField()->clear();
    host.click(host.tile(3));
    EXPECT_EQ(wizard->chosenType(), std::optional<qint64>(3));
    EXPECT_TRUE(host.tile(3)->isSelected());
    host.click(wizard->mainButton());
    EXPECT_EQ(wizard->step(), 2);
    EXPECT_EQ(wizard->mainButton()->label(), QStringLiteral("Créer le portefeuille"));

    // Back keeps what was entered.
    host.click(wizard->backButton());
    EXPECT_EQ(wizard->step(), 1);
    EXPECT_EQ(wizard->chosenType(), std::optional<qint64>(3));
    // The type chosen before going back still counts, so the main button works without choosing
    // again.
    host.click(wizard->mainButton());
    host.click(wizard->savingsCard());
    EXPECT_TRUE(wizard->savings());
    host.click(wizard->mainButton());
    // This waits for the creation to finish. The wizard has closed by then, so the checks below
    // use the returned wallet and the server's record, not its widgets.
    const std::optional<Wallet> created = host.result();

    ASSERT_TRUE(created);
    EXPECT_EQ(created->name, QStringLiteral("Compte BNI"));
    // 1500.75 is exact in binary, so a plain comparison of doubles holds.
    EXPECT_EQ(created->montant, 1500.75);
    const QJsonObject stored = host.serverWallet(created->id);
    EXPECT_EQ(stored.value("name").toString(), QStringLiteral("Compte BNI"));
    EXPECT_EQ(stored.value("devise").toString(), QStringLiteral("EUR"));
    EXPECT_EQ(stored.value("type").toInt(), 3);
    // The server gives the amount back as text, a form that Wallet::fromJson reads as well as a
    // number.
    EXPECT_EQ(stored.value("montant").toString(), QStringLiteral("1500.75"));
    EXPECT_TRUE(stored.value("isEpargne").toBool());
    EXPECT_EQ(stored.value("status").toString(), QStringLiteral("active"));
}

// The type step, hidden while the first one shows, counts with the tiles it got from the server from the
// start: the sheet keeps one height from one step to the next.
TEST(AddWalletScreen, TheSheetKeepsOneHeightThroughTheSteps)
{
    WizardHost host;
    host.open();
    AddWalletScreen* wizard = host.wizard;
    // Layout changes travel as posted events, and handling one may post another. A few passes let
    // the sheet settle before its height is read.
    const auto settledHeight = [&] {
        for (int pass = 0; pass < 4; ++pass)
            QApplication::sendPostedEvents();
        return wizard->height();
    };
    const int first = settledHeight();
    host.fillFirstStep(QStringLiteral("1500"), QStringLiteral("Poche"), QStringLiteral("MGA"));
    wizard->pressMain();
    ASSERT_EQ(wizard->step(), 1);
    EXPECT_EQ(settledHeight(), first);
    // Which type is chosen does not matter here, as long as one is, since the button stays off
    // without a type.
    wizard->chooseType(wizard->typeTiles().first().first);
    wizard->pressMain();
    ASSERT_EQ(wizard->step(), 2);
    EXPECT_EQ(settledHeight(), first);
}

TEST(AddWalletScreen, EnterGoesOnThroughEachStepAndCreatesTheWallet)
{
    WizardHost host;
    host.open();
    AddWalletScreen* wizard = host.wizard;
    KeyboardProbe keys(wizard);
    // Enter acts according to the widget that has the focus, so the probe must be active before
    // the first key press.
    ASSERT_TRUE(keys.activate());
    host.fillFirstStep(QStringLiteral("300"), QStringLiteral("Poche"), QStringLiteral("EUR"));
    wizard->nameField()->setFocus();
    keys.press(Qt::Key_Return);
    ASSERT_EQ(wizard->step(), 1) << "Enter in the name goes on, as Continue does";
    host.type(wizard->searchField(), QStringLiteral("Banque"));
    host.click(host.tile(3));
    // The click on the tile may have taken the focus, so it is put back to try Enter from the
    // search field itself.
    wizard->searchField()->setFocus();
    keys.press(Qt::Key_Return);
    ASSERT_EQ(wizard->step(), 2) << "Enter in the search goes on once a type is chosen";
    // No focus is set by the test this time: Enter has to work from wherever the change of step
    // left it.
    keys.press(Qt::Key_Return);
    // Waiting on the task before taking its result lets an Enter that did nothing be reported with
    // the name of the focused widget.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.task->isReady(); }, 5000))
        << "Enter on the last step creates the wallet; focus: " << keys.focusName();
    const std::optional<Wallet> created = host.result();
    ASSERT_TRUE(created) << "Enter on the last step creates the wallet";
    EXPECT_EQ(created->name, QStringLiteral("Poche"));
}

TEST(AddWalletScreen, AnEmptyAmountIsZeroAndANegativeOneIsKept)
{
    // Each amount gets a host of its own, because a wizard closes once its wallet is created.
    for (const QString& amount : {QString(), QStringLiteral("-200")}) {
        SCOPED_TRACE(amount.toStdString());
        WizardHost host;
        host.open();
        host.fillFirstStep(amount, QStringLiteral("Poche"), QStringLiteral("MGA"));
        host.click(host.wizard->mainButton());
        host.click(host.tile(1));
        // The first click leaves the type step and the second creates the wallet. The savings card
        // is not touched, so isEpargne must stay false.
        host.click(host.wizard->mainButton());
        host.click(host.wizard->mainButton());
        const std::optional<Wallet> created = host.result();
        ASSERT_TRUE(created);
        EXPECT_EQ(created->montant, amount.isEmpty() ? 0.0 : -200.0);
        EXPECT_FALSE(created->isEpargne);
    }
}

TEST(AddWalletScreen, LeavingFromTheFirstStepGivesNothing)
{
    WizardHost host;
    host.open();
    // Counted before leaving, so the test shows that nothing was stored as well as that nothing
    // was returned.
    const int before = host.serverWallets().size();
    host.click(host.wizard->backButton());
    EXPECT_FALSE(host.result());
    EXPECT_EQ(host.serverWallets().size(), before);
}

TEST(AddWalletScreen, ACustomTypeIsCreatedFromTheSearchAndChosen)
{
    WizardHost host;
    host.open();
    host.fillFirstStep(QStringLiteral("10"), QStringLiteral("Wave"), QStringLiteral("MGA"));
    host.click(host.wizard->mainButton());
    // The spaces around the word are dropped: the button below offers « wave ».
    host.type(host.wizard->searchField(), QStringLiteral("  wave  "));
    EXPECT_TRUE(host.tileIds().isEmpty());
    ASSERT_NE(host.wizard->addSearchedTypeButton(), nullptr);
    // The cast is not checked at run time, so the accessor has to go on returning a DeskButton.
    EXPECT_EQ(static_cast<DeskButton*>(host.wizard->addSearchedTypeButton())->label(),
              QStringLiteral("Ajouter « wave »"));
    host.click(host.wizard->addSearchedTypeButton());
    auto* custom = host.waitForSheet<CustomWalletTypeSheet>();
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->field()->text(), QStringLiteral("Wave")) << "each word starts with a capital";
    // One character is not enough; 40 is the most the field takes.
    custom->field()->setText(QStringLiteral("W"));
    EXPECT_FALSE(custom->canSubmit());
    custom->field()->clear();
    // The field itself stops the input: 45 characters are typed and 40 stay.
    host.type(custom->field(), QString(45, u'x'));
    EXPECT_EQ(custom->field()->text().size(), 40);
    custom->field()->setText(QStringLiteral("Wave Mobile"));
    host.click(custom->addButton());

    // An id of 100 or more is taken as the sign that the server has answered with the new type, as
    // opposed to one from the catalogue.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return host.wizard->chosenType() && *host.wizard->chosenType() >= 100; }, 10000));
    EXPECT_EQ(host.messageText(),
              QStringLiteral("« Wave Mobile » ajouté. Nous ajouterons bientôt son logo."));
    // Once the type is added the search is emptied, the new tile is selected and the wizard stays
    // on the type step, so the user still has to confirm with the main button.
    EXPECT_TRUE(host.wizard->searchField()->text().isEmpty());
    EXPECT_TRUE(host.tile(*host.wizard->chosenType())->isSelected());
    EXPECT_EQ(host.wizard->step(), 1);
    // Read now: the wizard goes once it has closed with the wallet.
    const qint64 chosen = *host.wizard->chosenType();
    host.click(host.wizard->mainButton());
    host.click(host.wizard->mainButton());
    const std::optional<Wallet> created = host.result();
    ASSERT_TRUE(created);
    EXPECT_EQ(created->type, chosen);
}

TEST(AddWalletScreen, ASecondCustomTypeWhileOneIsSentSendsNothing)
{
    WizardHost host;
    host.open();
    host.fillFirstStep(QStringLiteral("10"), QStringLiteral("Wave"), QStringLiteral("MGA"));
    host.click(host.wizard->mainButton());
    // Counts the pending types by asking the server directly, so the result does not depend on
    // what the wizard has loaded or shows.
    const auto customTypes = [&] {
        int count = 0;
        for (const QJsonValue& type :
             host.server.call("GET", QStringLiteral("/wallet/categories/user/1"), {}, host.token)
                 .json()
                 .array())
            count += type.toObject().value("status").toString() == u"pending" ? 1 : 0;
        return count;
    };
    const int before = customTypes();

    // The delay keeps the first request running long enough for a second attempt to fall inside
    // it.
    host.server.script({{"method", "POST"}, {"path", "/wallet/categories/custom"}, {"delayMs", 800}});
    host.click(host.wizard->notListedRow());
    auto* custom = host.waitForSheet<CustomWalletTypeSheet>();
    ASSERT_NE(custom, nullptr);
    custom->field()->setText(QStringLiteral("Wave Mobile"));
    QTest::keyClick(custom->field(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.wizard->isAddingType(); }, 5000));
    // The first sheet has to be gone before the second attempt; otherwise the lookup below would
    // find it and mistake it for a new one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.sheet<CustomWalletTypeSheet>() == nullptr; }, 5000));

    // While the first is sent: nothing opens, and nothing more is sent.
    host.click(host.wizard->notListedRow());
    // The test accepts either behaviour of the row, no sheet or one that can be filled in. What
    // counts is the number of types at the end.
    if (auto* again = host.sheet<CustomWalletTypeSheet>()) {
        again->field()->setText(QStringLiteral("Kash"));
        QTest::keyClick(again->field(), Qt::Key_Return);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.wizard->chosenType().has_value(); }, 10000));
    EXPECT_EQ(customTypes(), before + 1);
}

TEST(AddWalletScreen, ARefusedCreationShowsTheErrorKeepsTheStepAndIgnoresRepeatClicks)
{
    WizardHost host;
    host.open();
    host.fillFirstStep(QStringLiteral("5"), QStringLiteral("Double"), QStringLiteral("MGA"));
    host.click(host.wizard->mainButton());
    host.click(host.tile(1));
    host.click(host.wizard->mainButton());
    const int before = host.serverWallets().size();

    // A refusal must leave the wizard open on its last step and no longer busy, so that the same
    // button can be pressed again.
    host.server.script(
        {{"method", "POST"}, {"path", "/wallet"}, {"status", 500}, {"body", R"({"message":"boom"})"}});
    host.click(host.wizard->mainButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.messageText().isEmpty(); }, 10000));
    EXPECT_TRUE(host.messageIsError());
    EXPECT_FALSE(host.wizard->isBusy());
    EXPECT_EQ(host.wizard->step(), 2);
    EXPECT_EQ(host.serverWallets().size(), before);

    // A slow answer: the second press is ignored, one wallet is created.
    host.server.script({{"method", "POST"}, {"path", "/wallet"}, {"delayMs", 600}});
    host.click(host.wizard->mainButton());
    EXPECT_TRUE(host.wizard->isBusy());
    EXPECT_FALSE(host.wizard->mainButton()->isEnabled());
    // A click on the disabled button would prove nothing about createWallet itself, so it is
    // called directly while the first call is still running.
    startDetached(host.wizard->createWallet());
    const std::optional<Wallet> created = host.result();
    ASSERT_TRUE(created);
    EXPECT_EQ(host.serverWallets().size(), before + 1);
}

TEST(AddWalletScreen, WithoutTypesTheTypeStepStaysAPlaceholderAndOnlyTheFirstWizardCarriesTheTourKeys)
{
    WizardHost host;
    // Both the user's types and the full list are made to fail, several times over, so that
    // neither a second source nor a repeated request can fill the grid.
    host.server.script(
        {{"method", "GET"}, {"path", "/wallet/categories/user/1"}, {"status", 500}, {"times", 5}});
    host.server.script(
        {{"method", "GET"}, {"path", "/wallet/categories/all"}, {"status", 500}, {"times", 5}});
    // The host's own open is not used because it waits for types, and none will come in this test.
    auto task = AddWalletScreen::open(&host.window);
    AddWalletScreen* first = host.sheet<AddWalletScreen>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first->devises().isEmpty(); }, 10000));
    // The grid is also empty before any answer arrives, so some time is left for a late one before
    // checking that it stayed empty.
    QTest::qWait(300);
    EXPECT_TRUE(first->showsTypePlaceholder());
    EXPECT_TRUE(first->typeTiles().isEmpty());
    EXPECT_TRUE(first->findChild<QWidget*>(QStringLiteral("tuto-add-wallet-amount")));

    // The first wizard is still open and holds the keys, which is why this one is built without
    // them.
    AddWalletScreen second;
    EXPECT_FALSE(second.findChild<QWidget*>(QStringLiteral("tuto-add-wallet-amount")));
    EXPECT_EQ(AddWalletScreen::tourKeyOwner().owner(), first);
}
