// The entry pages with the keyboard alone, against the
// stand-in server: each opens on its amount, its Tab chain shows every stop
// with its ring, the category and wallet are chosen in their pickers with
// the arrows, and Enter (Ctrl+Enter from the description) saves only when
// the form is ready.
#include "entry_forms_app.h"
#include "features/transactions/screens/add_expense_screen.h"
#include "features/transactions/screens/add_income_screen.h"
#include "features/transactions/screens/add_transfer_screen.h"
#include "features/transactions/screens/desktop_form_submit.h"
#include "features/transactions/screens/entry_amount_field.h"
#include "features/transactions/screens/entry_choice_sheet.h"
#include "features/transactions/screens/entry_selector.h"
#include "features/transactions/screens/expense_form.h"
#include "features/transactions/screens/income_form.h"
#include "features/transactions/screens/transfer_form.h"
#include "support/keyboard_probe.h"
#include "ui/kit/desk_field_note.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/zelk_sheet.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPlainTextEdit>

namespace {
class EntryFormKeys : public EntryFormsApp {
  protected:
    // Tab until `control` has the focus (at most one round of the page).
    bool tabTo(KeyboardProbe& keys, const QWidget* control)
    {
        // Presses nothing if the control already has the focus. The limit of sixty turns an
        // unreachable control into a false result instead of an endless loop.
        for (int i = 0; i < 60 && KeyboardProbe::focus() != control; ++i)
            keys.press(Qt::Key_Tab);
        return KeyboardProbe::focus() == control;
    }
    // Opens a picker as a user would, with Tab to its selector and then Enter. Returns null if the
    // selector can't be reached or no picker becomes visible in time.
    EntryChoiceSheet* openPicker(KeyboardProbe& keys, EntrySelector* selector)
    {
        if (!tabTo(keys, selector))
            return nullptr;
        keys.press(Qt::Key_Return);
        EntryChoiceSheet* picker = nullptr;
        (void)waitFor([&] {
            auto* sheet = app->findChild<ZelkSheet*>();
            // A sheet from an earlier picker can still be in the widget tree while it closes.
            // Skipping it keeps the wait going until the new one is there.
            picker =
                sheet && !sheet->isClosing() ? qobject_cast<EntryChoiceSheet*>(sheet->content()) : nullptr;
            return picker && picker->isVisible();
        });
        return picker;
    }
};
} // namespace

