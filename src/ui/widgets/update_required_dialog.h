#pragma once
// Says that the server refuses this version of the application, with the
// server's message and, when the server gave one, a button that opens the new
// version's address in the browser (https or http only; any other address
// does nothing). It stays until the application quits.
#include "ui/widgets/blocking_dialog.h"

#include <optional>

class QPushButton;

class UpdateRequiredDialog : public BlockingDialog {
    Q_OBJECT
  public:
    UpdateRequiredDialog(const QString& message, const std::optional<QString>& updateLink,
                         QWidget* parent = nullptr);

    DeskLabel* messageLabel() const { return m_message; }
    // Null without a link.
    QPushButton* updateButton() const { return m_update; }
    // Opens `link` outside the application when it is an https or http address; the dialog stays.
    static bool openUpdateLink(const QString& link);

  protected:
    void retranslate() override;

  private:
    DeskLabel* m_message;
    QPushButton* m_update = nullptr;
};
