// Quitting by hand ends the application's event loop, from the main window and
// while a blocking start-up dialog holds it: Ctrl+Q, or a close of the
// dialog's window. The main window closes on the way, as its close button
// would close it.
#include "support/platform_doubles.h"
#include "ui/widgets/application_quit.h"
#include "ui/widgets/connection_required_dialog.h"
#include "ui/widgets/update_required_dialog.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Runs the application's event loop with `act` as its first step; answers
// whether something quit it (a loop the watchdog had to end gives false).
bool quitsTheLoop(const std::function<void()>& act)
{
    QTimer::singleShot(0, qApp, act);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(15000);
    return QCoreApplication::exec() == 0;
}
} // namespace

TEST(ApplicationQuit, CtrlQAndClosingABlockingDialogQuit)
{
    auto platform = TestPlatform::install();
    ApplicationQuit::install();
    using Dialog = std::function<QDialog*(QWidget*)>;
    const Dialog connection = [](QWidget* window) { return new ConnectionRequiredDialog([] {}, window); };
    const Dialog update = [](QWidget* window) {
        return new UpdateRequiredDialog(QStringLiteral("Version 2 requise"), std::nullopt, window);
    };
    const struct {
        const char* name;
        Dialog dialog;
        bool closeIt; // the dialog's window is closed instead of Ctrl+Q
    } cases[] = {
        {"Ctrl+Q in the main window", {}, false},
        {"Ctrl+Q over the connection dialog", connection, false},
        {"Ctrl+Q over the update dialog", update, false},
        {"the connection dialog's window closed", connection, true},
        {"the update dialog's window closed", update, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_unique<QWidget>();
        window->resize(960, 640);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QDialog* dialog = c.dialog ? c.dialog(window.get()) : nullptr;
        if (dialog) {
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            ASSERT_EQ(QApplication::activeModalWidget(), dialog);
        }
        const bool quit = quitsTheLoop([&] {
            if (c.closeIt)
                dialog->close();
            else
                QTest::keyClick(dialog ? static_cast<QWidget*>(dialog) : window.get(), Qt::Key_Q,
                                Qt::ControlModifier);
        });
        EXPECT_TRUE(quit);
        EXPECT_FALSE(window->isVisible());
    }
}
