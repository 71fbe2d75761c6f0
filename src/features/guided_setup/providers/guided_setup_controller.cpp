/*
 * Runs the guided wallet setup: it loads the catalogue and the user's wallets, records the
 * answers, moves between pages and creates the chosen wallets one after another. Changes go
 * through publish(), which replaces the immutable state with a changed copy. Coroutines that touch
 * the state after a wait take a Live value beforehand and test it afterwards, because the
 * controller or the session may have ended meanwhile. Construction starts load(), and next() waits
 * for its completion on the intro page. Each entry carries its own creation status, so createAll()
 * can be run again and takes up only what is not yet created.
 */
#include "features/guided_setup/providers/guided_setup_controller.h"

#include "core/localization/localization_notifier.h"
#include "core/providers/reference_list_providers.h"
#include "core/providers/user_profile_provider.h"
#include "core/services/auth_service_providers.h"
#include "core/services/auth_storage_service_provider.h"
#include "core/services/session_generation.h"
#include "core/services/session_resets.h"
#include "core/utils/app_exception.h"
#include "core/utils/completion.h"
#include "core/utils/task_timeout.h"
#include "features/guided_setup/services/guided_setup_prefs.h"
#include "features/guided_setup/setup_catalog.h"
#include "features/transactions/utils/amount_input.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

const NotifierProvider<GuidedSetupController>
    guidedSetupProvider([](Ref& ref) { return std::make_shared<GuidedSetupController>(ref); },
                        {.autoDispose = true});

namespace {
// A wizard of a finished session starts afresh for the next user.
[[maybe_unused]] const bool kRegistered = [] {
    // The container is looked up when the reset runs and not here, during static initialisation.
    SessionResets::add(QStringLiteral("guided_setup"),
                       [] { ProviderContainer::current().invalidate(guidedSetupProvider); });
    return true;
}();

QStringList deviseCodes(const QList<WalletDevise>& devises)
{
    QStringList codes;
    for (const WalletDevise& devise : devises)
        codes.append(devise.symbole);
    return codes;
}

// A failed request gives the fallback codes, so missing currencies never fail the whole load. The
// service is taken by value so that the coroutine keeps it alive while it waits.
QCoro::Task<QStringList> loadDevises(std::shared_ptr<WalletService> service)
{
    try {
        co_return deviseCodes(co_await service->getDevises());
    } catch (...) {
        co_return GuidedSetupState::kFallbackDevises;
    }
}
} // namespace

// True while the controller exists and the session it was made for is still the current one. Both
// are needed: a controller can outlast its session, and its late answers must not reach the next
// user's data.
struct GuidedSetupController::Live {
    LifetimeGuard alive;
    quint64 session;
    explicit operator bool() const { return bool(alive) && SessionGeneration::isCurrent(session); }
};

GuidedSetupController::Live GuidedSetupController::live() const
{
    // Uses the session noted at construction, not the present one, so an old controller cannot
    // pass the test under a new session.
    return Live{lifetime(), m_session};
}

GuidedSetupController::GuidedSetupController(Ref ref)
    : StateNotifier(GuidedSetupState{}), m_ref(std::move(ref)),
      m_walletService(std::make_shared<WalletService>()),
      m_authStorage(m_ref.read(authStorageServiceProvider)), m_session(SessionGeneration::current())
{
    // Runs last because load() uses the services and the session number set up above.
    retryLoad();
}

GuidedSetupController::~GuidedSetupController() = default;

void GuidedSetupController::publish(const GuidedSetupState::Changes& changes)
{
    setState(state().copyWith(changes));
}

QString GuidedSetupController::languageCode() const
{
    return appLanguageCode(m_ref.read(localizationProvider));
}

// ---- Loading ----

void GuidedSetupController::retryLoad()
{
    // Each load gets its own completion. With the old, already completed one, next() would go on
    // while the new load is still running.
    m_ready = std::make_shared<Completion>();
    // QCoro starts the coroutine at the call and lets it finish although its task object is
    // dropped here.
    [[maybe_unused]] auto running = load(m_ready);
}

