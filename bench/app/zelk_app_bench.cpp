// The whole App, timed as the user waits for it: the stand-in server (test
// mode, on the port of the App's compiled configuration) is seeded with a long
// history of the demo user, then this program starts itself once per run:
// - an empty Qt window built the same way, the yardstick of the first window;
// - the App with no caches: first window, home, the history page with every
//   row, keystrokes and filter changes on it, scroll frames, peak memory;
// - the App again on the caches the first run left: home from cache, the
//   history page's first rows and all of them.
//   zelk_app_bench [--rows 100000] [--runs 3]
#include "app/start_up.h"
#include "bench_probe.h"
#include "core/config/app_config.h"
#include "core/localization/localization_notifier.h"
#include "core/platform/preferences_store.h"
#include "features/tutorial/services/tutorial_service.h"
#include "main_app_window.h"
#include "memory_secure_storage.h"
#include "platform/linux/register_platform_plugins.h"
#include "zelk_application.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>

namespace {
// --- the child: one run of the App or of an empty window --------------------

int runEmptyWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    // The same size as the App's window content, so that both first paints cover a comparable
    // area.
    window.resize(MainAppWindow::kContentSize);
    struct FirstPaint : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The filter sees the event before the window does, so the instant is the start of the
            // first paint. Quitting goes through the event loop, which lets that paint finish
            // first.
            if (event->type() == QEvent::Paint) {
                BenchProbe::report("window_at", double(BenchProbe::now()));
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
            return false;
        }
    } probe;
    // Installed before show(), so that the first paint cannot be missed.
    window.installEventFilter(&probe);
    window.show();
    return app.exec();
}

// One timed start of the real App. Everything the host carries (window, storage, preferences,
// error handler) is set before StartUp::run; the probe then drives the pages and quits the event
// loop, so a completed run returns 0.
int runApp(int argc, char** argv, const QString& dataDir, const QString& token, int rows, bool openHistory)
{
    ZelkApplication app(argc, argv);
    // Qt derives its default settings and data locations from these two names, so they are set
    // before anything can ask for such a path.
    QCoreApplication::setOrganizationName(QStringLiteral("Zelk"));
    QCoreApplication::setApplicationName(QStringLiteral("ZelkBench"));
    MainAppWindow window;
    ZelkHost host;
    host.window = &window;
    // Preferences live inside dataDir. A second run given the same directory therefore finds what
    // the first one left.
    host.platform =
        registerPlatformPlugins({dataDir, QDir(dataDir).filePath(QStringLiteral("preferences.ini"))});
    // User 1 is the user whose history runParent seeds and whose token it fetches; the three must
    // stay the same, or the history page never reaches the expected count.
    host.platform.secureStorage = std::make_shared<MemorySecureStorage>(QHash<QString, QString>{
        {QStringLiteral("access_token"), token}, {QStringLiteral("user_id"), QStringLiteral("1")}});
    // BenchProbe compares the page's count text with the row count written the French way. In
    // another language the texts could differ, and the run would end in the timeout.
    host.platform.preferences->setValue(LocalizationNotifier::kLanguageKey, QStringLiteral("fr"));
    // A returning user: the first-visit tours (modal, over the pages timed here) are off.
    host.platform.preferences->setValue(TutorialService::kEnabledKey, false);
    // The lambda holds app by reference, which is sound because app is declared before host and so
    // destroyed after it.
    host.setUncaughtErrorHandler = [&app](UncaughtErrorHandler handler) {
        app.setUncaughtErrorHandler(std::move(handler));
    };
    // A failed start becomes the child's exit code, which runChild records as "failed".
    if (const int status = StartUp::run(&host); status != 0)
        return status;
    window.show();
    BenchProbe probe(window, rows, openHistory);
    // A run that never gets there says so instead of hanging.
    QTimer::singleShot(120'000, &app, [] {
        // The limit of 120 s is shorter than the 180 s runChild waits, so the child ends by itself
        // and its status 2 reaches the parent. The message uses stderr because stdout carries the
        // records.
        std::fprintf(stderr, "timed out\n");
        QCoreApplication::exit(2);
    });
    return app.exec();
}

// --- the parent -----------------------------------------------------------------

using Records = QMap<QString, double>;

// Posts JSON and blocks in a local event loop until the reply finishes, which it also does on a
// network error. The caller then gets whatever body arrived, possibly empty.
QByteArray request(QNetworkAccessManager& network, const QString& url, const QJsonObject& body)
{
    QNetworkRequest req{QUrl(url)};
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = network.post(req, QJsonDocument(body).toJson());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Deletion is deferred until control is back in an event loop, so the reply can still be read
    // on the next line.
    reply->deleteLater();
    return reply->readAll();
}

