/*
 * Wires the account service to its HTTP client: the service provider watches the client provider
 * and builds over whatever client that yields, while the API address is read from the
 * configuration when the service is created.
 */
#include "core/services/auth_service_providers.h"

#include "core/config/app_config.h"
#include "core/network/auth_interceptor.h"
#include "core/network/http_client.h"
#include "core/providers/provider_container.h"

using namespace std::chrono_literals;

const Provider<std::shared_ptr<HttpClient>> accountDioProvider([](Ref&) {
    auto client =
        std::make_shared<HttpClient>(HttpClientOptions{.connectTimeout = 10s, .receiveTimeout = 10s});
    client->addInterceptor(std::make_shared<AuthInterceptor>());
    return client;
});

const Provider<std::shared_ptr<AuthService>> authServiceProvider([](Ref& ref) {
    return std::make_shared<AuthService>(ref.watch(accountDioProvider), AppConfig::current().apiUrl());
});
