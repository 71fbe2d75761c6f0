#include "features/guided_setup/widgets/setup_motion.h"

#include "app/desktop/entrance_reveal.h"
#include "app/theme/motion.h"

bool SetupMotion::reduced()
{
    return Motion::reduced();
}

void SetupMotion::play(EntranceReveal* reveal)
{
    if (Motion::reduced())
        reveal->finish();
    else
        reveal->play();
}
