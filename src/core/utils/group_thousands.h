#pragma once
// Digits grouped by three from the right: "1234567" → "1 234 567". Only the
// digits: the caller keeps the sign and the decimals apart.
#include <QString>

QString groupThousands(QStringView digits, QChar separator = u' ');
