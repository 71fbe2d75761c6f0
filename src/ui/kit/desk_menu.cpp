/*
 * A click on the three-dot button opens a new popup from the current items, placed by the button's
 * rectangle in global coordinates.
 */
#include "ui/kit/desk_menu.h"

#include "ui/kit/desk_menu_popup.h"

DeskMenu::DeskMenu(QList<DeskMenuItem> items, QWidget* parent)
    : DeskPlainIconButton(QStringLiteral("more_horiz"), 18, 32, parent), m_items(std::move(items))
{
    setObjectName(QStringLiteral("deskMenu"));
    connect(this, &QAbstractButton::clicked, this, [this] { openMenu(); });
}

DeskMenuPopup* DeskMenu::openAt(QList<DeskMenuItem> items, QWidget* owner, const QRect& anchor)
{
    auto* popup = new DeskMenuPopup(std::move(items), owner);
    popup->popUp(anchor);
    return popup;
}

DeskMenuPopup* DeskMenu::openMenu()
{
    // The QPointer is null once the earlier popup has been deleted, so only a living one is
    // closed.
    if (m_popup)
        m_popup->close();
    m_popup = openAt(m_items, this, QRect(mapToGlobal(QPoint(0, 0)), size()));
    return m_popup;
}
