#pragma once
// Emptying and refilling a layout that each render of a view rebuilds.
class QLayout;
class QWidget;

// Removes every item of `layout`; widgets go later, so that one whose click
// started the rebuild is not deleted under its own handler. A control that had
// the focus gives it to the same control drawn anew (a row of a choice list by
// its text, any other by its object name), and the widgets that fill the
// layout again take the old ones' place in the Tab order.
void clearLayout(QLayout* layout);

// Shows at once the children just added to a shown widget, instead of on
// the next turn of the event loop, so that a rebuild never draws a blank frame.
void showNewChildren(QWidget* parent);
