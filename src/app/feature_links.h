#pragma once
// Connects the screens that one feature opens but another owns (home's edit
// page and add-wallet wizard, the budget block's planned operations, the
// wallet list's upcoming card, the pages and pieces of budgets, goals and
// subscriptions that the planning tab shows). Features never include each other's screens;
// the application joins them here once, at start-up.
class ProviderContainer;

namespace FeatureLinks {
void install(ProviderContainer& container);
}
