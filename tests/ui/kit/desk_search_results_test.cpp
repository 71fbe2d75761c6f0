// A search field over its results with the keys alone: Down goes into the
// list, the arrows move in it, and Up from the first result goes back to the field.
#include "support/keyboard_probe.h"
#include "ui/kit/desk_search_results.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(DeskSearchResults, UpFromTheFirstResultGoesBackToTheField)
{
    QWidget window;
    KeyboardProbe keys(&window);
    auto* column = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    column->addWidget(field);
    auto* results = new QWidget;
    auto* rows = new QVBoxLayout(results);
    QList<QPushButton*> found;
    for (const char* name : {"Antananarivo", "Antsirabe"}) {
        found.append(new QPushButton(QString::fromLatin1(name)));
        rows->addWidget(found.last());
    }
    column->addWidget(results);
    DeskSearchResults::attach(field, results, [] { return false; });
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(keys.activate());
    field->setFocus(Qt::TabFocusReason);

    keys.press(Qt::Key_Down);
    ASSERT_EQ(KeyboardProbe::focus(), found[0]) << keys.focusName();
    keys.press(Qt::Key_Down);
    ASSERT_EQ(KeyboardProbe::focus(), found[1]) << keys.focusName();
    keys.press(Qt::Key_Up);
    ASSERT_EQ(KeyboardProbe::focus(), found[0]) << keys.focusName();
    keys.press(Qt::Key_Up);
    EXPECT_EQ(KeyboardProbe::focus(), field) << keys.focusName();
    keys.type(QStringLiteral("a"));
    EXPECT_EQ(field->text(), QStringLiteral("a"));
}
