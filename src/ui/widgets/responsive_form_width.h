#pragma once
// Caps the width of a form: the child centred, at most `maxWidth` wide, as
// wide as the window when that is narrower.
#include "ui/kit/desktop_column.h"

class ResponsiveFormWidth : public DesktopColumn {
    Q_OBJECT
  public:
    explicit ResponsiveFormWidth(QWidget* child, qreal maxWidth = 480, QWidget* parent = nullptr)
        : DesktopColumn(maxWidth, child, std::nullopt, parent)
    {
    }
};
