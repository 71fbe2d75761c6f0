// Test main: a QApplication on the offscreen platform, with the user folders
// moved into a temporary directory so no test touches the real ones.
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
    return RUN_ALL_TESTS();
}
