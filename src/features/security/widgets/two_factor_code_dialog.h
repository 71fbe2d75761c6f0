#pragma once
// Asks for a current code of the second factor: an authenticator code or a
// backup code, so the field takes any text. Closes with the text trimmed, or
// with nothing on cancel.
#include "ui/widgets/dialog_panel.h"

#include <QCoro/QCoroTask>
#include <optional>

class DialogButton;
class QLineEdit;

class TwoFactorCodeDialog : public DialogPanel {
    Q_OBJECT
  public:
    explicit TwoFactorCodeDialog(const QString& title, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    DialogButton* cancelButton() const { return m_cancel; }
    DialogButton* confirmButton() const { return m_confirm; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLineEdit* m_field;
    DialogButton* m_cancel;
    DialogButton* m_confirm;
};

QCoro::Task<std::optional<QString>> promptForTwoFactorCode(QWidget* context, QString title);
