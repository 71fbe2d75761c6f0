/*
 * Draws model rows as a table from three cooperating parts: a header widget, a list view and a
 * delegate. Header and delegate both take their column boxes from DeskTable::shares(), which keeps
 * labels and cells aligned. The view turns mouse and key events into tap() or openRowMenu() calls,
 * and the delegate reads the view's hover state back while it paints. Changes in the number of
 * rows reach updateHeight(), which hides an empty view and asks the layout for a new height.
 */
#include "ui/kit/desk_table.h"

#include "ui/kit/desk_cell_text.h"
#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_row.h"
#include "ui/kit/hairline.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"

#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
// A row and the hairline under it (the last row keeps the line blank).
constexpr int kRowPitch = DeskTable::kRowHeight + 1;
constexpr int kInsetLeft = 16;
// trailingRect() counts back from the right edge with this same inset, so the button slot starts
// exactly where the content of shares() ends.
constexpr int kInsetRight = 8;
constexpr int kInsetY = 8;
constexpr int kCellGap = 12;

// Used both to measure the header's fixed height and to draw its labels; the two must agree or the
// text gets cut.
QFont headerFont()
{
    return AppFonts::text(12, 400);
}
} // namespace

// Reads the columns afresh at each paint, so new labels or flex values need only an update() and
// no relayout.
class DeskTable::Header : public QWidget {
  public:
    explicit Header(DeskTable* table) : QWidget(table), m_table(table)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // 10 px above the text and 9 px below; paintEvent() takes the same 19 px off the height to
        // find the text row again.
        setFixedHeight(10 + QFontMetrics(headerFont()).height() + 9);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(headerFont());
        painter.setPen(DeskPalette::muted(AppTheme::isDark(this)));
        const QRect row(0, 10, width(), height() - 19);
        // shares() trims kInsetY from the top and bottom, so the row is first grown by the same
        // amount and the boxes come back at the height of the text.
        const QList<QRect> boxes = m_table->shares(row.adjusted(0, -kInsetY, 0, kInsetY));
        for (int i = 0; i < boxes.size(); ++i) {
            const QRect box(boxes[i].left(), row.top(), boxes[i].width(), row.height());
            const Qt::Alignment align =
                (m_table->columns()[i].alignEnd ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            painter.drawText(
                box, align,
                painter.fontMetrics().elidedText(m_table->columns()[i].label, Qt::ElideRight, box.width()));
        }
    }

  private:
    DeskTable* m_table;
};

// Keeps the hover and press state of the rows. Selection is switched off, so the current index
// alone marks the row that the keyboard acts on.
class DeskTable::View : public QListView {
  public:
    explicit View(DeskTable* table) : QListView(table), m_table(table)
    {
        setFrameShape(QFrame::NoFrame);
        // The delegate gives every row the same height, which lets the view measure one row
        // instead of the whole model.
        setUniformItemSizes(true);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Without tracking, move events arrive only while a button is held, and the hover tint
        // would not follow the pointer.
        setMouseTracking(true);
        // Focus comes by Tab and not by a click, so clicking a row does not by itself bring up the
        // focused-row mark.
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        viewport()->setAutoFillBackground(false);
        setStyleSheet(QStringLiteral("QListView{background:transparent;border:none;}"));
    }

    int hoveredRow() const { return m_hovered; }
    bool isTrailingHovered() const { return m_trailingHovered; }

    // Asks for room for all rows at once: 3 rows give 3 * 49 = 147 px, the blank line of the last
    // row included.
    QSize sizeHint() const override
    {
        const int rows = model() ? model()->rowCount(rootIndex()) : 0;
        return {QListView::sizeHint().width(), rows * kRowPitch};
    }
    // The rows take their whole height inside a scrolling page; a screen that
    // gives the table a fixed height gets a table that scrolls its rows.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

  protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        hover(event->pos());
        event->accept();
    }
    void leaveEvent(QEvent* event) override
    {
        // This point lies outside every row, so hover() clears both flags and repaints if
        // something was lit.
        hover(QPoint(-1, -1));
        QListView::leaveEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex index = indexAt(event->pos());
        // Remembers the row for the release to compare with; -1 stands for no row or a button
        // other than the left one.
        m_pressed = event->button() == Qt::LeftButton && index.isValid() ? index.row() : -1;
        m_pressedTrailing = m_pressed >= 0 && m_table->trailingRect(m_pressed).contains(event->pos());
        if (index.isValid())
            setCurrentIndex(index);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QModelIndex index = indexAt(event->pos());
        const int row = m_pressed;
        const bool trailing =
            m_pressedTrailing && row >= 0 && m_table->trailingRect(row).contains(event->pos());
        // The press is cleared before any callback runs, and nothing in the view is touched after
        // the callback returns.
        m_pressed = -1;
        event->accept();
        // A click counts only when it ends on the row where it began; dragging to another row
        // cancels it.
        if (row < 0 || !index.isValid() || index.row() != row)
            return;
        // A press and release on the dots open the menu. A press on the dots released elsewhere in
        // the row does nothing, and a press that began outside the dots is a tap even if it ends
        // on them.
        if (trailing)
            m_table->openRowMenu(row);
        else if (!m_pressedTrailing)
            m_table->tap(row);
    }
    // The second press of a double click arrives here and leaves m_pressed at -1, so its release
    // is ignored and two quick clicks run onTap once.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int row = currentIndex().isValid() ? currentIndex().row() : -1;
        const bool menuKey = event->key() == Qt::Key_Menu ||
                             (event->key() == Qt::Key_F10 && event->modifiers() & Qt::ShiftModifier);
        // Enter without a current row falls through to QListView, as do the arrow keys, which move
        // the current row there.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && row >= 0) {
            event->accept();
            m_table->tap(row);
            return;
        }
        if (menuKey && row >= 0) {
            event->accept();
            m_table->openRowMenu(row);
            return;
        }
        QListView::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        // Tabbing in makes the first row current if none was, so Enter has a row to act on at
        // once. An empty model leaves the index invalid.
        if (!currentIndex().isValid() && model() && model()->rowCount(rootIndex()) > 0)
            setCurrentIndex(model()->index(0, 0, rootIndex()));
        QListView::focusInEvent(event);
    }

  private:
    void hover(const QPoint& pos)
    {
        const QModelIndex index = indexAt(pos);
        const int row = index.isValid() ? index.row() : -1;
        const bool trailing = row >= 0 && m_table->trailingRect(row).contains(pos);
        // Moves within the same row and zone change nothing visible, so the repaint is skipped for
        // them.
        if (row != m_hovered || trailing != m_trailingHovered) {
            m_hovered = row;
            m_trailingHovered = trailing;
            viewport()->update();
        }
        const bool clickable = trailing || (row >= 0 && m_table->isClickable());
        viewport()->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    DeskTable* m_table;
    int m_hovered = -1;
    bool m_trailingHovered = false;
    int m_pressed = -1;
    bool m_pressedTrailing = false;
};

