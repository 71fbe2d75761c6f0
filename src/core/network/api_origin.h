#pragma once
// The bearer token goes only to the server of API_URL: same scheme, host and
// port. Every place that adds the token asks here first.
#include <QUrl>

namespace ApiOrigin {
bool matches(const QUrl& url);
} // namespace ApiOrigin
