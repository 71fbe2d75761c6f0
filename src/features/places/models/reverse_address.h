#pragma once
// The name and address the server finds at a position; either may be missing,
// neither is ever empty.
#include <QJsonValue>
#include <QString>
#include <optional>

class ReverseAddress {
  public:
    std::optional<QString> name;
    std::optional<QString> address;

    // A body that is not an object gives neither.
    static ReverseAddress fromJson(const QJsonValue& body);
};
