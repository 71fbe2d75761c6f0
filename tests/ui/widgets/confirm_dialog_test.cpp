// The confirmation of a destructive action from the keyboard: it opens with
// no button under Enter or Space, Tab reaches both buttons with their ring and
// stays inside, Escape says no and gives the focus back to its opener, and the
// focus never comes back onto a destructive control once it is answered.
#include "support/keyboard_probe.h"
#include "support/layer_host.h"
#include "ui/kit/desk_button.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"

#include <QCoro/QCoroTask>
#include <QVBoxLayout>

namespace {
const ConfirmDialog::Spec kQuestion{.title = QStringLiteral("Supprimer la pièce jointe ?"),
                                    .message = QStringLiteral("Elle sera retirée de l'opération."),
                                    .cancel = QStringLiteral("Annuler"),
                                    .confirm = QStringLiteral("Supprimer")};

struct Asked {
    std::optional<bool> answer;
};

QCoro::Task<void> ask(QWidget* opener, Asked* asked)
{
    asked->answer = co_await showConfirmDialog(opener, kQuestion);
}
} // namespace

TEST(ConfirmDialog, EscapeSaysNoAndTheFocusGoesBackToTheOpener)
{
    LayerHost host;
    auto* column = new QVBoxLayout(&host.window);
    auto* edit = new DeskButton({.label = QStringLiteral("Modifier"), .onPressed = [] {}});
    auto* open = new DeskButton({.label = QStringLiteral("Pièce jointe"), .onPressed = [] {}});
    column->addWidget(edit);
    column->addWidget(open);
    column->addStretch(1);
    QTest::qWait(1); // the buttons show on the next turn of the loop
    host.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    KeyboardProbe keys(&host.window);
    open->setFocus(Qt::TabFocusReason);
    Asked asked;
    auto task = ask(open, &asked);
    ConfirmDialog* dialog = host.top<ConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->confirmButton()->hasFocus()) << "no deletion one key away";
    EXPECT_FALSE(dialog->cancelButton()->hasFocus());

    const KeyboardProbe::Walk walk = keys.walkTabs(dialog->parentWidget());
    EXPECT_EQ(walk.report(), "");
    EXPECT_EQ(walk.stops, (QList<QWidget*>{dialog->cancelButton(), dialog->confirmButton()}));

    keys.press(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return asked.answer.has_value(); }));
    EXPECT_FALSE(*asked.answer);
    EXPECT_TRUE(keys.waitFocusOn(open));
}

TEST(ConfirmDialog, AnsweredFromADestructiveOpenerTheFocusLandsOnASafeControl)
{
    LayerHost host;
    auto* column = new QVBoxLayout(&host.window);
    auto* edit = new DeskButton({.label = QStringLiteral("Modifier"), .onPressed = [] {}});
    auto* remove = new DeskButton({.label = QStringLiteral("Supprimer"), .onPressed = [] {}, .danger = true});
    column->addWidget(edit);
    column->addWidget(remove);
    column->addStretch(1);
    QTest::qWait(1); // the buttons show on the next turn of the loop
    host.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    KeyboardProbe keys(&host.window);
    remove->setFocus(Qt::TabFocusReason);
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        remove->setFocus(Qt::TabFocusReason);
        Asked asked;
        auto task = ask(remove, &asked);
        ConfirmDialog* dialog = host.top<ConfirmDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(keys.waitFocusInside(dialog->parentWidget()));
        keys.press(Qt::Key_Tab);
        if (confirm)
            keys.press(Qt::Key_Tab);
        keys.press(Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] { return asked.answer.has_value(); }));
        EXPECT_EQ(*asked.answer, confirm);
        ASSERT_TRUE(waitFor([&] { return KeyboardProbe::focus() == edit; }));
        QTest::qWait(20);
        EXPECT_EQ(KeyboardProbe::focus(), edit);
    }
}
