#pragma once
// The address an image view can load for the avatar value stored on the server:
// an absolute http(s) address as it is, a server path under the API base URL,
// never a local file.
#include <QString>
#include <optional>

std::optional<QString> avatarUrlFrom(const std::optional<QString>& stored);
