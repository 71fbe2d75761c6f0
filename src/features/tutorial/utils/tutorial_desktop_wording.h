#pragma once
// Tour and help texts are written for touch; on the desktop their tap
// vocabulary reads as clicks ("Touchez la carte" → "Cliquez sur la carte").
// What they describe is the desktop app itself (sidebar, toolbar, the pages'
// own controls), written so at the source.
#include <QString>

QString tutorialDesktopWording(const QString& text);
