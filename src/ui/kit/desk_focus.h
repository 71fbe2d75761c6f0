#pragma once
// Whether a control shows its keyboard-focus ring: it has the focus and the
// window's focus last moved with the keyboard (not by a click or on opening).
#include <QWidget>

inline bool deskShowsFocus(const QWidget* widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}
