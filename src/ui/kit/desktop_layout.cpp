/*
 * Stores two layout flags in an object parented to a widget and answers queries by walking up the
 * parent chain to the closest such object.
 */
#include "ui/kit/desktop_layout.h"

#include <QWidget>

DesktopLayout::DesktopLayout(QWidget* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("desktopLayout"));
}

void DesktopLayout::set(bool isDesktop, bool isEntry)
{
    if (isDesktop == m_isDesktop && isEntry == m_isEntry)
        return;
    m_isDesktop = isDesktop;
    m_isEntry = isEntry;
    emit changed();
}

DesktopLayout* DesktopLayout::find(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // Only direct children are searched; a deeper search could return a scope from a
        // neighbouring branch that does not enclose the widget.
        if (auto* scope = w->findChild<DesktopLayout*>(QString(), Qt::FindDirectChildrenOnly))
            return scope;
    }
    return nullptr;
}

bool DesktopLayout::of(const QWidget* widget)
{
    const DesktopLayout* scope = find(widget);
    return scope && scope->isDesktopLayout();
}

bool DesktopLayout::isEntry(const QWidget* widget)
{
    const DesktopLayout* scope = find(widget);
    return scope && scope->isEntryLayout();
}
