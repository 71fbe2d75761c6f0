#pragma once
// Says that the version check failed: a button that opens the desktop's
// network settings (shown only where the platform has them) and a retry
// button that runs the owner's callback (which closes this dialog, with
// accept(), before it checks again).
#include "ui/widgets/blocking_dialog.h"

#include <functional>

class QPushButton;

class ConnectionRequiredDialog : public BlockingDialog {
    Q_OBJECT
  public:
    explicit ConnectionRequiredDialog(std::function<void()> onRetry, QWidget* parent = nullptr);

    DeskLabel* messageLabel() const { return m_message; }
    QPushButton* settingsButton() const { return m_settings; }
    QPushButton* retryButton() const { return m_retry; }

  protected:
    void retranslate() override;

  private:
    DeskLabel* m_message;
    QPushButton* m_settings;
    QPushButton* m_retry;
};
