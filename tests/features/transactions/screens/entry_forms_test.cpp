// The three entry pages against the stand-in server: what a save sends and
// shows, the submit button's rules, the prefill, the kind switch and closing,
// suggestions and templates, the rule road and its busy guard.
#include "app/router/placeholder_page.h"
#include "entry_forms_app.h"
#include "features/transactions/providers/transaction_category_providers.h"
#include "features/transactions/screens/add_expense_screen.h"
#include "features/transactions/screens/add_income_screen.h"
#include "features/transactions/screens/add_transfer_screen.h"
#include "features/transactions/screens/desktop_form_submit.h"
#include "features/transactions/screens/entry_amount_field.h"
#include "features/transactions/screens/entry_choice_sheet.h"
#include "features/transactions/screens/entry_selector.h"
#include "features/transactions/screens/expense_form.h"
#include "features/transactions/screens/income_form.h"
#include "features/transactions/screens/recurring_transactions_screen.h"
#include "features/transactions/screens/transaction_templates_screen.h"
#include "features/transactions/screens/transfer_form.h"
#include "features/transactions/screens/widgets/desktop_template_picker.h"
#include "features/transactions/utils/picked_copies.h"
#include "features/transactions/widgets/attachment_picker.h"
#include "features/transactions/widgets/attachments_field.h"
#include "features/transactions/widgets/expense_suggestions_panel.h"
#include "features/transactions/widgets/recurrence_field.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/unsaved_input.h"
#include "ui/widgets/calendar_picker_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/time_picker_dialog.h"
#include "ui/widgets/zelk_sheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {
// Replaces whatever the amount field holds. Backspace removes the selected text before any key is
// sent, so an empty text leaves the field empty instead of keeping the former amount; the submit
// button's table relies on that for its first case.
void typeAmount(EntryAmountField* field, const QString& text)
{
    field->field()->setFocus();
    field->field()->selectAll();
    QTest::keyClick(field->field(), Qt::Key_Backspace);
    QTest::keyClicks(field->field(), text);
}

// Adds to the text already there, since nothing is selected or erased first. Typing "t" and then
// "ax" therefore gives "tax", and a caller that wants a fresh description has to clear the field
// itself.
void typeDescription(QPlainTextEdit* field, const QString& text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
}

// Polls for up to 10 seconds until a sheet exists and its content is visible, because a sheet may
// open some time after the click that asks for it. The result of the wait is dropped and the last
// lookup is returned, so callers assert on the pointer before using it.
ZelkSheet* openSheet(QWidget* window)
{
    ZelkSheet* sheet = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            sheet = window->findChild<ZelkSheet*>();
            return sheet && sheet->content() && sheet->content()->isVisible();
        },
        10000);
    return sheet;
}

void clickRow(QWidget* row)
{
    // The point is in the row's own coordinates: 20 pixels from its left edge, at half its height.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
}
} // namespace

// Adds nothing to the shared fixture; it gives these tests a suite name of their own. GoogleTest
// builds a new fixture object for each test, and the tests count the server's rows from zero on
// that basis.
class EntryForms : public EntryFormsApp {};

