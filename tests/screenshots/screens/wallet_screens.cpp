// Screens of the wallets: the wallets page (with wallets and empty), the
// add-wallet wizard on each step, a savings wallet's details with goals
// holding more than its balance, the edit sheet and the interest sheet.
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "features/transactions/widgets/add_interest_sheet.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/screens/add_wallet_screen.h"
#include "features/wallets/screens/manage_wallets_screen.h"
#include "features/wallets/services/wallet_service.h"
#include "features/wallets/widgets/edit_wallet_sheet.h"
#include "features/wallets/widgets/wallet_details_sheet.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/http_peer.h"
#include "support/signed_in.h"
#include "ui/kit/desk_button.h"
#include "ui/widgets/zelk_sheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The ids are what the sample wallets name as their type. The last entry is pending and has a null
// icon, which puts a type without an icon among the wizard's tiles.
const QByteArray kTypes =
    R"([{"id":1,"value":{"fr":"Espèces","en":"Cash"},"status":"active","icon":"cash"},)"
    R"({"id":2,"value":{"fr":"MVola","en":"MVola"},"status":"active","icon":"mvola"},)"
    R"({"id":3,"value":{"fr":"Orange Money","en":"Orange Money"},"status":"active","icon":"orange_money"},)"
    R"({"id":4,"value":{"fr":"BNI Madagascar","en":"BNI Madagascar"},"status":"active","icon":"bank"},)"
    R"({"id":5,"value":{"fr":"Épargne","en":"Savings"},"status":"active","icon":"savings"},)"
    R"({"id":6,"value":{"fr":"Wave Money","en":"Wave Money"},"status":"pending","icon":null}])";
// The wizard picks MGA by its symbol, so that entry has to stay in the list.
const QByteArray kDevises =
    R"([{"id":1,"symbole":"MGA","status":"active"},{"id":2,"symbole":"EUR","status":"active"},)"
    R"({"id":3,"symbole":"USD","status":"active"}])";

// A wallet server answering the lists the wizard and the edit sheet read.
HttpPeer& peer()
{
    // Both statics are built on the first call and kept for the whole run, so every screen shares
    // one server. The initialiser of `ready` uses `server`, which therefore has to be declared
    // first, and it adds the routes just once.
    static HttpPeer server;
    static const bool ready = [] {
        server.on("GET", QStringLiteral("/wallet/devises/all"), HttpPeer::json(200, kDevises));
        // The 1 that ends this path is the id given in signIn(); the two have to change together.
        server.on("GET", QStringLiteral("/wallet/categories/user/1"), HttpPeer::json(200, kTypes));
        server.on("GET", QStringLiteral("/wallet/categories/all"), HttpPeer::json(200, kTypes));
        return true;
    }();
    Q_UNUSED(ready);
    return server;
}

void signIn()
{
    signInAt(peer().baseUrl(), QStringLiteral("token"), QStringLiteral("1"));
}

// Parses the list again at each call and builds a new category from the entry with this id. An id
// that is not in kTypes gives a null pointer, so a sample of such a type would have no category.
std::shared_ptr<const WalletCategory> typeOf(qint64 id)
{
    const QJsonArray types = QJsonDocument::fromJson(kTypes).array();
    for (const QJsonValue& value : types) {
        if (value.toObject().value("id").toInteger() == id)
            return std::make_shared<const WalletCategory>(WalletCategory::fromJson(value.toObject()));
    }
    return {};
}

// Each sample is active, belongs to user 1 and takes its category from kTypes through its type id.
// The creation date is fixed because the details screen checks it as written text.
Wallet sample(qint64 id, qint64 type, const QString& name, const QString& devise, double montant,
              bool savings = false, bool hidden = false)
{
    Wallet wallet;
    wallet.id = id;
    wallet.type = type;
    wallet.name = name;
    wallet.dateCreation = QDateTime(QDate(2025, 3, 5), QTime(9, 0), Qt::UTC);
    wallet.userId = 1;
    wallet.devise = devise;
    wallet.montant = montant;
    wallet.status = QStringLiteral("active");
    wallet.isEpargne = savings;
    wallet.isHiddenHome = hidden;
    wallet.category = typeOf(type);
    return wallet;
}

// The checks rest on these values and on their order: the edit sheet takes the wallet at index 1,
// the details and interest sheets the savings wallet at index 4. Wallet 3 is the one with a
// negative balance and the hidden marker, and wallet 4 the one that is not in MGA.
QList<Wallet> samples(bool french)
{
    return {sample(1, 1, french ? QStringLiteral("Espèces") : QStringLiteral("Cash"), "MGA", 125000),
            sample(2, 2, QStringLiteral("MVola"), "MGA", 48500),
            sample(3, 3, QStringLiteral("Orange Money"), "MGA", -1500, false, true),
            sample(4, 4, QStringLiteral("BNI Madagascar"), "EUR", 820.5),
            // A large balance with cents: the figures that show it read whole at the window's minimum.
            sample(5, 5, french ? QStringLiteral("Épargne maison") : QStringLiteral("House savings"), "MGA",
                   46933083.25, true)};
}

