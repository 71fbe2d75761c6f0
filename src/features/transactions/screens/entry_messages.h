#pragma once
// The floating messages of the entry forms: a 2 s status (green with a check
// for a success, red with an error glyph for an error), and the message that
// confirms an operation planned for a later day, which stays until used or
// dismissed and whose "View" opens the planned operations over whatever page
// is shown then.
#include <QString>

class QWidget;

void showEntryStatus(QWidget* context, const QString& text, bool isError);
void showPlannedSnackBar(QWidget* context, const QString& text, bool isFrench);

inline constexpr int kEntryStatusMs = 2000;
