// Starts the real `zelk` program under the offscreen platform.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ZelkProgram, StartsShowsTheRootViewAndExitsCleanly)
{
    QTemporaryDir home;
    QProcess zelk;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    zelk.setProcessEnvironment(env);
    zelk.start(QStringLiteral(ZELK_BINARY_DIR "/bin/zelk"), {QStringLiteral("--smoke-test")});
    ASSERT_TRUE(zelk.waitForFinished(30000)) << zelk.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(zelk.readAllStandardOutput());
    EXPECT_EQ(zelk.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zelk.exitCode(), 0) << zelk.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("window: Zelk 1280x820"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("root: MainApp"))) << out.toStdString();
}
