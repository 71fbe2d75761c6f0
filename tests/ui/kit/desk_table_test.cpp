/*
 * Checks the geometry, clicks, keys and hover of the table, row, grid, tile and settings widgets.
 * The table tests share one set of columns and a model builder, and send mouse events to the
 * viewport at positions the table itself reports. The layout tests size a widget, show it and
 * compare its children with sums worked out from margins, gaps and shares. Geometry is read only
 * after the widget has been shown, and where needed after the event loop has run, because layouts
 * settle then.
 */
#include "ui/kit/desk_cell_text.h"
#include "ui/kit/desk_grid.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_row.h"
#include "ui/kit/desk_settings_group.h"
#include "ui/kit/desk_settings_intro.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/kit/desk_status_pill.h"
#include "ui/kit/desk_table.h"
#include "ui/kit/desk_tile.h"
#include "ui/theme/theme_switch.h"

#include <QElapsedTimer>
#include <QListView>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// The model has no parent, so the caller owns it; the tests wrap it in a unique_ptr. With 0 rows
// the loop is skipped but the three columns remain, so a row inserted later fits kColumns. The
// secondary, muted and strong roles each mark a different column.
QStandardItemModel* templates(int rows)
{
    auto* model = new QStandardItemModel(rows, 3);
    for (int r = 0; r < rows; ++r) {
        model->setData(model->index(r, 0), QStringLiteral("Loyer %1").arg(r));
        model->setData(model->index(r, 0), QStringLiteral("Logement"), DeskTable::SecondaryRole);
        model->setData(model->index(r, 1), QStringLiteral("Mobile Money"));
        model->setData(model->index(r, 1), true, DeskTable::MutedRole);
        model->setData(model->index(r, 2), QStringLiteral("450 000 Ar"));
        model->setData(model->index(r, 2), true, DeskTable::StrongRole);
    }
    return model;
}

// The shares add up to 10, so each unit is a tenth of the width left for cells.
const QList<DeskColumn> kColumns{
    {QStringLiteral("Nom"), 5}, {QStringLiteral("Portefeuille"), 3}, {QStringLiteral("Montant"), 2, true}};

// Sends the event straight to the widget, so the result does not depend on where the real pointer
// is. sendEvent returns after the widget has handled it.
void hover(QWidget* widget, bool inside)
{
    QEvent event(inside ? QEvent::Enter : QEvent::Leave);
    if (inside) {
        // Entering needs a real QEnterEvent: Qt hands the event to enterEvent as that type, so a
        // plain QEvent of type Enter would be read as something it is not.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(widget, &enter);
    } else {
        QApplication::sendEvent(widget, &event);
    }
}
} // namespace

TEST(DeskTable, EmptyTableKeepsHeaderHairlineAndBottomSpace)
{
    DeskTable table(kColumns);
    std::unique_ptr<QStandardItemModel> model(templates(0));
    table.setModel(model.get());
    table.resize(800, table.sizeHint().height());
    table.show();
    EXPECT_FALSE(table.view()->isVisible());
    // Header, 1 px hairline and 4 px of bottom space.
    EXPECT_EQ(table.sizeHint().height(), table.header()->height() + 1 + 4);
    // The row goes into a model that is already attached, so the table has to follow the change by
    // itself.
    model->insertRow(0);
    QApplication::processEvents();
    EXPECT_TRUE(table.view()->isVisible());
    // A row takes kRowHeight plus 1 px and 3 px remain below it. Against the empty table's 1 + 4
    // the total grows by exactly kRowHeight.
    EXPECT_EQ(table.sizeHint().height(), table.header()->height() + 1 + DeskTable::kRowHeight + 1 + 3);
}

