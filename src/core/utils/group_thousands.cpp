/*
 * Copies digits left to right, adding the separator wherever a multiple of three remains:
 * "1234567" gets it before "2" and "5".
 */
#include "core/utils/group_thousands.h"

QString groupThousands(QStringView digits, QChar separator)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.append(separator);
        out.append(digits.at(i));
    }
    return out;
}
