// Where the focus goes when the control that had it goes away: a page keeps
// it (the same control drawn anew, else its first focus), never the sidebar
// beside it; a sheet that closes gives it back to the row that opened it,
// drawn anew meanwhile (a row saved or renamed from the sheet).
#include "support/keyboard_probe.h"
#include "support/run_task.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_view.h"
#include "ui/theme/motion.h"
#include "ui/widgets/zelk_sheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A page of wallet rows, each drawn anew by redraw() the way a page drawn from
// its providers does (its own layout code, not the kit's).
class WalletsPage : public QWidget {
  public:
    WalletsPage() : m_rows(new QVBoxLayout(this)) { redraw(); }
    void redraw()
    {
        while (QLayoutItem* item = m_rows->takeAt(0)) {
            if (QWidget* old = item->widget()) {
                old->hide();
                old->deleteLater();
            }
            delete item;
        }
        for (const char* name : {"Espèces", "Mobile Money", "Banque"}) {
            auto* row = new QPushButton(QString::fromUtf8(name));
            row->setObjectName(QStringLiteral("wallet-") + row->text());
            m_rows->addWidget(row);
            row->show();
        }
    }
    QPushButton* row(const QString& name) const
    {
        for (QPushButton* button : findChildren<QPushButton*>(QStringLiteral("wallet-") + name))
            if (button->isVisible())
                return button;
        return nullptr;
    }

  private:
    QVBoxLayout* m_rows;
};

// The sidebar's "Accueil" first in the window, then the routed pages.
struct Frame {
    QWidget window;
    QPushButton* home = new QPushButton(QStringLiteral("Accueil"));
    std::unique_ptr<Router> router;
    RouterView* view = nullptr;
    WalletsPage* page = nullptr;

    Frame()
    {
        Motion::setReduced(true);
        RouteDefinition wallets;
        wallets.path = QStringLiteral("/wallets");
        wallets.name = QStringLiteral("wallets");
        wallets.builder = [](const RouteMatch&, Router&) -> QWidget* { return new WalletsPage; };
        router = std::make_unique<Router>(QList<RouteDefinition>{wallets}, QStringLiteral("/wallets"));
        auto* row = new QHBoxLayout(&window);
        row->addWidget(home);
        view = new RouterView(std::shared_ptr<Router>(router.get(), [](Router*) {}));
        row->addWidget(view, 1);
        page = static_cast<WalletsPage*>(view->currentPage());
        window.resize(800, 500);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~Frame() { Motion::setReduced(false); }
};
} // namespace

TEST(FocusBack, ARowDrawnAnewUnderTheFocusKeepsItInThePage)
{
    Frame frame;
    KeyboardProbe keys(&frame.window);
    frame.page->row(QStringLiteral("Mobile Money"))->setFocus(Qt::TabFocusReason);
    frame.page->redraw();
    EXPECT_TRUE(frame.page->isAncestorOf(KeyboardProbe::focus())) << KeyboardProbe::focusName();
    EXPECT_TRUE(keys.waitFocusOn(frame.page->row(QStringLiteral("Mobile Money"))))
        << KeyboardProbe::focusName();
}

TEST(FocusBack, ASheetThatClosesGivesTheFocusBackToItsRowDrawnAnew)
{
    Frame frame;
    KeyboardProbe keys(&frame.window);
    QPushButton* opener = frame.page->row(QStringLiteral("Banque"));
    opener->setFocus(Qt::TabFocusReason);
    auto task = showZelkSheet<int>(
        [] {
            auto* sheet = new QWidget;
            auto* column = new QVBoxLayout(sheet);
            column->addWidget(new QPushButton(QStringLiteral("Renommer")));
            return sheet;
        },
        opener);
    QList<ModalLayer*> layers = ModalLayer::openOn(&frame.window);
    ASSERT_EQ(layers.size(), 1);
    ASSERT_TRUE(keys.waitFocusInside(layers.first()));
    frame.page->redraw(); // the rename reached the page while the sheet was open
    layers.first()->pop();
    runTask(std::move(task));
    EXPECT_TRUE(keys.waitFocusOn(frame.page->row(QStringLiteral("Banque")))) << KeyboardProbe::focusName();
}
