#pragma once
// Whether the platform asked for reduced motion. Qt 6.4 has no such query on
// Linux, so the flag stays off unless the runner or a test sets it; every
// endless decorative animation (shimmer) checks it.
namespace Motion {
bool reduced();
void setReduced(bool reduced);
} // namespace Motion