TEST(DeskTable, CellsTakeTheirShareAndEndAlignedOnesSitRight)
{
    DeskTable table(kColumns);
    // The 48 px height loses 8 px above and below, which leaves cells of 32 px. The first share
    // runs from 16 to 492, where the second starts; its cell stops at 480 to keep the 12 px gap.
    const QList<QRect> shares = table.shares(QRect(0, 0, 1016, 48));
    ASSERT_EQ(shares.size(), 3);
    // 1016 - 16 left - 8 right - 40 trailing = 952, in shares 5:3:2, each but the last
    // keeping 12 px before its neighbour.
    EXPECT_EQ(shares[0], QRect(16, 8, 476 - 12, 32));
    // QRect::right() is left + width - 1, the last pixel inside, so the gap needs one more
    // subtracted: 492 - 479 - 1 = 12.
    EXPECT_EQ(shares[1].left() - shares[0].right() - 1, 12);
    // Three tenths of 952 is 285.6, rounded to 286 before the gap is taken off.
    EXPECT_EQ(shares[1].width(), 286 - 12);
    // The last share has no gap after it and ends at pixel 967, just before the 40 px trailing
    // area.
    EXPECT_EQ(shares[2].right(), 1016 - 8 - 40 - 1);
}

TEST(DeskTable, RowsAreClickableAndTheirMenuStaysApart)
{
    DeskTable table(kColumns);
    std::unique_ptr<QStandardItemModel> model(templates(3));
    table.setModel(model.get());
    QList<int> tapped;
    QList<QString> chosen;
    table.setOnTap([&](int row) { tapped.append(row); });
    // The row is captured by value because the action runs after this callback has returned, when
    // its parameter no longer exists.
    table.setRowMenu([&](int row) {
        return QList<DeskMenuItem>{
            {QStringLiteral("Supprimer"), [&, row] { chosen.append(QString::number(row)); }, true}};
    });
    table.resize(800, table.sizeHint().height());
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    // An item view receives mouse events on its viewport, not on itself, and the table's cell and
    // trailing rectangles are used as positions there.
    QWidget* viewport = table.view()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, table.cellRect(1, 0).center());
    EXPECT_EQ(tapped, QList<int>{1});
    // The three dots open the row's menu and do not tap the row.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, table.trailingRect(2).center());
    EXPECT_EQ(tapped, QList<int>{1});
    auto* popup = qobject_cast<DeskMenuPopup*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->entryRect(0).center());
    EXPECT_EQ(chosen, QList<QString>{QStringLiteral("2")});
    // Keyboard: the current row with Enter.
    table.view()->setFocus();
    // Row 0 is made current first, so Down moves to row 1 and Enter adds a second 1 to the tapped
    // rows.
    table.view()->setCurrentIndex(model->index(0, 0));
    QTest::keyClick(table.view(), Qt::Key_Down);
    QTest::keyClick(table.view(), Qt::Key_Return);
    EXPECT_EQ(tapped, (QList<int>{1, 1}));
}

TEST(DeskTable, AHundredThousandRowsStayFast)
{
    DeskTable table(kColumns);
    std::unique_ptr<QStandardItemModel> model(templates(100000));
    // The clock starts after the model is filled, so only the table's own work counts: attaching,
    // showing, scrolling to the end and painting.
    QElapsedTimer clock;
    clock.start();
    table.setModel(model.get());
    table.setFixedHeight(600);
    table.resize(900, 600);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    table.view()->scrollToBottom();
    QApplication::processEvents();
    // grab() paints into a pixmap before it returns, so the cost of drawing falls inside the
    // measured time.
    table.grab();
    EXPECT_LT(clock.elapsed(), 10000);
    // The size hint still covers all the rows, each kRowHeight plus 1 px, although the table
    // itself is fixed at 600 px.
    EXPECT_EQ(table.view()->sizeHint().height(), 100000 * (DeskTable::kRowHeight + 1));
    // Rows are drawn, not built: the table holds a handful of widgets whatever its length.
    EXPECT_LT(table.findChildren<QWidget*>().size(), 30);
}

