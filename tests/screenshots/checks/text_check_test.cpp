/*
 * Runs textFindings on a single kit label whose text and width the test sets, with no screen
 * rendered. Both tests walk a table of cases and expect exactly one finding or none, so the other
 * rules must stay silent on these texts too. As the label is a QWidget, a QApplication has to
 * exist before the tests run.
 */
#include "screenshots/checks/text_check.h"
#include "ui/kit/desk_label.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {
QList<ScreenFinding> findingsFor(QWidget* label, bool french)
{
    // The label is root and only widget at once; the image stays empty because textFindings never
    // reads it.
    const RenderedScreen screen{QStringLiteral("fixture"), label, {}, label->size(), false, french};
    return textFindings(screen, {label});
}

TEST(TextCheck, ReportsAnAmountCutButNotOneThatShrinksNorATextCutAfterItsAmount)
{
    // The first and third cases share text and width, so only the shrinking accounts for the
    // different result.
    const struct {
        const char* name;
        const char* text;
        int width;
        bool figure; // drawn smaller, then on two lines, before it is cut
        bool found;
    } cases[] = {
        {"an amount cut in its currency", "47 105 083.25 MGA", 110, false, true},
        {"an amount cut in its digits", "+21 958 219.25 MGA", 60, false, true},
        {"the same amount as a figure", "47 105 083.25 MGA", 110, true, false},
        {"a text cut after its whole amount", "Il reste 5 000 MGA à réserver pour atteindre l'objectif", 170,
         false, false},
        {"a text with no amount, cut", "Courses du marché de samedi matin", 80, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeskLabel label(QString::fromUtf8(c.text), {14, 600});
        if (c.figure)
            label.setShrinkToFit(11);
        label.resize(c.width, 60);
        const QList<ScreenFinding> findings = findingsFor(&label, true);
        // Has to be fatal, as first() below needs a list that is not empty.
        ASSERT_EQ(findings.size(), c.found ? 1 : 0) << label.shownText().toStdString();
        if (c.found) {
            EXPECT_TRUE(findings.first().reason.contains(QStringLiteral("elided amount")));
        }
    }
}

TEST(TextCheck, ReportsABlankBeforeAColonOnAnEnglishScreenOnly)
{
    const struct {
        const char* text;
        bool french;
        bool found;
    } cases[] = {
        {"Biggest expense : 12 500 MGA", false, true},
        {"Biggest expense: 12 500 MGA", false, false},
        {"Plus grosse dépense : 12 500 MGA", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DeskLabel label(QString::fromUtf8(c.text), {14});
        // Leaves room for the whole text, so that the rule on cut amounts adds no finding.
        label.resize(600, 30);
        const QList<ScreenFinding> findings = findingsFor(&label, c.french);
        ASSERT_EQ(findings.size(), c.found ? 1 : 0);
        if (c.found) {
            EXPECT_TRUE(findings.first().reason.contains(QStringLiteral("colon")));
        }
    }
}
} // namespace
