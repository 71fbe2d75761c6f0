#pragma once
// What a screen reader hears of a money amount while amounts are hidden:
// "Montant masqué" / "Amount hidden", never the mask's bullets. Shared by
// `AmountText`, the desk labels and the views that paint their amounts.
#include <QString>

// The label, in the interface's language or in the one given.
QString hiddenAmountLabel();
QString hiddenAmountLabel(bool french);
// An amount shown as `shown`: the label while `hidden`, else the text.
QString spokenAmount(const QString& shown, bool hidden);
// `text` with each mask in it (four bullets or more) read as the label: a
// line that holds masked amounts among other words.
QString spokenText(const QString& text);
// Whether `text` shows a mask.
bool holdsMask(const QString& text);