TEST(DeskRow, SharesAndEndAlignment)
{
    auto* name = new DeskCellText({.text = QStringLiteral("Loyer")});
    auto* amount = new DeskCellText({.text = QStringLiteral("450 000 Ar"), .alignEnd = true});
    // endAligned holds cell indexes, so {1} means the amount.
    DeskRow row({.cells = {name, amount}, .flexes = {1, 1}, .endAligned = {1}});
    row.resize(416, 48);
    row.show();
    QApplication::processEvents();
    // 416 - 16 - 8 = 392 in two shares of 196.
    EXPECT_EQ(name->mapTo(&row, QPoint()).x(), 16);
    // The point at x = width is the cell's outer right edge. It must land on 408, which is 416
    // less the 8 px right margin.
    EXPECT_EQ(amount->mapTo(&row, QPoint(amount->width(), 0)).x(), 16 + 392);
    EXPECT_GE(row.height(), DeskRow::kMinHeight);
}

TEST(DeskRow, GrowsForACellTallerThanItsFloor)
{
    // A title over its subtitle can need more than the 48 px floor less the margins.
    auto* tall = new QWidget;
    // The floor of 48 px less 8 px above and below leaves 32 px, so a cell of 40 px forces the row
    // to at least 56 px.
    tall->setMinimumHeight(40);
    DeskRow row(
        {.cells = {tall, new DeskCellText({.text = QStringLiteral("450 000 Ar")})}, .flexes = {1, 1}});
    QWidget list;
    auto* column = new QVBoxLayout(&list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(&row);
    // The stretch takes the spare height of the 300 px list. Without it the layout could give that
    // space to the rows, and the short row would not stay at its floor.
    column->addStretch(1);
    list.resize(400, 300);
    list.show();
    QApplication::processEvents();
    EXPECT_GE(tall->height(), 40);
    EXPECT_GE(row.height(), 40 + 16);

    // A short row keeps the floor.
    DeskRow low({.cells = {new DeskCellText({.text = QStringLiteral("Loyer")})}, .flexes = {1}});
    column->insertWidget(0, &low);
    QApplication::processEvents();
    EXPECT_EQ(low.height(), DeskRow::kMinHeight);
    // Both rows live on the stack but became children of the list when they were added to its
    // layout. The list is declared after `row` and so destroyed before it, and would delete it as
    // a child. Removing a widget from a layout does not change its parent, hence the setParent
    // calls as well.
    column->removeWidget(&low);
    column->removeWidget(&row);
    low.setParent(nullptr);
    row.setParent(nullptr);
}

TEST(DeskGrid, ColumnsFollowTheWidth)
{
    // Tiles of 240 px at least, four a line at most, 10 px apart; the cards of
    // the overview pages: 300 px at least, three a line at most, 14 px apart.
    const struct {
        // The count is the largest that fits with its gaps, up to the cap, and the tiles share the
        // rest. 700 px is short of the 740 that three tiles need, so two get (700 - 10) / 2 = 345.
        // 2000 px is capped at four: (2000 - 30) / 4 = 492.5. Cards need 2 × 300 + 14 = 614 px for
        // two, so 613 gives one. A width below the minimum still gives one column, as wide as the
        // grid.
        DeskGrid::Shape shape;
        qreal width;
        int columns;
        qreal tile;
    } cases[] = {{{}, 1044, 4, 253.5},
                 {{}, 700, 2, 345},
                 {{}, 200, 1, 200},
                 {{}, 2000, 4, 492.5},
                 {DeskGrid::kCards, 614, 2, 300},
                 {DeskGrid::kCards, 613, 1, 613},
                 {DeskGrid::kCards, 1180, 3, 384},
                 {DeskGrid::kCards, 250, 1, 250}};
    for (const auto& c : cases) {
        const DeskGrid::Columns columns = DeskGrid::columnsFor(c.width, c.shape);
        EXPECT_EQ(columns.count, c.columns) << c.width;
        EXPECT_DOUBLE_EQ(columns.tileWidth, c.tile) << c.width;
    }
    QList<QWidget*> tiles;
    for (int i = 0; i < 5; ++i) {
        auto* tile = new QWidget;
        // Only the second tile is taller, so the first line is 90 px high and the next starts at
        // 100.
        tile->setFixedHeight(i == 1 ? 90 : 60);
        tiles.append(tile);
    }
    DeskGrid grid(tiles);
    grid.resize(700, grid.heightForWidth(700));
    grid.show();
    // Two per line, 10 px apart; a line is as tall as its tallest tile.
    EXPECT_EQ(tiles[1]->geometry(), QRect(355, 0, 345, 90));
    EXPECT_EQ(tiles[2]->y(), 100);
    // Five tiles make lines of two, two and one: 90, 60 and 60 px with two gaps of 10.
    EXPECT_EQ(grid.heightForWidth(700), 90 + 10 + 60 + 10 + 60);
}

TEST(DeskGrid, CardGridsEvenTheirLines)
{
    QList<QWidget*> cards;
    for (int i = 0; i < 3; ++i) {
        auto* card = new QWidget;
        // A minimum and not a fixed height, so that the grid is free to stretch the first card
        // from 60 to 90 px.
        card->setMinimumHeight(i == 1 ? 90 : 60);
        cards.append(card);
    }
    DeskGrid grid(cards, DeskGrid::kCards);
    grid.resize(614, grid.heightForWidth(614));
    grid.show();
    // 14 px apart; each card as tall as the tallest of its line.
    EXPECT_EQ(cards[0]->geometry(), QRect(0, 0, 300, 90));
    EXPECT_EQ(cards[1]->geometry(), QRect(314, 0, 300, 90));
    // Alone in its line, the third card has no taller neighbour and stays at 60 px. It also keeps
    // the column width of 300 instead of filling the line.
    EXPECT_EQ(cards[2]->geometry(), QRect(0, 104, 300, 60));
    EXPECT_EQ(grid.heightForWidth(614), 90 + 14 + 60);
}

TEST(DeskHoverable, HoverLookOnlyWithACallback)
{
    ThemeSwitch::apply(AppTheme::lightTheme());
    int taps = 0;
    DeskRow plainRow({.cells = {new DeskCellText({.text = QStringLiteral("a")})}, .flexes = {1}});
    DeskRow row({.cells = {new DeskCellText({.text = QStringLiteral("a")})}, .flexes = {1}, .onTap = [&] {
                     ++taps;
                 }});
    DeskTile plainTile(new QWidget);
    DeskTile tile(new QWidget, [&] { ++taps; });
    DeskSettingsRow plainSetting({.icon = QStringLiteral("lock"), .title = QStringLiteral("Verrou")});
    DeskSettingsRow setting(
        {.icon = QStringLiteral("lock"), .title = QStringLiteral("Verrou"), .onTap = [&] { ++taps; }});
    // Rows, tiles and settings rows share the DeskHoverable base, so one loop can test the three
    // kinds against the same rules.
    const QList<DeskHoverable*> plain{&plainRow, &plainTile, &plainSetting};
    const QList<DeskHoverable*> clickable{&row, &tile, &setting};
    for (DeskHoverable* view : plain + clickable)
        view->show();
    for (DeskHoverable* view : plain) {
        hover(view, true);
        // Without a callback the widget still knows it is hovered, but the level stays 0, the
        // cursor stays an arrow and a click does nothing.
        EXPECT_TRUE(view->isHovered());
        EXPECT_EQ(view->hoverLevel(), 0);
        EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(view, Qt::LeftButton);
    }
    EXPECT_EQ(taps, 0);
    for (DeskHoverable* view : clickable) {
        hover(view, true);
        // The level does not have to jump at once, so the test waits until it reaches the exact
        // end value, or fails at the timeout.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->hoverLevel() == 1.0; }));
        EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
        hover(view, false);
        EXPECT_FALSE(view->isHovered());
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->hoverLevel() == 0.0; }));
        // One click on each of the three clickable widgets makes three taps; the Enter key below
        // makes the fourth.
        QTest::mouseClick(view, Qt::LeftButton);
    }
    EXPECT_EQ(taps, 3);
    // Keyboard focus and Enter tap too.
    setting.setFocus();
    QTest::keyClick(&setting, Qt::Key_Return);
    EXPECT_EQ(taps, 4);
}

