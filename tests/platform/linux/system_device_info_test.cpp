/*
 * Feeds a table of firmware and os-release contents through temporary files and checks the machine
 * name made from them. Each case writes just the files it has, then builds a SystemDeviceInfo on
 * those paths, so the real machine's files play no part.
 */
#include "platform/linux/system_device_info.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {
// Returns void because ASSERT_TRUE needs it. A failed assertion leaves this helper only; the
// calling test goes on.
void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}
} // namespace

TEST(SystemDeviceInfo, NamesTheMachineFromTheFirmwareElseFromTheDistribution)
{
    // An empty optional means the file does not exist, which differs from a file with blank
    // content. The firmware " \n" exists but holds no name, so 'Fedora Linux 40' is taken from the
    // release file, without its quotes.
    const struct {
        const char* name;
        std::optional<QByteArray> firmware;
        std::optional<QByteArray> etcRelease;
        std::optional<QByteArray> libRelease;
        QString expected;
    } cases[] = {
        {"firmware name", QByteArray("ThinkPad X1 Carbon\n"),
         QByteArray("PRETTY_NAME=\"Debian GNU/Linux 12\"\n"), std::nullopt, "ThinkPad X1 Carbon"},
        {"no firmware file", std::nullopt,
         QByteArray("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                    "(bookworm)\"\nVERSION_ID=\"12\"\n"),
         std::nullopt, "Debian GNU/Linux 12 (bookworm)"},
        {"blank firmware name", QByteArray(" \n"), QByteArray("PRETTY_NAME='Fedora Linux 40'\n"),
         std::nullopt, "Fedora Linux 40"},
        {"unquoted, escaped", std::nullopt, QByteArray("PRETTY_NAME=Arch\\ Linux\n"), std::nullopt,
         "Arch Linux"},
        {"name without a pretty name", std::nullopt, QByteArray("NAME=Alpine\n"), std::nullopt, "Alpine"},
        {"only the vendor's file", std::nullopt, std::nullopt,
         QByteArray("PRETTY_NAME=\"Ubuntu 24.04 LTS\"\n"), "Ubuntu 24.04 LTS"},
        {"nothing readable", std::nullopt, std::nullopt, std::nullopt, "Linux"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, or a firmware file left by an earlier one would answer for
        // the cases that have none.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString firmware = dir.filePath(QStringLiteral("product_name"));
        const QString etc = dir.filePath(QStringLiteral("etc-os-release"));
        const QString lib = dir.filePath(QStringLiteral("lib-os-release"));
        if (c.firmware)
            write(firmware, *c.firmware);
        if (c.etcRelease)
            write(etc, *c.etcRelease);
        if (c.libRelease)
            write(lib, *c.libRelease);
        // The release files are passed as a list, etc before lib. With neither them nor the
        // firmware file, the name falls back to "Linux".
        EXPECT_EQ(SystemDeviceInfo(firmware, {etc, lib}).modelName(), c.expected);
    }
}
