#pragma once
// The form of "/add-transfer": money leaving a source wallet, either to
// another of the user's wallets in the same currency (internal) or out of the
// user's wallets (external), with an optional fee, date, description,
// attachments and repeat rule. Savings wallets take part; the form keeps its
// own copy of the wallet list, refreshed once from the server.
#include "features/transactions/screens/entry_form_base.h"

class EntrySelector;
class QWidget;

class TransferForm : public EntryFormBase {
    Q_OBJECT
  public:
    static inline const QString kInternal = QStringLiteral("internal");
    static inline const QString kExternal = QStringLiteral("external");

    explicit TransferForm(QWidget* parent = nullptr);

    const QList<Wallet>& wallets() const { return m_wallets; }
    std::optional<Wallet> sourceWallet() const { return m_sourceWallet; }
    std::optional<Wallet> destinationWallet() const { return m_destinationWallet; }
    QString transferType() const { return m_transferType; }
    EntrySelector* sourceSelector() const { return m_sourceSelector; }
    EntrySelector* destinationSelector() const { return m_destinationSelector; }
    EntryAmountField* feeField() const { return m_fee; }
    QWidget* chip(const QString& type) const { return type == kInternal ? m_internalChip : m_externalChip; }

    bool canProceed() const override;
    std::optional<Missing> missing() const override;
    void setTransferType(const QString& type);
    void selectSource(const Wallet& wallet);
    void selectDestination(const Wallet& wallet);
    // A new wallet list: the choices are kept by id where they still fit.
    void applyWallets(const QList<Wallet>& wallets);
    QCoro::Task<void> loadData();
    QCoro::Task<void> showSourcePicker();
    QCoro::Task<void> showDestinationPicker();

    static bool isCompatibleDestination(const std::optional<Wallet>& source,
                                        const std::optional<Wallet>& destination);
    // The form's own texts for the server's transfer refusals.
    static std::optional<QString> knownRefusalMessage(const std::exception_ptr& error, bool french,
                                                      const QString& currency);
    // The candidates for a destination: same currency as the source, another id.
    QList<Wallet> destinationCandidates() const;

  protected:
    bool holdsOwnInput() const override;
    void refresh() override;
    void retranslate() override;
    QCoro::Task<void> save(qint64 userId, double amount, TransactionType type,
                           std::optional<RecurrenceConfig> rule) override;
    std::optional<QString> knownRefusal(const std::exception_ptr& error) const override;

  private:
    std::optional<Wallet> defaultDestinationFor(const std::optional<Wallet>& source) const;

    QList<Wallet> m_wallets;
    std::optional<Wallet> m_sourceWallet;
    std::optional<Wallet> m_destinationWallet;
    QString m_transferType = kInternal;
    EntryAmountField* m_fee;
    EntrySelector* m_sourceSelector;
    EntrySelector* m_destinationSelector;
    QWidget* m_internalChip;
    QWidget* m_externalChip;
    QWidget* m_destinationColumn;
    QWidget* m_destinationArrow;
    std::optional<qint64> m_shownSourceId;
    std::optional<qint64> m_shownDestinationId;
};
