#pragma once
// Renames a wallet and changes its type. Save sends both (even unchanged),
// puts the server's copy into the shared wallet list and closes with a short
// confirmation; a refusal keeps the sheet open with what was typed. Repeat
// clicks are ignored while a save runs.
#include "features/wallets/models/wallet.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <memory>

class DeskButton;
class DeskLabel;
class QLineEdit;
class WalletService;

class EditWalletSheet : public QWidget {
    Q_OBJECT
  public:
    EditWalletSheet(Wallet wallet, QList<WalletCategory> types, bool french,
                    std::shared_ptr<WalletService> service, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    DeskButton* typeField() const { return m_typeField; }
    DeskButton* saveButton() const { return m_save; }
    DeskButton* cancelButton() const { return m_cancel; }
    qint64 selectedType() const { return m_typeId; }
    void selectType(qint64 id);
    bool isSaving() const { return m_saving; }

    QCoro::Task<void> pickType();
    QCoro::Task<void> save();

  private:
    void refresh();
    void message(const QString& text, bool error);

    Wallet m_wallet;
    QList<WalletCategory> m_types;
    bool m_french;
    QString m_languageCode;
    std::shared_ptr<WalletService> m_service;
    qint64 m_typeId;
    bool m_saving = false;
    QLineEdit* m_name;
    DeskButton* m_typeField;
    DeskButton* m_cancel;
    DeskButton* m_save;
};
