#pragma once
// Names that the server supplies and the app uses as asset names (wallet
// icons, logos, category icons) are accepted only in a plain form: letters,
// digits, "_" and "-", optionally followed by an image extension.
#include <QString>

bool isSafeAssetName(const QString& name);