// Follows one expense from the keyboard to the server and back: the form, the message after
// closing, the day's list on the client, the stored row, and then the list again once it carries
// the server's id.
TEST_F(EntryForms, AnExpenseIsSavedOnTheServerAndShowsInTodaysList)
{
    auto* page = open<AddExpenseScreen>(QStringLiteral("/add-expense"));
    ASSERT_TRUE(page);
    ExpenseForm* form = page->expenseForm();
    // Wallets and categories arrive asynchronously, and the form picks a wallet by itself once it
    // has them. Reading the selection before this wait would race with the loading.
    ASSERT_TRUE(waitFor([&] { return form->selectedWallet().has_value() && !form->categories().isEmpty(); }));
    EXPECT_EQ(form->selectedWallet()->name, QStringLiteral("Espèces"));
    EXPECT_FALSE(form->submitBar()->isButtonEnabled());

    typeAmount(form->amountField(), QStringLiteral("2500"));
    // The field groups thousands as the user types, so the displayed text differs from the keys
    // sent. The plain number 2500 is what the list and the server are checked for below.
    EXPECT_EQ(form->amountField()->text(), QStringLiteral("2 500"));
    EXPECT_FALSE(form->submitBar()->isButtonEnabled()) << "no category yet";
    // The category through its panel, as the user picks it.
    form->categorySelector()->click();
    ZelkSheet* sheet = openSheet(app.get());
    ASSERT_TRUE(sheet);
    auto* panel = qobject_cast<EntryChoiceSheet*>(sheet->content());
    ASSERT_TRUE(panel);
    ASSERT_GE(panel->rows().size(), 2);
    // The second row, index 1, is the category with id 2, the same id the stored row must carry as
    // its categorieId.
    clickRow(panel->rows()[1]);
    ASSERT_TRUE(waitFor([&] { return form->selectedCategory().has_value(); }));
    EXPECT_EQ(form->selectedCategory()->id, 2);
    // The spaces around the word are deliberate: the server's row must hold "Taxi", which shows
    // that the form trims the description before sending it.
    typeDescription(form->descriptionField(), QStringLiteral("  Taxi  "));
    ASSERT_TRUE(form->submitBar()->isButtonEnabled());

    QTest::mouseClick(form->submitBar()->button(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/transactions"); }));
    EXPECT_EQ(messageText(), QStringLiteral("Dépense ajoutée avec succès"));
    // The list may show the entry before the server has confirmed it, so this check looks at the
    // amount and leaves the id for the last wait.
    ASSERT_TRUE(waitFor([&] {
        const QList<Transaction> rows = today();
        return std::any_of(rows.begin(), rows.end(), [](const Transaction& t) { return t.montant == 2500; });
    }));
    // Leaving the page does not prove that the request has arrived, so the server is polled on its
    // own.
    ASSERT_TRUE(waitFor([&] { return serverTransactions().size() == 1; }));
    const QJsonObject row = serverTransactions().first().toObject();
    EXPECT_EQ(row.value("montant").toDouble(), 2500);
    EXPECT_EQ(row.value("typeId").toInt(), 1);
    EXPECT_EQ(row.value("categorieId").toInt(), 2);
    EXPECT_EQ(row.value("walletId").toInt(), 1);
    EXPECT_EQ(row.value("description").toString(), QStringLiteral("Taxi"));
    // Confirmed: the server's row replaces the pending entry, counted once.
    ASSERT_TRUE(waitFor([&] {
        const QList<Transaction> rows = today();
        // Both conditions matter: a size of 1 rules out the pending entry standing beside the
        // confirmed one, and the equal id rules out the pending entry being the one that is left.
        return rows.size() == 1 && rows.first().id == row.value("id").toInt();
    }));
}

// Picks a wallet other than the first, so that walletId 2 in the stored row can come from the
// choice and not from a default.
TEST_F(EntryForms, AnIncomeIsSavedIntoTheChosenWallet)
{
    auto* page = open<AddIncomeScreen>(QStringLiteral("/add-income"));
    ASSERT_TRUE(page);
    IncomeForm* form = page->incomeForm();
    ASSERT_TRUE(waitFor([&] { return form->selectedWallet().has_value() && !form->categories().isEmpty(); }));
    // Only everyday wallets are offered: the savings wallet never is.
    QStringList offered;
    for (const Wallet& wallet : form->offeredWallets())
        offered << wallet.name;
    // The comparison covers the order as well as the names, which is what makes index 1 below mean
    // Mobile Money.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Espèces"), QStringLiteral("Mobile Money")}));
    form->selectWallet(form->offeredWallets()[1]);
    // The first income category is the one with id 6. Expense and income categories are separate
    // lists, and the prefill test relies on this id being unknown to the expense form.
    form->selectCategory(form->categories().first());
    typeAmount(form->amountField(), QStringLiteral("120000"));
    EXPECT_EQ(form->amountField()->currency(), QStringLiteral("MGA"));
    // Calls the form directly instead of pressing the button; the path through the button is
    // covered by the expense test.
    form->submit();
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/transactions"); }));
    EXPECT_EQ(messageText(), QStringLiteral("Revenu ajouté avec succès"));
    ASSERT_TRUE(waitFor([&] { return serverTransactions().size() == 1; }));
    const QJsonObject row = serverTransactions().first().toObject();
    EXPECT_EQ(row.value("typeId").toInt(), 2);
    EXPECT_EQ(row.value("walletId").toInt(), 2);
    EXPECT_EQ(row.value("montant").toDouble(), 120000);
    EXPECT_EQ(row.value("categorieId").toInt(), form ? 6 : 0);
}

TEST_F(EntryForms, TransfersSendTheirKindFeeAndReceivingWallet)
{
    // Each case gives the kind, the fee as typed and the two JSON values expected in the row. An
    // untouched fee must be stored as null while a typed "0" must be stored as 0, so "not given"
    // and "free" stay distinct. An external transfer has no receiving wallet.
    const struct {
        QString type;
        QString fee;
        QJsonValue receiver;
        QJsonValue sentFee;
    } cases[] = {
        {TransferForm::kInternal, QStringLiteral("100"), 2, 100},
        {TransferForm::kExternal, QString(), QJsonValue::Null, QJsonValue::Null},
        {TransferForm::kExternal, QStringLiteral("0"), QJsonValue::Null, 0},
    };
    // The rows of earlier cases stay on the server, so this counts them: the second case waits for
    // a size of 2 and then reads index 1. It relies on the server listing its rows in the order
    // they were saved.
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE((c.type + u' ' + c.fee).toStdString());
        auto* page = open<AddTransferScreen>(QStringLiteral("/add-transfer"));
        ASSERT_TRUE(page);
        TransferForm* form = page->transferForm();
        ASSERT_TRUE(waitFor([&] { return form->sourceWallet().has_value(); }));
        // Savings wallets take part in transfers.
        EXPECT_EQ(form->wallets().size(), 3);
        EXPECT_EQ(form->sourceWallet()->id, 1);
        EXPECT_EQ(form->destinationWallet()->id, 2) << "the first other wallet in the same currency";
        QTest::mouseClick(form->chip(c.type), Qt::LeftButton);
        // Visibility is asked relative to the form, so the answer depends on what the form hides
        // and not on whether the window itself is on screen.
        EXPECT_EQ(form->destinationSelector()->isVisibleTo(form), c.type == TransferForm::kInternal);
        typeAmount(form->amountField(), QStringLiteral("1000"));
        // A blank fee leaves the field untouched, which is the case that must reach the server as
        // null.
        if (!c.fee.isEmpty())
            typeAmount(form->feeField(), c.fee);
        ASSERT_TRUE(form->submitBar()->isButtonEnabled());
        form->submit();
        ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/transactions"); }));
        ASSERT_TRUE(waitFor([&] { return serverTransactions().size() == saved + 1; }));
        const QJsonObject row = serverTransactions()[saved++].toObject();
        EXPECT_EQ(row.value("typeId").toInt(), 3);
        EXPECT_EQ(row.value("walletId").toInt(), 1);
        // The raw JSON values are compared instead of converted numbers. toInt() would turn null
        // into 0 and hide the difference the cases are about, and a missing key is Undefined in
        // Qt, which does not equal Null.
        EXPECT_EQ(row.value("walletReceiverId"), c.receiver);
        EXPECT_EQ(row.value("fee"), c.sentFee);
        // The two flags exclude each other and follow the kind alone: the external case with no
        // fee at all still has isFeeExternal set.
        EXPECT_EQ(row.value("isFeeInternal").toBool(), c.type == TransferForm::kInternal);
        EXPECT_EQ(row.value("isFeeExternal").toBool(), c.type == TransferForm::kExternal);
    }
}

TEST_F(EntryForms, TheSubmitButtonWaitsForAReadableAmountAWalletAndACategory)
{
    auto* page = open<AddExpenseScreen>(QStringLiteral("/add-expense"));
    ASSERT_TRUE(page);
    ExpenseForm* form = page->expenseForm();
    ASSERT_TRUE(waitFor([&] { return form->selectedWallet().has_value() && !form->categories().isEmpty(); }));
    // With the wallet and the category settled beforehand, the amount is the one thing that varies
    // between the cases.
    form->selectCategory(form->categories().first());
    const struct {
        QString typed;
        bool enabled;
    } cases[] = {{QString(), false},
                 {QStringLiteral("0"), false},
                 {QStringLiteral("."), false},
                 {QStringLiteral("abc"), false},
                 {QStringLiteral("0,5"), true},
                 {QStringLiteral("12"), true}};
    // One form serves all the cases, because typeAmount erases the previous text each time. "0"
    // and "." do not count as an amount, while "0,5" with a decimal comma does.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        typeAmount(form->amountField(), c.typed);
        EXPECT_EQ(form->submitBar()->isButtonEnabled(), c.enabled);
    }
    // Letters never reach the field.
    typeAmount(form->amountField(), QStringLiteral("1a2b3"));
    // The letters are dropped one by one and the digits around them are kept, so the input is
    // filtered and not rejected as a whole.
    EXPECT_EQ(form->amountField()->text(), QStringLiteral("123"));
}

