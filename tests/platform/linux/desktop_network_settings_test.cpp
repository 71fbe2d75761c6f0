// The network settings of the desktop: the first settings program installed,
// the session's own desktop first, started by its fixed name and arguments.
#include "platform/linux/desktop_network_settings.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {
// A program in `dir` that writes the arguments it was given to `dir`/started.
QString install(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile script(path);
    // A function that returns a value can't use the ASSERT macros, so a failure is recorded here
    // and the test goes on.
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // The script prints its own path and then each argument on a line of its own, so a test can
    // tell "one argument with a blank" from "two arguments". Only %1 is filled in by arg(); the %s
    // belongs to printf.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '%1'\n")
                     .arg(dir.filePath(QStringLiteral("started")))
                     .toUtf8());
    script.close();
    // Without the execute permission the file would not count as a program that can be started.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}
} // namespace

TEST(DesktopNetworkSettings, FindsTheFirstInstalledSettingsTheSessionsDesktopFirst)
{
    // Each row gives the programs present, the session's desktop name and the expected choice.
    // Where two are installed the list order often differs from the order of preference, and
    // "ubuntu:KDE" shows that the name may be a colon-separated list.
    const struct {
        const char* name;
        QStringList installed;
        QString desktop;
        std::optional<QString> program;
        QStringList arguments;
    } cases[] = {
        {"GNOME's on its network page",
         {"gnome-control-center", "nm-connection-editor"},
         "GNOME",
         "gnome-control-center",
         {"network"}},
        {"KDE's before GNOME's in a KDE session",
         {"gnome-control-center", "systemsettings"},
         "KDE",
         "systemsettings",
         {"kcm_networkmanagement"}},
        {"KDE 5's", {"systemsettings5"}, "ubuntu:KDE", "systemsettings5", {"kcm_networkmanagement"}},
        {"GNOME's first in another session",
         {"systemsettings", "gnome-control-center"},
         "XFCE",
         "gnome-control-center",
         {"network"}},
        {"else the connection editor", {"nm-connection-editor"}, "GNOME", "nm-connection-editor", {}},
        {"none installed", {}, "GNOME", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each row, so programs installed for an earlier row can't be found by
        // a later one.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const QString& program : c.installed)
            install(dir, program);
        // Only this directory is searched, which keeps the settings programs of the machine
        // running the tests out of the result.
        const auto found = DesktopNetworkSettings::find(c.desktop, {dir.path()});
        ASSERT_EQ(found.has_value(), c.program.has_value());
        if (!found)
            continue;
        // The result holds the full path, not the bare name, so what is started is the very file
        // that was found.
        EXPECT_EQ(found->program, dir.filePath(*c.program));
        EXPECT_EQ(found->arguments, c.arguments);
    }
}

// Started as a program of its own: a name with a shell's characters stays a name.
TEST(DesktopNetworkSettings, OpenStartsTheProgramWithItsArguments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = install(dir, QStringLiteral("gnome-control-center"));
    const auto found = DesktopNetworkSettings::find(QStringLiteral("GNOME"), {dir.path()});
    ASSERT_TRUE(found.has_value());
    DesktopNetworkSettings settings(*found);
    ASSERT_TRUE(settings.open());
    QFile started(dir.filePath(QStringLiteral("started")));
    // The shell creates the output file before printf fills it. Waiting for existence alone could
    // read an empty file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.exists() && started.size() > 0; }, 5000));
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    // The first line is the path the script was started by, the second its one argument.
    EXPECT_EQ(QString::fromUtf8(started.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{program, QStringLiteral("network")}));

    // If a shell read this name, it would run "touch" on the second path after the semicolon. As a
    // plain file name it doesn't exist, so open() fails and no file x appears.
    DesktopNetworkSettings missing(
        {dir.filePath(QStringLiteral("absent; touch ")) + dir.filePath(QStringLiteral("x")), {}});
    EXPECT_FALSE(missing.open());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x"))));
}
