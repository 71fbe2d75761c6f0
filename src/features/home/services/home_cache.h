#pragma once
// The home's start from what this computer kept of the user: the last wallets,
// recent transactions, budget statuses and profile go into the app-wide state
// so that home opens at once and works offline; the server's answers replace
// them as they come. The profile cache lives here (never with the token).
#include "core/models/user.h"
#include "core/providers/provider_container.h"
#include "core/services/session_generation.h"

#include <QCoro/QCoroTask>
#include <optional>

// Applies each cache that is present to a state that was never loaded:
// wallets only into an empty list (not as a server sync), today's rows,
// budgets and the profile only before any load. Never fails.
QCoro::Task<void> hydrateHomeFromCache(ProviderContainer& container, qint64 userId);

// Stores the user without its access token under the user's profile key,
// unless the session that loaded it (`session`) has ended. Never fails.
void cacheUserProfile(const User& user, quint64 session = SessionGeneration::current());
// The cached profile of that user; nothing when absent or unreadable.
std::optional<User> cachedUserProfile(qint64 userId);