QWidget* walletsPage(const ScreenshotVariant& v, bool withWallets)
{
    signIn();
    // The wallets go straight into the notifier, as the peer has no route that lists them. An
    // empty list gives the page without wallets.
    ProviderContainer::current()
        .notifier(walletsProvider)
        ->setWallets(withWallets ? samples(v.french) : QList<Wallet>{});
    // The wallets page is pushed on top of "/" rather than being the first location.
    return ScreenshotApp::at(QStringLiteral("/"), {QStringLiteral("/wallets")});
}

// The wallets page, shown at the tool's size so that a sheet can open over it.
QWidget* shownWalletsPage(const ScreenshotVariant& v)
{
    QWidget* root = walletsPage(v, true);
    root->resize(1280, 820);
    root->show();
    return root;
}

// Finds the first ZelkSheet open over `root` and returns its content as a T. The search stops at
// that sheet: when its content is of another type the result is null, even if another sheet lies
// in a later layer. It is also null when no sheet is open.
template <typename T> T* sheetIn(QWidget* root)
{
    for (ModalLayer* layer : ModalLayer::openOn(root)) {
        if (auto* sheet = qobject_cast<ZelkSheet*>(layer))
            return qobject_cast<T*>(sheet->content());
    }
    return nullptr;
}

template <typename T> void detach(QCoro::Task<T> task)
{
    // The task is handed over as a parameter, not a capture: a coroutine keeps its parameters in
    // its own frame, while captures would go with the temporary lambda at the first suspension.
    // The result of the task is dropped.
    startDetached([](QCoro::Task<T> t) -> QCoro::Task<void> { co_await std::move(t); }(std::move(task)));
}

// The wallets page with the wizard open over it on `step`.
QWidget* wizardScreen(const ScreenshotVariant& v, int step)
{
    QWidget* root = shownWalletsPage(v);
    // The task is not waited for, since the wizard has to be filled in while it is open. The next
    // line looks for the sheet at once, so it has to be up by the time the task first suspends.
    detach(AddWalletScreen::open(root));
    AddWalletScreen* wizard = sheetIn<AddWalletScreen>(root);
    // The types come from the peer, so the event loop has to run until they arrive. After five
    // seconds without them the screen is returned with nothing filled in.
    if (!QTest::qWaitFor([&] { return !wizard->types().isEmpty(); }, 5000))
        return root;
    // Filled in for every step, the first included, whose check expects that the wizard can
    // proceed.
    wizard->amountField()->setText(QStringLiteral("250 000"));
    wizard->nameField()->setText(v.french ? QStringLiteral("Mon MVola") : QStringLiteral("My MVola"));
    wizard->chooseCurrency(QStringLiteral("MGA"));
    // The steps add up: for step 2 this block runs first, then the next one. Each press of the
    // main button leaves the step just filled in, so the type has to be chosen before the second
    // press.
    if (step >= 1) {
        wizard->pressMain();
        wizard->chooseType(2);
    }
    if (step >= 2) {
        wizard->pressMain();
        wizard->toggleSavings();
    }
    return root;
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("wallets-page"), [](const ScreenshotVariant& v) { return walletsPage(v, true); },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* page = root->findChild<ManageWalletsScreen*>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->everydayRowIds(), (QList<qint64>{1, 2, 3, 4}));
        EXPECT_EQ(page->savingsRowIds(), QList<qint64>{5});
        // The expected sign is U+2212, the true minus, not a hyphen.
        EXPECT_EQ(page->rowTexts(3).value(4), QStringLiteral("\u22121 500 MGA"));
        EXPECT_TRUE(page->rowShowsHiddenMarker(3));
        // The sum of the MGA wallets, savings included: 125 000 + 48 500 − 1 500 + 46 933 083.25 =
        // 47 105 083.25. The 820.50 EUR of wallet 4 are not part of it.
        EXPECT_EQ(page->keyFigures().value(3).second, QStringLiteral("47 105 083.25 MGA"));
        EXPECT_EQ(page->subtitle(), v.french ? QStringLiteral("5 portefeuilles · 4 courants · 1 épargne")
                                             : QStringLiteral("5 wallets · 4 everyday · 1 savings"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("wallets-page-empty"), [](const ScreenshotVariant& v) { return walletsPage(v, false); },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* page = root->findChild<ManageWalletsScreen*>();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->showsEmptyText());
        // Without wallets the figure still shows a zero with its currency, not a blank.
        EXPECT_EQ(page->keyFigures().value(0).second, QStringLiteral("0 MGA"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("add-wallet-amount"), [](const ScreenshotVariant& v) { return wizardScreen(v, 0); },
    [](QWidget* root, const ScreenshotVariant&) {
        AddWalletScreen* wizard = sheetIn<AddWalletScreen>(root);
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->step(), 0);
        EXPECT_TRUE(wizard->canProceed());
    });

ZELK_SCREENSHOT(
    QStringLiteral("add-wallet-type"), [](const ScreenshotVariant& v) { return wizardScreen(v, 1); },
    [](QWidget* root, const ScreenshotVariant&) {
        AddWalletScreen* wizard = sheetIn<AddWalletScreen>(root);
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->step(), 1);
        // One tile per entry of kTypes, the pending one included.
        EXPECT_EQ(wizard->typeTiles().size(), 6);
        EXPECT_NE(wizard->notListedRow(), nullptr);
    });

