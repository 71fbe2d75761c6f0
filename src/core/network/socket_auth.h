#pragma once
// The authentication callback of every live channel: answers the socket client
// with the token stored at this moment, so each (re)connection presents the
// current session.
#include <QJsonObject>
#include <functional>

// Returns at once; `callback` runs later, exactly once, with {"token": …} or,
// without a stored token, an empty object.
void socketAuth(std::function<void(const QJsonObject&)> callback);