TEST_F(EntryForms, APrefillFillsTheExpenseFormOnce)
{
    ExpensePrefill prefill{
        .categoryId = 2, .walletId = 2, .amount = 1500, .description = QStringLiteral("  Netflix ")};
    // The prefill travels as the route's extra, wrapped in a QVariant, and the form recognises it
    // by its type. The last part of this test passes a string in the same place.
    auto* page = open<AddExpenseScreen>(QStringLiteral("/add-expense"), QVariant::fromValue(prefill));
    ASSERT_TRUE(page);
    ExpenseForm* form = page->expenseForm();
    // The amount and the description are checked without waiting, since they need nothing from the
    // server. The wallet and the category are only ids until their lists have loaded, hence the
    // wait that follows them.
    EXPECT_EQ(form->amountField()->text(), QStringLiteral("1 500"));
    EXPECT_EQ(form->descriptionField()->toPlainText(), QStringLiteral("Netflix"));
    ASSERT_TRUE(waitFor([&] { return form->selectedWallet() && form->selectedCategory(); }));
    EXPECT_EQ(form->selectedWallet()->id, 2);
    EXPECT_EQ(form->selectedCategory()->id, 2);
    // A wallet taken from a prefill counts as chosen, unlike the one the form picks for itself.
    EXPECT_TRUE(form->walletChosen());
    // Closes the first page so that the next prefill meets a newly opened form over the same page
    // below.
    router->pop();

    // A savings wallet is never taken, a zero amount leaves the field empty,
    // and an income category selects nothing.
    prefill = {.categoryId = 6, .walletId = 3, .amount = 0, .description = QString()};
    page = open<AddExpenseScreen>(QStringLiteral("/add-expense"), QVariant::fromValue(prefill));
    ASSERT_TRUE(page);
    form = page->expenseForm();
    ASSERT_TRUE(waitFor([&] { return form->selectedWallet().has_value() && !form->categories().isEmpty(); }));
    // Wallet 3 is the savings wallet, so the form falls back to its usual first wallet. Category 6
    // belongs to the income list, so the lookup among the expense categories finds nothing.
    EXPECT_EQ(form->selectedWallet()->id, 1);
    EXPECT_FALSE(form->selectedCategory().has_value());
    EXPECT_TRUE(form->amountField()->text().isEmpty());
    router->pop();

    // Any other extra opens an empty form.
    page =
        open<AddExpenseScreen>(QStringLiteral("/add-expense"), QVariant::fromValue(QStringLiteral("1500")));
    ASSERT_TRUE(page);
    // The extra holds a QString and not an ExpensePrefill. The form must ignore it altogether,
    // even though "1500" would read as an amount.
    EXPECT_FALSE(page->expenseForm()->prefill().has_value());
    EXPECT_TRUE(page->expenseForm()->amountField()->text().isEmpty());
}

// Covers the other order of events: here the categories are ready before the form exists, so the
// form cannot count on a later change to apply the prefilled category.
TEST_F(EntryForms, APrefillKeepsItsCategoryWhenTheCategoriesAreAlreadyLoaded)
{
    // The callback is empty because only the listening matters. The subscription stays in a local
    // variable so that the provider keeps a listener until the end of the test.
    Subscription keep = ProviderContainer::current().listen(
        expenseCategoriesProvider,
        [](const AsyncValue<QList<TransactionCategory>>&, const AsyncValue<QList<TransactionCategory>>&) {});
    // Opening the page before this wait ends would let the categories arrive while the form is
    // already up, which is the order the test means to exclude.
    ASSERT_TRUE(
        waitFor([&] { return ProviderContainer::current().read(expenseCategoriesProvider).hasValue(); }));
    ExpensePrefill prefill{.categoryId = 2, .walletId = 2, .amount = 1500, .description = QString()};
    auto* page = open<AddExpenseScreen>(QStringLiteral("/add-expense"), QVariant::fromValue(prefill));
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([&] { return page->expenseForm()->selectedCategory().has_value(); }));
    EXPECT_EQ(page->expenseForm()->selectedCategory()->id, 2);
}

