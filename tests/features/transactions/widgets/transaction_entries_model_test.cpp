/*
 * Checks that the entries model composes an entry only when it is asked for, and that row, id and
 * heading lookups agree whether the lines are given one by one or as row counts per group.
 * Callbacks given with the lines supply the entries, and in the grouped form the ids too.
 */
#include "features/transactions/widgets/transaction_entries_model.h"
#include "support/qt_printers.h"

#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

TEST(TransactionEntriesModel, ALongListComposesOnlyTheLinesItShows)
{
    QList<TransactionLine> lines;
    for (int i = 0; i < 100000; ++i)
        lines.append({.kind = TransactionEntry::Kind::row, .source = i, .id = qint64(i + 1)});
    int composed = 0;
    TransactionEntriesModel model;
    model.setLines(lines, [&composed](const TransactionLine& line) {
        ++composed;
        TransactionEntry entry;
        entry.title = QStringLiteral("Row %1").arg(line.source);
        return entry;
    });
    QListView view;
    // With uniform sizes the view measures one item for all; otherwise it would ask for the size
    // of every line and so compose them all.
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(400, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.scrollToBottom();
    QTest::qWait(20);
    // The view paints a screenful at the top and another at the bottom, far below this bound,
    // while composing every line would reach 100000.
    EXPECT_LT(composed, 1000);
    EXPECT_EQ(model.data(model.index(99999), Qt::DisplayRole).toString(), QStringLiteral("Row 99999"));
    EXPECT_EQ(model.rowOfId(500), 499);
    EXPECT_EQ(model.entryAt(10).title, QStringLiteral("Row 10"));
}

// Lines by groups: a heading then its rows, the rows' sources running on
// across groups, with no record kept per line.
TEST(TransactionEntriesModel, LinesByGroupsFollowFromTheGroupsRowCounts)
{
    TransactionEntriesModel model;
    model.setGroups(
        {2, 0, 3}, [](int source) { return qint64(100 + source); },
        [](const TransactionLine& line) {
            TransactionEntry entry;
            entry.title = (line.kind == TransactionEntry::Kind::heading ? QStringLiteral("h %1")
                                                                        : QStringLiteral("r %1"))
                              .arg(line.source);
            return entry;
        });
    ASSERT_EQ(model.rowCount(), 8);
    EXPECT_EQ(model.headingLines(), (std::vector<int>{0, 3, 4}));
    QStringList titles;
    for (const TransactionEntry& entry : model.entries())
        titles.append(entry.title);
    EXPECT_EQ(titles, QStringList({"h 0", "r 0", "r 1", "h 1", "h 2", "r 2", "r 3", "r 4"}));

    const TransactionLine first = model.lineAt(5);
    EXPECT_TRUE(first.firstInGroup);
    EXPECT_FALSE(first.lastInGroup);
    EXPECT_EQ(first.id, 102);
    const TransactionLine last = model.lineAt(7);
    EXPECT_TRUE(last.lastInGroup);
    EXPECT_TRUE(model.lineAt(2).lastInGroup);
    // A heading has no id, and its flags leave it neither enabled nor selectable.
    EXPECT_EQ(model.data(model.index(3), TransactionEntriesModel::IdRole), QVariant());
    EXPECT_EQ(model.data(model.index(6), TransactionEntriesModel::IdRole).toLongLong(), 103);
    EXPECT_EQ(model.rowOfId(104), 7);
    EXPECT_EQ(model.rowOfId(99), -1);
    EXPECT_EQ(model.flags(model.index(4)), Qt::ItemNeverHasChildren);

    // Back to lines given one by one: nothing of the groups stays.
    model.setLines({{.kind = TransactionEntry::Kind::row, .source = 0, .id = 7}},
                   [](const TransactionLine&) { return TransactionEntry{}; });
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(model.headingLines().empty());
    EXPECT_EQ(model.rowOfId(7), 0);
}
