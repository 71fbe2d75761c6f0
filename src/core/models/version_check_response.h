#pragma once
// The server's verdict on this version: codeRetour 200 lets it run, any other
// value refuses it with messageRetour and the update links in data.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct VersionUpdateLink {
    std::optional<QString> linkToUpdate;

    static VersionUpdateLink fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString debugText() const;
    bool operator==(const VersionUpdateLink&) const = default;
};

struct VersionCheckResponse {
    static constexpr int kAllowed = 200;

    int codeRetour = 0;
    QString messageRetour;
    QList<VersionUpdateLink> data;

    static VersionCheckResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString debugText() const;
    bool operator==(const VersionCheckResponse&) const = default;

    bool isAllowed() const { return codeRetour == kAllowed; }
    // The link of the first element of data, when there is one.
    std::optional<QString> firstUpdateLink() const;
};

size_t qHash(const VersionUpdateLink& link, size_t seed = 0);
size_t qHash(const VersionCheckResponse& response, size_t seed = 0);
