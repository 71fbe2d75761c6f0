#pragma once
// The theme check: what a screen draws belongs to its theme. Its rules:
// - no large surface of pure white in the dark theme (every channel at least 250), none of pure black in the
//   light theme (every channel at most 5); large means holding a solid square of 64 × 64 px, as a card,
//   dialog or page does and no glyph, icon or button (the photo crop's mask is black in both themes, as
//   drawn);
// - no text drawn in its background's colour: where a widget says which colour it draws its text in, the
//   colour (blended over the background by its opacity) differs from the background under it (the median
//   colour of its rectangle's edge) by more than 5 % in some channel. Texts under a sheet layer aside.
#include "screenshots/checks/screen_finding.h"

QList<ScreenFinding> themeFindings(const RenderedScreen& screen, const QList<QWidget*>& widgets);
