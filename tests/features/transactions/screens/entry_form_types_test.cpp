// A server whose type list holds no expense and no income type: the forms
// say so and send nothing (a program of its own: the types stay in memory
// for the life of the process).
#include "entry_forms_app.h"
#include "features/transactions/screens/add_expense_screen.h"
#include "features/transactions/screens/add_income_screen.h"
#include "features/transactions/screens/desktop_form_submit.h"
#include "features/transactions/screens/entry_amount_field.h"
#include "features/transactions/screens/expense_form.h"
#include "features/transactions/screens/income_form.h"

#include <QLineEdit>

// Adds nothing to the fixture; it only gives this suite its own name.
class EntryFormTypes : public EntryFormsApp {};

TEST_F(EntryFormTypes, WithoutATypeOfTheKindNothingIsSentAndTheFormSaysSo)
{
    // The one type on offer is a transfer, so neither form can find a type of its kind. The answer
    // is set before a page opens.
    server.script({{"method", "GET"},
                   {"path", "/transaction/types"},
                   {"times", 5},
                   {"body", R"([{"id":3,"value":{"fr":"Transfert","en":"Transfer"},"is_transfer":true,)"
                            R"("status":"active","date_creation":"2025-01-01T00:00:00.000Z"}])"}});
    for (const QString& location : {QStringLiteral("/add-expense"), QStringLiteral("/add-income")}) {
        SCOPED_TRACE(location.toStdString());
        auto* page = open<DesktopTransactionFormFrame>(location);
        ASSERT_TRUE(page);
        // Both pages are handled through the form class they share, so one loop body serves
        // expense and income.
        auto* form = qobject_cast<CategorizedEntryForm*>(page->form());
        ASSERT_TRUE(form);
        // Wallet and categories may arrive after the page shows, and first() below needs a list
        // that isn't empty.
        ASSERT_TRUE(
            waitFor([&] { return form->selectedWallet().has_value() && !form->categories().isEmpty(); }));
        form->selectCategory(form->categories().first());
        form->amountField()->setText(QStringLiteral("1000"));
        form->submit();
        ASSERT_TRUE(waitFor([&] { return !messageText().isEmpty(); }));
        EXPECT_EQ(messageText(), QStringLiteral("Aucun type d'opération ne correspond à cette saisie."));
        EXPECT_TRUE(FloatingMessageBar::current(app.get())->isError());
        EXPECT_FALSE(form->isSubmitting());
        EXPECT_EQ(app->routerView()->currentPage(), page) << "the form stays with its values";
        // The text set as "1000" is read back grouped, still in place after the refusal.
        EXPECT_EQ(form->amountField()->text(), QStringLiteral("1 000"));
        EXPECT_TRUE(today().isEmpty());
        // A message left up would satisfy the next round's wait before its own submit had
        // answered.
        FloatingMessageBar::hideAll(app.get());
        router->pop();
    }
    // Asks the server itself, where today() above reads the app's own list.
    EXPECT_TRUE(serverTransactions().isEmpty());
}
