#pragma once
// The "Paste code" button of the six-digit code screens: it reads the
// clipboard and hands the code found there to its screen, or says that the
// clipboard holds no code.
#include "ui/kit/desk_link_button.h"

#include <functional>

class PasteCodeButton : public DeskLinkButton {
    Q_OBJECT
  public:
    using OnCode = std::function<void(const QString& code)>;

    // Disabled, the button shows dimmed and ignores presses. `color` sets the
    // icon and label colour; the link colour without it.
    PasteCodeButton(OnCode onCode, bool enabled, QColor color = QColor(), QWidget* parent = nullptr);

  protected:
    bool event(QEvent* event) override;

  private:
    void paste();
    void applyTexts();
    OnCode m_onCode;
};
