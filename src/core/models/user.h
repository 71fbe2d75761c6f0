#pragma once
// The signed-in user's profile as the server sends it. The access token is
// present only in the answers that open a session, and never appears in the
// debug text.
#include <QDateTime>
#include <QDebug>
#include <QJsonObject>
#include <functional>
#include <optional>

struct User {
    qint64 id = 0;
    QString mail;
    std::optional<qint64> country;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QDateTime> dateOfBirth;
    std::optional<qint64> stateLive;
    std::optional<qint64> hearAboutZelk;
    std::optional<qint64> goalsMoney;
    std::optional<QString> googleId;
    std::optional<QString> photoUrl;
    bool acceptTerms = false;
    std::optional<QDateTime> acceptTermsDate;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> accessToken;

    // Throws JsonReadError when a required member is missing or a member has
    // another type.
    static User fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // A copy changed by `change`; fields it leaves alone keep their value.
    User copyWith(const std::function<void(User&)>& change) const;
    QString debugText() const;

    bool operator==(const User&) const = default;
};

size_t qHash(const User& user, size_t seed = 0);
QDebug operator<<(QDebug debug, const User& user);
