#pragma once
// Where an image goes inside a box when it is scaled to fit without cropping:
// as large as the box allows, aspect kept, centred.
#include <QRect>

inline QRect fittedRect(const QSize& image, const QRect& box)
{
    const QSize fitted = image.scaled(box.size(), Qt::KeepAspectRatio);
    return {
        QPoint(box.x() + (box.width() - fitted.width()) / 2, box.y() + (box.height() - fitted.height()) / 2),
        fitted};
}
