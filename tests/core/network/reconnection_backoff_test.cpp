/*
 * Checks the run of delays a backoff hands out: doubling from a first delay, spread by a random
 * factor, capped at a ceiling and started over by a reset. The random source is passed in as a
 * function, so each expected delay is an exact number. The last test pins the default options of
 * the client.
 */
#include "core/network/reconnection_backoff.h"
#include "core/network/socket_io_client.h"

#include <gtest/gtest.h>

TEST(ReconnectionBackoff, DoublesFromTheFirstDelayUpToTheCeiling)
{
    ReconnectionBackoff backoff(1000, 5000, 0.5, [] { return 0.5; }); // 0.5: no spread
    const int expected[] = {1000, 2000, 4000, 5000, 5000, 5000};
    for (int delay : expected)
        EXPECT_EQ(backoff.nextDelayMs(), delay);
    EXPECT_EQ(backoff.attempts(), 6);

    backoff.reset();
    EXPECT_EQ(backoff.nextDelayMs(), 1000);
}

TEST(ReconnectionBackoff, SpreadsEachDelayByTheRandomisationFactorWithinTheCeiling)
{
    struct Case {
        double draw;
        int attempts; // attempts made before the one measured
        int expected;
    };
    // The spread is applied before the ceiling. After one attempt a draw of 0.75 gives 2000 * 1.25
    // = 2500; after ten, a draw of 0 still gives 5000, not half of it.
    const Case cases[] = {
        {0.0, 0, 500},  {0.999, 0, 1499}, {0.0, 1, 1000},  {0.75, 1, 2500},
        {0.0, 2, 2000}, {0.999, 2, 5000}, {0.0, 10, 5000}, {0.0, 200, 5000}, // the count may run for ever
    };
    for (const Case& c : cases) {
        double draw = 0.5;
        ReconnectionBackoff backoff(1000, 5000, 0.5, [&draw] { return draw; });
        for (int i = 0; i < c.attempts; ++i)
            backoff.nextDelayMs();
        // The backoff reads this variable by reference, so only the measured call sees the draw of
        // the case.
        draw = c.draw;
        EXPECT_EQ(backoff.nextDelayMs(), c.expected) << "draw " << c.draw << " after " << c.attempts;
    }
}

TEST(ReconnectionBackoff, ClientDefaultsAreTheUsualOnes)
{
    const SocketIoOptions options;
    EXPECT_EQ(options.path, QStringLiteral("/socket.io/"));
    EXPECT_TRUE(options.reconnection);
    EXPECT_EQ(options.reconnectionDelayMs, 1000);
    EXPECT_EQ(options.reconnectionDelayMaxMs, 5000);
    EXPECT_DOUBLE_EQ(options.randomizationFactor, 0.5);
    EXPECT_EQ(options.connectTimeoutMs, 20000);
}