// The first number of /proc/loadavg is the one-minute average. A file that cannot be opened or
// parsed gives -1.
double loadAverage()
{
    double load = -1;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = -1;
        std::fclose(file);
    }
    return load;
}

// Starts the child and gives its records, the instants made relative to the
// start, and the load average as it ended.
Records runChild(const QStringList& arguments)
{
    QProcess child;
    // Only stderr is passed through to the terminal; stdout stays captured, to be parsed as
    // records below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Taken before the process exists, so launching and loading the program count too. The
    // monotonic clock is shared by all processes of the machine, which makes the child's instants
    // comparable with this one.
    const qint64 start = BenchProbe::now();
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + arguments);
    child.waitForFinished(180'000);
    Records records;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        // A record is exactly a name and a value; blank lines and longer messages on stdout are
        // skipped.
        if (parts.size() != 2)
            continue;
        QString name = QString::fromLatin1(parts[0]);
        double value = parts[1].toDouble();
        // An instant becomes a span since the start: with start at 5 000 000 000 ns, "home_at
        // 5250000000" is stored as home_ms = 250. Other names, such as keystroke_first_ms or
        // history_first_rows, keep their value.
        if (name.endsWith(QLatin1String("_at"))) {
            name.chop(3);
            name += QLatin1String("_ms");
            value = (value - double(start)) / 1e6;
        }
        records.insert(name, value);
    }
    if (child.exitCode() != 0)
        records.insert(QStringLiteral("failed"), child.exitCode());
    records.insert(QStringLiteral("load"), loadAverage());
    return records;
}

// Takes a copy because it sorts. An even count gives the upper of the two middle values: index 2,
// the third smallest, of four. No values give -1.
double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs without the record are left out rather than counted as zero, so the result can be shorter
// than the list of runs.
QList<double> valuesOf(const QList<Records>& runs, const QString& name)
{
    QList<double> values;
    for (const Records& run : runs) {
        if (run.contains(name))
            values.append(run.value(name));
    }
    return values;
}

// The median with the smallest and largest value beside it: one slow run
// under load shows, and so does one lucky run.
void print(const QList<Records>& runs, const QString& name, const char* goal)
{
    // With no value at all, the median and both bounds print as -1 beside "runs: 0". A count below
    // the number of runs means that some run never reported this name.
    const QList<double> values = valuesOf(runs, name);
    const auto [low, high] = values.isEmpty() ? std::pair(-1.0, -1.0)
                                              : std::pair(*std::min_element(values.begin(), values.end()),
                                                          *std::max_element(values.begin(), values.end()));
    std::printf("  %-26s %9.1f  (%.1f-%.1f, runs: %lld)  %s\n", qPrintable(name), median(values), low, high,
                qlonglong(values.size()), goal);
}

