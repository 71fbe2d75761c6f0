/*
 * Runs the Linux layers against real files in temporary folders and checks what reaches the disk,
 * which URLs are refused and which layers get registered. Each test builds its own objects, and
 * its own QTemporaryDir where files are involved, so no state passes from one test to the next.
 */
#include "platform/linux/desktop_url_launcher.h"
#include "platform/linux/file_crash_reporter.h"
#include "platform/linux/register_platform_plugins.h"
#include "platform/linux/settings_preferences_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(FileCrashReporter, WritesReportsOnlyWhenEnabledAndNeverTokens)
{
    QTemporaryDir dir;
    FileCrashReporter reporter(dir.filePath(QStringLiteral("crash-reports")));
    // Collection is still off here, so the call must not even create the folder.
    reporter.recordError(QStringLiteral("ignored"), {}, true);
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("crash-reports"))).exists());

    reporter.setCollectionEnabled(true);
    reporter.recordError(
        QStringLiteral("request failed: Authorization: Bearer abc.def-123 {\"accessToken\":\"s3cr3t\"}"),
        QStringLiteral("password=hunter2 eyJhbGciOi.eyJzdWIi.sig"), true);
    const QStringList files = QDir(dir.filePath(QStringLiteral("crash-reports"))).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile file(dir.filePath(QStringLiteral("crash-reports/") + files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(report.contains(QStringLiteral("fatal: true")));
    EXPECT_TRUE(report.contains(QStringLiteral("request failed")));
    // The report keeps "request failed" but loses the secret in each of four shapes: a bearer
    // header, a JSON field, a key=value pair and a bare dotted token.
    for (const char* secret : {"abc.def-123", "s3cr3t", "hunter2", "eyJhbGciOi"})
        EXPECT_FALSE(report.contains(QString::fromLatin1(secret))) << secret;
    // In Qt's permission flags 0x0070 is the group and 0x0007 everyone else, so the folder must be
    // closed to both.
    EXPECT_EQ(QFile::permissions(dir.filePath(QStringLiteral("crash-reports"))) & 0x0077, 0);
}

TEST(SettingsPreferencesStore, KeepsTypesAcrossReloadAndKeysWithSlashes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    {
        // The block destroys this store before the next one opens the same path, so the later
        // reads cannot be answered by this object.
        SettingsPreferencesStore store(path);
        store.setValue(QStringLiteral("language"), QStringLiteral("fr"));
        store.setValue(QStringLiteral("count"), 42);
        store.setValue(QStringLiteral("flag"), true);
        store.setValue(QStringLiteral("cache/user 7"), QStringLiteral("[1,2]"));
        EXPECT_TRUE(store.sync());
    }
    SettingsPreferencesStore store(path);
    EXPECT_EQ(store.getString(QStringLiteral("language")), QStringLiteral("fr"));
    EXPECT_EQ(store.getInt(QStringLiteral("count")), 42);
    EXPECT_EQ(store.getBool(QStringLiteral("flag")), true);
    // Text that is no boolean reads as absent, not as false.
    EXPECT_EQ(store.getBool(QStringLiteral("language")), std::nullopt);
    EXPECT_EQ(store.getString(QStringLiteral("cache/user 7")), QStringLiteral("[1,2]"));
    EXPECT_TRUE(store.keys().contains(QStringLiteral("cache/user 7")));
    store.remove(QStringLiteral("cache/user 7"));
    EXPECT_FALSE(store.contains(QStringLiteral("cache/user 7")));

    // Without a sync, the event loop writes the change to the file, once the changes settle.
    store.setValue(QStringLiteral("language"), QStringLiteral("en"));
    // Reads the file itself, since the store would already answer "en" from memory. A file that
    // fails to open counts as not written, and the wait goes on.
    const auto written = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("language=en");
    };
    // Holds only because no event loop has run since setValue; qWaitFor then runs one.
    EXPECT_FALSE(written());
    EXPECT_TRUE(QTest::qWaitFor(written));
}

TEST(DesktopUrlLauncher, RefusesSchemesOtherThanWebAndMail)
{
    DesktopUrlLauncher launcher;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "zelk://x", "ftp://host/file", ""})
        EXPECT_FALSE(launcher.openUrl(QUrl(QString::fromLatin1(url)))) << url;
}

TEST(RegisterPlatformPlugins, RegistersTheLayersInOrder)
{
    QTemporaryDir dir;
    // `dir` is declared first, so it outlives the registry whose paths lie in it.
    const PlatformRegistry r = registerPlatformPlugins({dir.path(), dir.filePath(QStringLiteral("p.ini"))});
    // List equality includes order: a layer added, dropped or moved must be changed here too.
    EXPECT_EQ(r.registered, (QStringList{"device_info", "file_picker", "file_selector", "firebase_core",
                                         "firebase_crashlytics", "firebase_messaging", "local_notifications",
                                         "secure_storage", "geolocator", "in_app_review", "local_auth",
                                         "window_utilities", "shared_preferences", "url_launcher"}));
    EXPECT_TRUE(r.clock && r.preferences && r.secureStorage && r.crashReporter && r.windowStyling &&
                r.location && r.notifications);
}