TEST_F(EntryForms, TheKindSwitchReplacesTheFormAndClosingReturnsBelowIt)
{
    auto* page = open<AddExpenseScreen>(QStringLiteral("/add-expense"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->titleText(), QStringLiteral("Nouvelle dépense"));
    // Leaves an amount behind, so that the empty field of the income form shows that nothing is
    // carried over by the switch.
    typeAmount(page->expenseForm()->amountField(), QStringLiteral("75"));
    // The highlighted segment does nothing.
    QTest::mouseClick(page->segments()[0], Qt::LeftButton);
    // Two pages are the list and the entry page above it. The count and the unchanged page pointer
    // together show that the click neither pushed a page nor rebuilt this one.
    EXPECT_EQ(router->pages().size(), 2);
    EXPECT_EQ(app->routerView()->currentPage(), page);
    QTest::mouseClick(page->segments()[1], Qt::LeftButton);
    auto* income = top<AddIncomeScreen>();
    ASSERT_TRUE(income);
    // Still two: the income page took the place of the expense page. Had it been pushed on top,
    // closing it would lead back to the expense form and not to the list.
    EXPECT_EQ(router->pages().size(), 2);
    EXPECT_TRUE(income->incomeForm()->amountField()->text().isEmpty());
    // Escape from inside a field closes the page, back to the page below.
    income->incomeForm()->descriptionField()->setFocus();
    QTest::keyClick(income->incomeForm()->descriptionField(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/transactions"); }));
    EXPECT_EQ(router->pages().size(), 1);
}

TEST_F(EntryForms, APageOpenedAloneGoesHomeAfterASave)
{
    // Uses go() where the other tests use open(), so there is no list below to return to. That is
    // why the save must end on "/" here and not on "/transactions".
    router->go(QStringLiteral("/add-expense"));
    auto* page = top<AddExpenseScreen>();
    ASSERT_TRUE(page);
    ExpenseForm* form = page->expenseForm();
    ASSERT_TRUE(waitFor([&] { return form->selectedWallet().has_value() && !form->categories().isEmpty(); }));
    form->selectCategory(form->categories().first());
    typeAmount(form->amountField(), QStringLiteral("900"));
    form->submit();
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/"); }));
    // The row is awaited separately, because the form may leave before the server has stored the
    // entry.
    ASSERT_TRUE(waitFor([&] { return serverTransactions().size() == 1; }));
}

TEST_F(EntryForms, AFutureDayCreatesAPlannedRuleOnceWhileTheButtonWaits)
{
    auto* page = open<AddIncomeScreen>(QStringLiteral("/add-income"));
    ASSERT_TRUE(page);
    IncomeForm* form = page->incomeForm();
    ASSERT_TRUE(waitFor([&] { return form->selectedWallet().has_value() && !form->categories().isEmpty(); }));
    form->selectCategory(form->categories().first());
    typeAmount(form->amountField(), QStringLiteral("3000"));
    // One day after the form's own date, not the machine's, so the day is in the future by the
    // clock the form itself works with.
    const QDateTime tomorrow = form->selectedDate().addDays(1);
    form->setSelectedDate(tomorrow);
    EXPECT_FALSE(form->attachmentsField()->isVisibleTo(form)) << "no attachments on a planned income";
    EXPECT_TRUE(form->repeatRow()->detailText().contains(QStringLiteral("Prévue le")));

    // The reply is held back for 1.5 seconds so that the request is still under way when the
    // spinner is checked and the second press is made. With an immediate reply the page could
    // close before either.
    server.script({{"method", "POST"}, {"path", "/recurring-transaction"}, {"delayMs", 1500}});
    QTest::mouseClick(form->submitBar()->button(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return form->submitBar()->showsSpinner(); }, 2000));
    EXPECT_FALSE(form->submitBar()->isButtonEnabled());
    // Qt ignores a click on a disabled button, so this press tests the button alone. The direct
    // submit() after it goes round the button and reaches the form's own busy guard.
    QTest::mouseClick(form->submitBar()->button(), Qt::LeftButton);
    form->submit();
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/transactions"); }));
    EXPECT_TRUE(messageText().startsWith(QStringLiteral("Revenu prévu le ")));
    const FloatingMessageBar* bar = FloatingMessageBar::current(app.get());
    ASSERT_TRUE(bar && bar->actionButton());
    EXPECT_EQ(bar->actionButton()->text(), QStringLiteral("Voir"));
    // The message carries an action, and it stays until dealt with instead of fading before the
    // user can press it.
    EXPECT_TRUE(bar->isPersistent());
    // Read without a wait, unlike the transactions elsewhere: on the rule road the form stays open
    // until the server has answered, so the rule is stored by the time the page has closed.
    const QJsonArray rules = serverRules();
    ASSERT_EQ(rules.size(), 1) << "the second press was ignored";
    EXPECT_EQ(rules.first().toObject().value("frequency").toString(), QStringLiteral("once"));
    EXPECT_EQ(rules.first().toObject().value("categorieId").toInt(), 6);
    // A planned entry creates a rule and no transaction on the same save.
    EXPECT_TRUE(serverTransactions().isEmpty());
    // "Voir" opens the planned operations over whatever page is shown.
    QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router->topRouteName() == QStringLiteral("planned-operations"); }));
    auto* planned = top<RecurringTransactionsScreen>();
    ASSERT_TRUE(planned);
    EXPECT_TRUE(planned->plannedOnly());
}

// The refusal comes while the form is still open, so the user's input must survive it and the form
// must accept another attempt.
TEST_F(EntryForms, ARefusedRuleKeepsTheFormAndSaysWhy)
{
    auto* page = open<AddTransferScreen>(QStringLiteral("/add-transfer"));
    ASSERT_TRUE(page);
    TransferForm* form = page->transferForm();
    ASSERT_TRUE(waitFor([&] { return form->sourceWallet().has_value(); }));
    typeAmount(form->amountField(), QStringLiteral("500"));
    // A repeat rule is what sends this transfer to the recurring endpoint. Without it the save
    // would be an ordinary transaction and the scripted refusal would not apply.
    form->setRecurrence(RecurrenceConfig::initial(form->selectedDate().date()));
    server.script({{"method", "POST"},
                   {"path", "/recurring-transaction"},
                   {"status", 400},
                   {"body", R"({"statusCode":400,"message":"Wallets must be different"})"}});
    form->submit();
    // Waits for the message and not for a change of route, since the page is expected to stay
    // where it is.
    ASSERT_TRUE(waitFor([&] { return !messageText().isEmpty(); }));
    // The server's English text is translated, not shown as it came.
    EXPECT_EQ(messageText(),
              QStringLiteral("Les portefeuilles source et destination doivent être différents"));
    EXPECT_TRUE(FloatingMessageBar::current(app.get())->isError());
    // If the busy state outlived the refusal, the guard against a second press would block every
    // later attempt.
    EXPECT_FALSE(form->isSubmitting());
    EXPECT_EQ(form->amountField()->text(), QStringLiteral("500"));
    EXPECT_EQ(app->routerView()->currentPage(), page);
    EXPECT_TRUE(serverRules().isEmpty());
}

