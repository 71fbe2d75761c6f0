/*
 * Draws the sidebar's rows by hand and fades their background. SidebarRow holds what both kinds
 * share: hover, selection and the current fill m_fill. A change of hover or selection goes through
 * animateFill(), which moves m_fill towards the colour sidebarRowFill() names. SidebarItem and
 * ProfileItem paint that fill first and their content over it, while their setters store data and
 * ask for a repaint.
 */
#include "app/desktop/sidebar_item.h"

#include "core/network/remote_images.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/spoken_amount.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>

namespace {
const QColor kBrand(0xFF0A66C2);

// Scaled once, on first use, and shared by all rows. 68 px is four times the 17 px it is drawn at,
// which keeps it sharp on dense screens.
const QImage& logo()
{
    static const QImage image =
        QImage(QStringLiteral(":/assets/logo/logo.png")).scaledToWidth(68, Qt::SmoothTransformation);
    return image;
}
} // namespace

// Selection wins over hover, so pointing at the selected row does not change it.
QColor sidebarRowFill(bool dark, bool hovered, bool selected)
{
    if (selected)
        return dark ? whiteAt(0.12) : blackAt(0.08);
    if (hovered)
        return dark ? whiteAt(0.06) : blackAt(0.04);
    return Qt::transparent;
}

SidebarRow::SidebarRow(QWidget* parent) : QAbstractButton(parent), m_fade(new QVariantAnimation(this))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Rows are reached with Tab, but a click does not take the keyboard focus from the page.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    m_fill = sidebarRowFill(AppTheme::isDark(this), false, false);
    m_fade->setDuration(100);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_fill = v.value<QColor>();
        update();
    });
}

// The button's checked state serves as the selection. The early return matters because the sidebar
// sets every row again on each state, and an unchanged row should not restart its fade.
void SidebarRow::setSelected(bool selected)
{
    if (selected == isChecked())
        return;
    setChecked(selected);
    animateFill();
}

void SidebarRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    animateFill();
    QAbstractButton::enterEvent(event);
}

void SidebarRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    animateFill();
    QAbstractButton::leaveEvent(event);
}

void SidebarRow::changeEvent(QEvent* event)
{
    // A new theme applies at once: a fade still running would go on towards the old theme's
    // colours.
    if (event->type() == QEvent::PaletteChange) {
        m_fade->stop();
        m_fill = sidebarRowFill(AppTheme::isDark(this), m_hovered, isChecked());
    }
    QAbstractButton::changeEvent(event);
}

// Starts from the colour shown now, so a fade cut short by another turns around without a jump.
void SidebarRow::animateFill()
{
    const QColor target = sidebarRowFill(AppTheme::isDark(this), m_hovered, isChecked());
    m_fade->stop();
    // A row that is not visible takes its final colour directly.
    if (!isVisible()) {
        m_fill = target;
        update();
        return;
    }
    // Fade through the target's hue so that a transparent end does not flash black.
    QColor from = m_fill;
    if (from.alpha() == 0)
        from = withOpacity(target, 0);
    m_fade->setStartValue(from);
    // The same care at the other end. Qt::transparent is black with no alpha, so when the pointer
    // leaves a row in the dark theme the fade runs from faint white to white at zero opacity.
    m_fade->setEndValue(target.alpha() == 0 ? withOpacity(m_fill, 0) : target);
    m_fade->start();
}

void SidebarRow::paintFill(QPainter& painter, const QRectF& box, qreal radius) const
{
    if (m_fill.alpha() == 0)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawRoundedRect(box, radius, radius);
}

QColor SidebarRow::labelColor() const
{
    return AppTheme::isDark(this) ? whiteAt(0.92) : blackAt(0.85);
}

SidebarItem::SidebarItem(const SidebarItemSpec& spec, QWidget* parent) : SidebarRow(parent)
{
    setSpec(spec);
}

void SidebarItem::setSpec(const SidebarItemSpec& spec)
{
    m_spec = spec;
    updateAccessibleName();
    update();
}

