#pragma once
// A desk table: a panel with a header of column labels, a hairline, the rows
// (each after the first under an inset hairline) and 4 px of space. Rows come
// from an item model, one per model row, cell i from column i, and are drawn
// by one delegate, so that long lists stay fast:
//
//   DisplayRole           the cell's text
//   DeskTable::SecondaryRole  a second, muted line (text)
//   DeskTable::MutedRole / StrongRole  bool
//   Qt::ForegroundRole    the text colour (QColor), beating MutedRole
//
// With an onTap callback the rows are clickable (click, Enter) and tint under
// the pointer; with a row menu and hasTrailing, each row ends with a three-dot
// button whose popup lists that row's entries (also Shift+F10 on the current
// row). A click on the three dots never runs onTap.
#include "ui/kit/desk_menu.h"
#include "ui/kit/glass_panel.h"

#include <QList>
#include <QPointer>
#include <functional>

class QAbstractItemModel;
class QListView;

struct DeskColumn {
    QString label = {};
    int flex = 1;
    bool alignEnd = false;
};

class DeskTable : public GlassPanel {
    Q_OBJECT
  public:
    enum Role { SecondaryRole = Qt::UserRole + 100, MutedRole, StrongRole };
    static constexpr int kRowHeight = 48;
    static constexpr int kTrailingWidth = 40;

    explicit DeskTable(QList<DeskColumn> columns, bool hasTrailing = true, QWidget* parent = nullptr);

    // The table does not own the model.
    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const;
    void setOnTap(std::function<void(int row)> onTap);
    void setRowMenu(std::function<QList<DeskMenuItem>(int row)> rowMenu);
    void setColumns(QList<DeskColumn> columns);
    const QList<DeskColumn>& columns() const { return m_columns; }
    bool hasTrailing() const { return m_hasTrailing; }
    bool isClickable() const { return bool(m_onTap); }

    QListView* view() const;
    QWidget* header() const;
    // Where row `row`'s cell `column` and its trailing button sit, in the view's viewport.
    QRect cellRect(int row, int column) const;
    QRect trailingRect(int row) const;
    // Opens row `row`'s menu under its three dots.
    DeskMenuPopup* openRowMenu(int row);
    // Runs onTap for `row`.
    void tap(int row);
    QList<DeskMenuItem> rowMenu(int row) const;

    // Column shares of `width` (after the row insets and the trailing slot).
    QList<QRect> shares(const QRect& row) const;

  private:
    void updateHeight();

    class Header;
    class View;
    class Delegate;
    QList<DeskColumn> m_columns;
    bool m_hasTrailing;
    std::function<void(int)> m_onTap;
    std::function<QList<DeskMenuItem>(int)> m_rowMenu;
    Header* m_header;
    View* m_view;
    QWidget* m_bottom;
    QPointer<QAbstractItemModel> m_model;
    QList<QMetaObject::Connection> m_modelConnections;
};
