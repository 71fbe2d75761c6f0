#pragma once
// Small helpers shared by the goal views: the two-language texts written next
// to the code and the fixed colours of the goal screens (with the kit's way
// of rebuilding a layout, which they all use).
#include "ui/kit/layout_rebuild.h"

#include <QColor>
#include <QString>

namespace GoalUi {
inline const QColor kBlue{0xFF0A66C2};
inline const QColor kGold{0xFFE0A800};
inline const QColor kGrey{0xFF8E8E93};
inline const QColor kRed{0xFFEF4444};
inline const QColor kGreen{0xFF22C55E};
inline const QColor kOrange{0xFFFF9500};
inline const QColor kTeal{0xFF14B8A6};

inline bool isFrench(const QString& languageCode)
{
    return languageCode == u"fr";
}

inline QString pick(bool french, const char* fr, const char* en)
{
    return QString::fromUtf8(french ? fr : en);
}

inline QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace GoalUi
