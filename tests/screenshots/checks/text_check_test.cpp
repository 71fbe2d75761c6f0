#include "screenshots/checks/text_check.h"
#include "ui/kit/desk_label.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {
QList<ScreenFinding> findingsFor(QWidget* label, bool french)
{
    const RenderedScreen screen{QStringLiteral("fixture"), label, {}, label->size(), false, french};
    return textFindings(screen, {label});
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
        label.resize(600, 30);
        const QList<ScreenFinding> findings = findingsFor(&label, c.french);
        ASSERT_EQ(findings.size(), c.found ? 1 : 0);
        if (c.found) {
            EXPECT_TRUE(findings.first().reason.contains(QStringLiteral("colon")));
        }
    }
}
} // namespace
