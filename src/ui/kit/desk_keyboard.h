#pragma once
// The keyboard rule of the whole window, in one place: a page, step, sheet or
// dialog opens with the focus on its first field that takes typing (else its
// selected choice, else its main action); Enter in a single-line field, or
// Ctrl+Enter in a multi-line one, presses the main action of the form around
// it when enabled, as it does from a selector or the row already chosen;
// Enter presses a focused button; the rows of a choice list
// move with the arrows, Home and End (and a typed letter in long lists);
// the focus moved by the program never lands on a destructive control; Escape
// in a search field that holds text clears it; and the focused control shows
// its ring (DeskFocusRing) while the keyboard leads.
// Screens only mark what they hold; the rule reads the marks.
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;

namespace DeskKeyboard {
// Installs the rule on the application once; later calls do nothing.
void install();

// The button that Enter presses for the fields around it.
void markMainAction(QAbstractButton* button);
bool isMainAction(const QWidget* widget);
// What Enter in a field does while `action` is disabled: `explain` names what
// the form still needs, where the grey button alone says nothing.
void explainRefusal(QAbstractButton* action, std::function<void()> explain);
// A control whose press deletes something: programmatic focus avoids it.
void markDestructive(QWidget* widget, bool destructive = true);
bool isDestructive(const QWidget* widget);
// A field whose own Enter means something else (moving to the next field).
void keepOwnEnter(QWidget* field);
// A search field: Escape first clears what it holds, and only in an empty
// field does what Escape does around it.
void markSearchField(QWidget* field);
// A page, step or layer: its main action and its first focus are looked for
// inside it only. With `focusOnShow`, showing it gives the focus to its first
// control unless the focus is already inside it.
void markScope(QWidget* scope, bool focusOnShow);
bool isScope(const QWidget* widget);
// A page whose first focus shows its ring before any key is pressed: the
// first page of the application, where nothing else tells a person at the
// keyboard where to start.
void markFirstFocusShown(QWidget* scope);
// A layer over the window (sheet, dialog): a scope that keeps the focus from
// the pages under it; Tab and Shift+Tab cycle through the controls of the top
// one. A layer on its way out is unmarked.
void markLayer(QWidget* layer, bool layered = true);
// A list of choices: its focusable rows move with the arrows, Home and End;
// with `jumpByLetter`, a typed letter goes to the next row starting with it.
// In a list of `multiple` choices Space ticks the row and Enter goes on with
// the enabled main action (with none, it ticks the row); the list is one Tab
// stop, entered on its first row.
void markChoiceList(QWidget* list, bool jumpByLetter, bool multiple = false);
// The choice list around `widget`, or none.
QWidget* choiceListOf(const QWidget* widget);
// The text a choice row shows first, which names it across a redraw.
QString choiceText(const QWidget* row);
// A choice row that shows the current value (where the focus lands first);
// Enter on it presses the main action around it when that is enabled.
void markSelectedChoice(QWidget* row, bool selected);

// A control that stands for a field (a selector that opens its picker): a first focus as a typing field is;
// Enter on it presses the enabled main action around it, else opens the picker.
void markField(QWidget* control);
bool takesTyping(const QWidget* widget);
// Puts the controls inside `group` (a bar of actions under a page) after every
// other control of its scope in the Tab order, as they show after them: a
// control added later to the page would otherwise come after them.
void placeLastInTabOrder(QWidget* group);
// The Tab stops inside `root`, in the focus chain's order: shown, enabled, taking Tab.
QList<QWidget*> stopsIn(const QWidget* root);
// The stop after (or before) `from` among those of `root`, round the end; `from`
// outside `root` gives the first (or last) one. None when `root` has none.
QWidget* nextStopIn(const QWidget* root, const QWidget* from, bool forward);
// The layer on top of `window`'s shown layers, or none.
QWidget* topLayer(const QWidget* window);
// Where opening `root` puts the focus, or none.
QWidget* firstFocus(const QWidget* root);
// Gives that control the focus; answers whether there was one.
bool focusFirst(QWidget* root);
// Moves the focus to the next field that takes typing after `field` in its
// scope (for a field whose Enter goes on to the next one); answers whether there was one.
bool focusNextField(QWidget* field);
// The main action of the form around `widget`: the first shown one inside
// its nearest enclosing scope that holds one.
QAbstractButton* mainActionFor(const QWidget* widget);
// The innermost scope around `widget`, or its window.
QWidget* scopeOf(const QWidget* widget);

// What names a control across a redraw: the control while it lives, else a
// row of the same choice list by its text (else the row now at its place),
// else a control of the same object name.
struct FocusTrace {
    QPointer<QWidget> control;
    bool inList = false;
    QPointer<QWidget> list;
    QString listName;
    QString key; // a row's text, else the control's object name
    qsizetype index = -1;

    static FocusTrace of(QWidget* control);
    // The control itself while shown inside `root`, else the one drawn in its place there, or none.
    QWidget* findIn(const QWidget* root) const;
};

// Gives the focus back to `scope` (a page a layer or a hiding control left):
// to the control that had it last there, or the same one drawn anew, else the
// page's first focus, else its first control that is not destructive.
// Answers whether a control took it.
bool focusBack(QWidget* scope);
} // namespace DeskKeyboard
