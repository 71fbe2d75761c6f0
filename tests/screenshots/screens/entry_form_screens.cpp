// The three entry pages in the desktop frame: an expense being typed (wallet,
// category, description with its suggestions hidden), an income planned for a
// later day, an internal transfer with a fee, and the question asked before
// the frame leaves a typed expense.
#include "app/desktop/desktop_frame.h"
#include "core/providers/provider_container.h"
#include "features/transactions/providers/transaction_category_providers.h"
#include "features/transactions/screens/add_expense_screen.h"
#include "features/transactions/screens/add_income_screen.h"
#include "features/transactions/screens/add_transfer_screen.h"
#include "features/transactions/screens/desktop_form_submit.h"
#include "features/transactions/screens/entry_amount_field.h"
#include "features/transactions/screens/entry_selector.h"
#include "features/transactions/screens/expense_form.h"
#include "features/transactions/screens/income_form.h"
#include "features/transactions/screens/transfer_form.h"
#include "features/transactions/widgets/attachments_field.h"
#include "features/transactions/widgets/recurrence_field.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/desk_label.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/router_view.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"

#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Goes through fromJson so that the wallet is parsed as one from the server would be. Savings are
// told in two fields that must agree: type 5 with isEpargne true, or type 1 with false.
Wallet sampleWallet(qint64 id, const QString& name, double balance, bool savings = false)
{
    return Wallet::fromJson(QJsonObject{{"id", id},
                                        {"type", savings ? 5 : 1},
                                        {"name", name},
                                        {"dateCreation", "2025-01-01T00:00:00.000Z"},
                                        {"userId", 1},
                                        {"devise", "MGA"},
                                        {"montant", balance},
                                        {"status", "active"},
                                        {"isEpargne", savings}});
}

// The name is given under both language keys, so the same data serves the French and the English
// picture.
TransactionCategory category(qint64 id, const QString& fr, const QString& en, const QString& type)
{
    return TransactionCategory::fromJson(QJsonObject{
        {"id", id}, {"value", QJsonObject{{"fr", fr}, {"en", en}}}, {"type", type}, {"status", "active"}});
}

// Wallets and categories as a signed-in user has them, without a server.
void sampleData()
{
    // Works on the container that is current at the time of the call, so it has to run before the
    // app's pages read these providers.
    ProviderContainer& c = ProviderContainer::current();
    // The task gives its list at once, without waiting on anything. The lambda captures nothing,
    // which matters for a coroutine: captures live in the lambda object and not in the coroutine's
    // own frame.
    c.overrideWith(expenseCategoriesProvider, [](Ref&) -> QCoro::Task<QList<TransactionCategory>> {
        co_return QList<TransactionCategory>{
            category(1, QStringLiteral("Alimentation"), QStringLiteral("Food"), QStringLiteral("expense")),
            category(2, QStringLiteral("Transport"), QStringLiteral("Transport"), QStringLiteral("expense"))};
    });
    c.overrideWith(incomeCategoriesProvider, [](Ref&) -> QCoro::Task<QList<TransactionCategory>> {
        co_return QList<TransactionCategory>{
            category(6, QStringLiteral("Salaire"), QStringLiteral("Salary"), QStringLiteral("income"))};
    });
    // The order counts. The checks expect the forms to start on the first wallet, and the transfer
    // to go to the second.
    c.notifier(walletsProvider)
        ->setWallets({sampleWallet(1, QStringLiteral("Espèces"), 150000),
                      sampleWallet(2, QStringLiteral("Mobile Money"), 42500.5),
                      sampleWallet(3, QStringLiteral("Épargne"), 500000, true)});
}

