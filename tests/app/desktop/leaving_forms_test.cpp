// Every form and sheet that holds what the user typed or picked, in the whole
// window as the application joins it against the stand-in server: the
// frame's ways out (sidebar, Ctrl+1…4, Ctrl+F) and a notification's tap ask
// before they throw it away. "Continuer la saisie" (Enter) keeps the form as
// it was; "Quitter" goes on and closes it. A form left untouched goes without
// a question.
#include "app/desktop/toolbar.h"
#include "app/in_window_notices.h"
#include "app/router/router_notification_navigation.h"
#include "core/platform/crash_hooks.h"
#include "core/services/firebase_messaging_service.h"
#include "core/services/local_notification_service.h"
#include "features/budget/screens/create_budget_screen.h"
#include "features/goals/screens/goal_form_screen.h"
#include "features/goals/widgets/goal_allocation_sheet.h"
#include "features/goals/widgets/goal_amount_field.h"
#include "features/notifications/screens/notifications_bottom_sheet.h"
#include "features/notifications/widgets/notification_icon_with_badge.h"
#include "features/profile/screens/edit_profile_screen.h"
#include "features/profile/widgets/category_dialog.h"
#include "features/reminders/screens/add_reminder_screen.h"
#include "features/security/screens/change_password_screen.h"
#include "features/transactions/screens/add_expense_screen.h"
#include "features/transactions/screens/entry_amount_field.h"
#include "features/transactions/screens/expense_form.h"
#include "features/transactions/screens/widgets/create_template_sheet.h"
#include "features/transactions/screens/widgets/edit_recurring_sheet.h"
#include "features/transactions/screens/widgets/filled_text_field.h"
#include "features/tutorial/desk_tutorial_keys.h"
#include "features/wallets/screens/add_wallet_screen.h"
#include "platform/linux/freedesktop_notifications.h"
#include "support/app_frame.h"
#include "support/keyboard_probe.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/floating_message_bar.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

namespace {
class LeavingForms : public AppFrame {
  protected:
    // Looked up at each call and not stored: router->go and the ways out replace the page, and a
    // form must open over the one shown at that moment.
    QWidget* context() const { return view->currentPage(); }
};

// Gives the reservation sheet a goal to open on. It is built in memory and not created on the
// server; the test stops at what the sheet holds and submits nothing.
Goal sampleGoal()
{
    Goal goal;
    goal.id = 4;
    goal.name = QStringLiteral("Moto");
    goal.kind = GoalKind::Project;
    goal.targetAmount = 900000;
    return goal;
}

// The amount matters to the "recurring rule" case, which types behind it and compares the whole
// text; changing it here means changing the expected text there.
RecurringTransaction sampleRule()
{
    RecurringTransaction rule;
    rule.id = 7;
    rule.montant = 12500;
    rule.frequency = QStringLiteral("monthly");
    rule.startDate = QDate(2026, 7, 1);
    return rule;
}

// Starts an opener without waiting for what it gives back.
template <typename T> void start(QCoro::Task<T> task)
{
    // The lambda captures nothing and takes the task as a parameter: a coroutine keeps its
    // parameters in its own frame, while captures would go with the temporary lambda at the end of
    // this statement, before the opener has finished.
    startDetached([](QCoro::Task<T> t) -> QCoro::Task<void> { co_await std::move(t); }(std::move(task)));
}

// Shows the widget made by build as a sheet without handing back a result, so callers follow it
// with waitLayer before they touch the widget. The context and the builder go in as parameters for
// the same reason as in start: they must outlast this call.
void openSheet(QWidget* context, std::function<QWidget*()> build)
{
    startDetached([](QWidget* c, std::function<QWidget*()> b) -> QCoro::Task<void> {
        co_await showZelkSheet(std::move(b), c);
    }(context, std::move(build)));
}
} // namespace

