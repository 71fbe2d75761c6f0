#pragma once
// The card that proposes a wallet type of the user's own: a plus square, a
// title over a subtitle, and a chevron.
#include "features/guided_setup/widgets/setup_surface.h"

class DeskLabel;

class CustomTypeButton : public SetupSurface {
    Q_OBJECT
  public:
    CustomTypeButton(const QString& title, const QString& subtitle, std::function<void()> onTap,
                     QWidget* parent = nullptr);
    QString title() const;

  private:
    DeskLabel* m_title;
};
