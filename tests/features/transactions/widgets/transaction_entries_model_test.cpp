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
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(400, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.scrollToBottom();
    QTest::qWait(20);
    EXPECT_LT(composed, 1000);
    EXPECT_EQ(model.data(model.index(99999), Qt::DisplayRole).toString(), QStringLiteral("Row 99999"));
    EXPECT_EQ(model.rowOfId(500), 499);
    EXPECT_EQ(model.entryAt(10).title, QStringLiteral("Row 10"));
}
