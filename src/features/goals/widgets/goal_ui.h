#pragma once
// Small helpers shared by the goal views: the two-language texts written next
// to the code, the fixed colours of the goal screens and emptying a layout
// whose widgets may still be handling an event.
#include <QColor>
#include <QLayout>
#include <QString>
#include <QWidget>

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

// Removes every item of `layout`; widgets go later, so that one whose click
// started the rebuild is not deleted under its own handler.
inline void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}
// Shows at once the children just added to a shown widget, instead of on
// the next turn of the event loop, so that a rebuild never draws a blank frame.
inline void showNewChildren(QWidget* parent)
{
    if (!parent || !parent->isVisible())
        return;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->isHidden() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
    }
}
} // namespace GoalUi
