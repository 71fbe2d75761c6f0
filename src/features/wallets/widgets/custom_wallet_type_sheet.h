#pragma once
// The sheet that names a wallet type the catalogue lacks: one field (at most
// 40 characters, each word capitalised) and "Add", which takes at least two
// characters. It closes with the trimmed name; dismissing it gives nothing.
#include <QWidget>

class DeskButton;
class QLineEdit;

class CustomWalletTypeSheet : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxLength = 40;

    CustomWalletTypeSheet(const QString& initialText, bool french, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    DeskButton* addButton() const { return m_add; }
    bool canSubmit() const;
    void submit();

  private:
    void refresh();

    bool m_french;
    QLineEdit* m_field;
    DeskButton* m_add;
};
