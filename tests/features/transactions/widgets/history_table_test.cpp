#include "features/transactions/widgets/history_table.h"
#include "features/transactions/widgets/transaction_entries_model.h"
#include "support/qt_printers.h"
#include "ui/kit/scroll_cue.h"

#include <QAccessible>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr int kHeading = HistoryTable::kHeadingHeight;
constexpr int kRow = HistoryTable::kRowHeight;

// A day heading before every `perDay` rows; composing counts its calls.
struct Table {
    HistoryTable table;
    int composed = 0;

    explicit Table(int rows, int perDay = 3)
    {
        table.resize(600, 400);
        setRows(rows, perDay);
        table.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&table));
    }
    void setRows(int rows, int perDay = 3)
    {
        QList<TransactionLine> lines;
        for (int i = 0; i < rows; ++i) {
            if (i % perDay == 0)
                lines.append({.kind = TransactionEntry::Kind::heading, .source = int(lines.size())});
            lines.append({.kind = TransactionEntry::Kind::row,
                          .firstInGroup = i % perDay == 0,
                          .source = int(lines.size()),
                          .id = i + 1});
        }
        table.model()->setLines(lines, [this](const TransactionLine& line) {
            ++composed;
            TransactionEntry entry;
            entry.title = QStringLiteral("Line %1").arg(line.source);
            entry.trailing = {QStringLiteral("1 000 MGA")};
            return entry;
        });
    }
    QPoint centreOf(int line) const { return table.lineRect(line).center(); }
};
} // namespace

// Headings and rows keep their own heights; the lines under a point and the
// scroll range follow from them, scrolled or not.
TEST(HistoryTable, PlacesLinesByKindAndFindsTheLineUnderAPoint)
{
    Table t(9); // heading, 3 rows, three times: 12 lines
    HistoryTable& table = t.table;
    EXPECT_EQ(table.lineRect(0), QRect(0, 0, table.viewport()->width(), kHeading));
    EXPECT_EQ(table.lineRect(1), QRect(0, kHeading, table.viewport()->width(), kRow));
    EXPECT_EQ(table.lineRect(4).top(), kHeading + 3 * kRow);
    const int total = 3 * (kHeading + 3 * kRow);
    EXPECT_EQ(table.verticalScrollBar()->maximum(), total - table.viewport()->height());

    struct Case {
        int y;
        int line;
    };
    for (const Case& c : {Case{0, 0}, Case{kHeading - 1, 0}, Case{kHeading, 1}, Case{kHeading + kRow, 2},
                          Case{kHeading + 3 * kRow, 4}, Case{-1, -1}})
        EXPECT_EQ(table.lineAt(QPoint(10, c.y)), c.line) << c.y;
    EXPECT_EQ(table.lineAt(QPoint(-1, 10)), -1);

    table.verticalScrollBar()->setValue(table.verticalScrollBar()->maximum());
    const int scroll = table.verticalScrollBar()->value();
    EXPECT_EQ(table.lineRect(11).bottom(), total - scroll - 1);
    EXPECT_EQ(table.lineAt(QPoint(10, total - scroll - 1)), 11);
    EXPECT_EQ(table.lineAt(QPoint(10, total - scroll)), -1);
}

