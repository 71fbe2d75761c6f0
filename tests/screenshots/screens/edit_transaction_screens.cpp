// The edit page of a saved operation, one per kind, against the stand-in
// server: an expense with its category, an income, and an internal transfer
// with its fee.
#include "core/config/app_config.h"
#include "features/transactions/screens/desktop_form_columns.h"
#include "features/transactions/screens/edit_transaction_screen.h"
#include "features/transactions/screens/entry_selector.h"
#include "features/transactions/services/transaction_api_service.h"
#include "screenshots/screenshot_registry.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/stand_in_server.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desktop_backdrop.h"
#include "ui/widgets/category_icon.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Both texts are read as UTF-8, which the accented French ones need.
QString tr2(const ScreenshotVariant& v, const char* french, const char* english)
{
    return QString::fromUtf8(v.french ? french : english);
}

// Signs user 1 in against the stand-in server and records one operation of
// theirs; gives it as the lists read it.
Transaction recorded(QJsonObject fields)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    AppConfig config;
    config.set(QStringLiteral("API_URL"), server.baseUrl());
    AppConfig::setCurrent(config);
    // The session is written only when the platform's storage is the in-memory one. With another
    // kind the cast gives null and nothing is stored.
    if (auto* storage = dynamic_cast<MemorySecureStorage*>(Platform::current().secureStorage.get())) {
        storage->values.insert(QStringLiteral("access_token"), server.tokenFor(1));
        storage->values.insert(QStringLiteral("user_id"), QStringLiteral("1"));
    }
    // Each kind gets the same moment, 08:30 at +03:00, which is 05:30 UTC. A date passed in by the
    // caller would be replaced.
    fields.insert(QStringLiteral("dateTransaction"), QStringLiteral("2026-03-14T08:30:00+03:00"));
    const ServerReply reply = server.call("POST", QStringLiteral("/transaction"), fields, server.tokenFor(1));
    // An ASSERT can't be used in a function that returns a value, so a refused operation is noted
    // and the code goes on. If the reply has no id, toInteger gives 0, and the search below then
    // normally ends at the failure after the loop.
    EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
    const qint64 id = reply.json().object().value(QStringLiteral("id")).toInteger();
    TransactionApiService service;
    // The operation is read back through the app's own service instead of being built from the
    // reply, so the edit page receives what the app itself would have parsed.
    for (const Transaction& t : runTask(service.getUserTransactions(1)))
        if (t.id == id)
            return t;
    // Marks the test as failed without stopping it; the caller then gets a default operation.
    ADD_FAILURE() << "no row " << id;
    return {};
}

// Returns only once the page says it is loaded, or after 10 seconds with a failure recorded. In
// both cases the caller gets the backdrop, which owns the page through its layout.
QWidget* editPage(const Transaction& transaction)
{
    auto* root = new DesktopBackdrop;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 24, 0, 0);
    auto* page = new EditTransactionScreen(transaction);
    column->addWidget(page);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->isLoaded(); }, 10000));
    return root;
}

// Gives null if the page isn't under the root, so each check asserts on it first.
EditTransactionScreen* pageOf(QWidget* root)
{
    return root->findChild<EditTransactionScreen*>();
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("edit-transaction-expense"),
    [](const ScreenshotVariant& v) {
        return editPage(recorded({{"typeId", 1},
                                  {"montant", 12500},
                                  {"walletId", 1},
                                  {"categorieId", 2},
                                  {"description", tr2(v, "Taxi-be jusqu'à Analakely", "Bus to Analakely")}}));
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        EditTransactionScreen* page = pageOf(root);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->findChild<DesktopFormColumns*>()->amountLabel()->text(), tr2(v, "Montant", "Amount"));
        // The cast gives null for any other kind of widget, so this passes only when the selector
        // leads with a category's icon.
        EXPECT_NE(qobject_cast<CategoryIcon*>(page->categorySelector()->leading()), nullptr);
        // Nothing has been edited: the saved operation alone must be enough to make the form
        // valid.
        EXPECT_TRUE(page->submitButton()->isEnabled());
    });

ZELK_SCREENSHOT(
    QStringLiteral("edit-transaction-income"),
    [](const ScreenshotVariant&) {
        // The operation is recorded on wallet 2, whose name on the server the check expects as
        // "Mobile Money". No description is sent.
        return editPage(recorded({{"typeId", 2}, {"montant", 850000}, {"walletId", 2}, {"categorieId", 6}}));
    },
    [](QWidget* root, const ScreenshotVariant&) {
        EditTransactionScreen* page = pageOf(root);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->isTransfer());
        EXPECT_TRUE(page->categorySelector()->isVisible());
        // The selector's text label is found by its object name, since the selector may hold other
        // labels.
        auto* wallet = page->walletSelector()->findChild<DeskLabel*>(QStringLiteral("entrySelectorText"));
        ASSERT_NE(wallet, nullptr);
        EXPECT_EQ(wallet->shownText(), QStringLiteral("Mobile Money"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("edit-transaction-transfer"),
    [](const ScreenshotVariant&) {
        // A transfer names a receiving wallet where the other kinds name a category. Wallets 1 and
        // 2 both belong to the form's user, which goes with the "internal" kind expected below.
        return editPage(recorded({{"typeId", 3},
                                  {"montant", 40000},
                                  {"walletId", 1},
                                  {"walletReceiverId", 2},
                                  {"isFeeInternal", true},
                                  {"fee", 500}}));
    },
    [](QWidget* root, const ScreenshotVariant&) {
        EditTransactionScreen* page = pageOf(root);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isTransfer());
        EXPECT_EQ(page->transferKind(), QStringLiteral("internal"));
        EXPECT_TRUE(page->receiverSelector()->isVisible());
        // The receiver takes the place of the category, so one must be visible and the other not.
        EXPECT_FALSE(page->categorySelector()->isVisible());
    });
