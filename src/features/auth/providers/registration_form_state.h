#pragma once
// The answers of the registration wizard, shared with profile completion:
// each step writes its answer when the user moves on, and the host reads the
// whole value once when it sends its request.
#include <QString>
#include <optional>

struct RegistrationFormState {
    std::optional<QString> email;
    std::optional<QString> password;
    std::optional<qint64> country;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    // No operation sets it: both requests send it empty.
    std::optional<qint64> stateLive;
    std::optional<qint64> hearAboutZelk;
    std::optional<qint64> goalsMoney;

    // The fields to replace; an absent one keeps its value, so only a reset empties a field.
    struct Changes {
        std::optional<QString> email = {};
        std::optional<QString> password = {};
        std::optional<qint64> country = {};
        std::optional<QString> firstName = {};
        std::optional<QString> lastName = {};
        std::optional<qint64> hearAboutZelk = {};
        std::optional<qint64> goalsMoney = {};
    };
    RegistrationFormState copyWith(const Changes& changes) const;

    bool operator==(const RegistrationFormState&) const = default;
};
