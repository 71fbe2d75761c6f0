// The `zelk` program: creates the window, registers the platform layers and
// hands both to the App library.
#include "main_app_window.h"
#include "platform/linux/register_platform_plugins.h"
#include "zelk_application.h"

#include <QDir>
#include <QLibrary>
#include <QTimer>
#include <cstdio>

namespace {
// --smoke-test: start, print what the window shows once the App has put its
// root view there (start-up awaits the notification services first), and quit.
// Used by the program's own test.
void reportAndQuit(MainAppWindow& window, int attemptsLeft = 500)
{
    QTimer::singleShot(10, &window, [&window, attemptsLeft] {
        QWidget* root = window.centralWidget();
        if (!root && attemptsLeft > 0) {
            reportAndQuit(window, attemptsLeft - 1);
            return;
        }
        std::printf("window: %s %dx%d\nroot: %s\n", qPrintable(window.windowTitle()), window.width(),
                    window.height(), root ? qPrintable(root->objectName()) : "none");
        std::fflush(stdout);
        window.close();
    });
}
} // namespace

int main(int argc, char** argv)
{
    ZelkApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelk"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelk"));
    // Ties the window to the installed desktop entry (its icon and name in the desktop's menu).
    QGuiApplication::setDesktopFileName(QStringLiteral("app.zelk.Zelk"));
    QGuiApplication::setQuitOnLastWindowClosed(true);
    const bool smokeTest = app.arguments().contains(QStringLiteral("--smoke-test"));

    MainAppWindow window;

    ZelkHost host;
    host.window = &window;
    host.platform = registerPlatformPlugins(defaultPlatformPaths());
    host.setUncaughtErrorHandler = [&app](UncaughtErrorHandler handler) {
        app.setUncaughtErrorHandler(std::move(handler));
    };

    QLibrary library(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libApp.so")));
    auto entry = reinterpret_cast<ZelkAppMainFunction>(library.resolve(kZelkAppMainSymbol));
    if (!entry) {
        std::fprintf(stderr, "Zelk cannot start: %s\n", qPrintable(library.errorString()));
        return 1;
    }
    if (const int status = entry(&host); status != 0)
        return status;

    window.show();
    if (smokeTest)
        reportAndQuit(window);
    return app.exec();
}