QCoro::Task<void> GuidedSetupController::load(std::shared_ptr<Completion> ready)
{
    const Live alive = live();
    // The empty pointer is given on purpose: it clears the error of an earlier attempt, whereas
    // leaving the field out would keep it.
    publish({.loading = true, .loadError = std::exception_ptr()});
    const auto service = m_walletService;
    const auto storage = m_authStorage;
    std::exception_ptr failure;
    std::optional<qint64> signedInUser;
    try {
        const std::optional<qint64> userId = co_await storage->getUserId();
        signedInUser = userId;
        const std::optional<QString> storedFirstName = co_await storage->getUserFirstName();
        if (!alive) {
            // Waiters are released on this path too, or a next() waiting for the load would never
            // resume.
            ready->complete();
            co_return;
        }
        // All three requests are started before the first is awaited, so they overlap. A failed
        // currency or wallet request turns into a fallback, while a failed category request fails
        // the load, as there is nothing to choose from without categories.
        auto categoriesRun = service->getCategories();
        auto devisesRun = loadDevises(service);
        auto walletsRun = loadWallets(userId);
        const QList<WalletCategory> categories = co_await std::move(categoriesRun);
        const QStringList devises = co_await std::move(devisesRun);
        const QList<Wallet> wallets = co_await std::move(walletsRun);
        if (!alive) {
            ready->complete();
            co_return;
        }
        std::optional<QString> firstName;
        if (storedFirstName) {
            // Splits on any run of white space: "  Anna  Maria " gives "Anna", and a blank name
            // gives none.
            const QStringList words = storedFirstName->trimmed().split(
                QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            if (!words.isEmpty())
                firstName = words.first();
        }
        QSet<qint64> owned;
        QSet<qint64> existing;
        bool hasSavings = false;
        for (const Wallet& wallet : wallets) {
            // Every wallet is noted here whatever its status, because reconcile() must not take an
            // older one for a wallet it has just created. Only active wallets count below: savings
            // ones answer the savings question, the others mark their type as owned.
            existing.insert(wallet.id);
            if (wallet.status != u"active")
                continue;
            if (wallet.isEpargne)
                hasSavings = true;
            else
                owned.insert(wallet.type);
        }
        publish({.loading = false,
                 .loadError = std::exception_ptr(),
                 .userId = userId,
                 .firstName = firstName,
                 .categories = categories,
                 .devises = devises.isEmpty() ? GuidedSetupState::kFallbackDevises : devises,
                 .ownedCategoryIds = owned,
                 .hasSavings = hasSavings,
                 .existingWalletIds = existing});
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && alive)
        publish({.loading = false, .loadError = failure});
    // Completed after the result is published, so that next() finds the loaded data or the error
    // when it resumes.
    ready->complete();
    // Comes after the completion, so that looking up the country never holds up the first page.
    if (!failure && alive)
        co_await preselectRegion(signedInUser);
}

// Suggests the region from the user's country: the profile in memory comes first, then the server.
// Any failure on the way leaves the question open.
QCoro::Task<void> GuidedSetupController::preselectRegion(std::optional<qint64> userId)
{
    const Live alive = live();
    std::optional<QString> code;
    try {
        std::optional<qint64> countryId;
        if (const std::optional<User> user = m_ref.read(userProfileProvider).user; user && user->country)
            countryId = user->country;
        else if (userId)
            countryId = (co_await withTimeout(m_ref.read(authServiceProvider)->getUserById(*userId),
                                              kWalletsLoadLimit))
                            .country;
        if (countryId && alive) {
            const QList<Country> countries = co_await ProviderContainer::current().future(countriesProvider);
            for (const Country& country : countries) {
                if (country.id == *countryId)
                    code = country.code;
            }
        }
    } catch (...) {
        // Not known: the user answers the question.
    }
    // The lookup may end late, so it only fills an open question: a region chosen meanwhile, or
    // having left the intro page, wins over it.
    if (!alive || !code || state().region || state().step != SetupStep::intro)
        co_return;
    chooseRegion(setupRegionOfCountry(*code));
}

QCoro::Task<QList<Wallet>> GuidedSetupController::loadWallets(std::optional<qint64> userId)
{
    // The app's shared wallets are used once they have been loaded, which saves a request.
    // Otherwise they are fetched under a time limit, and a failure or a missing user counts as
    // having no wallets.
    const WalletsState shared = m_ref.read(walletsProvider);
    if (shared.lastUpdated)
        co_return shared.wallets;
    if (!userId)
        co_return QList<Wallet>{};
    const auto service = m_walletService;
    try {
        co_return co_await withTimeout(service->getUserWallets(*userId), kWalletsLoadLimit);
    } catch (...) {
        co_return QList<Wallet>{};
    }
}

// ---- Region and currencies ----

void GuidedSetupController::chooseRegion(SetupRegion region)
{
    // The currency is worked out before anything is published, because the choice below depends on
    // the region that was set until now.
    const GuidedSetupState& current = state();
    QString devise;
    switch (region) {
    case SetupRegion::madagascar:
        devise = QStringLiteral("MGA");
        break;
    case SetupRegion::europe:
        devise = QStringLiteral("EUR");
        break;
    case SetupRegion::other:
        // Choosing this region again keeps the present default, which may have been changed since.
        // A first choice prefers USD, then the first code that is neither MGA nor EUR, then the
        // first code of all: MGA, EUR, GBP gives GBP, and MGA, EUR gives MGA.
        if (current.region == SetupRegion::other) {
            devise = current.defaultDevise;
        } else if (current.devises.contains(QStringLiteral("USD"))) {
            devise = QStringLiteral("USD");
        } else {
            const auto found = std::find_if(current.devises.cbegin(), current.devises.cend(),
                                            [](const QString& d) { return d != u"MGA" && d != u"EUR"; });
            if (found != current.devises.cend())
                devise = *found;
            else if (!current.devises.isEmpty())
                devise = current.devises.first();
            else
                devise = current.defaultDevise;
        }
        break;
    }
    publish({.region = region});
    setDefaultDevise(devise);
}

// Planned wallets follow the default unless their currency was picked by hand or their creation
// has begun. The default also decides the page order: going from MGA to EUR puts the bank pages
// before the mobile money pages.
void GuidedSetupController::setDefaultDevise(const QString& devise)
{
    QList<SetupEntry> entries = state().entries;
    for (SetupEntry& entry : entries) {
        if (!entry.deviseChosen && !entry.isLocked())
            entry = entry.copyWith({.devise = devise});
    }
    publish({.defaultDevise = devise, .entries = entries});
}

// ---- Choosing types ----

SetupEntry GuidedSetupController::newEntry(const QString& key, SetupGroup group,
                                           const WalletCategory& category, const QString& amountText) const
{
    SetupEntry entry;
    entry.key = key;
    entry.group = group;
    entry.category = category;
    entry.devise = state().defaultDevise;
    entry.amountText = amountText;
    return entry;
}

// Acts as a switch on the type's key. A type the user already owns is ignored, and removal goes
// through remove(), which refuses locked entries and looks after the current page.
void GuidedSetupController::toggle(const WalletCategory& category, SetupGroup group)
{
    if (state().isOwned(category))
        return;
    const QString key = SetupEntry::keyFor(category);
    if (state().entry(key)) {
        remove(key);
        return;
    }
    upsert(newEntry(key, group, category));
}

// Replaces an entry of the same key in place, so keys stay unique and the order, which is also the
// order of creation, does not change.
void GuidedSetupController::upsert(const SetupEntry& entry)
{
    QList<SetupEntry> entries = state().entries;
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const SetupEntry& e) { return e.key == entry.key; });
    if (found != entries.end())
        *found = entry;
    else
        entries.append(entry);
    publish({.entries = entries});
}

