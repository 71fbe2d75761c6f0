/*
 * Builds the three ready-made failures once through failed(), so each holds its issue and no
 * position.
 */
#include "features/places/models/location_result.h"

const LocationResult LocationResult::serviceOff = LocationResult::failed(LocationIssue::serviceOff);
const LocationResult LocationResult::denied = LocationResult::failed(LocationIssue::denied);
const LocationResult LocationResult::unavailable = LocationResult::failed(LocationIssue::unavailable);
