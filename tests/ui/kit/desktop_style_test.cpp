// The desktop style and the theme's style sheet give the stock controls the
// kit's look: a 20 px check box filled with the accent when ticked, and a
// combo box whose arrow sits on the field instead of a square native button.
#include "ui/kit/desk_palette.h"
#include "ui/kit/desktop_theme.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_switch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 24;
}
} // namespace

TEST(DesktopStyle, CheckBoxesAndComboBoxesTakeTheKitLook)
{
    installDesktopStyle();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const ThemeData theme = AppTheme::theme(dark);
        ThemeSwitch::apply(theme);

        QCheckBox box(QStringLiteral("J'ai sauvegardé ces codes"));
        box.setChecked(true);
        box.resize(box.sizeHint());
        EXPECT_EQ(box.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box), 20);
        const QImage ticked = box.grab().toImage();
        bool accent = false;
        for (int x = 0; x < 20 && !accent; ++x)
            accent = near(ticked.pixelColor(x, box.height() / 2), DeskPalette::accent());
        EXPECT_TRUE(accent);

        QComboBox combo;
        combo.addItems({QStringLiteral("Tous"), QStringLiteral("Actifs")});
        combo.resize(300, 52);
        const QImage field = combo.grab().toImage();
        // Right of the chevron, inside the rounded side: the field's own fill, no native button.
        EXPECT_TRUE(near(field.pixelColor(combo.width() - 8, combo.height() / 2), theme.input.fill))
            << field.pixelColor(combo.width() - 8, combo.height() / 2).name().toStdString();
    }
    qApp->setStyleSheet(QString());
}
