/*
 * Shows a round picture that comes either from an address, through RemoteImages, or from an image
 * handed in, and draws an outline icon while m_image is null. Setting one source replaces the
 * other, and m_url doubles as the mark that tells whether a late download is still wanted. A timer
 * runs only while the avatar is busy and turns the ring.
 */
#include "features/profile/widgets/profile_avatar.h"

#include "core/network/remote_images.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kBrandBlue(0xFF0A66C2);
}

ProfileAvatar::ProfileAvatar(int side, QWidget* parent) : QWidget(parent), m_side(side)
{
    setFixedSize(side, side);
}

void ProfileAvatar::setUrl(const std::optional<QString>& url)
{
    if (url == m_url)
        return;
    m_url = url;
    // The old picture goes at once, so the outline and not the previous photo shows during the
    // fetch.
    m_image = QImage();
    if (url) {
        if (const auto image = RemoteImages::instance().cached(*url)) {
            m_image = *image;
        } else {
            RemoteImages::instance().load(*url, this, [this, requested = *url](const QImage& image) {
                // If the address changes from A to B while A loads, A's image arrives to find B in
                // m_url and is dropped. setImage clears m_url, which drops it too.
                if (m_url == requested) {
                    m_image = image;
                    update();
                }
            });
        }
    }
    update();
}

void ProfileAvatar::setImage(const QImage& image)
{
    m_url.reset();
    m_image = image;
    update();
}

void ProfileAvatar::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // A tick every 40 ms turns the ring by 12 degrees, so a full turn takes 30 ticks, about 1.2
    // seconds. An m_timer of 0 means that no timer runs.
    if (busy)
        m_timer = startTimer(40);
    else if (m_timer)
        killTimer(std::exchange(m_timer, 0));
    update();
}

void ProfileAvatar::timerEvent(QTimerEvent*)
{
    m_spin = (m_spin + 12) % 360;
    update();
}

void ProfileAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, m_side - 1, m_side - 1);
    QPainterPath circle;
    circle.addEllipse(box);
    if (!m_image.isNull()) {
        p.save();
        p.setClipPath(circle);
        // The image covers the whole circle and its middle is kept: 200 by 100 at side 50 becomes
        // 100 by 50, drawn from x = -25.
        const QImage scaled =
            m_image.scaled(m_side, m_side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawImage(QPointF((m_side - scaled.width()) / 2.0, (m_side - scaled.height()) / 2.0), scaled);
        p.restore();
    } else {
        QColor tint = kBrandBlue;
        tint.setAlphaF(AppTheme::isDark(this) ? 0.25 : 0.12);
        p.fillPath(circle, tint);
        MaterialIcons::paint(p, rect(), QStringLiteral("person_outline"), kBrandBlue, m_side * 0.5);
    }
    if (m_busy) {
        p.fillPath(circle, QColor(0, 0, 0, 110));
        QPen pen(Qt::white, 3);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const QRectF ring = box.adjusted(m_side * 0.3, m_side * 0.3, -m_side * 0.3, -m_side * 0.3);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the negated start
        // turns the ring clockwise. The arc spans 270 degrees and leaves a quarter open.
        p.drawArc(ring, -m_spin * 16, 270 * 16);
    }
}

void ProfileAvatar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        emit clicked();
}
