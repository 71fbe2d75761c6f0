// First visits of the pages whose tour shows over them, in the whole window
// against the stand-in server: a person at the keyboard who types while the
// tour shows loses no key.
#include "core/platform/crash_hooks.h"
#include "features/ask_zelk/screens/ask_zelk_screen.h"
#include "features/transactions/screens/add_expense_screen.h"
#include "features/transactions/screens/entry_amount_field.h"
#include "features/transactions/screens/expense_form.h"
#include "features/transactions/screens/transaction_search_screen.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/tutorial/widgets/tutorial_overlay.h"
#include "support/app_frame.h"
#include "support/keyboard_probe.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
using FirstVisitTours = AppFrame;
} // namespace

// A first visit's tour that shows over the page gives way to a person who
// types a moment later: the first key closes it and every key reaches the
// page's field (an amount, a message to the assistant, a search); the tour
// plays again at the next visit, where a tour closed with Escape is seen.
TEST_F(FirstVisitTours, TypingWhileATourShowsClosesItAndKeepsEveryKey)
{
    TutorialService& tours = TutorialService::instance();
    tours.setEnabled(true);
    tours.setShowDelay(std::chrono::milliseconds(50));
    runTask(tours.resetAll());
    // Home's own tour stays out of the way.
    runTask(tours.markSeen(QStringLiteral("home")));
    KeyboardProbe keys(frame.get());
    const auto tour = [&]() -> TutorialOverlay* {
        const QList<ModalLayer*> layers = ModalLayer::openOn(ModalLayer::hostFor(view));
        return layers.isEmpty() ? nullptr : qobject_cast<TutorialOverlay*>(layers.last());
    };
    const auto plainAmount = [](const QString& text) {
        return QString(text).remove(QChar(' ')).remove(QChar(0x202F));
    };
    struct Visit {
        const char* tourId;
        std::function<void()> open;
        std::function<QWidget*()> field;
        std::function<QString()> text;
        QString typed;
        QString expected;
    };
    const std::vector<Visit> visits{
        {"add_expense",
         [&] {
             startDetached([](std::shared_ptr<Router> r) -> QCoro::Task<void> {
                 co_await r->push(QStringLiteral("/add-expense"));
             }(router));
         },
         [&]() -> QWidget* {
             auto* page = qobject_cast<AddExpenseScreen*>(view->currentPage());
             return page ? page->expenseForm()->amountField()->field() : nullptr;
         },
         [&] {
             return plainAmount(
                 qobject_cast<AddExpenseScreen*>(view->currentPage())->expenseForm()->amountField()->text());
         },
         QStringLiteral("25"), QStringLiteral("25")},
        {"ask_zelk", [&] { keys.press(Qt::Key_2, Qt::ControlModifier); },
         [&]() -> QWidget* {
             auto* chat = frame->findChild<AskZelkScreen*>();
             return chat && chat->isVisible() ? chat->input() : nullptr;
         },
         [&] { return frame->findChild<AskZelkScreen*>()->input()->toPlainText(); },
         QStringLiteral("bonjour"), QStringLiteral("bonjour")},
        {"search", [&] { keys.press(Qt::Key_F, Qt::ControlModifier); },
         [&]() -> QWidget* {
             auto* search = qobject_cast<TransactionSearchScreen*>(view->currentPage());
             return search ? search->searchField() : nullptr;
         },
         [&] { return qobject_cast<TransactionSearchScreen*>(view->currentPage())->searchField()->text(); },
         QStringLiteral("loyer"), QStringLiteral("loyer")},
    };
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.tourId);
        for (const bool typing : {true, false}) {
            SCOPED_TRACE(typing ? "first visit, typing" : "next visit");
            router->go(QStringLiteral("/"));
            ASSERT_TRUE(waitMainView());
            keys.press(Qt::Key_1, Qt::ControlModifier);
            visit.open();
            ASSERT_TRUE(QTest::qWaitFor([&] { return tour() != nullptr; }, 5000)) << "the tour shows";
            if (!typing) {
                keys.press(Qt::Key_Escape);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !tours.isShowing(); }, 5000));
                EXPECT_TRUE(runTask(tours.isSeen(QString::fromLatin1(visit.tourId))));
                continue;
            }
            keys.type(visit.typed.left(1));
            if (!QTest::qWaitFor([&] { return !tours.isShowing(); }, 2000)) {
                ADD_FAILURE() << "the tour stayed over the page";
                keys.press(Qt::Key_Escape);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !tours.isShowing(); }, 5000));
            }
            EXPECT_EQ(KeyboardProbe::focus(), visit.field()) << KeyboardProbe::focusName();
            keys.type(visit.typed.mid(1));
            EXPECT_EQ(visit.text(), visit.expected);
            EXPECT_FALSE(runTask(tours.isSeen(QString::fromLatin1(visit.tourId))));
        }
    }
    tours.setEnabled(false);
    tours.setShowDelay(TutorialService::kShowDelay);
    runTask(tours.resetAll());
}
