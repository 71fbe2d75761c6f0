#include "core/services/session_generation.h"

namespace {
// Only touched from the UI event loop.
quint64 g_generation = 0;
} // namespace

quint64 SessionGeneration::current()
{
    return g_generation;
}

quint64 SessionGeneration::bump()
{
    return ++g_generation;
}
