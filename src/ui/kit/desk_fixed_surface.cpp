/*
 * Marks a widget with a dynamic property and looks for that mark up the parent chain, so one
 * declaration covers the widgets nested inside it.
 */
#include "ui/kit/desk_fixed_surface.h"

#include <QWidget>

namespace {
const char* const kDeclared = "deskFixedSurface";
}

void DeskFixedSurface::declare(QWidget* widget)
{
    widget->setProperty(kDeclared, true);
}

bool DeskFixedSurface::declared(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(kDeclared).toBool())
            return true;
    return false;
}

QColor DeskFixedSurface::shownColor(const QWidget* widget, const QColor& chosen, const QColor& themed)
{
    return chosen.isValid() && declared(widget) ? chosen : themed;
}
