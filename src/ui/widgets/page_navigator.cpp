/*
 * Climbs the parent chain, cross-casting each widget because PageNavigator is not itself a
 * QWidget.
 */
#include "ui/widgets/page_navigator.h"

#include <QWidget>

PageNavigator* PageNavigator::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* navigator = dynamic_cast<PageNavigator*>(const_cast<QWidget*>(w)))
            return navigator;
    }
    return nullptr;
}
