#pragma once
// The capture check: a screen is captured in the state its name says, after
// its own check has waited for that state. Its rules:
// - nothing is still loading: no skeleton shows, unless the name says "loading" or "splash" (under a sheet
//   or picker, which is what such a screen shows, the page may still load);
// - a screen named "…-sheet" shows a sheet, opened to its end;
// - no page the router shows is blank: each holds at least one text in sight (a splash aside); nor does a
//   page show only its frame: a scroll area of 200 × 200 px or more in sight shows a text of what it holds;
// - no snack bar shows, unless the name says "notice", "error" or "failed": a passing message is no
//   screen's state, and most often it tells of a fetch that found no server behind it.
// - a tour's spotlight holds the part of its step's control that shows, at the size the screen has.
#include "screenshots/checks/screen_finding.h"

QList<ScreenFinding> captureFindings(const RenderedScreen& screen, const QList<QWidget*>& widgets);
