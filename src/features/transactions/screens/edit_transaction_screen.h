#pragma once
// The page on which the user changes one saved transaction: amount, wallet,
// type, category or transfer details, date and time, fee, description, place
// and attachments. It loads the types, categories and wallets itself and sends
// one partial update; it closes with true after a saved update, with nothing
// when the user leaves it.
#include "features/transactions/models/transaction.h"
#include "ui/kit/unsaved_input.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class DeskLabel;
class DesktopFormSubmit;
class EntryAmountField;
class EntrySelector;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QAbstractButton;
class TransferKindChip;

class EditTransactionScreen : public QWidget, public UnsavedInput {
    Q_OBJECT
  public:
    static constexpr int kMaxWidth = 960;

    explicit EditTransactionScreen(Transaction transaction, QWidget* parent = nullptr);

    // Loads the choices and preselects the transaction's own values.
    QCoro::Task<void> loadData();
    // The save of the submit bar.
    QCoro::Task<void> updateTransaction();
    // The partial update the save sends for the page's current values.
    QJsonObject updateBody() const;
    bool canProceed() const;
    bool isBusy() const { return m_busy; }
    bool isLoaded() const { return m_loaded; }
    // Changed by the user since the page opened, and not being saved.
    bool holdsUnsavedInput() const override;

    // Choices, as the selectors make them.
    void chooseType(const TransactionType& type);
    void chooseCategory(const TransactionCategory& category);
    void chooseSourceWallet(const Wallet& wallet);
    void chooseReceiverWallet(const Wallet& wallet);
    void chooseTransferKind(const QString& kind);
    void setDateTime(const QDateTime& dateTime);
    void clearPlace();
    const std::optional<Place>& place() const { return m_place; }
    // The place picker, when one is installed.
    QCoro::Task<void> pickPlace();

    // What the page shows and holds.
    QLineEdit* amountField() const;
    QPlainTextEdit* descriptionField() const { return m_description; }
    QLineEdit* feeField() const;
    DesktopFormSubmit* submitBar() const { return m_submit; }
    QAbstractButton* submitButton() const;
    QAbstractButton* closeButton() const { return m_close; }
    EntrySelector* typeSelector() const { return m_typeSelector; }
    EntrySelector* categorySelector() const { return m_categorySelector; }
    EntrySelector* walletSelector() const { return m_walletSelector; }
    EntrySelector* receiverSelector() const { return m_receiverSelector; }
    EntrySelector* dateSelector() const { return m_dateSelector; }
    QString typeLabel() const;
    QString categoryLabel() const;
    QString sourceLabel() const;
    QString receiverLabel() const;
    QString currencyText() const;
    const QList<TransactionType>& types() const { return m_types; }
    const QList<TransactionCategory>& categories() const { return m_categories; }
    const QList<Wallet>& wallets() const { return m_wallets; }
    std::optional<QString> transferKind() const { return m_transferKind; }
    bool isTransfer() const { return m_type && m_type->isTransfer; }
    bool isExpense() const;
    // Null when no check fails; else the message a failed check shows.
    std::optional<QString> receiverErrorMessage() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool isFrench() const;
    QString pair(const char* fr, const char* en) const;
    QString text(const char* key) const;
    // A field label that follows the language.
    QWidget* fieldLabel(const char* fr, const char* en);
    static std::optional<QString> categoryKindOf(const std::optional<TransactionType>& type);
    static QString formatAmount(double amount);
    void render();
    void retranslate();
    void renderPlace();
    QCoro::Task<void> pickType();
    QCoro::Task<void> pickCategory();
    QCoro::Task<void> pickWallet(bool receiver);
    QCoro::Task<void> pickDate();
    QList<Wallet> receiverCandidates() const;
    QString refusalMessage(const std::exception_ptr& error) const;

    Transaction m_transaction;
    QList<TransactionType> m_types;
    QList<TransactionCategory> m_categories;
    QList<Wallet> m_wallets;
    std::optional<TransactionType> m_type;
    std::optional<TransactionCategory> m_category;
    std::optional<Wallet> m_source;
    std::optional<Wallet> m_receiver;
    QDateTime m_date;
    std::optional<QString> m_categoryKind;
    std::optional<QString> m_transferKind;
    std::optional<Place> m_place;
    // True once the user picked or cleared the place.
    bool m_placeEdited = false;
    // True once the user chose a type, a category, a wallet, a transfer kind or a date.
    bool m_picked = false;
    // The amount, fee and description as the page opened with them.
    QStringList m_openingTexts;
    bool m_busy = false;
    bool m_loaded = false;
    bool m_tourAsked = false;
    struct LabelText {
        DeskLabel* label;
        const char* fr;
        const char* en;
    };
    QList<LabelText> m_labels;
    QString m_shownPlace;
    QHash<EntrySelector*, QString> m_shownLeadings;

    DeskLabel* m_title = nullptr;
    QAbstractButton* m_close = nullptr;
    EntryAmountField* m_amount = nullptr;
    EntryAmountField* m_fee = nullptr;
    QPlainTextEdit* m_description = nullptr;
    DesktopFormSubmit* m_submit = nullptr;
    EntrySelector* m_walletSelector = nullptr;
    EntrySelector* m_typeSelector = nullptr;
    EntrySelector* m_categorySelector = nullptr;
    EntrySelector* m_receiverSelector = nullptr;
    EntrySelector* m_dateSelector = nullptr;
    TransferKindChip* m_internalChip = nullptr;
    TransferKindChip* m_externalChip = nullptr;
    QWidget* m_kindRow = nullptr;
    QWidget* m_receiverRow = nullptr;
    QWidget* m_categoryRow = nullptr;
    QWidget* m_feeRow = nullptr;
    QWidget* m_placeRow = nullptr;
    QVBoxLayout* m_placeBox = nullptr;
};

// Pushes the edit page as a full page over the current one; true after a
// saved update, false when the user left it otherwise.
QCoro::Task<bool> openEditTransactionScreen(QWidget* context, Transaction transaction);