// Applies the change to a copy of the list and publishes that. An unknown key changes no entry,
// and refusing locked entries is left to the given function.
void GuidedSetupController::update(const QString& key,
                                   const std::function<SetupEntry(const SetupEntry&)>& change)
{
    QList<SetupEntry> entries = state().entries;
    for (SetupEntry& entry : entries) {
        if (entry.key == key)
            entry = change(entry);
    }
    publish({.entries = entries});
}

void GuidedSetupController::remove(const QString& key)
{
    const std::optional<SetupEntry> existing = state().entry(key);
    if (!existing || existing->isLocked())
        return;
    // Taken before the entry goes, as keepStepValid() needs the old order to find the way back
    // from a page that disappears.
    const QList<SetupStep> previousSteps = state().steps();
    QList<SetupEntry> entries = state().entries;
    entries.removeIf([&](const SetupEntry& e) { return e.key == key; });
    GuidedSetupState::Changes changes{.entries = entries};
    // Removing the savings wallet also answers the savings question with no, so that answer and
    // entry agree.
    if (key == SetupEntry::kSavingsKey)
        changes.wantsSavings = std::optional<bool>(false);
    publish(changes);
    keepStepValid(previousSteps);
}

// Moves to the nearest earlier page that still exists if the current one is gone. Removing the
// only bank while on its amounts page, for example, leads back to the banks page.
void GuidedSetupController::keepStepValid(const QList<SetupStep>& previousSteps)
{
    const QList<SetupStep> steps = state().steps();
    const SetupStep current = state().step;
    if (steps.contains(current))
        return;
    SetupStep target = SetupStep::intro;
    // If the current step was not in the old list either, the index starts at -2, the loop does
    // not run and the intro page is used.
    for (qsizetype i = previousSteps.indexOf(current) - 1; i >= 0; --i) {
        if (steps.contains(previousSteps[i])) {
            target = previousSteps[i];
            break;
        }
    }
    publish({.step = target, .forward = false});
}