// A hundred thousand lines: a new list is placed and painted without
// composing more than the lines on screen; a shorter list brings the scroll
// back within it.
TEST(HistoryTable, ALongListComposesOnlyWhatItShowsAndAShorterOneClampsTheScroll)
{
    Table t(100000);
    HistoryTable& table = t.table;
    table.verticalScrollBar()->setValue(table.verticalScrollBar()->maximum());
    QTest::qWait(20);
    EXPECT_LT(t.composed, 100);
    const int last = table.model()->rowCount() - 1;
    EXPECT_EQ(table.lineAt(QPoint(10, table.viewport()->height() - 1)), last);

    t.setRows(2);
    table.viewport()->repaint();
    EXPECT_EQ(table.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(table.verticalScrollBar()->value(), 0);
    EXPECT_EQ(table.lineAt(QPoint(10, kHeading)), 1);

    t.setRows(0);
    table.viewport()->repaint();
    EXPECT_EQ(table.lineAt(QPoint(10, 0)), -1);
    EXPECT_EQ(table.lineRect(0), QRect());
}

// A click is a left press and release on one line; a drag to another line, a
// right click or a click below the last line opens nothing. Only rows take
// the pointer's highlight.
TEST(HistoryTable, AClickIsAPressAndReleaseOnOneLine)
{
    Table t(3);
    HistoryTable& table = t.table;
    QSignalSpy clicked(&table, &HistoryTable::clicked);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, t.centreOf(2));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.takeFirst().at(0).toInt(), 2);

    QTest::mousePress(table.viewport(), Qt::LeftButton, {}, t.centreOf(1));
    QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, t.centreOf(3));
    QTest::mouseClick(table.viewport(), Qt::RightButton, {}, t.centreOf(1));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(10, table.viewport()->height() - 2));
    EXPECT_EQ(clicked.size(), 0);

    QTest::mouseMove(table.viewport(), t.centreOf(1));
    EXPECT_EQ(table.hoveredLine(), 1);
    QTest::mouseMove(table.viewport(), t.centreOf(0));
    EXPECT_EQ(table.hoveredLine(), -1);
}

// Assistive technologies read the table as a list of its lines, each one
// sentence; a new list replaces the items.
TEST(HistoryTable, AssistiveTechnologiesReadItsLines)
{
    Table t(3);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&t.table);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 4);
    EXPECT_EQ(list->child(0)->role(), QAccessible::Heading);
    QAccessibleInterface* row = list->child(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Line 1, 1 000 MGA"));
    EXPECT_EQ(row->parent(), list);
    EXPECT_EQ(list->indexOfChild(row), 1);
    EXPECT_EQ(list->child(1), row);
    EXPECT_EQ(list->child(4), nullptr);
    const QPoint centre = t.table.viewport()->mapToGlobal(t.centreOf(2));
    EXPECT_EQ(list->indexOfChild(list->childAt(centre.x(), centre.y())), 2);

    t.setRows(1);
    ASSERT_EQ(list->childCount(), 2);
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), QStringLiteral("Line 1, 1 000 MGA"));
    EXPECT_EQ(list->child(1)->role(), QAccessible::ListItem);
}

// The keyboard's focus puts the first row current; the arrows skip the day
// headings, Home, End and the page keys go far and keep the row in view,
// Enter and Space open the current row as a click does.
TEST(HistoryTable, TheKeyboardMovesARowAlongTheRowsAndOpensIt)
{
    Table t(30); // a heading before every 3 rows: 40 lines
    HistoryTable& table = t.table;
    table.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
    QSignalSpy opened(&table, &HistoryTable::clicked);
    table.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(table.currentLine(), 1);

    const struct {
        Qt::Key key;
        int line;
    } moves[] = {{Qt::Key_Down, 2}, {Qt::Key_Down, 3},  {Qt::Key_Down, 5}, {Qt::Key_Up, 3},
                 {Qt::Key_End, 39}, {Qt::Key_Down, 39}, {Qt::Key_Home, 1}, {Qt::Key_Up, 1}};
    for (const auto& move : moves) {
        QTest::keyClick(&table, move.key);
        EXPECT_EQ(table.currentLine(), move.line) << int(move.key);
        // Whole, and clear of the fade on a side where more lies.
        const QRect shown = table.lineRect(table.currentLine());
        const QScrollBar* bar = table.verticalScrollBar();
        const int margin =
            std::min(int(ScrollCue::kDepth), (table.viewport()->height() - shown.height()) / 2);
        EXPECT_GE(shown.top(), bar->value() > 0 ? margin : 0);
        EXPECT_LE(shown.bottom() + 1,
                  table.viewport()->height() - (bar->value() < bar->maximum() ? margin : 0));
    }
    QTest::keyClick(&table, Qt::Key_PageDown);
    EXPECT_GT(table.currentLine(), 5);
    QTest::keyClick(&table, Qt::Key_Return);
    QTest::keyClick(&table, Qt::Key_Space);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0).at(0).toInt(), table.currentLine());

    // A new list without that line forgets it; Down starts again from the first row.
    t.setRows(2);
    EXPECT_EQ(table.currentLine(), -1);
    QTest::keyClick(&table, Qt::Key_Down);
    EXPECT_EQ(table.currentLine(), 1);
}
