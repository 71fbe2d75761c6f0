/*
 * Checks the registry of named clean-up steps that run when a session ends. A run first moves the
 * session generation on, then calls the steps in the order they were registered, and passes on the
 * first exception once the others have had their turn.
 */
#include "core/services/session_generation.h"
#include "core/services/session_resets.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(SessionResets, EveryResetRunsAfterTheGenerationMovedAndTheFirstFailureComesLast)
{
    QStringList log;
    quint64 seen = 0;
    const quint64 before = SessionGeneration::current();
    SessionResets::add("first", [&] {
        seen = SessionGeneration::current();
        log << "first";
        throw std::runtime_error("first failed");
    });
    SessionResets::add("second", [&] {
        log << "second";
        throw std::runtime_error("second failed");
    });
    SessionResets::add("third", [&] { log << "third"; });

    try {
        SessionResets::run();
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "first failed");
    }
    EXPECT_EQ(log, (QStringList{"first", "second", "third"}));
    // Exactly one step further, and already visible inside the first reset, so work begun under
    // the old number counts as stale by then.
    EXPECT_EQ(seen, before + 1);
    EXPECT_FALSE(SessionGeneration::isCurrent(before));

    // Registering a name again replaces its reset, in its place.
    log.clear();
    SessionResets::add("first", [&] { log << "first again"; });
    // An empty function turns the reset off, but its name keeps its place.
    SessionResets::add("second", {});
    SessionResets::run();
    EXPECT_EQ(log, (QStringList{"first again", "third"}));
    const QStringList names = SessionResets::names();
    EXPECT_EQ(names.indexOf("first") + 1, names.indexOf("second"));
}
