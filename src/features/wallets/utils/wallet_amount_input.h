#pragma once
// The amount fields of the wallet screens: what an edit becomes (digits
// grouped by three with blanks, "." as decimal point) and the number a field
// holds. The add-wallet field takes a sign and at most two decimals; the
// interest field takes neither a sign nor a limit on decimals.
#include <QString>
#include <optional>

struct AmountEdit {
    QString text;
    int cursor = 0;
};

// The opening-balance field: nothing when the edit is refused (the old text stays).
std::optional<AmountEdit> formatOpeningAmountEdit(const QString& newText, int cursor);
// Blanks removed; empty is 0; nothing when the rest is not a number ("-", ".").
std::optional<double> openingAmountValue(const QString& text);

// The interest field: "." or "," whichever comes last is the decimal point.
AmountEdit formatInterestAmountEdit(const QString& newText, int cursor);
// Blanks removed; nothing when empty or not a number.
std::optional<double> interestAmountValue(const QString& text);
// Only digits, blanks, "." and "," can be typed into the interest field.
bool isInterestAmountInput(const QString& text);