// The list view knows one item per row; this delegate paints that item as a full table row by
// fetching the sibling cells from the model.
class DeskTable::Delegate : public QStyledItemDelegate {
  public:
    Delegate(DeskTable* table, View* view) : QStyledItemDelegate(view), m_table(table), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, kRowPitch}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool dark = AppTheme::isDark(m_view);
        const int row = index.row();
        // The item is 49 px high, but tint and cells use the upper 48; the last pixel belongs to
        // the hairline.
        const QRect line(option.rect.left(), option.rect.top(), option.rect.width(), kRowHeight);
        const bool current = m_view->hasFocus() && m_view->currentIndex().row() == row;
        // Over the dots the row itself stays untinted, since a click there opens the menu instead
        // of tapping the row.
        const bool hovered = m_view->hoveredRow() == row && !m_view->isTrailingHovered();
        // In a table without onTap the pointer leaves no tint, but the keyboard row still gets a
        // mark so that the focus can be seen.
        if (m_table->isClickable() && (hovered || current))
            painter->fillRect(line, DeskRow::hoverTint(dark));
        else if (current)
            painter->fillRect(line, withOpacity(DeskPalette::muted(dark), 0.08));
        const QAbstractItemModel* model = index.model();
        const QList<QRect> boxes = m_table->shares(line);
        for (int column = 0; column < boxes.size(); ++column) {
            const QModelIndex cell = model->index(row, column, index.parent());
            DeskCellTextSpec spec;
            spec.text = cell.data(Qt::DisplayRole).toString();
            spec.secondary = cell.data(SecondaryRole).toString();
            spec.muted = cell.data(MutedRole).toBool();
            spec.strong = cell.data(StrongRole).toBool();
            spec.alignEnd = m_table->columns()[column].alignEnd;
            // A cell without a ForegroundRole value yields an invalid QColor, meaning it has no
            // colour of its own.
            spec.color = cell.data(Qt::ForegroundRole).value<QColor>();
            DeskCellText::paint(*painter, boxes[column], spec, dark);
        }
        // The row-menu callback runs here for each painted row, to leave out the dots where there
        // are no entries. It should therefore be quick and free of side effects.
        if (m_table->hasTrailing() && !m_table->rowMenu(row).isEmpty()) {
            const QRect button = m_table->trailingRect(row);
            const QColor muted = DeskPalette::muted(dark);
            if (m_view->hoveredRow() == row && m_view->isTrailingHovered())
                DeskDecoration{withOpacity(muted, 0.10), QColor(), button.width() / 2.0}.paint(*painter,
                                                                                               button);
            MaterialIcons::paint(*painter, button, QStringLiteral("more_horiz"), muted, 18);
        }
        // With an item top of 49, the line covers y 49 to 96 and the hairline lands on 97. The
        // last row leaves that pixel blank.
        if (row + 1 < model->rowCount(index.parent()))
            painter->fillRect(QRect(line.left() + 16, line.bottom() + 1, line.width() - 32, 1),
                              Hairline::color(dark));
    }

  private:
    DeskTable* m_table;
    View* m_view;
};

// The header and view start as children of the table, but the layout moves them under `body`; they
// reach the table through their stored m_table, not through parentWidget().
DeskTable::DeskTable(QList<DeskColumn> columns, bool hasTrailing, QWidget* parent)
    : GlassPanel(16, QMargins(), parent), m_columns(std::move(columns)), m_hasTrailing(hasTrailing),
      m_header(new Header(this)), m_view(new View(this)), m_bottom(new QWidget(this))
{
    setObjectName(QStringLiteral("deskTable"));
    // setItemDelegate() takes no ownership; the delegate is deleted with the view, its parent.
    m_view->setItemDelegate(new Delegate(this, m_view));
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(new Hairline);
    layout->addWidget(m_view);
    layout->addWidget(m_bottom);
    setChild(body);
    updateHeight();
}

// Cutting the stored connections first keeps a replaced model that lives on from resizing this
// table, and keeps a model set twice from being connected twice. Null is accepted and leaves the
// table empty.
void DeskTable::setModel(QAbstractItemModel* model)
{
    for (const QMetaObject::Connection& c : std::as_const(m_modelConnections))
        disconnect(c);
    m_modelConnections.clear();
    m_model = model;
    m_view->setModel(model);
    if (model) {
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            m_modelConnections.append(connect(model, signal, this, [this] { updateHeight(); }));
        m_modelConnections.append(
            connect(model, &QAbstractItemModel::modelReset, this, [this] { updateHeight(); }));
        m_modelConnections.append(
            connect(model, &QAbstractItemModel::layoutChanged, this, [this] { updateHeight(); }));
    }
    updateHeight();
}

QListView* DeskTable::view() const
{
    return m_view;
}

QWidget* DeskTable::header() const
{
    return m_header;
}

QAbstractItemModel* DeskTable::model() const
{
    return m_model;
}

// Repaints because the tint depends on whether a callback is set. The cursor shape follows at the
// next mouse move, in hover().
void DeskTable::setOnTap(std::function<void(int)> onTap)
{
    m_onTap = std::move(onTap);
    m_view->viewport()->update();
}

void DeskTable::setRowMenu(std::function<QList<DeskMenuItem>(int)> rowMenu)
{
    m_rowMenu = std::move(rowMenu);
    m_view->viewport()->update();
}

