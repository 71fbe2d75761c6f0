#pragma once
// The add-wallet wizard: the opening balance, its currency and the name; the
// wallet type, from a searchable grid or added on the spot; the savings
// option. It creates the wallet on the server and closes with it. It leaves
// the shared wallet list alone: the opener adds the returned wallet.
//
//   std::optional<Wallet> created = co_await AddWalletScreen::open(this);
//   if (created && guard) walletsNotifier->addWallet(*created);
#include "features/tutorial/models/tutorial_key_owner.h"
#include "features/wallets/models/wallet.h"
#include "ui/kit/unsaved_input.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

class DeskButton;
class DeskIconButton;
class DeskLabel;
class DeskStepBars;
class QGridLayout;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;
class WalletChoiceTile;
class WalletService;

class AddWalletScreen : public QWidget, public UnsavedInput {
    Q_OBJECT
  public:
    static constexpr int kSheetWidth = 620;
    static constexpr int kSheetHeight = 560;

    explicit AddWalletScreen(QWidget* parent = nullptr);
    ~AddWalletScreen() override;

    // Opens the wizard in a sheet over `context`; completes with the created
    // wallet, or nothing when the user left before creating one.
    static QCoro::Task<std::optional<Wallet>> open(QWidget* context);
    // Who may carry the add-wallet tour's keys (one wizard at a time).
    static TutorialKeyOwner& tourKeyOwner();

    int step() const { return m_step; }
    bool isBusy() const { return m_busy; }
    // A custom type is being created.
    bool isAddingType() const { return m_addingType; }
    // Whether the current step is complete (what enables the main button).
    bool canProceed() const;
    // A balance or a name typed, a currency, type or the savings option picked, and no wallet created yet.
    bool holdsUnsavedInput() const override;
    QString stepTitle() const;
    QString counterText() const;

    QLineEdit* amountField() const { return m_amount; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* searchField() const { return m_search; }
    DeskButton* currencyChip() const { return m_currencyChip; }
    DeskLabel* currencyTag() const { return m_currencyTag; }
    DeskButton* mainButton() const { return m_main; }
    DeskIconButton* backButton() const { return m_back; }
    WalletChoiceTile* savingsCard() const { return m_savingsCard; }
    // The type tiles shown, in order, with the id of each.
    QList<std::pair<qint64, WalletChoiceTile*>> typeTiles() const { return m_tiles; }
    // The "Add “…”" button of an empty search, or the "not listed" row; null when not shown.
    QWidget* addSearchedTypeButton() const { return m_addSearched; }
    QWidget* notListedRow() const { return m_notListed; }
    bool showsTypePlaceholder() const { return m_types.isEmpty(); }

    std::optional<QString> chosenCurrency() const { return m_currency; }
    std::optional<qint64> chosenType() const { return m_typeId; }
    bool savings() const { return m_savings; }
    const QList<WalletDevise>& devises() const { return m_devises; }
    const QList<WalletCategory>& types() const { return m_types; }

    // What the controls do.
    QCoro::Task<void> loadData();
    void pressMain();
    void goBack();
    void chooseCurrency(const QString& code);
    void chooseType(qint64 id);
    void toggleSavings();
    QCoro::Task<void> pickCurrency();
    QCoro::Task<void> addCustomCategory(QString initialText);
    QCoro::Task<void> createWallet();

    // The same height at every step, the tallest one's at the sheet's width, less on a shorter window: the
    // steps scroll.
    QSize sizeHint() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* buildAmountStep();
    QWidget* buildTypeStep();
    QWidget* buildOptionsStep();
    void goToStep(int step);
    bool validateCurrentStep();
    void setBusy(bool busy);
    void refresh();
    void renderTypes();
    void onAmountEdited(const QString& text);
    void showError(const QString& key);
    QString t(const char* key) const;
    void attachTourKey(QWidget* widget, const char* key);

    std::shared_ptr<WalletService> m_service;
    bool m_french;
    QString m_languageCode;
    bool m_ownsTourKeys = false;
    bool m_tourAsked = false;

    int m_step = 0;
    QString m_lastAmount;
    std::optional<QString> m_currency;
    std::optional<qint64> m_typeId;
    QString m_searchText;
    bool m_savings = false;
    bool m_busy = false;
    bool m_addingType = false; // a custom type is being created
    QList<WalletDevise> m_devises;
    QList<WalletCategory> m_types;

    DeskIconButton* m_back = nullptr;
    DeskLabel* m_stepTitle = nullptr;
    DeskStepBars* m_progress = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_amount = nullptr;
    DeskLabel* m_currencyTag = nullptr;
    DeskButton* m_currencyChip = nullptr;
    QLineEdit* m_name = nullptr;
    QWidget* m_searchRow = nullptr;
    QLineEdit* m_search = nullptr;
    QWidget* m_typeArea = nullptr;
    QVBoxLayout* m_typeLayout = nullptr;
    QList<std::pair<qint64, WalletChoiceTile*>> m_tiles;
    QWidget* m_addSearched = nullptr;
    QWidget* m_notListed = nullptr;
    WalletChoiceTile* m_savingsCard = nullptr;
    QWidget* m_savingsCheck = nullptr;
    DeskLabel* m_counter = nullptr;
    DeskButton* m_main = nullptr;
};
