#pragma once
// A full-width row of the profile's pickers (countries, regions, languages):
// a rounded tint while hovered, and a click, Enter or Space closes the sheet
// with `result`. The row of the value held is where the keyboard starts; the
// sheet marks the rows' parent as their choice list, so that the arrows move
// through them. The subclass lays out what the row shows.
#include "ui/kit/desk_hoverable.h"

#include <QVariant>

class SheetPickRow : public DeskHoverable {
  public:
    SheetPickRow(QVariant result, bool held, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