void GuidedSetupController::clearGroup(SetupGroup group)
{
    QList<SetupEntry> entries = state().entries;
    // Wallets created or being created stay. Unlike remove(), this leaves the step alone, so it
    // suits a page that exists without the group's entries.
    entries.removeIf([&](const SetupEntry& e) { return e.group == group && !e.isLocked(); });
    publish({.entries = entries});
}

// The name is taken by value because it is used after a wait, when a caller's string might be
// gone. The new type is returned even if the controller ended meanwhile; only the state updates
// are skipped then.
QCoro::Task<WalletCategory> GuidedSetupController::addCustomCategory(QString name, SetupGroup group)
{
    const Live alive = live();
    const auto service = m_walletService;
    const std::optional<qint64> userId = co_await resolveUserId();
    if (!userId)
        throw std::logic_error("No session");
    const WalletCategory created = co_await service->createCustomCategory(name, *userId);
    if (alive) {
        const QList<WalletCategory>& categories = state().categories;
        // The id is checked so that a type already in the catalogue is not listed twice.
        if (std::none_of(categories.cbegin(), categories.cend(),
                         [&](const WalletCategory& c) { return c.id == created.id; }))
            publish({.categories = QList<WalletCategory>(categories) << created});
        // The test is needed because toggle() on a type already selected would remove it.
        if (!state().isSelected(created) && !state().isOwned(created))
            toggle(created, group);
    }
    co_return created;
}

QCoro::Task<std::optional<qint64>> GuidedSetupController::resolveUserId()
{
    // The state holds the id only after a successful load; before that, or after a failed one, it
    // is read from storage.
    if (state().userId)
        co_return state().userId;
    const auto storage = m_authStorage;
    co_return co_await storage->getUserId();
}

// ---- Amounts and currencies ----

void GuidedSetupController::setAmount(const QString& key, const QString& amountText)
{
    // The text is kept as typed and read as a number only in createAll().
    update(key,
           [&](const SetupEntry& e) { return e.isLocked() ? e : e.copyWith({.amountText = amountText}); });
}

void GuidedSetupController::setDevise(const QString& key, const QString& devise)
{
    update(key, [&](const SetupEntry& e) {
        // Setting deviseChosen detaches the entry from later changes of the default currency.
        return e.isLocked() ? e : e.copyWith({.devise = devise, .deviseChosen = true});
    });
}

