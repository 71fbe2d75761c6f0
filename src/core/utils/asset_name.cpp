#include "core/utils/asset_name.h"

#include <QRegularExpression>

bool isSafeAssetName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+(\\.(png|jpg|jpeg|webp))?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}
