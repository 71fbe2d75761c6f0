#pragma once
// Replaces the account password: the current one and the new one twice. The
// server signs the other devices out; this one stays signed in. On success
// the page closes and a message confirms the change.
#include "ui/kit/unsaved_input.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <optional>

class DeskButton;
class DeskLabel;
class ProgressSpinner;
class QLineEdit;
class DeskLinkButton;
class SecurityPageFrame;

class ChangePasswordScreen : public QWidget, public UnsavedInput {
    Q_OBJECT
  public:
    explicit ChangePasswordScreen(QWidget* parent = nullptr);

    void submit();
    bool isBusy() const { return m_busy; }
    // A password typed in one of the fields, and not sent.
    bool holdsUnsavedInput() const override;
    bool passwordsShown() const { return m_show; }
    QLineEdit* currentField() const { return m_current; }
    QLineEdit* newField() const { return m_new; }
    QLineEdit* confirmField() const { return m_confirm; }
    DeskButton* submitButton() const { return m_submit; }
    DeskLinkButton* showToggle() const { return m_toggle; }
    // The texts under the fields (the new field's help line when it has no error).
    QString currentError() const { return m_currentError.value_or(QString()); }
    QString newError() const { return m_newError.value_or(QString()); }
    QString confirmError() const { return m_confirmError.value_or(QString()); }
    QString newFieldNote() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QCoro::Task<void> run(QString current, QString next);
    bool canSubmit() const;
    void refresh();
    void retranslate();

    SecurityPageFrame* m_frame;
    DeskLabel* m_hint;
    DeskLabel* m_currentLabel;
    DeskLabel* m_newLabel;
    DeskLabel* m_confirmLabel;
    QLineEdit* m_current;
    QLineEdit* m_new;
    QLineEdit* m_confirm;
    DeskLabel* m_currentNote;
    DeskLabel* m_newNote;
    DeskLabel* m_confirmNote;
    DeskLinkButton* m_toggle;
    DeskButton* m_submit;
    ProgressSpinner* m_spinner;
    bool m_show = false;
    bool m_busy = false;
    std::optional<QString> m_currentError;
    std::optional<QString> m_newError;
    std::optional<QString> m_confirmError;
};

// Pushes the page over the current one.
void openChangePasswordScreen();
