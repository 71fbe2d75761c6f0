#pragma once
// The place line of the expense forms: a rounded pill with a small blue pin,
// the place's name (or "place_add") and its address; a down-arrow without a
// place, a clear button with one. A click anywhere but the clear button runs
// the tap action. The forms make a new field whenever their place changes.
#include "features/places/models/place.h"

#include <QAbstractButton>
#include <functional>
#include <optional>

class DeskLabel;

class PlaceField : public QAbstractButton {
    Q_OBJECT
  public:
    PlaceField(std::optional<Place> place, std::function<void()> onTap, std::function<void()> onClear,
               QWidget* parent = nullptr);

    // Null without a place.
    QAbstractButton* clearButton() const { return m_clear; }
    QString nameText() const;
    QString addressText() const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QAbstractButton* m_clear = nullptr;
    DeskLabel* m_name;
    DeskLabel* m_address = nullptr;
};
