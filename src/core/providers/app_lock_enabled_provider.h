#pragma once
// Whether the app lock is on, for the views that show it. Kept once read; the
// lock service invalidates it whenever the lock is set or switched off, and it
// is invalidated at every session change.
#include "core/providers/provider_container.h"

extern const FutureProvider<bool> appLockEnabledProvider;
