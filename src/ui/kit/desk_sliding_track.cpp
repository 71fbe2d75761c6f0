/*
 * Marks a widget through a dynamic property; one never declared has no such property and reads as
 * false.
 */
#include "ui/kit/desk_sliding_track.h"

#include <QWidget>

namespace {
const char* const kDeclared = "deskSlidingTrack";
}

void DeskSlidingTrack::declare(QWidget* track)
{
    track->setProperty(kDeclared, true);
}

bool DeskSlidingTrack::declared(const QWidget* track)
{
    return track->property(kDeclared).toBool();
}
