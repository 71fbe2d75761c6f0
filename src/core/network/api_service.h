#pragma once
// A holder of one more client configured like the shared one (API_URL, 30 s
// time-outs, JSON content type, the auth interceptor), for the budget client.
#include <memory>

class HttpClient;

class ApiService {
  public:
    ApiService();
    const std::shared_ptr<HttpClient>& client() const { return m_client; }

  private:
    std::shared_ptr<HttpClient> m_client;
};
