#include "bench_probe.h"

#include "core/providers/provider_container.h"
#include "features/home/screens/home_screen.h"
#include "features/transactions/screens/desktop_transactions_screen.h"
#include "features/transactions/widgets/history_table.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QNetworkReply>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {
// Runs `action` and everything it queued, paint and flush to the screen
// included; gives the milliseconds it took.
template <typename Action> double frame(Action action)
{
    const qint64 start = BenchProbe::now();
    action();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return double(BenchProbe::now() - start) / 1e6;
}

template <typename T> T* visible(QWidget& root)
{
    for (T* widget : root.findChildren<T*>()) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}
} // namespace

BenchProbe::BenchProbe(QMainWindow& window, int expectedRows, bool openHistory)
    : m_window(window), m_expectedRows(expectedRows), m_openHistory(openHistory)
{
    qApp->installEventFilter(this);
    m_timer.setInterval(2);
    connect(&m_timer, &QTimer::timeout, this, &BenchProbe::poll);
    m_timer.start();
}

qint64 BenchProbe::now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void BenchProbe::report(const char* name, double value)
{
    std::printf("%s %.3f\n", name, value);
    std::fflush(stdout);
}

bool BenchProbe::eventFilter(QObject* watched, QEvent* event)
{
    // The first paint of anything in the window: the first frame.
    if (!m_firstPainted && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == &m_window) {
        m_firstPainted = true;
        report("window_at", double(now()));
    }
    // The network thread hands the answer's pieces to its reply in this
    // thread: the last one, before the App reads it, is when the App has
    // everything the server sent.
    if (event->type() == QEvent::MetaCall) {
        if (auto* reply = qobject_cast<QNetworkReply*>(watched);
            reply && !reply->isFinished() && reply->url().path().startsWith(QLatin1String("/transaction/user/")))
            m_historyLastByteAt = now();
    }
    return false;
}

void BenchProbe::poll()
{
    if (!m_homeShown) {
        const HomeScreen* home = visible<HomeScreen>(m_window);
        if (!home || home->content() != HomeScreen::Content::dashboard)
            return;
        m_homeShown = true;
        m_window.repaint();
        report("home_at", double(now()));
        if (!m_openHistory) {
            QCoreApplication::quit();
            return;
        }
    }
    if (!m_historyAsked) {
        m_historyAsked = true;
        m_historyAskedAt = now();
        ProviderContainer::current().read(routerProvider)->go(QStringLiteral("/transactions"));
        return;
    }
    DesktopTransactionsScreen* history = visible<DesktopTransactionsScreen>(m_window);
    if (!history)
        return;
    if (!m_cachedRowsShown && history->shownCount() > 0) {
        m_cachedRowsShown = true;
        m_window.repaint();
        report("history_first_rows_at", double(now()));
        report("history_first_rows", double(history->shownCount()));
    }
    if (history->isLoading() || history->countText() != QLocale(QLocale::French).toString(m_expectedRows))
        return;
    m_timer.stop();
    m_window.repaint();
    const qint64 shownAt = now();
    report("history_at", double(shownAt));
    // From the later of the last byte and the page's opening: an answer that
    // came while home was still starting did not wait for the App.
    if (m_historyLastByteAt > 0)
        report("history_client_ms", double(shownAt - std::max(m_historyLastByteAt, m_historyAskedAt)) / 1e6);
    measureHistory();
    QCoreApplication::quit();
}

void BenchProbe::measureHistory()
{
    auto* screen = visible<DesktopTransactionsScreen>(m_window);
    QLineEdit* search = screen->searchField();
    // What the page left queued when its rows showed (the caches written to
    // disk): timed on its own, so that the first keystroke is the keystroke's.
    report("history_settle_ms", frame([] {}));
    report("keystroke_first_ms", frame([&] { search->insert(QStringLiteral("t")); }));
    // The narrowing key and the backspace go through real key events: the
    // field's key handling is counted too.
    search->setFocus();
    report("keystroke_narrow_ms", frame([&] { QTest::keyClick(search, Qt::Key_A); }));
    if (search->text() != QStringLiteral("ta"))
        report("key_event_lost", 1);
    report("keystroke_clear_ms", frame([&] { search->clear(); }));
    report("keystroke_again_ms", frame([&] { search->insert(QStringLiteral("t")); }));
    report("keystroke_backspace_ms", frame([&] { QTest::keyClick(search, Qt::Key_Backspace); }));
    if (!search->text().isEmpty())
        report("key_event_lost", 1);
    report("filter_kind_ms", frame([&] { screen->setKind(HistoryKind::expense); }));
    report("filter_wallet_ms", frame([&] { screen->setWalletFilter(2); }));
    report("filter_reset_ms", frame([&] { screen->resetFilters(); }));

    // Three rows per frame, down the list, as a wheel scroll does.
    QScrollBar* bar = screen->table()->verticalScrollBar();
    std::vector<double> frames;
    for (int i = 0; i < 240; ++i)
        frames.push_back(frame([&] { bar->setValue(bar->value() + 3 * 54); }));
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (const double f : frames)
        sum += f;
    report("scroll_mean_ms", sum / double(frames.size()));
    report("scroll_p95_ms", frames[frames.size() * 95 / 100]);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    report("peak_rss_mb", double(usage.ru_maxrss) / 1024.0);
}
