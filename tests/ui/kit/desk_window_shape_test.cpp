/*
 * Checks that a frameless window is cut by its mask to a rounded rectangle and that the pixels
 * left inside are painted opaque. One test opens a real menu popup in the light and the dark theme
 * and hands it to a helper that reads the mask first, then the painted image. The other resizes a
 * plain window and compares its mask with the region computed for that size. Both wait for the
 * window to be exposed before they read the mask.
 */
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_window_shape.h"
#include "ui/theme/theme_switch.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Without a compositor a see-through pixel shows black: the window must keep
// only its rounded shape, and paint every pixel it keeps opaque.
void expectShapedAndOpaque(QWidget& window, qreal radius)
{
    const QRegion kept = window.mask();
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(kept.boundingRect(), window.rect());
    const int w = window.width();
    const int h = window.height();
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
        EXPECT_FALSE(kept.contains(corner)) << corner.x() << "," << corner.y();
    for (const QPoint edge : {QPoint(w / 2, 0), QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1)})
        EXPECT_TRUE(kept.contains(edge)) << edge.x() << "," << edge.y();
    // The rounded corner is cut where the painted one is, not as a square.
    const int inset = int(radius * 0.4);
    // An arc of radius r crosses the diagonal about 0.29 r from each side, so a point at 0.4 r
    // lies just inside it. For a radius of 12 the arc passes near 3.5 and the point is (4, 4); a
    // square notch 12 px wide would lose it.
    EXPECT_TRUE(kept.contains(QPoint(inset, inset)));

    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal scale = image.devicePixelRatio();
    int seeThrough = 0;
    // Iterating a QRegion gives rectangles that do not overlap, so a kept pixel is tested once and
    // the cut corners are left out.
    for (const QRect& band : kept) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x) {
                // The mask counts logical pixels and the grabbed image device pixels: at a scale
                // of 2, (10, 5) in the mask is read at (20, 10).
                if (qAlpha(image.pixel(int(x * scale), int(y * scale))) < 255)
                    ++seeThrough;
            }
        }
    }
    EXPECT_EQ(seeThrough, 0);
}
} // namespace

TEST(DeskWindowShape, MenuPopupIsCutToItsRoundedShapeInBothThemes)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ThemeSwitch::apply(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        QWidget owner;
        owner.resize(400, 300);
        owner.show();
        auto* popup = new DeskMenuPopup(
            {{QStringLiteral("Modifier")}, {QStringLiteral("Supprimer"), {}, true}}, &owner);
        popup->popUp(QRect(owner.mapToGlobal(QPoint(20, 20)), QSize(28, 28)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        expectShapedAndOpaque(*popup, DeskMenuPopup::Look{}.radius);
        popup->close();
    }
    // The last pass leaves the dark theme applied, and it would outlive this test.
    ThemeSwitch::apply(AppTheme::lightTheme());
}

TEST(DeskWindowShape, ShapeFollowsTheWindowsSize)
{
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    DeskWindowShape::apply(&window, 12);
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    window.resize(200, 80); // sized before it shows, as dialogs laid out in their constructor are
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QSize size : {QSize(200, 80), QSize(320, 240), QSize(30, 30)}) {
        window.resize(size);
        // The first size is the one the window already has, so that resize changes nothing and the
        // mask must be right from before. The other two need a new mask while the window is
        // visible. At 30 px, two radii of 12 still leave a straight edge of 6.
        EXPECT_EQ(window.mask(), DeskWindowShape::region(size, 12));
        EXPECT_EQ(window.mask().boundingRect(), QRect(QPoint(0, 0), size));
        EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
    }
}
