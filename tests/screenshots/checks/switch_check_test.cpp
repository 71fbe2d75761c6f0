/*
 * Tests switchFindings on painted images instead of real screens. page() gives the built image, a
 * painter alters a second copy into the switched one, and a bare 400 × 300 widget stands as root.
 * Having no children, the root excuses no region as a spinner or varying widget, so only the pixel
 * rules decide.
 */
#include "screenshots/checks/switch_check.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// A light page with a card and a line of text, as a screen built in its theme shows it.
QImage page()
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(0xFFF5F5F5));
    QPainter p(&image);
    p.fillRect(40, 40, 200, 120, Qt::white);
    p.fillRect(60, 70, 120, 12, QColor(0xFF1F2937));
    return image;
}

TEST(SwitchCheck, AllowsACaretAndRefusesAnyOtherChange)
{
    // The blend moves a channel by 0xF5 - 0xF1 = 4, within kChannel's 6; the caret is 1 × 20 px,
    // within 3 × 64.
    const struct {
        const char* name;
        std::function<void(QPainter&)> change;
        bool found;
    } cases[] = {
        {"the same image", [](QPainter&) {}, false},
        {"a rounding step of a blend", [](QPainter& p) { p.fillRect(0, 180, 400, 120, QColor(0xFFF1F1F1)); },
         false},
        {"a caret shown in one grab only", [](QPainter& p) { p.fillRect(190, 66, 1, 20, Qt::black); }, false},
        {"a card left in the other theme's colour",
         [](QPainter& p) { p.fillRect(40, 40, 200, 120, Qt::black); }, true},
        {"an icon in another colour", [](QPainter& p) { p.fillRect(300, 200, 16, 16, Qt::blue); }, true},
        {"a line moved down by a pixel",
         [](QPainter& p) {
             // Only row 70, now white, and row 82, now dark, differ: two strips 120 px wide, too
             // wide for a caret.
             p.fillRect(60, 70, 120, 12, Qt::white);
             p.fillRect(60, 71, 120, 12, QColor(0xFF1F2937));
         },
         true},
    };
    QWidget root;
    root.resize(400, 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage switched = page();
        {
            QPainter p(&switched);
            c.change(p);
        }
        const QList<ScreenFinding> findings = switchFindings(page(), switched, &root);
        EXPECT_EQ(!findings.isEmpty(), c.found);
    }
}

TEST(SwitchCheck, NamesEveryRegionThatDiffers)
{
    QImage switched = page();
    {
        QPainter p(&switched);
        // Gaps of at least 47 px keep the five regions apart. They cover 400 to 480 px, so the
        // last one drawn is reported first.
        for (int i = 0; i < 5; ++i)
            p.fillRect(10 + 70 * i, 250, 20 + i, 20, Qt::red);
    }
    QWidget root;
    root.resize(400, 300);
    const QList<ScreenFinding> findings = switchFindings(page(), switched, &root);
    // The three largest by name, then the rest counted.
    ASSERT_EQ(findings.size(), 4);
    EXPECT_TRUE(findings.at(0).reason.contains(QStringLiteral("24 × 20 px region at (290, 250)")));
    EXPECT_TRUE(findings.at(3).reason.contains(QStringLiteral("2 more regions")));
    // A size mismatch alone gives a finding, before pixels are compared.
    EXPECT_FALSE(switchFindings(page(), page().scaled(200, 150), &root).isEmpty());
}
} // namespace
