#pragma once
// Tour and help texts are written for touch; on the desktop their tap
// vocabulary reads as clicks ("Touchez la carte" → "Cliquez sur la carte").
#include <QString>

QString tutorialDesktopWording(const QString& text);
