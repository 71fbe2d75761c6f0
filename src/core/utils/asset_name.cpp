#include "core/utils/asset_name.h"

#include <QRegularExpression>

bool isSafeAssetName(const QString& name)
{
    // Anchored on the whole text: "$" would also match before a final newline.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]+(\\.(png|jpg|jpeg|webp))?")),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}
