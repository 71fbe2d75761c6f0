#pragma once
// The common ground of the expense and income forms: an everyday wallet (never
// a savings one), a category of the form's kind, a template to fill them from,
// and a save that hands a one-off entry to the optimistic submission or
// creates a repeat rule.
#include "core/providers/subscription.h"
#include "features/places/models/place.h"
#include "features/transactions/models/transaction_category.h"
#include "features/transactions/models/transaction_template.h"
#include "features/transactions/screens/entry_form_base.h"

#include <QList>
#include <optional>

class CategoryVisual;
class DeskButton;

class CategorizedEntryForm : public EntryFormBase {
    Q_OBJECT
  public:
    EntrySelector* walletSelector() const { return m_walletSelector; }
    EntrySelector* categorySelector() const { return m_categorySelector; }
    DeskButton* templateButton() const { return m_templateButton; }

    // The wallets of the wallets state that are not savings wallets, in its order.
    QList<Wallet> offeredWallets() const;
    const QList<TransactionCategory>& categories() const { return m_categories; }
    std::optional<Wallet> selectedWallet() const { return m_selectedWallet; }
    std::optional<TransactionCategory> selectedCategory() const { return m_selectedCategory; }
    void selectWallet(const Wallet& wallet);
    void selectCategory(const TransactionCategory& category);

    bool canProceed() const override;
    std::optional<Missing> missing() const override;

    // The wallet and category panels.
    QCoro::Task<void> showWalletPicker();
    QCoro::Task<void> showCategoryPicker();
    // The template button: pick, fill the form, tell the server it was used.
    QCoro::Task<void> showTemplatePicker();
    // Fills what the template names, overwriting the user's choices.
    virtual void applyTemplate(const TransactionTemplate& t);

    // The category's name in the language, else its French name, else empty.
    static QString categoryName(const TransactionCategory& category, bool french);

  protected:
    CategorizedEntryForm(EntryKind kind, QString tourPrefix, QWidget* parent = nullptr);

    // Builds the selectors and the template button; the subclass lays them out.
    void setUpChoices();
    // The wallet and category selectors side by side, each under its label.
    QWidget* walletAndCategoryRow();
    // The category list arrived (not while loading, not after a failure).
    virtual void categoriesArrived(const QList<TransactionCategory>& categories);
    // The visual drawn for a category (or none).
    virtual CategoryVisual visualFor(const std::optional<TransactionCategory>& category) const;
    // The place sent with a one-off entry.
    virtual std::optional<Place> placeForDraft() const { return std::nullopt; }
    // The wallet chosen automatically once wallets are offered.
    virtual std::optional<Wallet> automaticWallet(const QList<Wallet>& offered) const;
    void refresh() override;
    void retranslate() override;
    QCoro::Task<void> save(qint64 userId, double amount, TransactionType type,
                           std::optional<RecurrenceConfig> rule) override;

    EntrySelector* m_walletSelector = nullptr;
    EntrySelector* m_categorySelector = nullptr;
    DeskButton* m_templateButton = nullptr;
    QList<TransactionCategory> m_categories;
    std::optional<TransactionCategory> m_selectedCategory;
    std::optional<Wallet> m_selectedWallet;
    bool m_walletAutoSelected = false;
    bool m_walletChosen = false;

  private:
    void scheduleAutomaticWallet();
    Subscription m_walletsSubscription;
    Subscription m_categoriesSubscription;
    std::optional<qint64> m_shownWalletId;
    std::optional<qint64> m_shownCategoryId;
    bool m_autoScheduled = false;
};