// The counterpart of the refused rule: an ordinary transfer closes its page before the server's
// answer is known, so the refusal has to appear over the list, with the form already gone.
TEST_F(EntryForms, ABackgroundRefusalOfATransferUsesTheFormsOwnWords)
{
    auto* page = open<AddTransferScreen>(QStringLiteral("/add-transfer"));
    ASSERT_TRUE(page);
    TransferForm* form = page->transferForm();
    ASSERT_TRUE(waitFor([&] { return form->sourceWallet().has_value(); }));
    typeAmount(form->amountField(), QStringLiteral("500"));
    server.script(
        {{"method", "POST"},
         {"path", "/transaction"},
         {"status", 400},
         {"body",
          R"({"statusCode":400,"message":"Source and destination wallets must have the same currency"})"}});
    form->submit();
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/transactions"); }));
    // Waits for this particular wording, because another message may be showing when the page
    // closes. The currency in brackets comes from the source wallet, not from the server's reply,
    // which names none.
    ASSERT_TRUE(waitFor([&] {
        return messageText().contains(QStringLiteral("même devise que le portefeuille source (MGA)"));
    }));
    EXPECT_TRUE(serverTransactions().isEmpty());
}

TEST_F(EntryForms, SuggestionsFillOnlyWhatTheFormLacks)
{
    const QJsonObject earlier{{"userId", 1},
                              {"typeId", 1},
                              {"montant", 3000},
                              {"dateTransaction", "2026-01-05T08:00:00Z"},
                              {"walletId", 2},
                              {"categorieId", 2},
                              {"description", "Taxi brousse"}};
    // The earlier expense is posted straight to the server, without going through a form, so it
    // has to be fetched before the client knows about it.
    ASSERT_EQ(server.call("POST", QStringLiteral("/transaction"), earlier, token).status, 201);
    TransactionApiService api;
    // Loads the posted expense through the app's own service before the page opens. The returned
    // list is not used.
    QCoro::waitFor(api.getUserTransactions(1));

    auto* page = open<AddExpenseScreen>(QStringLiteral("/add-expense"));
    ASSERT_TRUE(page);
    ExpenseForm* form = page->expenseForm();
    ASSERT_TRUE(waitFor([&] { return form->userId().has_value() && !form->categories().isEmpty(); }));
    typeDescription(form->descriptionField(), QStringLiteral("t"));
    EXPECT_TRUE(form->suggestions().isEmpty()) << "one character suggests nothing";
    // Continues the word to "tax". The result is read at once, so the suggestions must already be
    // up to date when the key event has been handled.
    typeDescription(form->descriptionField(), QStringLiteral("ax"));
    ASSERT_EQ(form->suggestions().size(), 1);
    ASSERT_TRUE(form->suggestionsPanel());
    ASSERT_EQ(form->suggestionsPanel()->rows().size(), 1);
    clickRow(form->suggestionsPanel()->rows().first());
    EXPECT_EQ(form->descriptionField()->toPlainText(), QStringLiteral("Taxi brousse"));
    // Filling the description changes its text, which would normally look for suggestions again.
    // The list must stay empty all the same, or the chosen suggestion would offer itself once
    // more.
    EXPECT_TRUE(form->suggestions().isEmpty());
    EXPECT_FALSE(form->descriptionField()->hasFocus());
    EXPECT_EQ(form->amountField()->text(), QStringLiteral("3 000"));
    EXPECT_EQ(form->selectedCategory()->id, 2);
    EXPECT_EQ(form->selectedWallet()->id, 2) << "the automatic wallet gives way to the suggestion's";

    // A wallet and amount the user set stay.
    typeAmount(form->amountField(), QStringLiteral("10"));
    // Picks the first wallet explicitly. It is the same one the form would choose by itself, but
    // now it is the user's choice, and a suggestion may no longer replace it.
    form->selectWallet(form->offeredWallets().first());
    form->descriptionField()->clear();
    // The lower-case "taxi" finds "Taxi brousse", so the match does not depend on case.
    typeDescription(form->descriptionField(), QStringLiteral("taxi"));
    ASSERT_FALSE(form->suggestions().isEmpty());
    form->applySuggestion(form->suggestions().first());
    // The suggestion still offers 3000 and wallet 2. The amount of 10 and wallet 1 survive because
    // the user set both.
    EXPECT_EQ(form->amountField()->text(), QStringLiteral("10"));
    EXPECT_EQ(form->selectedWallet()->id, 1);
}

