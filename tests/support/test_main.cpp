// Test main: a QApplication on the offscreen platform, with the user folders
// moved into a temporary directory so no test touches the real ones.
#include "features/tutorial/services/tutorial_service.h"
#include "support/platform_doubles.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Outside the shared temporary folder, which the app never uses for its own files.
    QTemporaryDir home(QStringLiteral(ZELK_BINARY_DIR "/test-home-XXXXXX"));
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(var, (home.path() + u'/' + QString::fromLatin1(var)).toUtf8());
    // Qt's test mode puts the standard folders under $HOME/.qttest: without
    // this, programs running in parallel would share (and wipe) one cache.
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZelkTests"));
    QCoreApplication::setApplicationName(QStringLiteral("ZelkTests"));
    testing::InitGoogleMock(&argc, argv);
    // Screens ask for their tour once shown: the process-wide player keeps them
    // switched off here, over a store of its own. Tour tests use their own player.
    TestPlatform::install();
    TutorialService::instance().setEnabled(false);
    return RUN_ALL_TESTS();
}
