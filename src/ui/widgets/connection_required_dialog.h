#pragma once
// Says that the version check failed: a button for the network settings and
// a retry button that runs the owner's callback (which closes this dialog,
// with accept(), before it checks again).
#include "ui/widgets/blocking_dialog.h"

#include <functional>

class QPushButton;

class ConnectionRequiredDialog : public BlockingDialog {
    Q_OBJECT
  public:
    // The Network pane of the macOS System Settings.
    static inline const QString kNetworkSettingsUrl =
        QStringLiteral("x-apple.systempreferences:com.apple.Network-Settings.extension");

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
