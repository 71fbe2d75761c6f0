#pragma once
// A full-width row of the profile's pickers (countries, regions, languages):
// a rounded tint while hovered, and a click closes the sheet with `result`.
// The subclass lays out what the row shows.
#include "ui/kit/desk_hoverable.h"

#include <QVariant>

class SheetPickRow : public DeskHoverable {
  public:
    explicit SheetPickRow(QVariant result, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
