// The wizards' large amount under the application's style sheet: it keeps its
// own type size and is as wide as its text, so the currency beside it stays close.
#include "ui/kit/desk_amount_input.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_switch.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(DeskAmountInput, KeepsItsSizeUnderTheThemeAndHugsItsText)
{
    ThemeSwitch::apply(AppTheme::lightTheme());
    QWidget row;
    auto* line = new QHBoxLayout(&row);
    line->addStretch(1);
    auto* field = new QLineEdit;
    field->setPlaceholderText(QStringLiteral("0"));
    deskAmountInput(field, 40, 700);
    line->addWidget(field);
    auto* currency = new QLabel(QStringLiteral("MGA"));
    line->addWidget(currency);
    line->addStretch(1);
    row.resize(900, 100);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));

    EXPECT_EQ(field->font().pixelSize(), 40);
    const int empty = field->width();
    for (const QString& typed : {QStringLiteral("250 000"), QStringLiteral("12 500 000.50")}) {
        SCOPED_TRACE(typed.toStdString());
        field->setText(typed);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int textWidth = QFontMetrics(field->font()).horizontalAdvance(typed);
        EXPECT_GE(field->width(), textWidth);
        EXPECT_GT(field->width(), empty);
        // The code follows the digits, not the far end of a wide field.
        EXPECT_LT(currency->x() - (field->x() + (field->width() + textWidth) / 2), 40);
    }
    qApp->setStyleSheet(QString());
}