void GuidedSetupController::setCashAmount(const QString& amountText)
{
    // Without a cash type in the catalogue there is nothing to attach the amount to. Otherwise the
    // first amount creates the entry and later ones change it until it is locked.
    const std::optional<WalletCategory> cash = state().cashCategory();
    if (!cash)
        return;
    const std::optional<SetupEntry> existing = state().entry(SetupEntry::kCashKey);
    if (!existing)
        upsert(newEntry(SetupEntry::kCashKey, SetupGroup::cash, *cash, amountText));
    else if (!existing->isLocked())
        setAmount(SetupEntry::kCashKey, amountText);
}

void GuidedSetupController::ensureCash()
{
    const std::optional<SetupEntry> existing = state().entry(SetupEntry::kCashKey);
    // Passing the existing text back changes nothing, while a missing entry is created with an
    // empty amount, which createAll() counts as 0.
    setCashAmount(existing ? existing->amountText : QString());
}

void GuidedSetupController::editEntry(const QString& key, const QString& amountText, const QString& devise,
                                      const QString& name)
{
    const QString lang = languageCode();
    update(key, [&](const SetupEntry& e) {
        if (e.isLocked())
            return e;
        const QString trimmed = name.trimmed();
        // A currency counts as chosen by hand once it differs from the entry's present one, and
        // stays so: saving the form again with the same currency does not undo it.
        SetupEntry::Changes changes{
            .devise = devise, .amountText = amountText, .deviseChosen = e.deviseChosen || devise != e.devise};
        if (trimmed.isEmpty() || trimmed == e.displayName(lang))
            changes.clearCustomName = true;
        else
            changes.customName = trimmed;
        return e.copyWith(changes);
    });
}

// ---- Savings ----

void GuidedSetupController::setWantsSavings(bool wants)
{
    if (!wants) {
        QList<SetupEntry> entries = state().entries;
        entries.removeIf([](const SetupEntry& e) { return e.key == SetupEntry::kSavingsKey; });
        publish({.entries = entries, .wantsSavings = std::optional<bool>(false)});
        return;
    }
    publish({.wantsSavings = std::optional<bool>(true)});
    // A savings entry that already exists keeps its type, amount and name when yes is answered
    // again.
    if (state().entry(SetupEntry::kSavingsKey))
        return;
    if (const std::optional<WalletCategory> category = defaultSavingsCategory())
        upsert(newEntry(SetupEntry::kSavingsKey, SetupGroup::savings, *category));
}

// Suggests a type for the savings wallet from what is already picked: the first bank, then the
// first other type, then cash, then the first of the catalogue. With an empty catalogue there is
// none, and the yes is recorded without an entry.
std::optional<WalletCategory> GuidedSetupController::defaultSavingsCategory() const
{
    const GuidedSetupState& current = state();
    if (const QList<SetupEntry> banks = current.entriesOf(SetupGroup::bank); !banks.isEmpty())
        return banks.first().category;
    if (const QList<SetupEntry> others = current.entriesOf(SetupGroup::other); !others.isEmpty())
        return others.first().category;
    if (current.cashCategory())
        return current.cashCategory();
    if (!current.categories.isEmpty())
        return current.categories.first();
    return std::nullopt;
}

void GuidedSetupController::setSavingsCategory(const WalletCategory& category)
{
    if (!state().entry(SetupEntry::kSavingsKey)) {
        upsert(newEntry(SetupEntry::kSavingsKey, SetupGroup::savings, category));
        return;
    }
    update(SetupEntry::kSavingsKey, [&](const SetupEntry& e) { return e.copyWith({.category = category}); });
}

// ---- Moving between pages ----

void GuidedSetupController::goTo(SetupStep step)
{
    // A page absent from the current list is ignored. The direction comes from the positions in
    // that list, which the currency can reorder.
    const QList<SetupStep> steps = state().steps();
    if (!steps.contains(step))
        return;
    publish({.step = step, .forward = steps.indexOf(step) > steps.indexOf(state().step)});
}

