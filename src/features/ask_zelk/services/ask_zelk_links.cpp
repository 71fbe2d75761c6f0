/*
 * Holds one process-wide set of links, built on first use.
 */
#include "features/ask_zelk/services/ask_zelk_links.h"

AskZelkLinks& AskZelkLinks::current()
{
    static AskZelkLinks links;
    return links;
}