// Takes ownership of the widget and deletes the previous one first, so the new one must be a
// different object. Null brings back the painted icon or logo.
void SidebarItem::setLeading(QWidget* leading)
{
    delete m_leading;
    m_leading = leading;
    if (leading) {
        leading->setParent(this);
        leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        leading->show();
    }
    // A null event means "only place the leading widget"; resizeEvent() passes real events alone
    // to the base class.
    resizeEvent(nullptr);
}

// 99 stays "99", while 100 and above become "99+".
QString SidebarItem::badgeText(int count)
{
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

// One thing at most is shown on the right: the badge, else the trailing text, else the shortcut
// while the row is hovered.
QString SidebarItem::rightText() const
{
    if (m_spec.badge >= 1)
        return badgeText(m_spec.badge);
    if (!m_spec.trailing.isEmpty())
        return m_spec.trailing;
    if (!m_spec.shortcut.isEmpty() && isHovered())
        return m_spec.shortcut;
    return {};
}

void SidebarItem::updateAccessibleName()
{
    // A masked balance is read as such, never as its bullets.
    const QString trailing = spokenText(m_spec.trailing);
    // The spoken name carries the real count: 120 unread is read as 120 though the pill shows
    // "99+".
    if (m_spec.badge >= 1)
        setAccessibleName(QStringLiteral("%1, %2").arg(m_spec.label).arg(m_spec.badge));
    else
        setAccessibleName(trailing.isEmpty() ? m_spec.label : m_spec.label + QStringLiteral(", ") + trailing);
    setText(m_spec.label);
}

QSize SidebarItem::sizeHint() const
{
    // The row is painted kHeight tall, so the extra pixel becomes the gap between neighbours in a
    // layout without spacing.
    return {200, kHeight + 1};
}

void SidebarItem::resizeEvent(QResizeEvent* event)
{
    if (m_leading)
        m_leading->setGeometry(QRect(8 + (20 - m_leading->width()) / 2, (kHeight - m_leading->height()) / 2,
                                     m_leading->width(), m_leading->height()));
    if (event)
        SidebarRow::resizeEvent(event);
}

void SidebarItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF row(0, 0, width(), kHeight);
    paintFill(p, row, 6);

    const QRectF lead(8, 0, 20, kHeight);
    if (!m_leading) {
        if (m_spec.logo) {
            p.drawImage(QRectF(lead.center().x() - 8.5, lead.center().y() - 8.5, 17, 17), logo());
        } else {
            const QString icon =
                isSelected() && !m_spec.selectedIcon.isEmpty() ? m_spec.selectedIcon : m_spec.icon;
            MaterialIcons::paint(p, lead, icon, kBrand, 17);
        }
    }

    const QColor text = labelColor();
    // The right side is laid out first. `right` then moves left past what was drawn plus a 6 px
    // gap, and the label gets the room that remains.
    qreal right = width() - 8;
    if (m_spec.badge >= 1) {
        QFont font = AppFonts::text(11, 700);
        const QString count = badgeText(m_spec.badge);
        // At least as wide as it is high, so a single digit sits in a circle; longer counts
        // stretch it into a pill.
        const qreal w = qMax<qreal>(18, QFontMetricsF(font).horizontalAdvance(count) + 12);
        const QRectF pill(right - w, (kHeight - 18) / 2.0, w, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(kBrand);
        p.drawRoundedRect(pill, 9, 9);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(pill, Qt::AlignCenter, count);
        right = pill.left() - 6;
    } else if (const QString side = rightText(); !side.isEmpty()) {
        // Without trailing text, what rightText() returned is the shortcut, which is painted
        // fainter than a balance.
        const bool hint = m_spec.trailing.isEmpty();
        // Qt 6.4 cannot switch on tabular figures (no font feature API).
        QFont font = AppFonts::text(11.5, 400);
        p.setFont(font);
        p.setPen(withOpacity(text, hint ? 0.40 : 0.50));
        const qreal w = QFontMetricsF(font).horizontalAdvance(side);
        p.drawText(QRectF(right - w, 0, w, kHeight), Qt::AlignVCenter | Qt::AlignRight, side);
        right -= w + 6;
    }

    QFont font = AppFonts::text(13, isSelected() ? 600 : 500);
    p.setFont(font);
    p.setPen(text);
    // Never negative, even when a long balance leaves the label no room.
    const QRectF labelBox(lead.right() + 8, 0, qMax<qreal>(0, right - lead.right() - 8), kHeight);
    p.drawText(labelBox, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(font).elidedText(m_spec.label, Qt::ElideRight, labelBox.width()));
}

ProfileItem::ProfileItem(QWidget* parent) : SidebarRow(parent) {}

void ProfileItem::setTexts(const QString& name, const QString& subtitle)
{
    m_name = name;
    m_subtitle = subtitle;
    setText(name);
    setAccessibleName(name);
    update();
}

// The same address returns early, so the sidebar's repeated refreshes do not load the photo again.
// A new address clears the old photo first, and the person icon stands in until an image arrives.
void ProfileItem::setPhotoUrl(const std::optional<QString>& url)
{
    if (url == m_photoUrl)
        return;
    m_photoUrl = url;
    m_photo = QImage();
    update();
    if (!url)
        return;
    // A null image is passed on unscaled, and paintEvent() then keeps the person icon.
    const auto decoded = [](const QImage& image) {
        return image.isNull() ? image : image.scaledToWidth(96, Qt::SmoothTransformation);
    };
    if (const std::optional<QImage> known = RemoteImages::instance().cached(*url)) {
        // No further update() is needed: the one above only schedules a repaint, which runs after
        // this is set.
        m_photo = decoded(*known);
        return;
    }
    RemoteImages::instance().load(*url, this, [this, requested = *url, decoded](const QImage& image) {
        // The address may have changed while the image was loading; a late answer for the old one
        // is dropped.
        if (m_photoUrl != requested)
            return;
        m_photo = decoded(image);
        update();
    });
}

QSize ProfileItem::sizeHint() const
{
    return {200, 42};
}

void ProfileItem::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    paintFill(p, rect(), 8);

    const QRectF avatar(6, (height() - 30) / 2.0, 30, 30);
    QPainterPath circle;
    circle.addEllipse(avatar);
    p.fillPath(circle, dark ? whiteAt(0.10) : blackAt(0.06));
    if (!m_photo.isNull()) {
        p.save();
        p.setClipPath(circle);
        // Cuts the largest centred square so the photo is not stretched: from 96 x 128 it takes 96
        // x 96 starting at y = 16.
        const qreal side = std::min(m_photo.width(), m_photo.height());
        p.drawImage(avatar, m_photo,
                    QRectF((m_photo.width() - side) / 2.0, (m_photo.height() - side) / 2.0, side, side));
        p.restore();
    } else {
        MaterialIcons::paint(p, avatar, QStringLiteral("person"), dark ? whiteAt(0.70) : QColor(0xFF6B7280),
                             16);
    }

    const QColor text = labelColor();
    const qreal x = avatar.right() + 8;
    // The text starts at 6 + 30 + 8 = 44 and stops 6 px before the edge, which leaves 150 px in a
    // row of 200.
    const qreal w = qMax<qreal>(0, width() - 6 - x);
    QFont nameFont = AppFonts::text(13, 600);
    QFont subFont = AppFonts::text(11, 400);
    const qreal nameH = QFontMetricsF(nameFont).height();
    const qreal subH = QFontMetricsF(subFont).height();
    // Centres the name and subtitle as one block, using the real heights of both fonts.
    const qreal top = (height() - nameH - subH) / 2;
    p.setFont(nameFont);
    p.setPen(text);
    p.drawText(QRectF(x, top, w, nameH), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(nameFont).elidedText(m_name, Qt::ElideRight, w));
    p.setFont(subFont);
    p.setPen(withOpacity(text, 0.50));
    p.drawText(QRectF(x, top + nameH, w, subH), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(subFont).elidedText(m_subtitle, Qt::ElideRight, w));
}
