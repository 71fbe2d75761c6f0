// The home widgets sheet's rows move by their handle: a drag on it moves the
// row to where it is dropped, also in a list long enough to scroll, where a
// drag anywhere else scrolls the list.
#include "core/providers/provider_container.h"
#include "features/home/widgets/home_widgets_sheet.h"
#include "support/layer_host.h"
#include "ui/kit/drag_scrolling.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
QList<Wallet> wallets(int count)
{
    QList<Wallet> list;
    for (int i = 1; i <= count; ++i) {
        Wallet w;
        w.id = i;
        w.name = QStringLiteral("Compte %1").arg(i);
        w.devise = QStringLiteral("MGA");
        w.montant = 1000 * i;
        list.append(w);
    }
    return list;
}

QList<qint64> order(const HomeWidgetsSheet& sheet)
{
    QList<qint64> ids;
    for (const HomeWidgetsSheet::Entry& entry : sheet.entries())
        ids.append(entry.wallet.id);
    return ids;
}

// Presses on `target`, moves to the global point `to` in steps, and releases there.
void drag(QWidget* target, QPoint to)
{
    const QPoint start = target->mapToGlobal(target->rect().center());
    const auto send = [target](QEvent::Type type, QPoint global, Qt::MouseButton button,
                               Qt::MouseButtons buttons) {
        QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, {});
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, start + (to - start) * step / 4, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

struct SheetHost : LayerHost {
    SheetHost()
    {
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        DragScrolling::install();
    }
    ~SheetHost() { ProviderContainer::setCurrent(nullptr); }
};
} // namespace

TEST(HomeWidgetsSheet, AHandleDragMovesItsRowWhereItIsDroppedInAListThatScrolls)
{
    SheetHost host;
    auto* sheet = new HomeWidgetsSheet(wallets(12), 1);
    auto* column = new QVBoxLayout(&host.window);
    column->addWidget(sheet);
    host.window.resize(420, 420);
    auto* scroll = sheet->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->verticalScrollBar()->maximum() > 0; }))
        << "twelve rows overflow the list";

    // The third row, dropped straight down on the lower half of the fifth: it goes after it.
    QWidget* handle = sheet->handleAt(2);
    QWidget* fifth = sheet->handleAt(4)->parentWidget();
    const QPoint below(handle->mapToGlobal(handle->rect().center()).x(),
                       fifth->mapToGlobal(QPoint(0, fifth->height() * 3 / 4)).y());
    drag(handle, below);
    ASSERT_TRUE(QTest::qWaitFor([&] { return order(*sheet).at(4) == 3; })) << order(*sheet).first();
    EXPECT_EQ(order(*sheet), QList<qint64>({1, 2, 4, 5, 3, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0) << "the handle's drag scrolls nothing";
}