// Column widths are worked out while painting, so two repaints are enough and no geometry changes.
void DeskTable::setColumns(QList<DeskColumn> columns)
{
    m_columns = std::move(columns);
    m_header->update();
    m_view->viewport()->update();
}

void DeskTable::updateHeight()
{
    // m_model is a QPointer, so a model deleted elsewhere reads as null here and counts as no
    // rows.
    const int rows = m_model ? m_model->rowCount() : 0;
    // 4 px under the rows; the last row's blank hairline is one of them.
    m_bottom->setFixedHeight(rows > 0 ? 3 : 4);
    m_view->setVisible(rows > 0);
    // The layout can't know that the row count behind sizeHint() has changed, so it must be told
    // to ask again.
    m_view->updateGeometry();
}

// Splits the content width by flex. A 500 px row with a trailing slot leaves 500 - 16 - 8 - 40 =
// 436 px; flex 2 and 1 give a box at 16 that is 279 wide (291 less the gap) and one at 307 that is
// 145 wide, ending at 452.
QList<QRect> DeskTable::shares(const QRect& row) const
{
    QList<QRect> boxes;
    const QRect content =
        row.adjusted(kInsetLeft, kInsetY, -kInsetRight - (m_hasTrailing ? kTrailingWidth : 0), -kInsetY);
    int total = 0;
    for (const DeskColumn& column : m_columns)
        total += qMax(0, column.flex);
    // Without a positive flex there is nothing to divide by; the empty list makes the callers draw
    // no cells. Otherwise there is one box per column, a zero or negative flex giving an empty
    // one.
    if (total <= 0)
        return boxes;
    qreal x = content.left();
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const qreal width = content.width() * qreal(qMax(0, m_columns[i].flex)) / total;
        // A gap before the next column, so that a cut text never runs into its neighbour.
        const int gap = i + 1 < m_columns.size() ? kCellGap : 0;
        // The edges are rounded, not the widths, so rounding errors don't add up across the
        // columns.
        boxes.append(QRect(qRound(x), content.top(), qMax(0, qRound(x + width) - qRound(x) - gap),
                           content.height()));
        x += width;
    }
    return boxes;
}

// visualRect() allows for scrolling, so the result moves with the rows. A column out of range
// gives an empty rectangle.
QRect DeskTable::cellRect(int row, int column) const
{
    const QRect line = m_view->visualRect(m_model ? m_model->index(row, 0) : QModelIndex());
    return shares(QRect(line.left(), line.top(), line.width(), kRowHeight)).value(column);
}

// Centres a 32 px square in the 40 by 48 slot. In a 500 px row the slot starts at 452 and the
// button at 456, 8 px below the row's top.
QRect DeskTable::trailingRect(int row) const
{
    if (!m_hasTrailing || !m_model)
        return {};
    const QRect line = m_view->visualRect(m_model->index(row, 0));
    const int slotLeft = line.right() + 1 - kInsetRight - kTrailingWidth;
    return {slotLeft + (kTrailingWidth - 32) / 2, line.top() + (kRowHeight - 32) / 2, 32, 32};
}

// Painting and opening both go through here, so a table without the trailing slot has no menus by
// keyboard either, even with a callback set.
QList<DeskMenuItem> DeskTable::rowMenu(int row) const
{
    return m_hasTrailing && m_rowMenu ? m_rowMenu(row) : QList<DeskMenuItem>();
}

// Returns null and opens nothing when the row has no entries. The anchor is in viewport
// coordinates, so it is mapped to the screen from the viewport and not from the view.
DeskMenuPopup* DeskTable::openRowMenu(int row)
{
    const QList<DeskMenuItem> items = rowMenu(row);
    if (items.isEmpty())
        return nullptr;
    const QRect anchor = trailingRect(row);
    return DeskMenu::openAt(items, m_view,
                            QRect(m_view->viewport()->mapToGlobal(anchor.topLeft()), anchor.size()));
}

void DeskTable::tap(int row)
{
    // Runs a copy, so a callback that calls setOnTap() does not destroy the function that is still
    // executing.
    if (const std::function<void(int)> onTap = m_onTap)
        onTap(row);
}
