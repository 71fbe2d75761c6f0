#pragma once
// What closes the page a widget sits in: the sheet or dialog layer around it,
// or the page stack that shows it. Widgets find the nearest one with `of` and
// ask it to go back, as a back arrow or a close button does.
#include <QVariant>
#include <functional>

class QWidget;

class PageNavigator {
  public:
    virtual ~PageNavigator() = default;

    // Whether there is a page to close.
    virtual bool canPop() const = 0;
    // A close request (back arrow, close button, Escape): a guard of the page
    // may refuse it. Returns whether the page closed.
    virtual bool maybePop(const QVariant& result = {}) = 0;
    // Closes the page whatever its guard says; its opener gets `result`.
    virtual void pop(const QVariant& result = {}) = 0;

    // The nearest navigator above `widget` (itself included), or null.
    static PageNavigator* of(const QWidget* widget);
};
