#pragma once
// The four reference lists for the registration wizard and the profile
// editor, fetched through authServiceProvider's AuthService when first
// watched and dropped when nobody watches. A fetch that fails is tried again
// after 1 s, then after 2 s; the third failure is the provider's error.
#include "core/models/country.h"
#include "core/models/goals_money.h"
#include "core/models/hear_about.h"
#include "core/models/state.h"
#include "core/providers/provider.h"

extern const FutureProvider<QList<Country>> countriesProvider;
// One entry per country id.
extern const ProviderFamily<FutureProvider<QList<State>>, qint64> statesProvider;
extern const FutureProvider<QList<HearAbout>> hearAboutOptionsProvider;
extern const FutureProvider<QList<GoalsMoney>> goalsOptionsProvider;
