#pragma once
// The dialog that renames a saved place: one field prefilled with the name,
// at most 120 characters; Enter or the save button closes it with the text,
// the cancel button (or a dismissal) with nothing.
#include "ui/widgets/dialog_panel.h"

#include <QCoro/QCoroTask>
#include <optional>

class DialogButton;
class QLineEdit;

class PlaceRenameDialog : public DialogPanel {
    Q_OBJECT
  public:
    static constexpr int kMaxLength = 120;

    explicit PlaceRenameDialog(const QString& name, QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    DialogButton* cancelButton() const { return m_cancel; }
    DialogButton* saveButton() const { return m_save; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void closeWith(const QVariant& value);
    QLineEdit* m_field;
    DialogButton* m_cancel;
    DialogButton* m_save;
};

// The text the user saved, untrimmed, or nothing.
QCoro::Task<std::optional<QString>> showPlaceRenameDialog(QWidget* context, QString name);
