#include "core/network/socket_io_client.h"
#include "support/stand_in_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime; GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {
size_t allocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

qsizetype openFileDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
}

void flushDeferredDeletes()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One connect and disconnect on purpose; false when the connection did not come.
bool cycle(const QUrl& url, const SocketIoOptions& options)
{
    SocketIoClient client(url, options);
    QEventLoop loop;
    QObject::connect(&client, &SocketIoClient::connected, &loop, &QEventLoop::quit);
    QObject::connect(&client, &SocketIoClient::connectError, &loop, &QEventLoop::quit);
    QTimer deadline; // a local timer: a pending single-shot one would outlive the cycle
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(10000);
    client.open();
    loop.exec();
    const bool connected = client.isConnected();
    client.close();
    return connected;
}

int serverSockets(const StandInServer& server)
{
    return server.call("GET", QStringLiteral("/__test/sockets?nsp=/transaction"))
        .json()
        .object()
        .value("count")
        .toInt();
}
} // namespace

TEST(SocketIoClientCycles, ThousandConnectDisconnectCyclesLeaveNoSocketsOrMemoryBehind)
{
    const StandInServer& server = StandInServer::shared();
    const QUrl url(server.baseUrl() + QStringLiteral("/transaction"));
    SocketIoOptions options;
    const QJsonObject payload{{"token", server.tokenFor(1)}};
    options.auth = [payload](SocketIoOptions::AuthAnswer answer) { answer(payload); };

    // Warm-up: lazily built state of Qt and the allocator settles first.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(cycle(url, options));
    flushDeferredDeletes();
    const qsizetype fdsBefore = openFileDescriptors();
    const size_t bytesBefore = allocatedBytes();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(cycle(url, options)) << "cycle " << i;
        if (i % 50 == 0)
            flushDeferredDeletes();
    }
    flushDeferredDeletes();
    const qint64 elapsedMs = timer.elapsed();

    const qsizetype fdsAfter = openFileDescriptors();
    const size_t bytesAfter = allocatedBytes();
    const double growthKb = (static_cast<double>(bytesAfter) - static_cast<double>(bytesBefore)) / 1024.0;
    std::cout << "1000 cycles: " << elapsedMs << " ms, heap growth " << growthKb << " KiB, descriptors "
              << fdsBefore << " -> " << fdsAfter << std::endl;

    EXPECT_LE(fdsAfter, fdsBefore);
    // A leak of one socket or one packet per cycle would be far above this.
    EXPECT_LT(growthKb, 64.0);
    EXPECT_LT(elapsedMs, 120000);
    // The server saw every one of them leave.
    EXPECT_TRUE(QTest::qWaitFor([&] { return serverSockets(server) == 0; }, 10000));
}
