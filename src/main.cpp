// The App library's one entry point, called by the runner.
#include "app/start_up.h"

extern "C" Q_DECL_EXPORT int zelkAppMain(ZelkHost* host)
{
    return StartUp::run(host);
}
