/*
 * Searches a page, then its descendants at any depth, for unsaved input.
 */
#include "ui/kit/unsaved_input.h"

#include <QWidget>

bool UnsavedInput::heldIn(const QWidget* page)
{
    if (!page)
        return false;
    const auto holds = [](const QWidget* w) {
        // UnsavedInput is no QObject, so findChildren cannot search for it directly.
        const auto* input = dynamic_cast<const UnsavedInput*>(w);
        return input && input->holdsUnsavedInput();
    };
    if (holds(page))
        return true;
    const QList<QWidget*> inside = page->findChildren<QWidget*>();
    return std::any_of(inside.cbegin(), inside.cend(), holds);
}
