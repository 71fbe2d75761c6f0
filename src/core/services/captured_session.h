#pragma once
// The session a request started in: the session generation and the signed-in
// user of that moment. A request that ends after a sign-out, an expiry or the
// sign-in of someone else writes nothing of its answer.
#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class CapturedSession {
  public:
    // The current generation, with the user that the caller already knows.
    explicit CapturedSession(std::optional<qint64> userId);
    // The current generation, with the user read from the stored session.
    static QCoro::Task<CapturedSession> capture();

    // Whether the same session is still the signed-in one.
    QCoro::Task<bool> isCurrent() const;
    // Stores `token` as the access token while the session is still current.
    // A session that ended during the write may have been wiped before the
    // token landed: the token is then taken back. True when it stays.
    QCoro::Task<bool> saveAccessToken(QString token) const;

  private:
    CapturedSession(quint64 generation, std::optional<qint64> userId);
    static QCoro::Task<bool> stillCurrent(quint64 generation, std::optional<qint64> userId);

    quint64 m_generation;
    std::optional<qint64> m_userId;
};