ZELK_SCREENSHOT(
    QStringLiteral("add-wallet-options"), [](const ScreenshotVariant& v) { return wizardScreen(v, 2); },
    [](QWidget* root, const ScreenshotVariant&) {
        AddWalletScreen* wizard = sheetIn<AddWalletScreen>(root);
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->step(), 2);
        EXPECT_TRUE(wizard->savings());
    });

ZELK_SCREENSHOT(
    QStringLiteral("wallet-details-savings"),
    [](const ScreenshotVariant& v) -> QWidget* {
        QWidget* root = shownWalletsPage(v);
        const Wallet savings = samples(v.french).value(4);
        // The builder is moved into a task that may outlive this function, so it holds copies of
        // the wallet and the variant, not references.
        std::function<QWidget*()> builder = [savings, v] {
            return new WalletDetailsSheet(savings, 12500, v.french);
        };
        detach(showZelkSheet<int>(std::move(builder), root, {.maxWidth = 480}));
        return root;
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* sheet = sheetIn<WalletDetailsSheet>(root);
        ASSERT_NE(sheet, nullptr);
        EXPECT_NE(sheet->interestButton(), nullptr);
        // The 12500 given to the sheet comes back as text: in English the text opens with the
        // amount, grouped by a comma, in French with the word "dont".
        EXPECT_TRUE(
            sheet->reservedText().startsWith(v.french ? QStringLiteral("dont ") : QStringLiteral("12,500")));
        // The date set in sample(), with the month written in the variant's language.
        EXPECT_EQ(sheet->detailRows().value(2).second,
                  v.french ? QStringLiteral("05 mars 2025") : QStringLiteral("05 March 2025"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("wallet-edit-sheet"),
    [](const ScreenshotVariant& v) -> QWidget* {
        QWidget* root = shownWalletsPage(v);
        const Wallet wallet = samples(v.french).value(1);
        QList<WalletCategory> types;
        // The sheet is given the full list of types here, so unlike the wizard it needs no wait
        // for the peer.
        for (const QJsonValue& value : QJsonDocument::fromJson(kTypes).array())
            types.append(WalletCategory::fromJson(value.toObject()));
        std::function<QWidget*()> builder = [wallet, types, v] {
            return new EditWalletSheet(wallet, types, v.french, std::make_shared<WalletService>());
        };
        detach(showZelkSheet<bool>(std::move(builder), root, {.maxWidth = 480}));
        return root;
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* sheet = sheetIn<EditWalletSheet>(root);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("MVola"));
        // The sheet opens on the wallet's own type, the 2 set in samples().
        EXPECT_EQ(sheet->selectedType(), 2);
        // The two actions span the form's width, under the fields, not floating between them.
        QWidget* field = sheet->nameField();
        // Both edges are mapped into the sheet's coordinates, because the field and the buttons
        // may have different parents. The point at x = width() is a widget's right edge, and 2
        // pixels of difference are allowed.
        const int fieldLeft = field->mapTo(sheet, QPoint(0, 0)).x();
        const int fieldRight = field->mapTo(sheet, QPoint(field->width(), 0)).x();
        EXPECT_NEAR(sheet->cancelButton()->mapTo(sheet, QPoint(0, 0)).x(), fieldLeft, 2);
        EXPECT_NEAR(sheet->saveButton()->mapTo(sheet, QPoint(sheet->saveButton()->width(), 0)).x(),
                    fieldRight, 2);
    });

ZELK_SCREENSHOT(
    QStringLiteral("wallet-interest-sheet"),
    [](const ScreenshotVariant& v) -> QWidget* {
        QWidget* root = shownWalletsPage(v);
        detach(AddInterestSheet::show(root, samples(v.french).value(4)));
        // If the sheet is not open the fields are skipped and the bare page is returned; the check
        // then stops at its null test.
        if (auto* sheet = sheetIn<AddInterestSheet>(root)) {
            sheet->amountField()->setText(QStringLiteral("1 250.50"));
            sheet->noteField()->setText(v.french ? QStringLiteral("Intérêts T1")
                                                 : QStringLiteral("Q1 interest"));
        }
        return root;
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* sheet = sheetIn<AddInterestSheet>(root);
        ASSERT_NE(sheet, nullptr);
        // The builder leaves the repeat choice alone, so this is the sheet's default.
        EXPECT_EQ(sheet->repeatText(), v.french ? QStringLiteral("Jamais") : QStringLiteral("Never"));
    });
