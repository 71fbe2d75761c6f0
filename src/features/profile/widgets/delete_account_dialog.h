#pragma once
// The account deletion's confirmation: the warning, the prompt to type the
// keyword ("SUPPRIMER" / "DELETE") and the field; "Delete permanently" is
// enabled only while the typed text, trimmed and upper-cased, is the keyword.
#include "ui/widgets/dialog_panel.h"

class DialogButton;
class QLineEdit;

class DeleteAccountDialog : public DialogPanel {
    Q_OBJECT
  public:
    explicit DeleteAccountDialog(bool french, QWidget* parent = nullptr);

    // The current language's keyword, else the generic "delete" text.
    static QString keyword(bool french);
    // Whether `typed` confirms the deletion.
    static bool matches(const QString& typed, const QString& keyword);

    QLineEdit* field() const { return m_field; }
    DialogButton* cancelButton() const { return m_cancel; }
    DialogButton* confirmButton() const { return m_confirm; }

  private:
    void follow();

    QString m_keyword;
    QLineEdit* m_field;
    DialogButton* m_cancel;
    DialogButton* m_confirm;
};