QCoro::Task<void> GuidedSetupController::next()
{
    const Live alive = live();
    if (state().step == SetupStep::intro) {
        // The local copy keeps this completion alive even if retryLoad() replaces the member
        // during the wait.
        const auto ready = m_ready;
        co_await ready->wait();
        // After a failed load the wizard stays on the intro page, where the load can be tried
        // again.
        if (!alive || state().loadError)
            co_return;
    }
    // Read only after the wait, since the load may have taken out pages, such as cash when the
    // user already owns a cash wallet.
    const QList<SetupStep> steps = state().steps();
    const qsizetype at = steps.indexOf(state().step);
    if (at >= 0 && at + 1 < steps.size())
        publish({.step = steps[at + 1], .forward = true});
}

bool GuidedSetupController::back()
{
    const QList<SetupStep> steps = state().steps();
    const qsizetype at = steps.indexOf(state().step);
    // On the first page, or on a step no longer listed, nothing moves and the caller learns it
    // from the false result.
    if (at <= 0)
        return false;
    publish({.step = steps[at - 1], .forward = false});
    return true;
}

// ---- Skipping and creating ----

QCoro::Task<void> GuidedSetupController::markSkipped()
{
    const std::optional<qint64> userId = co_await resolveUserId();
    if (userId)
        GuidedSetupPrefs::markSkipped(*userId);
}

QCoro::Task<void> GuidedSetupController::createAll()
{
    if (state().creating)
        co_return;
    const Live alive = live();
    const std::optional<qint64> userId = co_await resolveUserId();
    // A second call that started while this one read the store goes no further.
    if (!alive || state().creating)
        co_return;
    if (!userId) {
        // Without a user no request can be sent, so each wallet not yet created is marked failed
        // with the same error. The creating flag has not been set at this point and needs no
        // reset.
        const auto unauthorized = std::make_exception_ptr(AppException(QStringLiteral("unauthorized")));
        QList<SetupEntry> entries = state().entries;
        for (SetupEntry& entry : entries) {
            if (entry.status != SetupEntryStatus::created)
                entry = entry.copyWith({.status = SetupEntryStatus::failed, .error = unauthorized});
        }
        publish({.entries = entries});
        co_return;
    }
    // No wait lies between the check above and this line, so of two overlapping calls only one
    // gets past it.
    publish({.creating = true});
    // A failure may only mean that the answer was lost. Matching against the server's wallets
    // first keeps the retry from creating such a wallet a second time.
    if (state().hasFailures()) {
        co_await reconcile(*userId);
        if (!alive)
            co_return;
    }
    const QString lang = languageCode();
    // The keys are fixed up front and each entry is looked up again in its turn, because the list
    // is replaced at every status change. An entry removed meanwhile is skipped.
    QStringList keys;
    for (const SetupEntry& entry : state().entries)
        keys.append(entry.key);
    const auto service = m_walletService;
    for (const QString& key : keys) {
        if (!alive)
            co_return;
        const std::optional<SetupEntry> entry = state().entry(key);
        if (!entry || entry->status == SetupEntryStatus::created)
            continue;
        // The name is settled before the request and stored as submittedName, so a later
        // reconcile() compares with what was really sent, even if the entry has been renamed
        // since.
        const QString name = entry->displayName(lang);
        update(key, [&](const SetupEntry& e) {
            return e.copyWith(
                {.status = SetupEntryStatus::creating, .submittedName = name, .clearError = true});
        });
        // An empty or unreadable amount creates the wallet with 0 and does not stop the run.
        const double amount = parseAmountInput(entry->amountText).value_or(0);
        std::exception_ptr failure;
        std::optional<Wallet> wallet;
        try {
            wallet = co_await service->createWallet(entry->category.id, name, *userId, entry->devise, amount,
                                                    entry->group == SetupGroup::savings);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive)
            co_return;
        // Each outcome is recorded on its own entry, so one failure does not keep the remaining
        // wallets from being tried. A created wallet goes into the shared wallets at once, without
        // waiting for the final refresh.
        if (wallet) {
            update(key, [&](const SetupEntry& e) {
                return e.copyWith({.status = SetupEntryStatus::created, .walletId = wallet->id});
            });
            m_ref.notifier(walletsProvider)->addWallet(*wallet);
        } else {
            update(key, [&](const SetupEntry& e) {
                return e.copyWith({.status = SetupEntryStatus::failed, .error = failure});
            });
        }
    }
    if (!alive)
        co_return;
    publish({.creating = false});
    // With failures left, the page stays where it is and the setup is not marked done. The user
    // can then call this again or settle for the wallets that exist.
    if (state().hasFailures())
        co_return;
    GuidedSetupPrefs::markDone(*userId);
    [[maybe_unused]] auto refreshing = refreshWallets(*userId);
    publish({.step = SetupStep::done, .forward = true});
}