// Each form goes through two rounds. In the first it is opened, left untouched and must close
// without a question. In the second it is filled; one way out is answered with Enter and must
// change nothing, another is answered with the confirm button and must destroy the form. backHome
// puts the window back after each round.
TEST_F(LeavingForms, EveryFormAndSheetThatHoldsInputAsksBeforeTheFrameLeavesIt)
{
    KeyboardProbe keys(frame.get());
    struct WayOut {
        const char* name;
        std::function<void()> take;
    };
    // The order counts: the loop at the end walks this list with a running index, so adding or
    // moving an entry changes which ways out each form meets.
    const std::vector<WayOut> waysOut{
        {"Ctrl+1", [&] { keys.press(Qt::Key_1, Qt::ControlModifier); }},
        {"Ctrl+2", [&] { keys.press(Qt::Key_2, Qt::ControlModifier); }},
        {"Ctrl+3", [&] { keys.press(Qt::Key_3, Qt::ControlModifier); }},
        {"Ctrl+4", [&] { keys.press(Qt::Key_4, Qt::ControlModifier); }},
        {"Ctrl+F", [&] { keys.press(Qt::Key_F, Qt::ControlModifier); }},
        {"sidebar", [&] { QTest::mouseClick(item(DeskTutorialKeys::navTransactions), Qt::LeftButton); }},
    };
    // Opens the form, fills it as a person would, and answers whether the form shown holds what was entered.
    struct Form {
        const char* name;
        std::function<QWidget*()> open;
        std::function<void(QWidget*)> fill;
        // Takes no widget and finds the shown form again, so a form that was closed answers false
        // instead of being read through a stale pointer.
        std::function<bool()> kept;
    };
    // Adds text behind what the field already holds. Keys go to the widget that has the focus,
    // hence the wait after the click, and End moves the cursor past the existing text. A failed
    // ASSERT only leaves this lambda; the loop wraps fill in ASSERT_NO_FATAL_FAILURE so that the
    // test stops as well.
    const auto typeInto = [&](QLineEdit* field, const QString& text) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->isVisible(); }, 5000));
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(keys.waitFocusOn(field)) << KeyboardProbe::focusName();
        keys.press(Qt::Key_End);
        keys.type(text);
    };
    const std::vector<Form> forms{
        {"budget wizard",
         [&]() -> QWidget* {
             start(openCreateBudgetScreen(context()));
             return waitLayer<CreateBudgetScreen>();
         },
         [&](QWidget* w) { typeInto(static_cast<CreateBudgetScreen*>(w)->amountInput(), "150000"); },
         [&] {
             auto* wizard = layer<CreateBudgetScreen>();
             // The input groups thousands, so the typed 150000 reads back with a separator, and
             // the comparison includes it.
             return wizard && wizard->amountInput()->text() == QStringLiteral("150 000");
         }},
        {"goal form",
         [&]() -> QWidget* {
             start(GoalFormScreen::open(context(), std::nullopt));
             return waitLayer<GoalFormScreen>();
         },
         [&](QWidget* w) {
             // findChild gives the first card of that name; the case needs some kind picked, not a
             // particular one.
             QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("kindCard")), Qt::LeftButton);
             // The kind picked, the form moves on to the name.
             ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<GoalFormScreen*>(w)->step() == 1; }, 5000));
         },
         [&] {
             auto* form = layer<GoalFormScreen>();
             // Nothing is typed in this case: a picked kind alone has to count as input worth
             // asking about.
             return form && form->kind().has_value();
         }},
        {"reservation",
         [&]() -> QWidget* {
             start(showGoalAllocationSheet(context(), sampleGoal(), false));
             return waitLayer<GoalAllocationSheet>();
         },
         [&](QWidget* w) { typeInto(static_cast<GoalAllocationSheet*>(w)->amountField(), "5000"); },
         [&] {
             auto* sheet = layer<GoalAllocationSheet>();
             // amount() is compared as a number, so the way the field groups its digits plays no
             // part here.
             return sheet && sheet->amountField()->amount() == 5000;
         }},
        {"new wallet",
         [&]() -> QWidget* {
             start(AddWalletScreen::open(context()));
             return waitLayer<AddWalletScreen>();
         },
         [&](QWidget* w) { typeInto(static_cast<AddWalletScreen*>(w)->amountField(), "5000"); },
         [&] {
             auto* wizard = layer<AddWalletScreen>();
             // Plain spaces and U+202F, the narrow no-break space, are both taken out, so 5 000
             // compares equal to 5000 with either separator.
             return wizard && wizard->amountField()->text().remove(u' ').remove(QChar(0x202F)) == "5000";
         }},
        {"recurring rule",
         [&]() -> QWidget* {
             openSheet(context(), [] { return new EditRecurringSheet(sampleRule()); });
             return waitLayer<EditRecurringSheet>();
         },
         [&](QWidget* w) { typeInto(static_cast<EditRecurringSheet*>(w)->amountField()->input(), "0"); },
         [&] {
             auto* sheet = layer<EditRecurringSheet>();
             // The sheet opens with 12500 and the typed 0 lands behind it, giving 125000. Had the
             // typing replaced the old text, this would read 0.
             return sheet && sheet->amountField()->text() == QStringLiteral("125000");
         }},
        {"template",
         [&]() -> QWidget* {
             openSheet(context(), [] { return new CreateTemplateSheet({}); });
             return waitLayer<CreateTemplateSheet>();
         },
         [&](QWidget* w) { typeInto(static_cast<CreateTemplateSheet*>(w)->nameField()->input(), "Loyer"); },
         [&] {
             auto* sheet = layer<CreateTemplateSheet>();
             return sheet && sheet->nameField()->text() == QStringLiteral("Loyer");
         }},
        {"reminder",
         [&]() -> QWidget* {
             // Opened on Europe/Paris, so that UTC later on can only come from the pick made in
             // fill.
             openSheet(context(), [] { return new AddReminderScreen(QStringLiteral("Europe/Paris")); });
             return waitLayer<AddReminderScreen>();
         },
         [&](QWidget* w) {
             // The zone is picked in a second layer that opens over the form. The form itself
             // stays reachable through w, which is how the last wait sees the choice arrive.
             QTest::mouseClick(static_cast<AddReminderScreen*>(w)->zoneField(), Qt::LeftButton);
             auto* picker = waitLayer<TimezonePicker>();
             ASSERT_NE(picker, nullptr);
             // The case relies on UTC being the first row: the wait after the click looks for that
             // very zone and would time out on another.
             QAbstractButton* utc = picker->rows().first();
             // A hidden or fully clipped row has an empty visible region; the click waits until
             // some part of the row shows.
             ASSERT_TRUE(QTest::qWaitFor([&] { return !utc->visibleRegion().isEmpty(); }, 5000));
             QTest::mouseClick(utc, Qt::LeftButton);
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] { return static_cast<AddReminderScreen*>(w)->selectedZone() == QStringLiteral("UTC"); },
                 5000));
         },
         [&] {
             auto* form = layer<AddReminderScreen>();
             return form && form->selectedZone() == QStringLiteral("UTC");
         }},
        {"password change",
         [&]() -> QWidget* {
             // This form is a page of the router view and not a layer over it, so it is found
             // through currentPage(), here and in kept. If it does not come within 5 seconds, null
             // goes back and the loop's ASSERT_NE stops the test.
             openChangePasswordScreen();
             ChangePasswordScreen* page = nullptr;
             (void)QTest::qWaitFor(
                 [&] { return (page = qobject_cast<ChangePasswordScreen*>(view->currentPage())) != nullptr; },
                 5000);
             return page;
         },
         [&](QWidget* w) { typeInto(static_cast<ChangePasswordScreen*>(w)->currentField(), "secret"); },
         [&] {
             auto* page = qobject_cast<ChangePasswordScreen*>(view->currentPage());
             return page && page->currentField()->text() == QStringLiteral("secret");
         }},
        {"profile edit",
         [&]() -> QWidget* {
             openSheet(context(), [] { return new EditProfileScreen; });
             return waitLayer<EditProfileScreen>();
         },
         [&](QWidget* w) { typeInto(static_cast<EditProfileScreen*>(w)->lastNameField(), "x"); },
         [&] {
             auto* sheet = layer<EditProfileScreen>();
             // The name the sheet opens with is not set by this test, so only its ending is
             // checked, and the typed x is accepted in either case.
             return sheet && sheet->lastNameField()->text().endsWith(u'x', Qt::CaseInsensitive);
         }},
        {"category",
         [&]() -> QWidget* {
             openSheet(context(), [] {
                 return new CategoryDialog(std::nullopt, QStringLiteral("expense"),
                                           std::make_shared<CategoryDialogChoice>());
             });
             return waitLayer<CategoryDialog>();
         },
         [&](QWidget* w) { typeInto(static_cast<CategoryDialog*>(w)->nameField(), "Taxi"); },
         [&] {
             auto* dialog = layer<CategoryDialog>();
             return dialog && dialog->nameField()->text() == QStringLiteral("Taxi");
         }},
    };

    // Counts departures over all forms, three for each. The budget wizard takes indexes 0, 1 and
    // 2: Ctrl+1 untouched, Ctrl+2 kept, Ctrl+3 quit. The goal form takes 3, 4 and 5: Ctrl+4,
    // Ctrl+F and the sidebar. The reservation starts at 6 % 6 = 0 again, so the forms alternate
    // between these two sets.
    size_t way = 0;
    // The route and the selected section are separate states. Both are set back, so that the next
    // form opens from the same place whichever way out came before.
    const auto backHome = [&] {
        router->go(QStringLiteral("/"));
        ASSERT_TRUE(waitMainView());
        ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(0);
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        // Untouched, or with only what it opened with, the form goes without a question.
        QPointer<QWidget> untouched = form.open();
        ASSERT_NE(untouched, nullptr);
        waysOut[way++ % waysOut.size()].take();
        // A QPointer turns null when its widget is destroyed, so this waits for the form to be
        // deleted and not merely hidden.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !untouched; }, 5000)) << "the untouched form is closed";
        EXPECT_EQ(question(), nullptr);
        ASSERT_NO_FATAL_FAILURE(backHome());

        QWidget* shown = form.open();
        ASSERT_NE(shown, nullptr);
        ASSERT_NO_FATAL_FAILURE(form.fill(shown));
        // Checked before leaving as well: if the input had not landed, the same check after Enter
        // could not tell a kept form from an emptied one.
        ASSERT_TRUE(form.kept());
        QPointer<QWidget> alive(shown);

        const WayOut& first = waysOut[way++ % waysOut.size()];
        SCOPED_TRACE(first.name);
        first.take();
        ASSERT_TRUE(QTest::qWaitFor([&] { return question() != nullptr; }, 5000));
        EXPECT_EQ(question()->cancelButton()->text(), QStringLiteral("Continuer la saisie"));
        // The cancel button is the one that stays on the form. Enter acts on the focused button,
        // so the focus must have arrived before the key is sent.
        ASSERT_TRUE(keys.waitFocusOn(question()->cancelButton())) << KeyboardProbe::focusName();
        keys.press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return question() == nullptr; }, 5000));
        // Two separate facts: the widget is still the one that was filled, and its input is still
        // in it.
        EXPECT_TRUE(alive);
        EXPECT_TRUE(form.kept());

        // A refusal must not last: the same form, left again by another way, has to ask again. The
        // earlier trace is still in scope, so a failure from here on prints the names of both ways
        // out.
        const WayOut& second = waysOut[way++ % waysOut.size()];
        SCOPED_TRACE(second.name);
        second.take();
        ASSERT_TRUE(QTest::qWaitFor([&] { return question() != nullptr; }, 5000));
        QTest::mouseClick(question()->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alive; }, 5000)) << "the form is closed";
        EXPECT_EQ(question(), nullptr);
        ASSERT_NO_FATAL_FAILURE(backHome());
    }
}