int runParent(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Gives the number after the option's name, or the fallback when the name is absent or is the
    // last argument.
    const auto option = [&](const char* name, int fallback) {
        const qsizetype i = args.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
    };
    const int rows = option("--rows", 100'000);
    const int runs = option("--runs", 3);

    // The server must listen where the App will look: the children read their address from the
    // App's own configuration, so the port is taken from there.
    const QUrl api(AppConfig::loadFile(StartUp::kConfigurationPath).apiUrl());
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral("node"),
                 {QStringLiteral(ZELK_SOURCE_DIR "/server/src/index.js"), QStringLiteral("--port"),
                  QString::number(api.port()), QStringLiteral("--test-mode")});
    // The server's first output must hold its port line. Waiting for it keeps the seeding requests
    // below from reaching a server that is not listening yet.
    if (!server.waitForReadyRead(20'000) || !server.readAll().contains("ZELK_SERVER_PORT=")) {
        std::fprintf(stderr, "the stand-in server did not start on port %d\n", api.port());
        return 1;
    }
    QNetworkAccessManager network;
    // The paths appended below start with a slash, so the base must not end with one.
    const QString base = api.toString(QUrl::StripTrailingSlash);
    // Seeded once, before any child starts; all the runs then read the same history.
    request(network, base + QStringLiteral("/__test/seed-transactions"), {{"userId", 1}, {"count", rows}});
    const QString token =
        QJsonDocument::fromJson(request(network, base + QStringLiteral("/__test/token"), {{"userId", 1}}))
            .object()
            .value(QStringLiteral("token"))
            .toString();

    std::printf("zelk_app_bench: %d rows, %d runs each, load average %.2f at start\n", rows, runs,
                loadAverage());
    // The three kinds take turns within each round, so a change in the machine's load is spread
    // over them instead of falling on one kind.
    QList<Records> empty, cold, warm;
    for (int run = 0; run < runs; ++run) {
        empty.append(runChild({QStringLiteral("empty")}));
        // A new directory for each round makes the first App run cold. The second has the same
        // arguments and must follow it, since it measures the caches left there. The directory is
        // removed when the round ends.
        QTemporaryDir data;
        // This order is what main reads back: directory in argv[3], token in argv[4], row count in
        // argv[5], then the mode in argv[6].
        const QStringList app{QStringLiteral("app"), data.path(), token, QString::number(rows)};
        cold.append(runChild(app + QStringList{QStringLiteral("history")}));
        warm.append(runChild(app + QStringList{QStringLiteral("history")}));
    }
    const double emptyWindow = median([&] {
        QList<double> v;
        for (const Records& r : empty)
            v.append(r.value(QStringLiteral("window_ms")));
        return v;
    }());
    std::printf("\nmedians in ms (memory in MiB), min-max beside them; load average %.2f at the end\n",
                loadAverage());
    QList<double> loads;
    for (const QList<Records>* set : {&empty, &cold, &warm})
        loads += valuesOf(*set, QStringLiteral("load"));
    std::printf("load average after each run: %.2f-%.2f\n", *std::min_element(loads.begin(), loads.end()),
                *std::max_element(loads.begin(), loads.end()));
    std::printf("empty Qt window:\n");
    print(empty, QStringLiteral("window_ms"), "");
    std::printf("first start (no cache):\n");
    // The names must match those BenchProbe reports, with a final "_at" turned into "_ms" by
    // runChild. A goal is only text printed beside the figures; nothing compares it with them.
    for (const auto& [name, goal] : std::initializer_list<std::pair<const char*, const char*>>{
             {"window_ms", ""},
             {"home_ms", ""},
             {"history_first_rows_ms", ""},
             {"history_ms", "goal <= 1500 (all rows from the server)"},
             {"history_client_ms", "(the App's share: last byte received, or the page opened if later, to the rows shown)"},
             {"history_settle_ms", "(work still queued when the rows show)"},
             {"keystroke_first_ms", "goal <= 16"},
             {"keystroke_narrow_ms", "goal <= 16 (a key event)"},
             {"keystroke_clear_ms", "goal <= 16"},
             {"keystroke_again_ms", "goal <= 16"},
             {"keystroke_backspace_ms", "goal <= 16 (a key event)"},
             {"filter_kind_ms", "goal <= 16"},
             {"filter_wallet_ms", "goal <= 16"},
             {"filter_reset_ms", "goal <= 16"},
             {"scroll_mean_ms", "goal <= 4"},
             {"scroll_p95_ms", ""},
             {"peak_rss_mb", "goal <= 150"}})
        print(cold, QString::fromLatin1(name), goal);
    // Each cold run is divided by the median empty window, not by its own round's: 300 ms against
    // a median of 150 ms gives 2.00.
    QList<double> ratios;
    for (const Records& r : cold)
        ratios.append(r.value(QStringLiteral("window_ms")) / emptyWindow);
    std::printf("  %-26s %10.2f\n", "window / empty window", median(ratios));
    std::printf("second start (caches of the first):\n");
    for (const auto& [name, goal] : std::initializer_list<std::pair<const char*, const char*>>{
             {"window_ms", ""},
             {"home_ms", "goal <= 300 (home from cache)"},
             {"history_first_rows_ms", "goal <= 500 (history from cache)"},
             {"history_first_rows", "(rows the cache holds)"},
             {"history_ms", ""},
             {"history_client_ms", ""},
             {"peak_rss_mb", ""}})
        print(warm, QString::fromLatin1(name), goal);
    // Printed after the tables, since a failed run still adds to them the records it wrote before
    // ending.
    for (const QList<Records>* set : {&empty, &cold, &warm}) {
        for (const Records& r : *set) {
            if (r.contains(QStringLiteral("failed")))
                std::printf("a run failed with status %.0f\n", r.value(QStringLiteral("failed")));
            if (r.contains(QStringLiteral("key_event_lost")))
                std::printf("a run's key event did not reach the search field\n");
        }
    }
    // Asks the server to stop and allows it five seconds; if it is still running then, the
    // QProcess destructor kills it.
    server.terminate();
    server.waitForFinished(5000);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // The role is chosen before any Qt application object exists, because each branch creates its
    // own kind and a process may hold only one at a time.
    if (argc >= 3 && QByteArray(argv[1]) == "--child") {
        if (QByteArray(argv[2]) == "empty")
            return runEmptyWindow(argc, argv);
        if (argc >= 7 && QByteArray(argv[2]) == "app")
            return runApp(argc, argv, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                          QByteArray(argv[5]).toInt(), QByteArray(argv[6]) == "history");
        // An unknown mode or too few arguments ends the child here, with a status the parent
        // reports as a failure.
        return 64;
    }
    return runParent(argc, argv);
}
