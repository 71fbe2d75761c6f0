#pragma once
// An amount in a desk label: never cut. Its whole text is its minimum width,
// so that the texts beside it give way instead.
#include "ui/kit/desk_label.h"

class DeskAmountLabel : public DeskLabel {
  public:
    using DeskLabel::DeskLabel;

    QSize minimumSizeHint() const override { return sizeHint(); }
};
