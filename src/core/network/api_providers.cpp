/*
 * Defines the providers that hand out the API address and the clients built on it.
 */
#include "core/network/api_providers.h"

#include "core/config/app_config.h"
#include "core/network/auth_interceptor.h"
#include "core/network/http_client.h"
#include "core/providers/provider_container.h"

const Provider<QString> apiUrlProvider([](Ref&) { return AppConfig::current().apiUrl(); });

const Provider<std::shared_ptr<HttpClient>> dioProvider([](Ref&) {
    // Time-outs are not set here, so the HttpClientOptions defaults of 30 s apply.
    auto client = std::make_shared<HttpClient>(HttpClientOptions{
        .baseUrl = AppConfig::current().apiUrl(),
        .headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}},
    });
    // Added before the client is handed out, so that its first request already passes through it.
    client->addInterceptor(std::make_shared<AuthInterceptor>());
    return client;
});

const Provider<std::shared_ptr<ApiService>>
    apiServiceProvider([](Ref&) { return std::make_shared<ApiService>(); }, {.autoDispose = true});
