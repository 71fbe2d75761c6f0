/*
 * Asks the motion setting at each call, so a change counts from the next reveal on.
 */
#include "features/guided_setup/widgets/setup_motion.h"

#include "ui/kit/entrance_reveal.h"
#include "ui/theme/motion.h"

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
