#pragma once
// Tour and help texts are written for touch; on the desktop their tap
// vocabulary reads as clicks ("Touchez la carte" → "Cliquez sur la carte"),
// and the few phrases about a phone (its bottom menu, swiping, its clock) read
// as the desktop's.
#include <QString>

QString tutorialDesktopWording(const QString& text);
