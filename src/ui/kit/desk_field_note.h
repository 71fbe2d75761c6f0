#pragma once
// The line under a field that names what it still needs ("Veuillez sélectionner
// une catégorie"), in the danger colour, placed in the field's own layout right
// after it. One note a field; clear() takes it away.
#include <QString>

class DeskLabel;
class QWidget;

namespace DeskFieldNote {
void show(QWidget* field, const QString& text);
void clear(QWidget* field);
// The note shown under `field`, or none.
DeskLabel* of(const QWidget* field);
} // namespace DeskFieldNote
