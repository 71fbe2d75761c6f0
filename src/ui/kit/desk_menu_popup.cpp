/*
 * Lays out, paints and runs a popup list of entries. Pointer moves and keys both go through one
 * active index, where -1 means no entry, and both end in choose, which closes the popup and then
 * runs the entry's callback. entryRect is the single source of the entries' geometry, shared by
 * the painting and the hit test. The constructor fixes the size from the items and the look, and
 * popUp then only needs to place and show it.
 */
#include "ui/kit/desk_menu_popup.h"

#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_window_shape.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {
constexpr int kTextPadding = 14;
constexpr int kMinWidth = 112;
constexpr int kMaxWidth = 280;
constexpr int kCheckSize = 20;
constexpr int kCheckGap = 8;
} // namespace

DeskMenuPopup::DeskMenuPopup(QList<DeskMenuItem> items, QWidget* parent)
    : DeskMenuPopup(std::move(items), Look{}, parent)
{
}

DeskMenuPopup::DeskMenuPopup(QList<DeskMenuItem> items, Look look, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      m_items(std::move(items)), m_look(look)
{
    setObjectName(QStringLiteral("deskMenuPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, moves would arrive only while a button is held and the highlight would not
    // follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFont(AppFonts::text(m_look.textSize, 400));
    resize(sizeHint());
    DeskWindowShape::apply(this, m_look.radius);
    // Opened on the choice in use, the arrows go on from it.
    m_active = m_look.checkedIndex;
    // The first entry marked current beats checkedIndex; with neither, the index stays -1 and Down
    // starts at the first entry.
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].current) {
            m_active = i;
            break;
        }
    }
}

QSize DeskMenuPopup::sizeHint() const
{
    // Measured in the bold weight of the checked entry, the widest one drawn. A 100 px label with
    // the check column gives 100 + 28 + 28 + 8 = 164; past 280 px the paint cuts the label with an
    // ellipsis.
    const QFontMetrics metrics(AppFonts::text(m_look.textSize, 700));
    const int check = m_look.checkedIndex >= 0 ? kCheckSize + kCheckGap : 0;
    int width = kMinWidth;
    for (const DeskMenuItem& item : m_items)
        width = qMax(width, metrics.horizontalAdvance(item.label) + check + 2 * kTextPadding + 8);
    return {qMin(width, kMaxWidth), int(m_items.size()) * m_look.entryHeight + 2 * kPaddingY};
}

QRect DeskMenuPopup::entryRect(int index) const
{
    return {0, kPaddingY + index * m_look.entryHeight, width(), m_look.entryHeight};
}

void DeskMenuPopup::popUp(const QRect& anchor)
{
    // QRect's bottom is its last row inside, so one more pixel starts the popup right under the
    // anchor.
    QPoint pos = anchor.bottomLeft() + QPoint(0, 1);
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr) {
        QRect area = screen->availableGeometry();
        // Within the window too: a menu of a button at the window's right edge opens leftwards.
        const QWidget* window = parentWidget()->window();
        const QRect windowArea(window->mapToGlobal(QPoint(0, 0)), window->size());
        // A window narrower than the popup could not hold it, so the screen alone is the limit
        // then.
        if (area.intersects(windowArea) && windowArea.width() >= width())
            area = area.intersected(windowArea);
        // Lines up the right edges: an anchor from x 1000 to 1031 and a 200 px popup give 1032 -
        // 200 = 832.
        if (pos.x() + width() - 1 > area.right())
            pos.setX(anchor.right() + 1 - width());
        // The inner qMax keeps the upper bound from falling below the lower one when the popup is
        // wider than the area; the left edge then stays in view.
        pos.setX(qBound(area.left(), pos.x(), qMax(area.left(), area.right() + 1 - width())));
        // Flips only when the whole popup fits above: with the anchor's top at 700 and a height of
        // 110 it starts at 590 and ends on row 699.
        if (pos.y() + height() > area.bottom() && anchor.top() - height() >= area.top())
            pos.setY(anchor.top() - height());
    }
    move(pos);
    show();
    // The keys reach keyPressEvent only with the focus here.
    setFocus(Qt::PopupFocusReason);
}

