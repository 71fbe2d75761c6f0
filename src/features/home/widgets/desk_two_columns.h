#pragma once
// Two cards side by side (7 : 5, 20 px apart) when 880 px or more are
// available and both fit at their minimum, else one above the other.
// Stretched, both take the taller one's height; otherwise each keeps its own
// and they align at the top. The arrangement follows from the width alone, so
// its height for a width is known before it is laid out: a parent that scrolls
// gives it the right height in the same pass.
#include <QWidget>

class DeskTwoColumns : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kBreakpoint = 880;
    static constexpr int kGap = 20;
    DeskTwoColumns(QWidget* first, QWidget* second, bool stretch = true, QWidget* parent = nullptr);
    bool isSideBySide() const;
};
