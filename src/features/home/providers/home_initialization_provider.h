#pragma once
// The home initialisation: the wallets, the user's transactions (today's go
// into today's list), the budget statuses and the transaction types, loaded
// in parallel and each put into the state as it arrives. A failed load leaves
// its part of the state as it was. Reading the provider starts one run; later
// reads share it until the provider is invalidated. Without a stored user id
// the run fails at once with "User ID not found".
//
// A run belongs to the session it started in: once that session has ended,
// whatever it still receives is dropped, so nothing of one user lands in the
// next one's state.
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>

extern const FutureProvider<void> homeInitializationProvider;

namespace HomeInitialization {
// A fresh run started in the background (the previous one invalidated); its
// failure is ignored.
void restart(ProviderContainer& container);
} // namespace HomeInitialization
