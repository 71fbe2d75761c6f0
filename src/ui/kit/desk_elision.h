#pragma once
// A text widget cut with an ellipsis by design (a kit label, a table's cell
// text) says so where it is built: while it is cut, its tooltip holds the
// whole text. Any other text widget is meant to have room for its whole text.
class QWidget;

namespace DeskElision {
// Declares `label` (a DeskLabel or DeskCellText) as cut by design.
void declare(QWidget* label);
bool declared(const QWidget* label);
} // namespace DeskElision