int DeskMenuPopup::entryAt(const QPoint& pos) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (entryRect(i).contains(pos))
            return i;
    }
    // The padding above and below the entries belongs to none of them.
    return -1;
}

void DeskMenuPopup::setActive(int index)
{
    if (index == m_active)
        return;
    m_active = index;
    update();
}

void DeskMenuPopup::choose(int index)
{
    // Lets callers pass -1 for no entry: the popup then stays open.
    if (index < 0 || index >= m_items.size())
        return;
    // Copied first, because closing sets off the popup's deletion and the callback must not depend
    // on m_items any more.
    const std::function<void()> onTap = m_items[index].onTap;
    close();
    if (onTap)
        onTap();
}

void DeskMenuPopup::mouseMoveEvent(QMouseEvent* event)
{
    setActive(entryAt(event->pos()));
    QWidget::mouseMoveEvent(event);
}

void DeskMenuPopup::leaveEvent(QEvent* event)
{
    setActive(-1);
    QWidget::leaveEvent(event);
}

void DeskMenuPopup::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        choose(entryAt(event->pos()));
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DeskMenuPopup::keyPressEvent(QKeyEvent* event)
{
    const int count = int(m_items.size());
    switch (event->key()) {
    case Qt::Key_Down:
        // From -1 this gives 0, and from the last of three entries 3 % 3 = 0. The test for an
        // empty list avoids a division by zero.
        setActive(count == 0 ? -1 : (m_active + 1) % count);
        break;
    case Qt::Key_Up:
        // No active entry and the first entry both lead to the last one.
        setActive(count == 0 ? -1 : (m_active <= 0 ? count - 1 : m_active - 1));
        break;
    case Qt::Key_Home:
        setActive(count > 0 ? 0 : -1);
        break;
    case Qt::Key_End:
        // An empty list gives -1, which is again no entry.
        setActive(count - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        choose(m_active);
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
        // Returns before the accept below, so that QWidget decides what becomes of other keys.
        return;
    }
    event->accept();
}

void DeskMenuPopup::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DeskWindowShape::paint(painter, this,
                           {dark ? m_look.surfaceDark : m_look.surfaceLight,
                            dark ? m_look.borderDark : m_look.borderLight, m_look.radius});
    const bool checks = m_look.checkedIndex >= 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect box = entryRect(i);
        if (i == m_active)
            DeskDecoration{dark ? whiteAt(0.08) : blackAt(0.05), QColor(), 6}.paint(
                painter, box.adjusted(4, 0, -4, 0));
        const DeskMenuItem& item = m_items[i];
        const bool current = i == m_look.checkedIndex;
        QRect text = box.adjusted(kTextPadding, 0, -kTextPadding, 0);
        if (checks) {
            if (current)
                MaterialIcons::paint(
                    painter, QRectF(text.left(), box.center().y() - kCheckSize / 2.0, kCheckSize, kCheckSize),
                    QStringLiteral("check"), DeskPalette::accent(), kCheckSize);
            // Every label moves over by 28 px, checked or not, so that they stay aligned.
            text.setLeft(text.left() + kCheckSize + kCheckGap);
        }
        QColor color = palette().color(QPalette::Text);
        // Danger beats the check colours; the widget palette's text colour remains only for plain
        // entries without a check column.
        if (item.danger)
            color = DeskPalette::danger(dark);
        else if (checks)
            color = current ? DeskPalette::accent() : (dark ? QColor(Qt::white) : QColor(0xFF1F2937));
        painter.setFont(AppFonts::text(m_look.textSize, current ? 700 : 400));
        painter.setPen(color);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(item.label, Qt::ElideRight, text.width()));
    }
}
