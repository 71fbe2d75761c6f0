#pragma once
// A section title of the guided setup: the text in upper case, 12 px bold,
// letter spacing 0.8, in the secondary colour.
#include "ui/kit/desk_label.h"

class SetupSectionTitle : public DeskLabel {
    Q_OBJECT
  public:
    explicit SetupSectionTitle(const QString& text, QWidget* parent = nullptr);
};