TEST(DeskSettingsRow, ChevronOnlyOnClickableRowsThatAreNotDangerous)
{
    // Builds a row for one combination of flags. Without `tap` the callback stays empty, which is
    // what makes the row not clickable. The third flag covers a rule the test name leaves out: a
    // trailing widget also removes the chevron.
    const auto make = [](bool tap, bool danger, bool trailing) {
        DeskSettingsRow::Spec spec{.icon = QStringLiteral("logout"), .title = QStringLiteral("Déconnexion")};
        if (tap)
            spec.onTap = [] {};
        spec.danger = danger;
        if (trailing)
            spec.trailing = new DeskStatusPill(QStringLiteral("Activé"), true);
        return std::make_unique<DeskSettingsRow>(spec);
    };
    EXPECT_NE(make(true, false, false)->chevron(), nullptr);
    EXPECT_EQ(make(true, true, false)->chevron(), nullptr);
    EXPECT_EQ(make(true, false, true)->chevron(), nullptr);
    EXPECT_EQ(make(false, false, false)->chevron(), nullptr);
    auto danger = make(true, true, false);
    EXPECT_EQ(danger->titleLabel()->textStyle().tone, DeskTextTone::danger);
}

TEST(DeskSettingsGroup, CardAloneOrWithTitleAndFooter)
{
    DeskSettingsGroup bare({.children = {new DeskSettingsRow(
                                {.icon = QStringLiteral("lock"), .title = QStringLiteral("Verrou")})}});
    bare.resize(500, bare.sizeHint().height());
    bare.show();
    QApplication::processEvents();
    EXPECT_EQ(bare.card()->y(), 0);
    // bottom() is the last pixel inside the card, so subtracting one more gives the true space
    // below it, 20 px.
    EXPECT_EQ(bare.height() - bare.card()->geometry().bottom() - 1, 20);
    DeskSettingsGroup full(
        {.title = QStringLiteral("Sécurité"),
         .children = {new DeskSettingsRow({.icon = QStringLiteral("lock"), .title = QStringLiteral("A")}),
                      new DeskSettingsRow({.icon = QStringLiteral("key"), .title = QStringLiteral("B")})},
         .footer = QStringLiteral("Protégez vos données.")});
    full.resize(500, full.sizeHint().height());
    full.show();
    QApplication::processEvents();
    EXPECT_TRUE(full.titleLabel()->isVisible());
    EXPECT_TRUE(full.footerLabel()->isVisible());
    EXPECT_GT(full.card()->y(), 0);
    EXPECT_EQ(full.rows().size(), 2);
    // QColor stores alpha as an integer, so the fraction read back can differ slightly; hence the
    // tolerance instead of an exact comparison.
    EXPECT_NEAR(DeskSettingsGroup::fill(true).alphaF(), 0.05, 0.001);
    EXPECT_NEAR(DeskSettingsGroup::fill(false).alphaF(), 0.72, 0.001);
}

TEST(DeskSettingsIntro, PillAfterTheTitleAndColours)
{
    auto* pill = new DeskStatusPill(QStringLiteral("Désactivé"), false);
    DeskSettingsIntro intro({.icon = QStringLiteral("shield"),
                             .title = QStringLiteral("Double authentification"),
                             .text = QStringLiteral("Un code en plus de votre mot de passe."),
                             .pill = pill});
    EXPECT_EQ(intro.pill(), pill);
    // The first argument is the on or off state, as in the pill's constructor; the second selects
    // another colour for the same state.
    EXPECT_EQ(DeskStatusPill::color(true, false), QColor(0xFF2F7D33));
    EXPECT_EQ(DeskStatusPill::color(true, true), QColor(0xFF90CA90));
    EXPECT_EQ(DeskStatusPill::color(false, false), QColor(0xFF474747));
}
