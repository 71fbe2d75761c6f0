#pragma once
// The backup codes the server has just issued, shown once. They can be copied
// all at once; the page closes with true only through Continue, once the user
// has ticked that they are saved.
#include <QStringList>
#include <QWidget>

class DeskButton;
class QCheckBox;

class TwoFactorBackupCodesScreen : public QWidget {
    Q_OBJECT
  public:
    explicit TwoFactorBackupCodesScreen(QStringList codes, QWidget* parent = nullptr);

    const QStringList& codes() const { return m_codes; }
    bool isSaved() const { return m_saved; }
    DeskButton* copyButton() const { return m_copy; }
    QCheckBox* savedBox() const { return m_box; }
    DeskButton* continueButton() const { return m_continue; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void copyAll();
    void refresh();

    QStringList m_codes;
    DeskButton* m_copy;
    QCheckBox* m_box;
    DeskButton* m_continue;
    bool m_saved = false;
    bool m_guarded = false;
};
