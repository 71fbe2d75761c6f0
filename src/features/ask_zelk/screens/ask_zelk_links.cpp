#include "features/ask_zelk/screens/ask_zelk_links.h"

AskZelkLinks& AskZelkLinks::current()
{
    static AskZelkLinks links;
    return links;
}
