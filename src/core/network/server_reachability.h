#pragma once
// Whether the server of API_URL can be reached, as the app's own traffic tells:
// any HTTP answer or a socket the server accepted says yes; a refused or
// unreachable connection, a time-out or a socket link lost says no. Traffic to
// other hosts says nothing. Process-wide; it starts reachable.
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

class ServerReachability : public QObject {
    Q_OBJECT
  public:
    using Clock = std::chrono::steady_clock;

    static ServerReachability& instance();

    // False only while the last word about the current API_URL was a failure.
    bool isReachable() const;

    // The server of `url` answered.
    void answered(const QUrl& url);
    // A request to `url` started at `startedAt` got no answer. Ignored when the
    // server answered after that start: the failure is older than the answer.
    void unreachable(const QUrl& url, Clock::time_point startedAt = Clock::now());

    // Runs `retry` on the event loop each time the server answers again after
    // being unreachable, for as long as `context` lives: the way a view in an
    // error state reloads by itself when the link comes back.
    static void whenBackOnline(QObject* context, std::function<void()> retry);

  signals:
    void reachableChanged(bool reachable);
    // The server answered after being unreachable.
    void backOnline();

  private:
    ServerReachability() = default;

    // The API_URL that failed last; nothing while it answers.
    std::optional<QString> m_unreachableApi;
    Clock::time_point m_lastAnswer{};
};
