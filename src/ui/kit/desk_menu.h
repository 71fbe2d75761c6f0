#pragma once
// The row menu of desk tables: a muted three-dot button whose click opens a
// popup under it listing the entries; choosing one runs its callback,
// dismissing the popup runs nothing. Danger entries are in the danger colour.
#include "ui/kit/desk_plain_icon_button.h"

#include <QList>
#include <QPointer>
#include <functional>

struct DeskMenuItem {
    QString label = {};
    std::function<void()> onTap = {};
    bool danger = false;
    // The choice in use: the popup opens with the keyboard on it.
    bool current = false;
};

class DeskMenuPopup;

class DeskMenu : public DeskPlainIconButton {
    Q_OBJECT
  public:
    explicit DeskMenu(QList<DeskMenuItem> items, QWidget* parent = nullptr);

    void setItems(QList<DeskMenuItem> items) { m_items = std::move(items); }
    const QList<DeskMenuItem>& items() const { return m_items; }
    // Opens a popup of `items` under `anchor` (global coordinates).
    static DeskMenuPopup* openAt(QList<DeskMenuItem> items, QWidget* owner, const QRect& anchor);
    // Opens the popup under the button; it deletes itself when it closes.
    DeskMenuPopup* openMenu();
    DeskMenuPopup* popup() const { return m_popup; }

  private:
    QList<DeskMenuItem> m_items;
    QPointer<DeskMenuPopup> m_popup;
};
