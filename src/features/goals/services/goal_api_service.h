#pragma once
// The only client of the server's goal family (/goals), on an HTTP client of
// its own (8 s to connect, 12 s to receive). Refusals carrying a "GOAL_" code
// become GoalApiException; every other HTTP failure stays an HttpError; a body
// of the wrong shape is a JsonFormatError. It also keeps the per-user goals
// cache: the last GET /goals body that read in full.
#include "features/goals/models/goal.h"
#include "features/goals/models/goal_movement.h"
#include "features/goals/models/goal_plan.h"
#include "features/goals/models/wallet_availability.h"

#include <QCoro/QCoroTask>
#include <memory>

class HttpClient;
struct HttpRequest;

struct NewGoal {
    QString name;
    QString icon;
    GoalKind kind = GoalKind::Other;
    double targetAmount = 0;
    QString devise;
    std::optional<QDate> deadline{};
    // Sent only when not empty.
    std::optional<QString> note{};
};

// Only the given fields are sent. An empty note clears the goal's note;
// clearDeadline sends a null deadline, whatever `deadline` says.
struct GoalChanges {
    std::optional<QString> name{};
    std::optional<QString> icon{};
    std::optional<GoalKind> kind{};
    std::optional<double> targetAmount{};
    std::optional<QDate> deadline{};
    bool clearDeadline = false;
    std::optional<QString> note{};
    std::optional<GoalStatus> status{};
};

class GoalApiService {
  public:
    GoalApiService();
    ~GoalApiService();

    // GET /goals. The body becomes `userId`'s cache once it has read in full,
    // and only while the session that asked is still the current one.
    QCoro::Task<QList<Goal>> getGoals(qint64 userId);
    QCoro::Task<QList<GoalMovement>> getMovements(qint64 goalId);
    QCoro::Task<GoalPlan> getPlan(qint64 goalId);
    QCoro::Task<QList<WalletAvailability>> getAvailability();
    QCoro::Task<Goal> createGoal(NewGoal goal);
    QCoro::Task<Goal> updateGoal(qint64 goalId, GoalChanges changes);
    // A positive amount reserves money of the wallet for the goal, a negative one releases it.
    QCoro::Task<Goal> allocate(qint64 goalId, qint64 walletId, double amount,
                               std::optional<QString> note = std::nullopt);
    // Any 2xx answer is a success; its body is ignored.
    QCoro::Task<void> deleteGoal(qint64 goalId);

    // The cached goals of `userId`, or none when absent or unreadable. Never throws.
    static std::optional<QList<Goal>> cachedGoals(qint64 userId);
    // "YYYY-MM-DD".
    static QString apiDate(const QDate& date);

  private:
    HttpClient& client();
    QCoro::Task<QJsonValue> send(HttpRequest request);

    std::shared_ptr<HttpClient> m_client;
};