// Hands back two things: the app through the reference, set even when the page is never found so
// that callers can still return it, and the page itself. The page is null if none of that type
// exists. If it exists but is still hidden after 5 seconds, a failure is recorded and it is
// returned all the same.
template <typename Page> Page* openPage(QWidget*& app, const QString& location)
{
    sampleData();
    app = ScreenshotApp::at(QStringLiteral("/transactions"), {location});
    // The app is sized and shown here because isVisible, awaited below, stays false while the
    // window is hidden.
    app->resize(1280, 820);
    app->show();
    Page* page = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            page = app->findChild<Page*>();
            return page && page->isVisible();
        },
        5000));
    return page;
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("entry-expense-form"),
    [](const ScreenshotVariant&) -> QWidget* {
        QWidget* app = nullptr;
        auto* page = openPage<AddExpenseScreen>(app, QStringLiteral("/add-expense"));
        if (!page)
            return app;
        ExpenseForm* form = page->expenseForm();
        // The categories come from an asynchronous provider, so the form may open without them.
        // Indexing the empty list below would be out of range.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return form->selectedWallet() && !form->categories().isEmpty(); }, 5000));
        form->amountField()->setText(QStringLiteral("12500"));
        // Index 1 is the second sample category, Transport.
        form->selectCategory(form->categories()[1]);
        form->descriptionField()->setPlainText(QStringLiteral("Taxi-be Analakely"));
        return app;
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        auto* page = app->findChild<AddExpenseScreen*>();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->titleText(),
                  v.french ? QStringLiteral("Nouvelle dépense") : QStringLiteral("New expense"));
        ExpenseForm* form = page->expenseForm();
        // The builder never chose a wallet: the form took the first one by itself.
        EXPECT_EQ(form->walletSelector()->text(), QStringLiteral("Espèces"));
        // The digits were typed as "12500"; the field groups them by thousands.
        EXPECT_EQ(form->amountField()->text(), QStringLiteral("12 500"));
        // With a wallet, an amount and a category in place, the form must accept being sent.
        EXPECT_TRUE(form->submitBar()->isButtonEnabled());
        EXPECT_EQ(form->submitBar()->label(),
                  v.french ? QStringLiteral("Créer la dépense") : QStringLiteral("Create expense"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("entry-income-form-planned"),
    [](const ScreenshotVariant&) -> QWidget* {
        QWidget* app = nullptr;
        auto* page = openPage<AddIncomeScreen>(app, QStringLiteral("/add-income"));
        if (!page)
            return app;
        IncomeForm* form = page->incomeForm();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return form->selectedWallet() && !form->categories().isEmpty(); }, 5000));
        form->amountField()->setText(QStringLiteral("850000"));
        form->selectCategory(form->categories().first());
        // The date moves on from the form's own, so it is later whatever day the form opens on: 14
        // March would become 17 March.
        form->setSelectedDate(form->selectedDate().addDays(3));
        return app;
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        auto* page = app->findChild<AddIncomeScreen*>();
        ASSERT_TRUE(page);
        IncomeForm* form = page->incomeForm();
        // Only the opening words are looked for, because the planned date follows them in the same
        // text.
        EXPECT_TRUE(form->repeatRow()->detailText().contains(v.french ? QStringLiteral("Prévue le")
                                                                      : QStringLiteral("Planned for")));
        // isVisibleTo asks whether the field would show if the form did, so the answer doesn't
        // depend on the window being shown. A planned income must hide its attachments.
        EXPECT_FALSE(form->attachmentsField()->isVisibleTo(form));
    });

ZELK_SCREENSHOT(
    QStringLiteral("entry-transfer-form"),
    [](const ScreenshotVariant&) -> QWidget* {
        QWidget* app = nullptr;
        auto* page = openPage<AddTransferScreen>(app, QStringLiteral("/add-transfer"));
        if (!page)
            return app;
        // No wait is needed for categories, since a transfer has none here, and the wallets were
        // set directly before the app opened.
        TransferForm* form = page->transferForm();
        form->amountField()->setText(QStringLiteral("20000"));
        form->feeField()->setText(QStringLiteral("500"));
        return app;
    },
    [](QWidget* app, const ScreenshotVariant&) {
        auto* page = app->findChild<AddTransferScreen*>();
        ASSERT_TRUE(page);
        TransferForm* form = page->transferForm();
        // Neither side was chosen by the builder. The form must pick two different wallets by
        // itself, the first and second of the sample list.
        EXPECT_EQ(form->sourceSelector()->text(), QStringLiteral("Espèces"));
        EXPECT_EQ(form->destinationSelector()->text(), QStringLiteral("Mobile Money"));
        EXPECT_TRUE(form->submitBar()->isButtonEnabled());
    });

// The question the frame asks before its navigation throws away a typed expense.
ZELK_SCREENSHOT(
    QStringLiteral("entry-expense-leave-question"),
    [](const ScreenshotVariant&) -> QWidget* {
        QWidget* app = nullptr;
        auto* page = openPage<AddExpenseScreen>(app, QStringLiteral("/add-expense"));
        if (!page)
            return app;
        ExpenseForm* form = page->expenseForm();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return form->selectedWallet() && !form->categories().isEmpty(); }, 5000));
        // The form needs typed content, or leaving it would have nothing to ask about.
        form->amountField()->setText(QStringLiteral("4500"));
        form->selectCategory(form->categories().first());
        // The move goes through the frame, as a click in its navigation would, and not straight to
        // the router. Without a frame nothing is asked, and the wait in the check then fails.
        if (auto* frame = app->findChild<DesktopFrame*>())
            frame->openPage(QStringLiteral("/search"));
        return app;
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        ConfirmDialog* question = nullptr;
        // The lambda assigns and tests at once: a null pointer keeps the wait going, and a found
        // dialog ends it with the pointer already stored. The object name tells this dialog from
        // other confirmations.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (question = app->findChild<ConfirmDialog*>(QStringLiteral("leaveQuestion"))); },
            5000));
        EXPECT_EQ(question->titleLabel()->text(), v.french ? QStringLiteral("Quitter sans enregistrer ?")
                                                           : QStringLiteral("Leave without saving?"));
        EXPECT_EQ(question->messageLabel()->text(), v.french
                                                        ? QStringLiteral("Ce que vous avez saisi sera perdu.")
                                                        : QStringLiteral("What you typed will be lost."));
        EXPECT_EQ(question->cancelButton()->text(),
                  v.french ? QStringLiteral("Continuer la saisie") : QStringLiteral("Keep editing"));
        EXPECT_EQ(question->confirmButton()->text(),
                  v.french ? QStringLiteral("Quitter") : QStringLiteral("Leave"));
        // The question must come before the navigation, so the form still has to exist while it is
        // open.
        EXPECT_NE(app->findChild<AddExpenseScreen*>(), nullptr) << "the form stays under the question";
    });