// Templates follow a different rule from suggestions: picking one is a request to fill the form,
// so it replaces what the user has already chosen.
TEST_F(EntryForms, ATemplateFillsTheFormAndIsMarkedUsed)
{
    const QJsonObject saved{{"name", "Loyer"},   {"typeId", 1},
                            {"montant", 250000}, {"description", "Loyer mars"},
                            {"categorieId", 3},  {"walletId", 2}};
    const ServerReply created = server.call("POST", QStringLiteral("/transaction-template"), saved, token);
    ASSERT_EQ(created.status, 201);
    auto* page = open<AddExpenseScreen>(QStringLiteral("/add-expense"));
    ASSERT_TRUE(page);
    ExpenseForm* form = page->expenseForm();
    ASSERT_TRUE(waitFor([&] { return form->selectedWallet().has_value() && !form->categories().isEmpty(); }));
    // A category is picked first so that the template has something to overwrite.
    form->selectCategory(form->categories().first());
    QTest::mouseClick(form->templateButton(), Qt::LeftButton);
    ZelkSheet* sheet = openSheet(app.get());
    ASSERT_TRUE(sheet);
    auto* library = qobject_cast<TransactionTemplatesScreen*>(sheet->content());
    // The same screen serves as the library of templates, so the test also asks for its picker,
    // the part that hands a template back to the form.
    ASSERT_TRUE(library && library->picker());
    DesktopTemplatePicker* picker = library->picker();
    ASSERT_TRUE(waitFor([&] { return picker->rowWidgets().size() == 1; }));
    clickRow(picker->rowWidgets().first());
    ASSERT_TRUE(waitFor([&] { return form->amountField()->text() == QStringLiteral("250 000"); }));
    EXPECT_EQ(form->descriptionField()->toPlainText(), QStringLiteral("Loyer mars"));
    EXPECT_EQ(form->selectedCategory()->id, 3) << "a template overwrites the user's category";
    EXPECT_EQ(form->selectedWallet()->id, 2);
    // The use is recorded on the server and may arrive after the form has been filled, so the list
    // is fetched again on each poll until the count reaches 1.
    ASSERT_TRUE(waitFor([&] {
        const QJsonArray rows = get(QStringLiteral("/transaction-template")).array();
        return !rows.isEmpty() && rows.first().toObject().value("usageCount").toInt() == 1;
    }));
}

TEST_F(EntryForms, ARepeatRuleChosenInItsTileTakesTheRuleRoadAndHidesTheAttachments)
{
    auto* page = open<AddExpenseScreen>(QStringLiteral("/add-expense"));
    ASSERT_TRUE(page);
    ExpenseForm* form = page->expenseForm();
    ASSERT_TRUE(waitFor([&] { return form->selectedWallet().has_value() && !form->categories().isEmpty(); }));
    form->selectCategory(form->categories().first());
    typeAmount(form->amountField(), QStringLiteral("15000"));
    EXPECT_TRUE(form->attachmentsField()->isVisibleTo(form));
    // Qt signals are public, so the test can emit the tile's own signal and take the same path
    // into the form without driving the tile's panel.
    emit form->repeatRow()->configChanged(RecurrenceConfig::initial(form->selectedDate().date()));
    EXPECT_TRUE(form->recurrence().has_value());
    EXPECT_FALSE(form->attachmentsField()->isVisibleTo(form));
    // Back to "never": the fields return.
    emit form->repeatRow()->configChanged(std::nullopt);
    EXPECT_TRUE(form->attachmentsField()->isVisibleTo(form));
    // The rule is set again because the previous step cleared it; without it the save below would
    // create an ordinary expense.
    emit form->repeatRow()->configChanged(RecurrenceConfig::initial(form->selectedDate().date()));
    typeDescription(form->descriptionField(), QStringLiteral("   "));
    form->submit();
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/transactions"); }));
    EXPECT_EQ(messageText(), QStringLiteral("Dépense récurrente programmée"));
    const QJsonArray rules = serverRules();
    ASSERT_EQ(rules.size(), 1);
    // An initial configuration repeats daily, whereas a future day without a repeat rule gives
    // "once".
    EXPECT_EQ(rules.first().toObject().value("frequency").toString(), QStringLiteral("daily"));
    // Accepts null, an empty string or a missing key: Qt reads a missing key as Undefined, which
    // is not null but converts to an empty string.
    EXPECT_TRUE(rules.first().toObject().value("description").isNull() ||
                rules.first().toObject().value("description").toString().isEmpty())
        << "a blank description is not sent with a rule";
    EXPECT_TRUE(serverTransactions().isEmpty());
}

// Walks through the currency rule with a wallet in euros added locally, since the three loaded
// wallets offer no case without a possible destination.
TEST_F(EntryForms, ATransferDestinationKeepsToTheSourcesCurrency)
{
    auto* page = open<AddTransferScreen>(QStringLiteral("/add-transfer"));
    ASSERT_TRUE(page);
    TransferForm* form = page->transferForm();
    ASSERT_TRUE(waitFor([&] { return form->wallets().size() == 3; }));
    QList<Wallet> wallets = form->wallets();
    // A copy of a loaded wallet with its own id, name and currency. The server does not know id
    // 77, so this form is never submitted.
    Wallet euros = wallets[1];
    euros.id = 77;
    euros.name = QStringLiteral("Compte euro");
    euros.devise = QStringLiteral("EUR");
    wallets.append(euros);
    // Hands the list to the form directly, as a reload would. Reloading must not reset a
    // destination that is still valid.
    form->applyWallets(wallets);
    EXPECT_EQ(form->destinationWallet()->id, 2) << "a compatible destination stays";

    form->selectSource(euros);
    EXPECT_FALSE(form->destinationWallet().has_value()) << "no other wallet in euros";
    // With a valid amount in place, the missing destination is what keeps the button disabled.
    typeAmount(form->amountField(), QStringLiteral("40"));
    EXPECT_EQ(form->amountField()->currency(), QStringLiteral("EUR"));
    EXPECT_FALSE(form->submitBar()->isButtonEnabled());
    form->destinationSelector()->click();
    EXPECT_EQ(messageText(), QStringLiteral("Aucun portefeuille compatible avec la même devise (EUR)"));
    // The click is answered with a message instead of a sheet that would have nothing to offer.
    EXPECT_FALSE(app->findChild<ZelkSheet*>());
    // An external transfer needs no destination.
    form->setTransferType(TransferForm::kExternal);
    EXPECT_TRUE(form->submitBar()->isButtonEnabled());
    // Going back to the internal kind brings back the need for a destination, and choosing a
    // source in ariary then supplies one: wallet 2, as when the page opened.
    form->setTransferType(TransferForm::kInternal);
    form->selectSource(wallets[0]);
    EXPECT_EQ(form->destinationWallet()->id, 2) << "the default destination for the new source";
    EXPECT_TRUE(form->submitBar()->isButtonEnabled());
}

