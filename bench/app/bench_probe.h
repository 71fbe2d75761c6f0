#pragma once
// Watches the running App and prints, one per line, "name value" records that
// the benchmark's parent reads: instants as CLOCK_MONOTONIC nanoseconds, spans
// in milliseconds. It waits for each screen as the user sees it, then types,
// filters and scrolls on the history page, then quits.
#include <QMainWindow>
#include <QObject>
#include <QTimer>

class BenchProbe : public QObject {
    Q_OBJECT
  public:
    // `expectedRows`: the history page counts as shown when it shows that many.
    BenchProbe(QMainWindow& window, int expectedRows, bool openHistory);

    static qint64 now(); // CLOCK_MONOTONIC, ns
    static void report(const char* name, double value);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void poll();
    void measureHistory();

    QMainWindow& m_window;
    int m_expectedRows;
    bool m_openHistory;
    bool m_homeShown = false;
    bool m_historyAsked = false;
    bool m_cachedRowsShown = false;
    bool m_firstPainted = false;
    qint64 m_historyLastByteAt = 0; // the last piece of the history's answer handed to the App
    qint64 m_historyAskedAt = 0;    // when the history page was asked for
    QTimer m_timer;
};
