/*
 * Shows a list of entries as a popup and runs the one chosen. The mouse and the keys move one
 * shared index, m_active, where -1 means no entry, and painting highlights it. A click or a
 * confirming key ends in choose(), which closes the popup before calling the entry's callback.
 * Painting and hit-testing both take their rows from entryRect(), so they stay aligned. The popup
 * deletes itself on closing: create it with new and do not use it afterwards.
 */
#include "app/desktop/desk_menu_popup.h"

#include "app/desktop/desk_decoration.h"
#include "app/desktop/desk_palette.h"
#include "app/theme/app_fonts.h"
#include "app/theme/app_theme.h"
#include "app/theme/color_opacity.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {
constexpr int kTextPadding = 14;
constexpr int kMinWidth = 112;
constexpr int kMaxWidth = 280;

QFont entryFont()
{
    return AppFonts::text(13, 400);
}
} // namespace

DeskMenuPopup::DeskMenuPopup(QList<DeskMenuItem> items, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      m_items(std::move(items))
{
    setObjectName(QStringLiteral("deskMenuPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, move events come only while a button is held, and hovering would highlight
    // nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFont(entryFont());
    // popUp() reads width() and height() before the widget is shown, so the size must be settled
    // here.
    resize(sizeHint());
}

QSize DeskMenuPopup::sizeHint() const
{
    const QFontMetrics metrics(entryFont());
    int width = kMinWidth;
    // A 100-pixel label asks for 136 pixels. One of 300 asks for 336, is capped at 280 and is
    // drawn shortened to 252.
    for (const DeskMenuItem& item : m_items)
        width = qMax(width, metrics.horizontalAdvance(item.label) + 2 * kTextPadding + 8);
    return {qMin(width, kMaxWidth), int(m_items.size()) * kEntryHeight + 2 * kPaddingY};
}

QRect DeskMenuPopup::entryRect(int index) const
{
    return {0, kPaddingY + index * kEntryHeight, width(), kEntryHeight};
}

void DeskMenuPopup::popUp(const QRect& anchor)
{
    // The anchor is in screen coordinates. QRect's bottom is its last inner pixel row, so the
    // added 1 puts the popup right beneath: top 100 and height 30 give y = 130.
    QPoint pos = anchor.bottomLeft() + QPoint(0, 1);
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr) {
        const QRect area = screen->availableGeometry();
        // The inner qMax keeps the upper bound from falling below the lower one when the popup is
        // wider than the screen; it is then aligned left.
        pos.setX(qBound(area.left(), pos.x(), qMax(area.left(), area.right() - width())));
        // It flips above only when it overflows below and fits above. With the area's bottom at
        // 1079, an anchor from 1000 to 1029 and a height of 120, it moves to y = 880.
        if (pos.y() + height() > area.bottom() && anchor.top() - height() >= area.top())
            pos.setY(anchor.top() - height());
    }
    move(pos);
    show();
    setFocus(Qt::PopupFocusReason);
}

int DeskMenuPopup::entryAt(const QPoint& pos) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (entryRect(i).contains(pos))
            return i;
    }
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
    // A click on the padding, or a confirming key with no active entry, arrives as -1 and leaves
    // the popup open.
    if (index < 0 || index >= m_items.size())
        return;
    // Copied first, because close() starts the popup's deletion and the call must not depend on
    // its list.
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
        // From -1 this lands on the first entry, and from the last it wraps to 0. The empty case
        // is tested first because a remainder by zero is undefined.
        setActive(count == 0 ? -1 : (m_active + 1) % count);
        break;
    case Qt::Key_Up:
        // Both -1 and 0 go to the last entry.
        setActive(count == 0 ? -1 : (m_active <= 0 ? count - 1 : m_active - 1));
        break;
    case Qt::Key_Home:
        setActive(count > 0 ? 0 : -1);
        break;
    case Qt::Key_End:
        // An empty list gives -1, which already means no entry.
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
        return;
    }
    event->accept();
}

void DeskMenuPopup::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor surface = dark ? QColor(0xFF262626) : QColor(Qt::white);
    DeskDecoration{surface, dark ? whiteAt(0.12) : blackAt(0.08), 10}.paint(painter, rect());
    painter.setFont(font());
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect box = entryRect(i);
        if (i == m_active)
            DeskDecoration{dark ? whiteAt(0.08) : blackAt(0.05), QColor(), 6}.paint(
                painter, box.adjusted(4, 0, -4, 0));
        const DeskMenuItem& item = m_items[i];
        painter.setPen(item.danger ? DeskPalette::danger(dark) : palette().color(QPalette::Text));
        painter.drawText(
            box.adjusted(kTextPadding, 0, -kTextPadding, 0), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(font()).elidedText(item.label, Qt::ElideRight, box.width() - 2 * kTextPadding));
    }
}
