#pragma once
// "When it is first shown": a view that is built before it is placed (a page,
// a segment's view) is not shown yet when its constructor's next loop turn
// comes, so a check of isVisible() there would skip its first load for good.
#include <functional>

class QWidget;

// Runs `action` once, in the event loop's step after `widget` is first shown,
// and only if it is still shown then. Nothing runs if the widget goes first.
void runWhenFirstShown(QWidget* widget, std::function<void()> action);
