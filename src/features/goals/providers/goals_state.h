#pragma once
// The signed-in user's goals as the whole application sees them, with the
// sorted and summed views the goal screens, home and wallet screens read.
// The views are computed at each read.
#include "features/goals/models/goal.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <exception>
#include <optional>

struct GoalsStateChanges;

struct GoalsState {
    // The server's order; upserted goals replace their entry or are appended.
    QList<Goal> goals;
    // A list (cached or fetched), a refresh failure or an upserted goal was
    // recorded for the current user.
    bool hasLoaded = false;
    bool isRefreshing = false;
    // When the last successful refresh ended.
    std::optional<QDateTime> lastFetched;
    // The last refresh's failure, cleared by the next success.
    std::exception_ptr error;

    // Given fields replace, omitted ones stay; `clearError` wins over `error`.
    // `lastFetched` cannot be cleared this way.
    GoalsState copyWith(const GoalsStateChanges& changes) const;

    // Goals of that status in goal order: deadlines first, earliest first;
    // then goals without one, most advanced first.
    QList<Goal> active() const;
    QList<Goal> achieved() const;
    QList<Goal> archived() const;
    // active() then achieved().
    QList<Goal> current() const;
    std::optional<Goal> byId(qint64 id) const;
    // Wallet id -> money set aside in it by goals that are not archived.
    QHash<qint64, double> reservedByWallet() const;
    // Currency -> allocated over current(), in the order current() first shows each currency.
    QList<QPair<QString, double>> reservedByDevise() const;
};

struct GoalsStateChanges {
    std::optional<QList<Goal>> goals{};
    std::optional<bool> hasLoaded{};
    std::optional<bool> isRefreshing{};
    std::optional<QDateTime> lastFetched{};
    std::exception_ptr error{};
    bool clearError = false;
};
