#pragma once
// The session the assistant tests start from: the client points at `baseUrl`,
// user 7 is signed in with the token "token-1", and the provider container is new.
#include "core/config/app_config.h"
#include "core/providers/provider_container.h"
#include "support/platform_doubles.h"

inline void startAssistantSession(TestPlatform& platform, const QString& baseUrl)
{
    AppConfig config;
    config.set("API_URL", baseUrl);
    AppConfig::setCurrent(config);
    platform.secureStorage->values.insert("access_token", "token-1");
    platform.secureStorage->values.insert("user_id", "7");
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
}
