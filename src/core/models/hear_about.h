#pragma once
// A "how did you hear about us" option, labelled per language code.
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <optional>

struct HearAbout {
    qint64 id = 0;
    QMap<QString, QString> value; // language code ("fr", "en") -> label
    std::optional<QString> code;
    QDateTime dateCreation;
    QString status;

    static HearAbout fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString debugText() const;
    bool operator==(const HearAbout&) const = default;
};

size_t qHash(const HearAbout& option, size_t seed = 0);
