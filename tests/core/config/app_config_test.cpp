/*
 * Checks how key=value text becomes an AppConfig and how start-up reacts to a bad file. Parsing is
 * tried on text in memory, while the start-up step reads real paths and, on success, fills the
 * configuration that AppConfig::current() returns.
 */
#include "app/start_up.h"
#include "core/config/app_config.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AppConfig, ReadsKeyValueLinesAndKeepsEqualsInsideValues)
{
    const AppConfig config = AppConfig::parse(QStringLiteral(
        "API_URL=https://api.zelk.test/v1/\r\n# comment\n\nCODE_VERSION = 2.3.0\nTOKEN_HINT=a=b=c\nQUOTED=\"x y\"\nnoequals\n"));
    // Both the carriage return and the closing slash are gone from the address.
    EXPECT_EQ(config.apiUrl(), QStringLiteral("https://api.zelk.test/v1"));
    EXPECT_EQ(config.codeVersion(), QStringLiteral("2.3.0"));
    // The line is split at its first equals sign, so TOKEN_HINT=a=b=c keeps a=b=c.
    EXPECT_EQ(config.value(QStringLiteral("TOKEN_HINT")), QStringLiteral("a=b=c"));
    EXPECT_EQ(config.value(QStringLiteral("QUOTED")), QStringLiteral("x y"));
    EXPECT_FALSE(config.contains(QStringLiteral("noequals")));
}

TEST(AppConfig, MissingKeyReadsEmpty)
{
    const AppConfig config = AppConfig::parse(QStringLiteral("API_URL=http://127.0.0.1:1"));
    EXPECT_FALSE(config.contains(QStringLiteral("CODE_VERSION")));
    EXPECT_TRUE(config.codeVersion().isEmpty());
}

TEST(AppConfig, EmptyOrMissingFileIsAnError)
{
    EXPECT_THROW(AppConfig::parse(QString()), ConfigurationError);
    // A file with nothing but blanks and comments counts as empty.
    EXPECT_THROW(AppConfig::parse(QStringLiteral("\n# only a comment\n")), ConfigurationError);
    EXPECT_THROW(AppConfig::loadFile(QStringLiteral("/nonexistent/.env")), ConfigurationError);
}

TEST(StartUp, ConfigurationStepRefusesAnEmptyFileAndAcceptsTheCompiledOne)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral(".env"));
    QFile file(empty);
    // Opening for writing creates the file; closing it unwritten leaves zero bytes.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(StartUp::loadConfiguration(empty));
    // Must succeed before current() is read on the next line.
    ASSERT_TRUE(StartUp::loadConfiguration(StartUp::kConfigurationPath));
    EXPECT_FALSE(AppConfig::current().apiUrl().isEmpty());
}
