/*
 * Checks the French and English text tables against each other and the ways of reading them.
 * TextTables loads a JSON object of key and text pairs, zelkText looks a key up in one language,
 * and AppLocalizations wraps that lookup in named getters. A key without a text is shown as
 * itself, so a gap in a table is visible on screen rather than fatal. Damaged files, too, give a
 * smaller or empty table and no exception.
 */
#include "core/localization/app_localizations.h"
#include "core/localization/text_tables.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TextTables, BothLanguagesHaveTheSameKeysAndNoEmptyText)
{
    const TextTable& french = TextTables::table(AppLanguage::french);
    const TextTable& english = TextTables::table(AppLanguage::english);
    // An exact count, so adding or removing a text means changing this number as well.
    EXPECT_EQ(french.size(), 1107);
    QStringList frenchKeys = french.keys(), englishKeys = english.keys();
    // Sorted so that the comparison does not depend on the order in which a table yields its keys.
    frenchKeys.sort();
    englishKeys.sort();
    EXPECT_EQ(frenchKeys, englishKeys);

    static const QRegularExpression keyShape(QStringLiteral("^[a-z0-9_]+$"));
    for (const TextTable* table : {&french, &english}) {
        for (auto it = table->cbegin(); it != table->cend(); ++it) {
            EXPECT_TRUE(keyShape.match(it.key()).hasMatch()) << it.key().toStdString();
            // Trimmed first, so a text made of spaces fails like an empty one.
            EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString();
        }
    }
}

TEST(TextTables, PlaceholdersAreTheSameInBothLanguages)
{
    // Matches letters between braces, such as {percentage}; braces with digits or nothing inside
    // do not count.
    static const QRegularExpression placeholder(QStringLiteral("\\{[A-Za-z]+\\}"));
    auto placeholders = [](const QString& text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        // Languages may order their words differently, so "{a} {b}" equals "{b} {a}". Repeats stay
        // in the list, so "{a}" does not equal "{a} {a}".
        found.sort();
        return found;
    };
    const TextTable& french = TextTables::table(AppLanguage::french);
    // Going through the French keys is enough because the test above holds both key sets equal.
    for (auto it = french.cbegin(); it != french.cend(); ++it)
        EXPECT_EQ(placeholders(it.value()), placeholders(zelkText(false, it.key())))
            << it.key().toStdString();
}

TEST(ZelkText, LooksUpByLanguageAndShowsAMissingKeyAsItself)
{
    // The rows include a text with a line break, a date pattern with quoted letters, an unknown
    // key and the empty key, which comes back empty because a missing key is returned unchanged.
    const struct {
        bool french;
        const char* key;
        const char* text;
    } cases[] = {
        {true, "skip", "Passer"},
        {false, "skip", "Skip"},
        {true, "add", "Dépenser"},
        {true, "transactions_2", "Opérations"},
        {false, "transactions_2", "Transactions"},
        {true, "your_money_nfinally_clear", "Votre argent,\nenfin clair."},
        {true, "eeee_d_mmmm_y_at_hh_mm", "EEEE d MMMM y 'à' HH:mm"},
        {false, "kb", "KB"},
        {true, "no_such_key", "no_such_key"},
        {false, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zelkText(c.french, QString::fromUtf8(c.key)), QString::fromUtf8(c.text)) << c.key;

    // The lookup leaves {percentage} in the text and the caller fills it in: 80 gives "80%
    // utilisé".
    EXPECT_EQ(zelkText(true, QStringLiteral("used_percentage")).replace(QStringLiteral("{percentage}"), "80"),
              QStringLiteral("80% utilisé"));
    EXPECT_EQ(
        zelkText(false, QStringLiteral("used_percentage")).replace(QStringLiteral("{percentage}"), "80"),
        QStringLiteral("80% used"));
}

TEST(AppLocalizations, GettersReadTheirKeyInTheObjectsLanguage)
{
    const AppLocalizations french(AppLanguage::french);
    const AppLocalizations english(AppLanguage::english);
    EXPECT_EQ(english.passwordMin8(), english.translate(QStringLiteral("password_min_8")));
    EXPECT_EQ(french.errorOccurred(), QStringLiteral("Une erreur s'est produite"));
    EXPECT_EQ(english.errorOccurred(), QStringLiteral("An error occurred"));
    EXPECT_EQ(french.zelkAvailable(), zelkText(true, QStringLiteral("zelk_available")));
    EXPECT_EQ(french.translate(QStringLiteral("place_kind_spaceport")),
              QStringLiteral("place_kind_spaceport"));
}

TEST(AppLanguage, CodesAndTheFrenchDefault)
{
    EXPECT_EQ(appLanguageFromCode(QStringLiteral("en")), AppLanguage::english);
    // The code is compared exactly: neither capitals nor a trailing space are forgiven, so "EN"
    // and "en " fall back to French.
    for (const char* code : {"fr", "", "de", "EN", "en "})
        EXPECT_EQ(appLanguageFromCode(QString::fromLatin1(code)), AppLanguage::french) << code;
    EXPECT_EQ(appLanguageCode(AppLanguage::english), QStringLiteral("en"));
    EXPECT_EQ(toString(AppLanguage::french), QStringLiteral("AppLanguage.french"));
}

TEST(TextTables, ADamagedTableFileReadsAsEmptyOrPartial)
{
    QTemporaryDir dir;
    // Returns the file's path. The QFile is destroyed on return, which flushes and closes it
    // before load opens the same path.
    const auto write = [&](const char* name, const QByteArray& content) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    // Cut off in the middle of a string, so the document does not parse and even the key already
    // seen is lost.
    EXPECT_TRUE(TextTables::load(write("broken.json", "{\"skip\": \"Pas")).isEmpty());
    // Valid JSON, but a list at the top has no keys to read.
    EXPECT_TRUE(TextTables::load(write("list.json", "[\"skip\"]")).isEmpty());
    EXPECT_TRUE(TextTables::load(dir.filePath(QStringLiteral("absent.json"))).isEmpty());
    // Members that are not strings are dropped one by one: count and list go, skip stays.
    const TextTable mixed = TextTables::load(write("mixed.json", R"({"skip":"Skip","count":3,"list":[1]})"));
    EXPECT_EQ(mixed, (TextTable{{"skip", "Skip"}}));
}