TEST_F(EntryFormKeys, EachFormOpensOnItsAmountAndItsTabStopsAllShowTheirRing)
{
    struct Case {
        const char* location;
        // A function rather than a pointer, because the form exists only after its route has been
        // pushed.
        std::function<EntryFormBase*()> form;
    };
    const Case cases[] = {
        {"/add-expense",
         [&] {
             auto* p = top<AddExpenseScreen>();
             return p ? p->expenseForm() : nullptr;
         }},
        {"/add-income",
         [&] {
             auto* p = top<AddIncomeScreen>();
             return p ? p->incomeForm() : nullptr;
         }},
        {"/add-transfer",
         [&] {
             auto* p = top<AddTransferScreen>();
             return p ? p->transferForm() : nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        // Returns to the start page first, so each form opens over the same page and not over the
        // previous form.
        router->go(QStringLiteral("/transactions"));
        forgetPush(router->push(QString::fromLatin1(c.location)));
        EntryFormBase* form = c.form();
        ASSERT_TRUE(form);
        KeyboardProbe keys(app.get());
        // The opening focus is checked before the walk, since the walk's Tab presses move it.
        ASSERT_TRUE(keys.waitFocusOn(form->amountField()->field()));
        QWidget* page = app->routerView()->currentPage();
        ASSERT_TRUE(page->isAncestorOf(form));
        // The walk covers the whole page, not just the form. Comparing its report with an empty
        // text makes a failure print what was found.
        const KeyboardProbe::Walk walk = keys.walkTabs(page);
        EXPECT_EQ(walk.report(), "");
        // The submit button waits for an amount: disabled, it is no stop.
        EXPECT_FALSE(walk.stops.contains(form->submitBar()->button())) << walk.path();
        EXPECT_TRUE(walk.stops.contains(form->descriptionField())) << walk.path();
    }
}

TEST_F(EntryFormKeys, AnExpenseIsRecordedWithTheKeyboardAloneWithItsCategoryAndWalletFromThePickers)
{
    auto* page = open<AddExpenseScreen>(QStringLiteral("/add-expense"));
    ASSERT_TRUE(page);
    ExpenseForm* form = page->expenseForm();
    // The wallet is filled in without any key; the category is left for the user, which is why the
    // Enter below finds the form not ready.
    ASSERT_TRUE(waitFor([&] { return form->selectedWallet().has_value() && !form->categories().isEmpty(); }));
    KeyboardProbe keys(app.get());
    ASSERT_TRUE(keys.waitFocusOn(form->amountField()->field()));
    keys.type(QStringLiteral("2500"));

    // Not ready (no category): Enter does nothing.
    keys.press(Qt::Key_Return);
    // Nothing happening can't be waited for as a condition, so a short pause gives a wrong save
    // time to show itself.
    QTest::qWait(50);
    EXPECT_EQ(router->pages().last().widget.data(), page);

    EntryChoiceSheet* categories = openPicker(keys, form->categorySelector());
    ASSERT_TRUE(categories);
    ASSERT_TRUE(keys.waitFocusOn(categories->rows().first())) << "no category chosen: the first row";
    EXPECT_EQ(keys.walkTabs(categories).report(), "");
    // The Tab walk has moved the focus. It is put back on the first row so that one arrow step
    // lands on the second.
    categories->rows().first()->setFocus(Qt::TabFocusReason);
    keys.pickWithArrows(1);
    ASSERT_TRUE(waitFor([&] { return form->selectedCategory().has_value(); }));
    // Index 1 is the row one step below the first. The id is copied because it is compared again
    // at the end, after the form has served its purpose.
    const qint64 category = form->categories().at(1).id;
    EXPECT_EQ(form->selectedCategory()->id, category);
    ASSERT_TRUE(keys.waitFocusOn(form->categorySelector())) << "the focus goes back to the opener";

    EntryChoiceSheet* wallets = openPicker(keys, form->walletSelector());
    ASSERT_TRUE(wallets);
    ASSERT_GE(wallets->rows().size(), 2);
    ASSERT_TRUE(keys.waitFocusOn(wallets->rows().first())) << "the chosen wallet's row";
    // End and Home are tried in turn. Home also brings the focus back to the first row, so the
    // single step that follows reaches the second row, wallet 2.
    keys.press(Qt::Key_End);
    const int last = int(wallets->rows().size()) - 1;
    EXPECT_EQ(KeyboardProbe::focus(), wallets->rows().at(last));
    keys.press(Qt::Key_Home);
    keys.pickWithArrows(1);
    ASSERT_TRUE(waitFor([&] { return form->selectedWallet() && form->selectedWallet()->id == 2; }));

    // Escape closes a picker and gives nothing.
    ASSERT_TRUE(openPicker(keys, form->walletSelector()));
    keys.press(Qt::Key_Escape);
    ASSERT_TRUE(keys.waitFocusOn(form->walletSelector()));
    // Wallet 2 from the previous pick is still chosen, so opening and leaving the picker changed
    // nothing.
    EXPECT_EQ(form->selectedWallet()->id, 2);

    ASSERT_TRUE(tabTo(keys, form->descriptionField()));
    keys.type(QStringLiteral("Taxi"));
    keys.press(Qt::Key_Return); // a new line, not a save
    EXPECT_EQ(form->descriptionField()->toPlainText(), QStringLiteral("Taxi\n"));
    // In the description a plain Enter belongs to the text, so saving from there takes Ctrl.
    keys.press(Qt::Key_Return, Qt::ControlModifier);
    // Each check asks the server again, so this ends when the transaction has really been stored,
    // not when the form reacts.
    ASSERT_TRUE(waitFor([&] { return serverTransactions().size() == 1; }));
    const QJsonObject row = serverTransactions().first().toObject();
    EXPECT_EQ(row.value("montant").toDouble(), 2500);
    EXPECT_EQ(row.value("walletId").toInt(), 2);
    EXPECT_EQ(row.value("categorieId").toInteger(), category); // the page closed after the save
}

// Enter on an income that cannot be sent yet says what is missing under its
// field, as the sign-up's address does; the line goes once the field holds it.
TEST_F(EntryFormKeys, EnterOnAnIncomeWithoutItsCategoryNamesItUnderTheField)
{
    auto* page = open<AddIncomeScreen>(QStringLiteral("/add-income"));
    ASSERT_TRUE(page);
    IncomeForm* form = page->incomeForm();
    ASSERT_TRUE(waitFor([&] { return form->selectedWallet().has_value() && !form->categories().isEmpty(); }));
    KeyboardProbe keys(app.get());
    ASSERT_TRUE(keys.waitFocusOn(form->amountField()->field()));
    // Gives an empty text both when the field has no note and when its note is hidden, so one
    // comparison covers either way of clearing it.
    const auto noteUnder = [](QWidget* field) {
        const DeskLabel* note = DeskFieldNote::of(field);
        return note && note->isVisible() ? note->text() : QString();
    };

    // Amount and category are both missing here; the amount's note is the one checked.
    keys.press(Qt::Key_Return);
    EXPECT_EQ(noteUnder(form->amountField()), QStringLiteral("Veuillez saisir un montant"));
    // Typing alone clears the note, without another Enter.
    keys.type(QStringLiteral("80000"));
    EXPECT_EQ(noteUnder(form->amountField()), QString());
    // With 80000 in place the amount no longer stops the entry, so this Enter gets as far as the
    // missing category.
    keys.press(Qt::Key_Return);
    EXPECT_EQ(router->pages().last().widget.data(), page) << "nothing is sent";
    EXPECT_EQ(noteUnder(form->categorySelector()), QStringLiteral("Veuillez sélectionner une catégorie"));

    EntryChoiceSheet* categories = openPicker(keys, form->categorySelector());
    ASSERT_TRUE(categories);
    ASSERT_TRUE(keys.waitFocusOn(categories->rows().first()));
    // The first row already has the focus, so Enter picks it without an arrow.
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return form->selectedCategory().has_value(); }));
    // The pick itself removes the note; the form isn't submitted again.
    EXPECT_EQ(noteUnder(form->categorySelector()), QString());
}
