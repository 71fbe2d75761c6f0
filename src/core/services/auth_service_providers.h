#pragma once
// The account client of registration, profile completion, the profile hub,
// the home screen's profile load, the avatar gate and the language switcher:
// an AuthService over its own client (no base URL, 10 s time-outs, the auth
// interceptor) with API_URL as its base URL. Screens that sign in build their
// own AuthService over dioProvider and apiUrlProvider instead.
#include "core/providers/provider.h"
#include "core/services/auth_service.h"

#include <memory>

class HttpClient;

extern const Provider<std::shared_ptr<HttpClient>> accountDioProvider;
extern const Provider<std::shared_ptr<AuthService>> authServiceProvider;
