#pragma once
// The text check: what a screen shows holds none of the texts that betray a
// fault. Its rules:
// - no raw text key: a word of lower-case letters and digits joined by "_" ("credit_card");
// - no placeholder left unfilled: "{name}" or "%1";
// - no unformatted amount: in a text that names a currency (MGA, Ar, EUR, USD, USDT, €, $), no run of
//   four or more digits without the blanks of the amount format (a year, 19xx or 20xx alone, aside);
// - no amount cut: a kit label or cell that shows less than its whole text where the cut takes part of an
//   amount (a number grouped by three, with decimals or with its currency, its sign and currency with it);
// - on an English screen, no blank before a colon ("Out : 500 MGA"), as French writes it;
// - on an English screen, no text of the app's own French table: a shown text equal to a French text of
//   two words or more (its placeholders matching anything) whose English text differs, or holding a
//   phrase of three words of such a text that no English text has. A lone word may be user data (a
//   wallet, a description), which may be in any language.
#include "screenshots/checks/screen_finding.h"

QList<ScreenFinding> textFindings(const RenderedScreen& screen, const QList<QWidget*>& widgets);
