#pragma once
// The server's base URL and the configured clients of the application.
//   apiUrlProvider       API_URL (the development default only in debug builds)
//   dioProvider          the shared client: API_URL, 30 s time-outs, JSON headers, the auth interceptor
//   apiServiceProvider   a new ApiService for each life of the provider (auto-disposed)
#include "core/network/api_service.h"
#include "core/providers/provider.h"

#include <QString>
#include <memory>

class HttpClient;

extern const Provider<QString> apiUrlProvider;
extern const Provider<std::shared_ptr<HttpClient>> dioProvider;
extern const Provider<std::shared_ptr<ApiService>> apiServiceProvider;