// Looks for wallets that the server created although their request was reported as failed, and
// marks their entries created. It runs only before a retry, and its own failure does not stop that
// retry.
QCoro::Task<void> GuidedSetupController::reconcile(qint64 userId)
{
    const Live alive = live();
    const auto service = m_walletService;
    try {
        const QList<Wallet> wallets = co_await service->getUserWallets(userId);
        if (!alive)
            co_return;
        // Wallets that cannot be a lost one: those the user had at load and those already tied to
        // an entry.
        QSet<qint64> known = state().existingWalletIds;
        for (const SetupEntry& entry : state().entries) {
            if (entry.walletId)
                known.insert(*entry.walletId);
        }
        // A copy is walked because update() replaces the state's list inside the loop.
        const QList<SetupEntry> entries = state().entries;
        for (const SetupEntry& entry : entries) {
            if (entry.status != SetupEntryStatus::failed || !entry.submittedName)
                continue;
            const bool savings = entry.group == SetupGroup::savings;
            // A match needs the same type, submitted name, currency and savings flag. The amount
            // is not compared.
            const auto match = std::find_if(wallets.cbegin(), wallets.cend(), [&](const Wallet& w) {
                return !known.contains(w.id) && w.type == entry.category.id &&
                       w.name == *entry.submittedName && w.devise == entry.devise && w.isEpargne == savings;
            });
            if (match == wallets.cend())
                continue;
            // Claims the wallet, so that two failed entries with equal details cannot both be tied
            // to it.
            known.insert(match->id);
            update(entry.key, [&](const SetupEntry& e) {
                return e.copyWith(
                    {.status = SetupEntryStatus::created, .walletId = match->id, .clearError = true});
            });
            m_ref.notifier(walletsProvider)->addWallet(*match);
        }
    } catch (...) {
        // What was matched so far stays; the retry sends the rest.
    }
}

QCoro::Task<void> GuidedSetupController::finishWithCreated()
{
    QList<SetupEntry> entries = state().entries;
    // Planned and failed wallets are given up here, so the last page counts only what exists.
    entries.removeIf([](const SetupEntry& e) { return e.status != SetupEntryStatus::created; });
    publish({.entries = entries});
    // The setup is marked done only if at least one wallet was created; the last page is shown
    // either way.
    if (state().userId && state().createdCount() > 0) {
        GuidedSetupPrefs::markDone(*state().userId);
        [[maybe_unused]] auto refreshing = refreshWallets(*state().userId);
    }
    publish({.step = SetupStep::done, .forward = true});
    co_return;
}

QCoro::Task<void> GuidedSetupController::refreshWallets(qint64 userId)
{
    const Live alive = live();
    const auto service = m_walletService;
    try {
        QList<Wallet> wallets = co_await service->getUserWallets(userId);
        // The server's full list replaces the one built up wallet by wallet. The test keeps a late
        // answer out of another session's wallets.
        if (alive)
            m_ref.notifier(walletsProvider)->setWallets(std::move(wallets));
    } catch (...) {
        // The wallets state keeps the wallets added one by one.
    }
}
