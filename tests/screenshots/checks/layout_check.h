#pragma once
// The layout check: every widget of a screen has the room it needs. Its rules:
// - no text cut where its widget does not mean to elide: a kit label, cell text or button, or a Qt label,
//   showing less than its whole text (a wrapped text needing more lines than it has). A label that elides
//   by design says so where it is built (DeskElision::declare) and then carries its whole text as its
//   tooltip whenever it is cut. A push button's padding leaves at least a line for its text;
// - no two widgets of one layout overlapping (a stack of pages aside);
// - no child outside its parent's rectangle (a widget of no size, the content of a scrolling viewport and the
//   sides of a sliding track, DeskSlidingTrack::declare, aside);
// - no widget its layout leaves with no room: given no size while it asks for some, or not wholly in sight
//   (what a viewport scrolls into sight aside; a kit scroll area, which asks for its content's height,
//   shows all of it while it has the room it asks for);
// - no scroll area that hides part of its content while the window has room to show it: stretches of the
//   layouts around it, or the part of its cell it leaves empty, up to its window (a sheet below its
//   cap included) or the content of an outer scroll area;
// - no widget of a layout smaller than its minimum as the layout reckons it (its minimum size, else its
//   minimum size hint by its size policy, a text's height for its width), and no screen that cannot take the
//   size asked of it: a container that cannot hold its content scrolls instead.
#include "screenshots/checks/screen_finding.h"

QList<ScreenFinding> layoutFindings(const RenderedScreen& screen, const QList<QWidget*>& widgets);
