/*
 * Holds one process-wide flag for reduced motion, off until set.
 */
#include "ui/theme/motion.h"

namespace {
bool g_reduced = false;
}

bool Motion::reduced()
{
    return g_reduced;
}

void Motion::setReduced(bool reduced)
{
    g_reduced = reduced;
}
