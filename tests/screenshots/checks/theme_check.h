#pragma once
// The theme check: what a screen draws belongs to its theme. Its rules:
// - no large light surface in the dark theme (every channel at least 224: white and the pale greys of a
//   light page), no large dark one in the light theme (every channel at most 40); large means holding a
//   solid square of 64 × 64 px, as a card, dialog or page does and no glyph, icon or button (the photo
//   crop's mask is black in both themes, declared fixed by design);
// - texts and icons read on what lies under them: the colour a widget draws its text in (the kit's own, else
//   the one its style sheet leaves in its palette), blended over the background under it (the median colour
//   of its rectangle; for an icon, of a ring just outside its box) by its opacity, has a contrast with that
//   background of 4.5:1 at least in the dark theme, 3:1 for large text (bold from 18 px, any weight from
//   24 px) and the kit's icons; so on a coloured surface (a gold card, a filled banner or button) in the
//   light theme too, elsewhere in it 1.4:1. Texts under a sheet layer and disabled controls aside.
#include "screenshots/checks/screen_finding.h"

#include <QColor>

// The contrast of two colours by their relative luminance (WCAG 2).
namespace ThemeContrast {
double luminance(const QColor& color);
double ratio(const QColor& a, const QColor& b);
} // namespace ThemeContrast

QList<ScreenFinding> themeFindings(const RenderedScreen& screen, const QList<QWidget*>& widgets);

// The dark-stroke check: over a dark image, no text or icon is drawn in the light theme's accent (#0A66C2),
// which reads at under 3:1 there. A stroke is a group of touching pixels of that colour that no solid 4 × 4
// square of it holds (a fill: a button, chip, badge, bar or switch), with a dark surface around it (not the
// gap between two white letters on a filled button); a straight line and a ring round a box are no text, nor
// a spinner. Findings are grouped by widget.
QList<ScreenFinding> darkStrokeFindings(const RenderedScreen& screen);
