#pragma once
// The guided setup's entrances, played unless motion is reduced (then, and in
// still frames, everything stands at its end at once).
class EntranceReveal;

namespace SetupMotion {
bool reduced();
// Plays the reveal, or finishes it at once when motion is reduced.
void play(EntranceReveal* reveal);
} // namespace SetupMotion
