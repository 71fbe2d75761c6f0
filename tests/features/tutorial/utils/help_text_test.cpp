/*
 * Pins how the help pages' text is searched and laid out. HelpSearch::normalize() folds case and
 * French accents, and HelpSearch::matches() needs each word of a query to be found in a guide.
 * HelpBody::parse() cuts a body into paragraphs, list items and gaps, one for each line.
 */
#include "features/tutorial/utils/help_body.h"
#include "features/tutorial/utils/help_search.h"

#include <gtest/gtest.h>

namespace {
// The summary is left empty, so a match in these tests can come only from the title, the keywords
// or the sections.
HelpGuide guide(const QString& id, L title, QStringList keywords = {}, QList<HelpSection> sections = {})
{
    return HelpGuide{.id = id,
                     .title = std::move(title),
                     .summary = {},
                     .sections = std::move(sections),
                     .keywords = std::move(keywords)};
}

using Kind = HelpParagraph::Kind;
} // namespace

TEST(HelpSearch, NormalizesCaseAndTheFrenchAccents)
{
    // Input first, expected text second. Both the capital "É" and the small "é" end as "e".
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Thème SOMBRE"), QStringLiteral("theme sombre")},
        {QStringLiteral("àâä éèêë îï ôö ùûü ç"), QStringLiteral("aaa eeee ii oo uuu c")},
        {QStringLiteral("ÉPARGNE Ça"), QStringLiteral("epargne ca")},
        // Other characters stay as they are.
        {QStringLiteral("œil ñ €"), QStringLiteral("œil ñ €")},
    };
    for (const auto& [text, normalized] : cases)
        EXPECT_EQ(HelpSearch::normalize(text), normalized) << text.toStdString();
}

// The words of a query may be found in different places and in either language.
TEST(HelpSearch, EveryWordMustOccurSomewhere)
{
    // "sombre" is only a keyword here and "thème" only in the title, so "Thème sombre" needs both
    // fields to match.
    const HelpGuide dark = guide(QStringLiteral("preferences"),
                                 {QStringLiteral("Langue, thème"), QStringLiteral("Language, theme")},
                                 {QStringLiteral("sombre")});
    const HelpGuide themeOnly =
        guide(QStringLiteral("other"), {QStringLiteral("Thème"), QStringLiteral("Theme")});
    // Has no keywords: "seuil" is in the French section body, and "threshold alerts" joins the
    // English body with the English section title.
    const HelpGuide inBody =
        guide(QStringLiteral("body"), {QStringLiteral("Budgets"), QStringLiteral("Budgets")}, {},
              {HelpSection{.title = {QStringLiteral("Alertes"), QStringLiteral("Alerts")},
                           .body = {QStringLiteral("Le seuil d'alerte…"), QStringLiteral("The threshold…")},
                           .tips = {{QStringLiteral("astuce cachée"), QStringLiteral("hidden tip")}}}});
    struct Case {
        QString query;
        // One expected answer for each guide, in the order in which they are built above.
        bool dark, themeOnly, inBody;
    };
    // A query of blanks holds no word that could fail, so it matches all three guides, as an empty
    // one does. Part of a word is enough: "budg" finds "Budgets".
    const Case cases[] = {
        {QStringLiteral("  Thème   sombre  "), true, false, false},
        {QStringLiteral("THEME"), true, true, false},
        {QStringLiteral(" \t "), true, true, true},
        {QString(), true, true, true},
        {QStringLiteral("budg"), false, false, true},
        {QStringLiteral("seuil"), false, false, true},
        {QStringLiteral("threshold alerts"), false, false, true},
        // Tips are not searched.
        {QStringLiteral("cachée"), false, false, false},
        {QStringLiteral("zzz"), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HelpSearch::matches(dark, c.query), c.dark) << c.query.toStdString();
        EXPECT_EQ(HelpSearch::matches(themeOnly, c.query), c.themeOnly) << c.query.toStdString();
        EXPECT_EQ(HelpSearch::matches(inBody, c.query), c.inBody) << c.query.toStdString();
    }
}

// A marker makes an item only when a space and some text follow it; otherwise the line stays a
// paragraph, marker included.
TEST(HelpBody, SplitsLinesIntoParagraphsItemsAndGaps)
{
    // The outer spaces of a line are dropped, and so are extra spaces after a marker: "  1.
    // spaced  " gives "1." and "spaced".
    const QString body = QStringLiteral("Intro line  \n"
                                        "\n"
                                        "- a hyphen item\n"
                                        "• a bullet item\n"
                                        "12. a numbered step\n"
                                        "•No space after the bullet\n"
                                        "3.no space after the number\n"
                                        "  1.   spaced  \n"
                                        "-");
    // A hyphen is turned into the bullet sign, while a number keeps its own digits and dot. The
    // lone "-" has no text after it and is kept as a paragraph.
    const QList<HelpParagraph> expected{
        {Kind::paragraph, {}, QStringLiteral("Intro line")},
        {Kind::gap},
        {Kind::item, QStringLiteral("•"), QStringLiteral("a hyphen item")},
        {Kind::item, QStringLiteral("•"), QStringLiteral("a bullet item")},
        {Kind::item, QStringLiteral("12."), QStringLiteral("a numbered step")},
        {Kind::paragraph, {}, QStringLiteral("•No space after the bullet")},
        {Kind::paragraph, {}, QStringLiteral("3.no space after the number")},
        {Kind::item, QStringLiteral("1."), QStringLiteral("spaced")},
        {Kind::paragraph, {}, QStringLiteral("-")},
    };
    EXPECT_EQ(HelpBody::parse(body), expected);
}
