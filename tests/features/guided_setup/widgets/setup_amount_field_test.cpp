// The setup's amount field under the application's style sheet: the amount
// keeps its own type size, and neither focus nor a theme switch moves the box.
#include "features/guided_setup/widgets/setup_amount_field.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_switch.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// Runs the same steps for both sizes and compares each later height with the one measured before
// focus, so no absolute height is fixed.
TEST(SetupAmountField, KeepsItsTypeSizeAndHeightThroughFocusAndThemeSwitches)
{
    for (const bool large : {true, false}) {
        SCOPED_TRACE(large ? "large" : "small");
        // The previous pass ends in the dark theme, so each pass has to start from the light one
        // again.
        ThemeSwitch::apply(AppTheme::lightTheme());
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* field = new SetupAmountField(
            {.initialText = QStringLiteral("150 000"), .devise = QStringLiteral("MGA"), .large = large});
        column->addWidget(field);
        // The stretch takes the spare height of the 300-pixel page, which could otherwise go to
        // the field.
        column->addStretch(1);
        page.resize(560, 300);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        const auto settled = [&] {
            // Delivers pending layout requests at once; without this, the height could still be
            // the one from before the change.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return field->height();
        };
        const int built = settled();

        EXPECT_EQ(QFontInfo(field->edit()->font()).pixelSize(), large ? 32 : 22);
        page.activateWindow();
        field->edit()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->edit()->hasFocus(); }));
        EXPECT_EQ(settled(), built);
        ThemeSwitch::apply(AppTheme::darkTheme());
        EXPECT_EQ(settled(), built);
        EXPECT_EQ(QFontInfo(field->edit()->font()).pixelSize(), large ? 32 : 22);
    }
    // The style sheet belongs to the application and outlives the page, so it is cleared for later
    // tests.
    qApp->setStyleSheet(QString());
}
