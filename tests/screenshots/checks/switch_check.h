#pragma once
// The switch check: a screen switched to a theme while it is open looks exactly as the same screen built in
// that theme. Its rules:
// - the two images have the same size;
// - their pixels that differ (a channel by more than a rounding step) gather into regions (pixels within a
//   few px of each other join); a region no wider than a caret (3 px) and no taller than a line of text is
//   what a blinking caret changes between two grabs, and is allowed; so is a region within a spinner, which
//   turns between them, or within a widget the screen names as showing new data at each build (`varying`,
//   by object name); any other region is reported with its box, its share of the image and the widget
//   under it.
#include "screenshots/checks/screen_finding.h"

#include <QStringList>

QList<ScreenFinding> switchFindings(const QImage& built, const QImage& switched, QWidget* root,
                                    const QStringList& varying = {});
