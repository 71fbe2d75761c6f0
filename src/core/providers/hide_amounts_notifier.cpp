/*
 * Starts from the stored flag, then changes the state first and the store second, so the switch
 * works even without a preferences layer.
 */
#include "core/providers/hide_amounts_notifier.h"

#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"

namespace {
bool storedHidden()
{
    const PreferencesStore* prefs = Platform::current().preferences.get();
    // A missing store, a missing key and an unreadable value all mean shown.
    return prefs && prefs->getBool(HideAmountsNotifier::kHideAmountsKey).value_or(false);
}
} // namespace

HideAmountsNotifier::HideAmountsNotifier() : StateNotifier(storedHidden()) {}

QCoro::Task<void> HideAmountsNotifier::set(bool hidden)
{
    setState(hidden);
    if (PreferencesStore* prefs = Platform::current().preferences.get()) {
        prefs->setValue(kHideAmountsKey, hidden);
        prefs->sync();
    }
    co_return;
}

QCoro::Task<void> HideAmountsNotifier::toggle()
{
    // Hands on the task of set, which has no suspension point.
    return set(!state());
}

const NotifierProvider<HideAmountsNotifier> hideAmountsProvider;
