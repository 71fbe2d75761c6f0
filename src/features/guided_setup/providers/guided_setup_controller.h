#pragma once
// The logic of the guided setup wizard: loads the wallet-type catalogue, the
// currencies and the user's wallets, keeps the answers as planned wallets,
// moves between the pages and creates the wallets on the server one after the
// other, recognising on a retry those that the server made although their
// answer was lost. Lives as long as a view listens to guidedSetupProvider.
#include "core/providers/provider_container.h"
#include "core/services/auth_storage_service.h"
#include "features/guided_setup/models/guided_setup_state.h"
#include "features/wallets/models/wallet.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>

class Completion;
class WalletService;

class GuidedSetupController : public StateNotifier<GuidedSetupState> {
  public:
    static constexpr std::chrono::milliseconds kWalletsLoadLimit{8000};

    // Starts the initial load.
    explicit GuidedSetupController(Ref ref);
    ~GuidedSetupController() override;

    void retryLoad();
    void chooseRegion(SetupRegion region);
    void setDefaultDevise(const QString& devise);

    void toggle(const WalletCategory& category, SetupGroup group);
    void remove(const QString& key);
    void clearGroup(SetupGroup group);
    // Creates the type on the server and chooses it; "No session" without a
    // user id, else the wallet service's error.
    QCoro::Task<WalletCategory> addCustomCategory(QString name, SetupGroup group);

    void setAmount(const QString& key, const QString& amountText);
    void setDevise(const QString& key, const QString& devise);
    void setCashAmount(const QString& amountText);
    void ensureCash();
    void setWantsSavings(bool wants);
    void setSavingsCategory(const WalletCategory& category);
    void editEntry(const QString& key, const QString& amountText, const QString& devise, const QString& name);

    void goTo(SetupStep step);
    // On the intro page, waits for the initial load first.
    QCoro::Task<void> next();
    bool back();

    QCoro::Task<void> markSkipped();
    QCoro::Task<void> createAll();
    QCoro::Task<void> finishWithCreated();

  private:
    // True while the controller exists and its session is the current one.
    struct Live;
    Live live() const;

    QCoro::Task<void> load(std::shared_ptr<Completion> ready);
    QCoro::Task<QList<Wallet>> loadWallets(std::optional<qint64> userId);
    // The region of the country given at sign-up, chosen for the user (who
    // may change it) unless one was chosen meanwhile.
    QCoro::Task<void> preselectRegion(std::optional<qint64> userId);
    QCoro::Task<std::optional<qint64>> resolveUserId();
    QCoro::Task<void> reconcile(qint64 userId);
    QCoro::Task<void> refreshWallets(qint64 userId);

    void publish(const GuidedSetupState::Changes& changes);
    void upsert(const SetupEntry& entry);
    void update(const QString& key, const std::function<SetupEntry(const SetupEntry&)>& change);
    void keepStepValid(const QList<SetupStep>& previousSteps);
    std::optional<WalletCategory> defaultSavingsCategory() const;
    SetupEntry newEntry(const QString& key, SetupGroup group, const WalletCategory& category,
                        const QString& amountText = {}) const;
    QString languageCode() const;

    mutable Ref m_ref;
    std::shared_ptr<WalletService> m_walletService;
    std::shared_ptr<AuthStorageService> m_authStorage;
    std::shared_ptr<Completion> m_ready;
    quint64 m_session;
};

// Disposed as soon as no view listens; the next visit starts afresh.
extern const NotifierProvider<GuidedSetupController> guidedSetupProvider;
