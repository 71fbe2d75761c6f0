#pragma once
// One counter for the whole process, bumped at every sign-in and at every
// session end. Work that waits (requests, cache writes, state updates) captures
// it when it starts and drops its result when the counter moved meanwhile, so
// nothing of a finished session lands in the next one.
#include <QtGlobal>

class SessionGeneration {
  public:
    static quint64 current();
    // Called by sign-in and by the end-of-session resets; returns the new value.
    static quint64 bump();
    static bool isCurrent(quint64 captured) { return captured == current(); }
};
