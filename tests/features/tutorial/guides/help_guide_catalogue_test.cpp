/*
 * Checks the table of help guides: the ids and their order, that the texts are there in French and
 * English, that the wording shown on a desktop names no touch gesture, and how search and the
 * support contacts behave. The first four tests walk allHelpGuides(); the last two call
 * HelpGuideCatalogue::parse() themselves, so they can choose its input. The contacts depend on the
 * current AppConfig, so a config has to be made current before the table is parsed.
 */
#include "core/config/app_config.h"
#include "features/tutorial/guides/help_guide_catalogue.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/utils/help_search.h"
#include "features/tutorial/utils/tutorial_desktop_wording.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {
QStringList ids(const QList<HelpGuide>& guides)
{
    QStringList result;
    for (const HelpGuide& guide : guides)
        result.append(guide.id);
    return result;
}

// Gives the raw table, so a test can parse it again under its own config. The ":/" path names a Qt
// resource, which must be registered in the test program. EXPECT is used because gtest's ASSERT
// cannot stand in a function that returns a value.
QByteArray table()
{
    QFile file(QStringLiteral(":/assets/help/guides.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}
} // namespace

TEST(HelpGuideCatalogue, TwentyFourGuidesInTheAreasOrder)
{
    EXPECT_EQ(ids(allHelpGuides()),
              QStringList({"setup",        "home_navigation",     "balance",  "add_expense", "add_income",
                           "add_transfer", "recurring",           "history",  "categories",  "wallets",
                           "savings",      "custom_wallet_types", "planning", "budgets",     "budget_create",
                           "goals",        "subscriptions",       "ask_zelk", "analytics",   "reminders",
                           "security",     "preferences",         "my_data",  "faq"}));
    // An area can hold several guides, and they keep the order they have in the full list above.
    EXPECT_EQ(ids(HelpGuideCatalogue::guides(GuideArea::wallets)),
              QStringList({"wallets", "savings", "custom_wallet_types"}));
}

TEST(HelpGuideCatalogue, EveryTextExistsInBothLanguages)
{
    QSet<QString> seen;
    for (const HelpGuide& guide : allHelpGuides()) {
        // Ids must be unique: the help center's rows are looked up by "helpGuideRow_" followed by
        // the id.
        EXPECT_FALSE(seen.contains(guide.id));
        seen.insert(guide.id);
        const std::string id = guide.id.toStdString();
        EXPECT_TRUE(guide.color.isValid()) << id;
        EXPECT_FALSE(guide.icon.isEmpty()) << id;
        EXPECT_FALSE(guide.keywords.isEmpty()) << id;
        for (const L& text : {guide.title, guide.summary}) {
            EXPECT_FALSE(text.fr.isEmpty()) << id;
            EXPECT_FALSE(text.en.isEmpty()) << id;
        }
        EXPECT_FALSE(guide.sections.isEmpty()) << id;
        for (const HelpSection& section : guide.sections) {
            const std::string title = section.title.en.toStdString();
            EXPECT_FALSE(section.title.fr.isEmpty()) << id;
            EXPECT_FALSE(section.body.fr.trimmed().isEmpty()) << id << " / " << title;
            EXPECT_FALSE(section.body.en.trimmed().isEmpty()) << id << " / " << title;
            // The two bodies must break into the same number of lines: a French body with two line
            // breaks needs an English one with two.
            EXPECT_EQ(section.body.fr.count(QLatin1Char('\n')), section.body.en.count(QLatin1Char('\n')))
                << id << " / " << title;
            for (const L& tip : section.tips)
                EXPECT_TRUE(!tip.fr.isEmpty() && !tip.en.isEmpty()) << id << " / " << title;
        }
    }
    const QList<HelpGuide> guides = allHelpGuides();
    // Relies on the faq being the last guide, an order the first test pins.
    EXPECT_EQ(guides.last().sections.size(), 13) << "the faq";
    // The expense and income guides' balance section carries no tip.
    for (const HelpGuide& guide : guides) {
        if (guide.id == u"add_expense" || guide.id == u"add_income") {
            EXPECT_TRUE(guide.sections.last().tips.isEmpty()) << guide.id.toStdString();
        }
    }
}

// The word boundaries keep "tap" from matching inside "tape", and the Unicode option makes
// accented letters count as part of a word.
TEST(HelpGuideCatalogue, NoGuideTextSpeaksOfAPhoneOrAMissingControl)
{
    // The desktop app as it is: no bottom menu, swiping, pinching or pulling, no
    // card of all accounts, no biometric the computer lacks, and the names the
    // sidebar gives.
    static const QRegularExpression phone(
        QStringLiteral("\\b(touchez|appuyez|tap|tapping|swipe|swiping|balayez|glissez|pincez|pinch|tirez|"
                       "menu du bas|bottom menu|téléphone|phone|tous les comptes|all accounts|ask zelk|"
                       "face id|touch id|analytique|analytics)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    for (const HelpGuide& guide : allHelpGuides()) {
        QList<L> texts{guide.title, guide.summary};
        for (const HelpSection& section : guide.sections) {
            texts << section.title << section.body;
            texts.append(section.tips);
        }
        for (const L& text : texts) {
            // The texts are checked after the desktop rewording, so the table itself may hold
            // touch words as long as tutorialDesktopWording() replaces them.
            for (const QString& shown : {tutorialDesktopWording(text.fr), tutorialDesktopWording(text.en)})
                EXPECT_FALSE(phone.match(shown).hasMatch())
                    << guide.id.toStdString() << ": " << shown.toStdString();
        }
    }
}

TEST(HelpGuideCatalogue, KeywordsFindTheFaq)
{
    for (const QString& query : {QStringLiteral("whatsapp"), QStringLiteral("email")}) {
        bool found = false;
        // Other guides may match too; only a match on the faq counts.
        for (const HelpGuide& guide : allHelpGuides())
            found = found || (guide.id == u"faq" && HelpSearch::matches(guide, query));
        EXPECT_TRUE(found) << query.toStdString();
    }
}

TEST(HelpGuideCatalogue, SupportContactsShowOnlyWhenConfigured)
{
    // Takes the last section of the faq as the one with the contacts. Without a faq it gives empty
    // texts, which the check for "Profile → Help & Support" below would catch.
    auto contacts = [](const QList<std::pair<QString, HelpGuide>>& guides) {
        for (const auto& [area, guide] : guides)
            if (guide.id == u"faq")
                return guide.sections.last().body;
        return L{};
    };
    AppConfig config;
    config.set(QStringLiteral("API_URL"), QStringLiteral("http://127.0.0.1:9"));
    AppConfig::setCurrent(config);
    const L hidden = contacts(HelpGuideCatalogue::parse(table()));
    EXPECT_FALSE(hidden.fr.contains(QStringLiteral("WhatsApp")));
    EXPECT_FALSE(hidden.en.contains(QStringLiteral("Email")));
    // Without contacts the section keeps the rest of its text.
    EXPECT_TRUE(hidden.en.contains(QStringLiteral("Profile → Help & Support")));

    config.set(QStringLiteral("SUPPORT_WHATSAPP"), QStringLiteral("+261 34 00 000 00"));
    config.set(QStringLiteral("SUPPORT_EMAIL"), QStringLiteral("help@example.org"));
    AppConfig::setCurrent(config);
    // The same table is parsed a second time; only the current config has changed in between.
    const L shown = contacts(HelpGuideCatalogue::parse(table()));
    EXPECT_TRUE(shown.fr.contains(QStringLiteral("• WhatsApp : +261 34 00 000 00")));
    EXPECT_TRUE(shown.en.contains(QStringLiteral("• Email: help@example.org")));
}

TEST(HelpGuideCatalogue, ATableThatDoesNotReadGivesNoGuide)
{
    EXPECT_TRUE(HelpGuideCatalogue::parse("not json").isEmpty());
    // None of the three entries makes a guide: the first has an empty id, the second has a title
    // but no id, and the third is a number instead of an object.
    EXPECT_TRUE(HelpGuideCatalogue::parse(R"({"guides":[{"id":""},{"title":{"fr":"x"}}, 3]})").isEmpty());
}
