#pragma once
// The read-only card of one saved transaction: what it is, how much, when,
// from and to which wallets, fee, repeat, note, place, and its attachments
// (live: they can be added, opened and deleted here). Edit and delete close
// the sheet and go back to the screen that opened it, which knows how to do
// them; delete asks first.
#include "core/providers/subscription.h"
#include "features/transactions/models/transaction.h"
#include "features/transactions/widgets/transaction_attachments_manager.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

class DeskLabel;
class QAbstractButton;
class QVBoxLayout;

class TransactionDetailsSheet : public QWidget {
    Q_OBJECT
  public:
    using FormatAmount = std::function<QString(double amount, const QString& currency)>;
    // The value the sheet closes with when the user asks for an action.
    enum class Action { edit = 1, remove = 2 };

    struct Spec {
        Transaction transaction = {};
        QString languageCode = QStringLiteral("fr");
        FormatAmount formatAmount = {};
        AttachmentsBackend attachments = {};
    };

    explicit TransactionDetailsSheet(Spec spec, QWidget* parent = nullptr);

    // The app's way of writing the sheet's amounts, for `Spec::formatAmount`.
    static QString zelkAmount(double amount, const QString& currency);

    // The small map of the place card (140 high), owned by the places feature;
    // without one the card shows no map.
    using PlaceMapBuilder = std::function<QWidget*(const Place& place)>;
    static void setPlaceMapBuilder(PlaceMapBuilder builder);

    // The derived texts, as shown.
    QString headline() const;
    QString subtitle() const;
    QString amountText() const;
    QString currency() const;
    QString dateLine() const;
    QColor amountColor(bool dark) const;
    // Label and value of each detail row, in order.
    QList<std::pair<QString, QString>> detailRows() const;
    TransactionAttachmentsManager* attachments() const { return m_attachments; }
    QAbstractButton* editButton() const { return m_edit; }
    QAbstractButton* deleteButton() const { return m_delete; }
    QAbstractButton* closeButton() const { return m_close; }
    QWidget* placeCard() const { return m_place; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    bool isFrench() const { return m_spec.languageCode == u"fr"; }
    QString text(const char* key) const;
    bool isTransfer() const;
    bool isInternalTransfer() const;
    bool isExternalTransfer() const;
    QString sign() const;
    QString kindTitle() const;
    QString note() const;
    void showAmounts(bool hidden);
    void showPlace(const Place& place);
    QCoro::Task<void> loadPlace();

    Spec m_spec;
    bool m_hidden = false;
    DeskLabel* m_amount = nullptr;
    DeskLabel* m_currency = nullptr;
    DeskLabel* m_feeValue = nullptr;
    QList<std::pair<QString, QString>> m_rows;
    TransactionAttachmentsManager* m_attachments = nullptr;
    QAbstractButton* m_edit = nullptr;
    QAbstractButton* m_delete = nullptr;
    QAbstractButton* m_close = nullptr;
    QVBoxLayout* m_placeSlot = nullptr;
    QWidget* m_place = nullptr;
    Subscription m_hideAmounts;
};

// Opens the sheet over `context`; completes when it has closed and the chosen
// action (if any) has run: `onEdit` at once, `onDelete` after a yes.
QCoro::Task<void> showTransactionDetailsSheet(QWidget* context, const TransactionDetailsSheet::Spec& spec,
                                              std::function<void()> onDelete, std::function<void()> onEdit);