// A tap on a notification (a push, an in-window notice, a card of the
// notifications sheet) leaves the pages shown for its own page: over an
// expense typed half-way it asks first, as the frame's ways out do.
TEST_F(LeavingForms, ANotificationsTapAsksBeforeLeavingAFormThatHoldsInput)
{
    KeyboardProbe keys(frame.get());
    // The service is a shared instance, so this navigation would outlive the test if it were not
    // taken back on the last line.
    FirebaseMessagingService::instance().setNavigation(std::make_shared<RouterNotificationNavigation>());
    LocalNotificationService::facility();
    // No connection of this name has been opened, so QtDBus gives a disconnected one. The notices
    // then go to the fallback, a bar over the frame that the test can click.
    FreedesktopNotifications notices(QDBusConnection(QStringLiteral("not-connected")));
    notices.setFallback(InWindowNotices::over(frame.get()));
    // Two alike, because the card case below taps a card twice: once to stay on the form and once
    // to leave it.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(StandInServer::shared()
                      .call("POST", QStringLiteral("/__test/notifications"),
                            QJsonObject{{"userId", 1},
                                        {"type", "complete_profile"},
                                        {"titleFr", "Complétez votre profil"},
                                        {"actionUrl", "/complete-profile"}})
                      .status,
                  201);

    // Gives a fresh expense form with the focus in its amount, or null if either does not come in
    // time. Going home first takes the window off the page where the previous tap ended.
    const auto openExpense = [&]() -> ExpenseForm* {
        router->go(QStringLiteral("/"));
        startDetached([](std::shared_ptr<Router> r) -> QCoro::Task<void> {
            co_await r->push(QStringLiteral("/add-expense"));
        }(router));
        AddExpenseScreen* page = nullptr;
        // The order of the two conditions matters: after a timeout page is null, and the ||
        // returns before it is used. The focus is awaited because the loop types at once, without
        // clicking the field.
        if (!QTest::qWaitFor(
                [&] { return (page = qobject_cast<AddExpenseScreen*>(view->currentPage())) != nullptr; },
                5000) ||
            !keys.waitFocusOn(page->expenseForm()->amountField()->field()))
            return nullptr;
        return page->expenseForm();
    };
    // Takes out both separators the field may put between thousands, so 4 500 compares as 4500.
    const auto amount = [](ExpenseForm* form) {
        return form->amountField()->text().remove(QChar(' ')).remove(QChar(0x202F));
    };
    struct Tap {
        const char* name;
        std::function<void()> take;
        // Where the router must stand once the question is confirmed; until then it has to stay on
        // /add-expense.
        const char* location;
    };
    // Shared by the first two cases so that no notice reuses a key. Each case is taken twice,
    // which gives push:1 and push:2, then subscription:3 and subscription:4.
    int pushes = 0;
    const std::vector<Tap> taps{
        {"push",
         [&] {
             DesktopNotice notice;
             notice.key = QStringLiteral("push:%1").arg(++pushes);
             notice.payload = QStringLiteral(R"({"type":"transaction_created"})");
             platform->notifications->show(notice);
             // The tap finds its notice by key, so it has to come after show.
             platform->notifications->tap(notice.key);
         },
         "/transactions"},
        {"in-window notice",
         [&] {
             notices.show({.key = QStringLiteral("subscription:%1").arg(++pushes),
                           .title = "Abonnement",
                           .body = "Netflix est dû demain",
                           .channel = "subscription_reminders",
                           .payload = R"({"type":"subscription_due"})"});
             FloatingMessageBar* bar = FloatingMessageBar::current(frame.get());
             ASSERT_TRUE(bar && bar->actionButton());
             QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
         },
         "/subscriptions"},
        {"notification card",
         [&] {
             QTest::mouseClick(frame->toolbar()->findChild<NotificationIconWithBadge*>(), Qt::LeftButton);
             NotificationCard* card = nullptr;
             // The sheet and its cards come some time after the click, so both are looked up anew
             // at each poll, and a sheet not yet there counts as an empty list. The inner loop
             // does not stop at a match: of two cards with this title the last is taken.
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] {
                     auto* sheet = layer<NotificationsBottomSheet>();
                     for (NotificationCard* c : sheet ? sheet->cards() : QList<NotificationCard*>())
                         if (c->title() == QStringLiteral("Complétez votre profil"))
                             card = c;
                     return card != nullptr;
                 },
                 5000));
             QTest::mouseClick(card, Qt::LeftButton);
         },
         "/complete-profile"},
    };
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.name);
        ExpenseForm* form = openExpense();
        ASSERT_NE(form, nullptr);
        keys.type(QStringLiteral("4500"));
        ASSERT_NO_FATAL_FAILURE(tap.take());
        ASSERT_TRUE(QTest::qWaitFor([&] { return question() != nullptr; }, 5000));
        ASSERT_TRUE(keys.waitFocusOn(question()->cancelButton())) << KeyboardProbe::focusName();
        keys.press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return question() == nullptr; }, 5000));
        // A navigation that went on in spite of Enter could come slightly later; the pause lets it
        // show before the location is read.
        QTest::qWait(50);
        EXPECT_EQ(router->location(), QStringLiteral("/add-expense"));
        // Compares pointers: a new form opened at the same location would not pass.
        EXPECT_EQ(view->currentPage()->findChild<ExpenseForm*>(), form);
        EXPECT_EQ(amount(form), QStringLiteral("4500"));

        // The same tap over the same form, to see that the first refusal did not silence the
        // question.
        ASSERT_NO_FATAL_FAILURE(tap.take());
        ASSERT_TRUE(QTest::qWaitFor([&] { return question() != nullptr; }, 5000));
        QTest::mouseClick(question()->confirmButton(), Qt::LeftButton);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return router->location() == QString::fromLatin1(tap.location); }, 5000));
    }
    FirebaseMessagingService::instance().setNavigation(nullptr);
}