TEST_F(EntryForms, ATransfersSelectorsStackRatherThanCutTheirValueInTheSmallestWindow)
{
    auto* page = open<AddTransferScreen>(QStringLiteral("/add-transfer"));
    ASSERT_TRUE(page);
    TransferForm* form = page->transferForm();
    ASSERT_TRUE(waitFor([&] { return form->wallets().size() == 3; }));
    // Compares the text the label draws with its full text; the two differ when the label had to
    // shorten it to fit.
    const auto whole = [](EntrySelector* selector) {
        auto* text = selector->findChild<DeskLabel*>(QStringLiteral("entrySelectorText"));
        return text->shownText() == text->text();
    };
    // The wide window comes first and the small one second, so the selectors have to rearrange
    // themselves on a form that is already laid out.
    for (const QSize size : {QSize(1280, 820), QSize(960, 640)}) {
        SCOPED_TRACE(size.width());
        app->resize(size);
        // The new layout may take effect after resize() has returned, so each selector is given
        // time to settle.
        for (EntrySelector* selector :
             {form->sourceSelector(), form->destinationSelector(), form->dateSelector()})
            EXPECT_TRUE(waitFor([&] { return whole(selector); })) << selector->text().toStdString();
    }
}

TEST_F(EntryForms, TheDateDialogsKeepTheFormerTimeWhenTheTimeIsDismissed)
{
    auto* page = open<AddExpenseScreen>(QStringLiteral("/add-expense"));
    ASSERT_TRUE(page);
    ExpenseForm* form = page->expenseForm();
    const QDateTime before = form->selectedDate();
    // Three days back can cross at most one month boundary: from 2 March the target lies in
    // February. That is why a single step back in the calendar is enough below.
    const QDate chosen = before.date().addDays(-3);

    // Dismissing the calendar keeps everything.
    startDetached(form->showDateDialog());
    // The dialog is started detached so that the test can go on and operate it. The wait below
    // assigns this pointer in its condition and ends once the dialog is also visible.
    CalendarPickerDialog* calendar = nullptr;
    ASSERT_TRUE(waitFor(
        [&] { return (calendar = app->findChild<CalendarPickerDialog*>()) && calendar->isVisible(); }));
    QTest::mouseClick(calendar->cancelButton(), Qt::LeftButton);
    // The dialog must be gone before the next one opens, or the next lookup could find this one
    // again.
    ASSERT_TRUE(waitFor([&] { return !app->findChild<CalendarPickerDialog*>(); }));
    EXPECT_EQ(form->selectedDate(), before);

    // A day, then a dismissed time dialog: that day at the former hour and minute.
    startDetached(form->showDateDialog());
    ASSERT_TRUE(waitFor(
        [&] { return (calendar = app->findChild<CalendarPickerDialog*>()) && calendar->isVisible(); }));
    if (calendar->displayedMonth().month() != chosen.month())
        calendar->changeMonth(-1);
    calendar->select(chosen);
    calendar->confirm();
    TimePickerDialog* time = nullptr;
    // Confirming the day leads to a second dialog for the time, and the day is applied only after
    // that one has been closed, even by Cancel.
    ASSERT_TRUE(waitFor([&] { return (time = app->findChild<TimePickerDialog*>()) && time->isVisible(); }));
    QTest::mouseClick(time->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return form->selectedDate().date() == chosen; }));
    // Hour and minute are kept but the seconds are dropped: 14:05:37 would become 14:05:00.
    EXPECT_EQ(form->selectedDate().time(), QTime(before.time().hour(), before.time().minute()));
    EXPECT_TRUE(form->dateSelector()->text().contains(QString::number(chosen.year())));
}

// An entry form left open in the background would otherwise keep the time at which it was opened.
// The date follows the clock until the user picks one.
TEST_F(EntryForms, ReturningToTheAppMovesAnUnchosenDateToNow)
{
    auto* expense = open<AddExpenseScreen>(QStringLiteral("/add-expense"));
    ASSERT_TRUE(expense);
    ExpenseForm* form = expense->expenseForm();
    // Two hours in milliseconds on the test's own clock, so nothing here depends on real time
    // passing.
    platform->clock->advance(2 * 3600 * 1000);
    // The application's signal is emitted by hand to act as the user's return to the app.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(form->selectedDate(), platform->clock->current);
    // A date the user chose stays.
    const QDateTime chosen = platform->clock->current.addDays(-1);
    // Setting the date marks it as chosen, so the next return to the app must leave it alone
    // although the clock has moved on by another hour.
    form->setSelectedDate(chosen);
    platform->clock->advance(3600 * 1000);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(form->selectedDate().date(), chosen.date());
    router->pop();

    // The transfer form never follows the clock.
    auto* transfer = open<AddTransferScreen>(QStringLiteral("/add-transfer"));
    ASSERT_TRUE(transfer);
    const QDateTime opened = transfer->transferForm()->selectedDate();
    platform->clock->advance(3600 * 1000);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(transfer->transferForm()->selectedDate(), opened);
}

