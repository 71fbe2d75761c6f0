#pragma once
// A currency code in accent blue with an expand arrow on an accent tint. With
// a tap callback it opens the caller's currency choice; without one it is inert.
#include "features/guided_setup/widgets/setup_surface.h"

class DeskLabel;

class DeviseChip : public SetupSurface {
    Q_OBJECT
  public:
    // `height` 0 lets the chip take its content's height.
    DeviseChip(const QString& devise, std::function<void()> onTap, qreal radius = 12, int height = 0,
               QWidget* parent = nullptr);
    void setDevise(const QString& devise);
    QString devise() const;
    void setTapEnabled(bool enabled);

  private:
    std::function<void()> m_onTap;
    DeskLabel* m_code;
};
