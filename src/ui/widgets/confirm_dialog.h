#pragma once
// The yes-or-no question of a destructive action ("Delete attachment?"):
// a title, a message and two text buttons, the confirming one in red.
//
//   const ConfirmDialog::Spec question{.title = …, .message = …, .cancel = …, .confirm = …};
//   const bool confirmed = co_await showConfirmDialog(this, question);
//   if (!confirmed)
//       co_return;  // no, or dismissed
// The question and the answer are both named: GCC 12 mishandles a braced
// temporary inside a co_await, and a co_await inside a condition.
#include "ui/widgets/dialog_panel.h"

#include <QColor>
#include <QCoro/QCoroTask>

class DeskLabel;
class DialogButton;

class ConfirmDialog : public DialogPanel {
    Q_OBJECT
  public:
    struct Spec {
        QString title = {};
        QString message = {};
        QString cancel = {};
        QString confirm = {};
        QColor confirmColor = QColor(0xFFEF4444);
    };

    explicit ConfirmDialog(const Spec& spec, QWidget* parent = nullptr);

    DeskLabel* titleLabel() const { return m_title; }
    DeskLabel* messageLabel() const { return m_message; }
    DialogButton* cancelButton() const { return m_cancel; }
    DialogButton* confirmButton() const { return m_confirm; }

  private:
    DeskLabel* m_title;
    DeskLabel* m_message;
    DialogButton* m_cancel;
    DialogButton* m_confirm;
};

// True only when the user confirmed; cancel and dismissal give false.
QCoro::Task<bool> showConfirmDialog(QWidget* context, const ConfirmDialog::Spec& spec);
