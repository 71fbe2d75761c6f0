#pragma once
// Whether this computer offers a biometric unlock, for the texts that would
// offer one: without it they speak of the code alone. Read once per run.
#include "core/providers/provider_container.h"

extern const FutureProvider<bool> biometricsAvailableProvider;
// True only once known available: the code-only wording while it is read.
bool biometricsKnownAvailable();
