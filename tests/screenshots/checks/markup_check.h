#pragma once
// The text check's rule on outside text: a name, a note, a category or a place
// holding markup characters is drawn as typed. The screenshot data gives such
// texts (OutsideMarkup); a label that reads one as rich text, or a tooltip
// that does, draws its markup instead (a bold name, an image loaded).
#include "screenshots/checks/screen_finding.h"

#include <QStringList>

namespace OutsideMarkup {
inline const QString kName = QStringLiteral("<b>Ana</b>");
inline const QString kNote = QStringLiteral("Taxi <i>matin</i>");
inline const QString kCategory = QStringLiteral("<u>Transport</u>");
inline const QString kPlace = QStringLiteral("<img src=\"logo.png\">Maison");
inline const QStringList kAll{kName, kNote, kCategory, kPlace};
} // namespace OutsideMarkup

QList<ScreenFinding> markupFindings(const RenderedScreen& screen, const QList<QWidget*>& widgets);