// What the frame asks before leaving: a form holds input once the user typed
// or picked something, not while it shows only what it opened with (empty, or
// a prefill), nor once what was typed has been erased.
TEST_F(EntryForms, AFormHoldsUnsavedInputOnceTheUserTypedOrPickedSomething)
{
    using Act = std::function<void(EntryFormBase*)>;
    // The static cast holds for expense and income forms, which share this base. The table uses
    // this action with those two routes and not with the transfer.
    const auto pickCategory = [](EntryFormBase* f) {
        auto* form = static_cast<CategorizedEntryForm*>(f);
        form->selectCategory(form->categories().first());
    };
    const ExpensePrefill prefill{.categoryId = 2, .walletId = 2, .amount = 1500, .description = "Netflix"};
    // Each case opens a route, possibly with a prefill, performs one action and says whether the
    // form then holds input. The actions take the common base type, so one loop can serve the
    // three kinds of form.
    const struct {
        const char* name;
        QString route;
        QVariant extra;
        Act act;
        bool holds;
    } cases[] = {
        {"an empty expense", "/add-expense", {}, [](EntryFormBase*) {}, false},
        {"an amount",
         "/add-expense",
         {},
         [](EntryFormBase* f) { typeAmount(f->amountField(), "4500"); },
         true},
        {"an amount erased",
         "/add-expense",
         {},
         [](EntryFormBase* f) {
             // Typing and erasing a single digit brings the form back to what it opened with, so
             // the answer depends on the present content and not on whether a key was ever
             // pressed.
             typeAmount(f->amountField(), "4");
             QTest::keyClick(f->amountField()->field(), Qt::Key_Backspace);
         },
         false},
        {"a description",
         "/add-expense",
         {},
         [](EntryFormBase* f) { typeDescription(f->descriptionField(), "Loyer"); },
         true},
        {"a category", "/add-expense", {}, pickCategory, true},
        {"a date",
         "/add-expense",
         {},
         [](EntryFormBase* f) { f->setSelectedDate(f->selectedDate().addDays(-1)); },
         true},
        {"an untouched prefill", "/add-expense", QVariant::fromValue(prefill), [](EntryFormBase*) {}, false},
        {"a prefill changed", "/add-expense", QVariant::fromValue(prefill),
         [](EntryFormBase* f) { typeAmount(f->amountField(), "2000"); }, true},
        {"an empty income", "/add-income", {}, [](EntryFormBase*) {}, false},
        {"an income's category", "/add-income", {}, pickCategory, true},
        {"an empty transfer", "/add-transfer", {}, [](EntryFormBase*) {}, false},
        {"a transfer's fee",
         "/add-transfer",
         {},
         [](EntryFormBase* f) { typeAmount(static_cast<TransferForm*>(f)->feeField(), "100"); },
         true},
        {"a transfer's kind",
         "/add-transfer",
         {},
         [](EntryFormBase* f) {
             QTest::mouseClick(static_cast<TransferForm*>(f)->chip(TransferForm::kExternal), Qt::LeftButton);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pages are opened through the frame they share, so the loop does not need to know
        // which of them a route leads to.
        QWidget* page = open<DesktopTransactionFormFrame>(c.route, c.extra);
        ASSERT_TRUE(page);
        auto* form = page->findChild<EntryFormBase*>();
        ASSERT_TRUE(form);
        // What the form fills in by itself (a wallet, a category) is no input either.
        ASSERT_TRUE(waitFor([&] {
            // Exactly one of the two casts succeeds for the forms in the table, and the other
            // gives null, so the ternary below asks each form for the wallet it really has.
            auto* categorized = qobject_cast<CategorizedEntryForm*>(form);
            auto* transfer = qobject_cast<TransferForm*>(form);
            return categorized ? categorized->selectedWallet() && !categorized->categories().isEmpty()
                               : transfer->sourceWallet().has_value();
        }));
        // Checked before the action as well, so that a positive answer afterwards can come only
        // from the action.
        EXPECT_FALSE(UnsavedInput::heldIn(page));
        c.act(form);
        EXPECT_EQ(UnsavedInput::heldIn(page), c.holds);
        router->pop();
        // Waits until just the page below is left, so that each case starts from the same stack.
        ASSERT_TRUE(waitFor([&] { return router->pages().size() == 1; }));
    }
}

// A photo picked into a form is a copy of its own: a form closed without saving takes it along, and a
// saved one-off entry keeps it until it is uploaded.
TEST_F(EntryForms, APickedPhotosCopyGoesWithADiscardedFormOrAfterItsUpload)
{
    // Writes a small real JPEG into a new folder, as a pick would leave it, and wraps it as an
    // attachment. GoogleTest's ASSERT macros need a function that returns nothing, hence EXPECT in
    // both of these helpers.
    const auto pickedCopy = [] {
        const QString path = PickedCopies::newFolder() + QStringLiteral("/recu.jpg");
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::gray);
        EXPECT_TRUE(image.save(path, "JPEG"));
        return attachmentFromPhoto(path, QStringLiteral("recu.jpg"));
    };
    // Returns null if the page did not open, which callers check with an ASSERT of their own. A
    // failed wait for wallets and categories is recorded but does not stop the test here.
    const auto openIncome = [&] {
        auto* page = open<AddIncomeScreen>(QStringLiteral("/add-income"));
        IncomeForm* form = page ? page->incomeForm() : nullptr;
        EXPECT_TRUE(form && waitFor([&] {
                        return form->selectedWallet().has_value() && !form->categories().isEmpty();
                    }));
        return form;
    };

    IncomeForm* form = openIncome();
    ASSERT_TRUE(form);
    const LocalAttachment discarded = pickedCopy();
    form->setAttachments({discarded});
    // A QPointer turns null when its object is destroyed. The form may outlive pop() for a moment,
    // so the files are checked only after it is gone.
    QPointer<IncomeForm> closing = form;
    router->pop();
    ASSERT_TRUE(waitFor([&] { return closing.isNull(); }));
    // QFileInfo::path() gives the containing folder, so this requires the copy's whole folder to
    // be gone and not merely the image.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(discarded.path).path()));

    form = openIncome();
    ASSERT_TRUE(form);
    const LocalAttachment sent = pickedCopy();
    form->setAttachments({sent});
    form->selectCategory(form->categories().first());
    typeAmount(form->amountField(), QStringLiteral("1000"));
    form->submit();
    // The row alone is not enough: its list of files must hold one entry, which shows that the
    // photo was uploaded after the form had been submitted.
    ASSERT_TRUE(waitFor([&] {
        const QJsonArray rows = serverTransactions();
        return rows.size() == 1 && rows.first().toObject().value("files").toArray().size() == 1;
    }));
    // The copy may be removed slightly after the server has recorded the file, so its folder is
    // polled here, while the discarded one was checked at once.
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(QFileInfo(sent.path).path()); }));
}
