// Starts the real `zelk` program under the offscreen platform, from the build and once installed.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Runs `program --smoke-test` offscreen with user folders of its own; what it printed.
QString smokeTest(const QString& program)
{
    QTemporaryDir home;
    QProcess zelk;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    zelk.setProcessEnvironment(env);
    zelk.start(program, {QStringLiteral("--smoke-test")});
    EXPECT_TRUE(zelk.waitForFinished(30000)) << zelk.readAllStandardError().toStdString();
    EXPECT_EQ(zelk.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zelk.exitCode(), 0) << zelk.readAllStandardError().toStdString();
    return QString::fromUtf8(zelk.readAllStandardOutput());
}
} // namespace

TEST(ZelkProgram, StartsShowsTheRootViewAndExitsCleanly)
{
    const QString out = smokeTest(QStringLiteral(ZELK_BINARY_DIR "/bin/zelk"));
    EXPECT_TRUE(out.contains(QStringLiteral("window: Zelk 1280x820"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("root: MainApp"))) << out.toStdString();
}

// `cmake --install` of the build: the program, its libraries and what puts it
// in a desktop's menu; the installed program starts from the link in bin.
TEST(ZelkProgram, InstallsWhereDesktopsFindItAndRunsFromThere)
{
    QTemporaryDir prefix;
    QProcess install;
    install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(ZELK_BINARY_DIR),
                                            QStringLiteral("--prefix"), prefix.path()});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    const QDir root(prefix.path());
    const QString bin = root.filePath(QStringLiteral("bin/zelk"));
    EXPECT_TRUE(QFileInfo(bin).isSymLink());
    const QDir program = QFileInfo(QFileInfo(bin).canonicalFilePath()).dir();
    for (const char* name : {"zelk", "libApp.so", "libZelkPlatform.so"})
        EXPECT_TRUE(program.exists(QString::fromLatin1(name))) << name;
    QFile entry(root.filePath(QStringLiteral("share/applications/app.zelk.Zelk.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString desktop = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nExec=zelk\n")));
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nIcon=app.zelk.Zelk\n")));
    EXPECT_TRUE(root.exists(QStringLiteral("share/icons/hicolor/512x512/apps/app.zelk.Zelk.png")));
    EXPECT_TRUE(root.exists(QStringLiteral("share/metainfo/app.zelk.Zelk.metainfo.xml")));

    EXPECT_TRUE(smokeTest(bin).contains(QStringLiteral("root: MainApp")));
}
