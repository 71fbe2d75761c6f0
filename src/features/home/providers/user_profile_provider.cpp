/*
 * Defines the single provider through which the profile state is shared.
 */
#include "features/home/providers/user_profile_provider.h"

const NotifierProvider<UserProfileNotifier> userProfileProvider;
