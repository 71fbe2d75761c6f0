#pragma once
// The colour of the texts and icons on a coloured fill (a filled button, a gold card), the same in both
// themes: white where it reads at 4.5:1 on every one of the fill's colours (its gradient's stops), else the
// first colour's own hue made deep enough to (a gold's brown).
#include <QColor>
#include <initializer_list>

namespace DeskFillInk {
QColor on(std::initializer_list<QColor> fill);
} // namespace DeskFillInk
