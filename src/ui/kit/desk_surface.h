#pragma once
// The surface of the desktop's cards and dialogs: a black fill on it reads as a hole.
#include <QColor>

inline QColor deskSurface(bool dark)
{
    return dark ? QColor(0xFF262626) : QColor(Qt::white);
}
