#pragma once
// The two pickers of the budget wizard's first step, shown in sheets: the
// wallet picker ticks wallets of one currency (the first ticked one sets it)
// and closes with their ids in ticking order; the category picker closes with
// the id of the tapped category.
#include "core/models/category_visual.h"
#include "features/transactions/models/transaction_category.h"
#include "features/wallets/models/wallet.h"

#include <QWidget>
#include <optional>

class DeskButton;
class QVBoxLayout;

// What the wizard draws for a category: a global one's fixed look, else the
// accent blue and the generic glyph, with a custom category's photo.
CategoryVisual budgetCategoryVisual(const TransactionCategory& category);

class BudgetWalletPicker : public QWidget {
    Q_OBJECT
  public:
    BudgetWalletPicker(QList<Wallet> offered, QList<qint64> selected, QWidget* parent = nullptr);

    QList<qint64> draft() const { return m_draft; }
    // The currency of the first ticked wallet still offered, if any.
    std::optional<QString> lockCurrency() const;
    bool isEnabled(qint64 walletId) const;
    QString subtitle(qint64 walletId) const;
    QString confirmLabel() const;
    bool canConfirm() const { return !m_draft.isEmpty(); }
    // A tap on a row: ignored for a wallet of another currency.
    void toggle(qint64 walletId);
    // Closes the sheet with the ticked ids still offered, in ticking order.
    void confirm();

  private:
    void render();

    QList<Wallet> m_offered;
    QList<qint64> m_draft;
    QVBoxLayout* m_rows;
    DeskButton* m_confirm;
};

class BudgetCategoryPicker : public QWidget {
    Q_OBJECT
  public:
    BudgetCategoryPicker(QList<TransactionCategory> categories, std::optional<qint64> selected,
                         QWidget* parent = nullptr);
    QStringList names() const;
    // A tap on the row at `index`: closes the sheet with that category's id.
    void pick(int index);

  private:
    QList<TransactionCategory> m_categories;
};
