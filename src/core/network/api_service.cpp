/*
 * Builds the service's own HttpClient on the API address and gives it an auth interceptor;
 * time-outs keep the option defaults.
 */
#include "core/network/api_service.h"

#include "core/config/app_config.h"
#include "core/network/auth_interceptor.h"
#include "core/network/http_client.h"

ApiService::ApiService()
    : m_client(std::make_shared<HttpClient>(HttpClientOptions{
          .baseUrl = AppConfig::current().apiUrl(), .headers = {{"Content-Type", "application/json"}}}))
{
    m_client->addInterceptor(std::make_shared<AuthInterceptor>());
}
