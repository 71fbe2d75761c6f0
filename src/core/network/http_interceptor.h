#pragma once
// A stage that every request of a configured client passes, in the order the
// stages were added: onRequest may change the request before it goes out
// (throwing stops it), onError sees a failure before the caller does. A failure
// is always handed on; a stage that throws replaces it with its own error.
#include <QCoro/QCoroTask>

class HttpError;
struct HttpRequest;

class HttpInterceptor {
  public:
    virtual ~HttpInterceptor() = default;
    virtual QCoro::Task<void> onRequest(HttpRequest& request)
    {
        Q_UNUSED(request);
        co_return;
    }
    virtual QCoro::Task<void> onError(const HttpRequest& request, const HttpError& error)
    {
        Q_UNUSED(request);
        Q_UNUSED(error);
        co_return;
    }
};
