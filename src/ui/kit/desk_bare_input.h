#pragma once
// A text field without any frame: no border in any state, no fill, no inner
// padding; only the hint in its own style. For search bars and inline editors
// that sit inside a box drawn by their parent, which the focus ring surrounds.
#include "ui/theme/app_theme.h"

class QLineEdit;

void deskBareInput(QLineEdit* field, const QString& hint, const TextStyle& hintStyle);
