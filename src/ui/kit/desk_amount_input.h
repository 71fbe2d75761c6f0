#pragma once
// The large centred amount of a wizard's first step: a bare field in the
// given type (the theme's field rule would shrink it to body size) that is
// as wide as what it shows, so that the currency beside it stays close.

class QLineEdit;

void deskAmountInput(QLineEdit* field, int pixelSize, int weight, int minWidth = 60, int maxWidth = 420);
// The width the field takes for its text, or for its hint while empty.
int deskAmountInputWidth(const QLineEdit* field, int minWidth = 60, int maxWidth = 420);
