#include "ui/kit/desk_keyboard.h"

#include "core/utils/fold_for_search.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_label.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <optional>

namespace {
const char* const kMainAction = "deskMainAction";
const char* const kDestructive = "deskDestructive";
const char* const kOwnEnter = "deskOwnEnter";
const char* const kScope = "deskKeyScope";
const char* const kFocusOnShow = "deskFocusOnShow";
const char* const kChoiceList = "deskChoiceList";
const char* const kJumpByLetter = "deskJumpByLetter";
const char* const kMultiChoice = "deskMultiChoice";
const char* const kFirstFocusShown = "deskFirstFocusShown";
const char* const kSelectedChoice = "deskSelectedChoice";
const char* const kLayer = "deskLayer";
const char* const kField = "deskField";
const char* const kSearchField = "deskSearchField";

bool shownStop(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->width() > 0 &&
           w->height() > 0;
}

QWidget* choiceListOf(const QWidget* w)
{
    for (QWidget* p = const_cast<QWidget*>(w); p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        if (p->property(kChoiceList).toBool())
            return p;
        if (DeskKeyboard::isScope(p))
            return nullptr;
    }
    return nullptr;
}

// The text a row shows first (its button text, else its first label).
QString rowText(const QWidget* row)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(row); button && !button->text().isEmpty())
        return button->text();
    for (const QWidget* child : row->findChildren<QWidget*>()) {
        QString text;
        if (auto* label = qobject_cast<const QLabel*>(child))
            text = label->text().trimmed();
        else if (auto* desk = qobject_cast<const DeskLabel*>(child))
            text = desk->text().trimmed();
        if (!text.isEmpty() && child->isVisibleTo(row))
            return text;
    }
    return row->accessibleName();
}

// Whether `a` is drawn over `b`, two widgets of one window: a child over its
// parent, else the later of the two siblings that hold them.
bool drawnOver(const QWidget* a, const QWidget* b)
{
    if (b->isAncestorOf(a))
        return true;
    for (const QWidget* holder = a; holder && !holder->isWindow(); holder = holder->parentWidget()) {
        const QWidget* parent = holder->parentWidget();
        if (!parent || !parent->isAncestorOf(b))
            continue;
        const QWidget* other = b;
        while (other->parentWidget() != parent)
            other = other->parentWidget();
        return parent->children().indexOf(holder) > parent->children().indexOf(other);
    }
    return false;
}

void scrollIntoView(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p);
            area && area->widget() && area->widget()->isAncestorOf(w)) {
            area->ensureWidgetVisible(w, 0, 8);
            return;
        }
    }
}

// Moves the focus as a Tab does, so that it counts as the keyboard's.
void moveFocus(QWidget* target)
{
    target->setFocus(Qt::TabFocusReason);
    scrollIntoView(target);
}

bool isEnterKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// The child of `parent` of a helper class of this file (without a meta-object,
// so found by its C++ type).
template <typename T> T* helperOf(const QObject* parent)
{
    for (QObject* child : parent->children())
        if (auto* helper = dynamic_cast<T*>(child))
            return helper;
    return nullptr;
}

// The control a scope's focus was on last, kept on the scope.
class FocusMemory : public QObject {
  public:
    using QObject::QObject;
    DeskKeyboard::FocusTrace trace;

    static FocusMemory* of(QObject* scope, bool create)
    {
        auto* memory = helperOf<FocusMemory>(scope);
        return memory || !create ? memory : new FocusMemory(scope);
    }
};

bool takesFocusNow(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// What a disabled main action's form says when Enter asks for it.
class Refusal : public QObject {
  public:
    Refusal(QObject* action, std::function<void()> explain) : QObject(action), explain(std::move(explain)) {}
    std::function<void()> explain;
};

class KeyboardRule : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            m_keyboardLeads = true;
            ++m_keyPresses;
            if (auto* w = qobject_cast<QWidget*>(watched);
                w && (w == QApplication::focusWidget() || (!QApplication::focusWidget() && w->isWindow())))
                return keyPress(w, static_cast<QKeyEvent*>(event));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (m_keyboardLeads) {
                m_keyboardLeads = false;
                DeskFocusRing::follow(nullptr);
            }
            break;
        case QEvent::FocusIn:
            if (auto* w = qobject_cast<QWidget*>(watched))
                return focusIn(w, static_cast<QFocusEvent*>(event));
            break;
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->property(kFocusOnShow).toBool())
                focusWhenShown(w);
            break;
        case QEvent::Polish:
            // A plain scroll area is no Tab stop of its own: the focus goes to the
            // controls inside it, which it scrolls into view.
            if (auto* area = qobject_cast<QScrollArea*>(watched);
                area && area->focusPolicy() == Qt::StrongFocus)
                area->setFocusPolicy(Qt::NoFocus);
            // Tab leaves a multi-line field as any other; it never types a tab.
            if (auto* text = qobject_cast<QTextEdit*>(watched))
                text->setTabChangesFocus(true);
            else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched))
                plain->setTabChangesFocus(true);
            break;
        default:
            break;
        }
        return false;
    }

  private:
    bool keyPress(QWidget* w, QKeyEvent* key)
    {
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (m_tabbing)
                return false;
            // Dispatched here so that the focus it moves is known to be the user's.
            m_tabbing = true;
            tab(w, key, mods);
            m_tabbing = false;
            if (QWidget* focus = QApplication::focusWidget())
                scrollIntoView(focus);
            return true;
        }
        if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && clearSearch(w))
            return true;
        if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && !layerAround(w))
            return escapeToLayer(w, key);
        if (isEnterKey(key) && enter(w, mods))
            return true;
        if (QWidget* list = choiceListOf(w); list && list != w)
            return choiceKey(list, w, key, mods);
        if (key->key() == Qt::Key_Down && mods == Qt::NoModifier && qobject_cast<QLineEdit*>(w))
            return downIntoList(w);
        return false;
    }

    // One step of Tab or Shift+Tab. The tiles of a grid of several choices
    // are one stop: Tab goes from the grid to the next control (the arrows
    // move inside it), and enters it on its first tile from either side.
    static void tab(QWidget* w, QKeyEvent* key, Qt::KeyboardModifiers mods)
    {
        QWidget* from = multiChoiceListOf(w);
        QList<QWidget*> passed{w};
        for (QWidget* at = w; at;) {
            if (!tabInTopLayer(at, key, mods))
                QCoreApplication::sendEvent(at, key);
            QWidget* now = QApplication::focusWidget();
            if (!from || !now || passed.contains(now) || multiChoiceListOf(now) != from)
                break;
            passed.append(now);
            at = now;
        }
        QWidget* now = QApplication::focusWidget();
        QWidget* into = now ? multiChoiceListOf(now) : nullptr;
        if (into && into != from) {
            const QList<QWidget*> rows = DeskKeyboard::stopsIn(into);
            if (!rows.isEmpty() && rows.first() != now)
                rows.first()->setFocus(key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier)
                                           ? Qt::TabFocusReason
                                           : Qt::BacktabFocusReason);
        }
    }

    static QWidget* multiChoiceListOf(const QWidget* w)
    {
        QWidget* list = choiceListOf(w);
        return list && list != w && list->property(kMultiChoice).toBool() ? list : nullptr;
    }

    // Tab and Shift+Tab go round the controls of the top layer: the window
    // behind a sheet or a dialog is out of their reach.
    static bool tabInTopLayer(QWidget* w, const QKeyEvent* key, Qt::KeyboardModifiers mods)
    {
        if (mods & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        QWidget* layer = DeskKeyboard::topLayer(w->window());
        if (!layer)
            return false;
        const bool forward = key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
        if (QWidget* next = DeskKeyboard::nextStopIn(layer, w, forward))
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

    // As the user would delete it: the field's edit signals tell its page, and undo brings it back.
    static bool clearSearch(QWidget* w)
    {
        auto* field = qobject_cast<QLineEdit*>(w);
        if (!field || !field->property(kSearchField).toBool() || field->isReadOnly() ||
            field->text().isEmpty())
            return false;
        field->selectAll();
        field->del();
        return true;
    }

    // The focus left the layers open over the window (a control inside went
    // away): Escape still closes the top one.
    static bool escapeToLayer(QWidget* w, QKeyEvent* key)
    {
        QWidget* top = nullptr;
        for (QWidget* layer : w->window()->findChildren<QWidget*>()) {
            if (layer->property(kLayer).toBool() && layer->isVisible())
                top = layer;
        }
        if (!top)
            return false;
        QCoreApplication::sendEvent(top, key);
        return true;
    }

    bool enter(QWidget* w, Qt::KeyboardModifiers mods)
    {
        const bool singleLine = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w);
        const bool multiLine = qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
        if ((singleLine && mods == Qt::NoModifier) || (multiLine && mods == Qt::ControlModifier)) {
            if (!DeskKeyboard::takesTyping(w) || w->property(kOwnEnter).toBool())
                return false;
            return pressMainAction(w);
        }
        // Ctrl+Enter goes on from any control of the form, as it does from a note.
        if (mods == Qt::ControlModifier)
            return pressMainAction(w);
        // Among several choices Space ticks the row; Enter goes on once there is something to go on with.
        if (mods == Qt::NoModifier && isMultiChoiceRow(w)) {
            if (QAbstractButton* action = DeskKeyboard::mainActionFor(w);
                action && action != w && action->isEnabled()) {
                action->click();
                return true;
            }
        }
        // A selector that holds its value, or the row already chosen, goes on as a field does;
        // before that, Enter opens the selector or picks the row.
        if (mods == Qt::NoModifier && (w->property(kField).toBool() || isChosenRow(w))) {
            if (QAbstractButton* action = DeskKeyboard::mainActionFor(w);
                action && action != w && action->isEnabled()) {
                action->click();
                return true;
            }
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && mods == Qt::NoModifier) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        // The focus left on no control (a step's scroll area, the sheet itself): Enter
        // presses the form's main action, as a dialog's default button.
        if (mods == Qt::NoModifier && holdsNoControl(w))
            return pressMainAction(w);
        return false;
    }

    static bool holdsNoControl(const QWidget* w)
    {
        const QMetaObject* type = w->metaObject();
        return qobject_cast<const QScrollArea*>(w) || type == &QWidget::staticMetaObject ||
               type == &QFrame::staticMetaObject || w->property(kScope).toBool();
    }

    // A disabled main action says what is missing where its form explains it,
    // and the key goes nowhere else.
    static bool pressMainAction(const QWidget* w)
    {
        QAbstractButton* action = DeskKeyboard::mainActionFor(w);
        if (!action)
            return false;
        if (action->isEnabled())
            action->click();
        else if (auto* refusal = helperOf<Refusal>(action); refusal && refusal->explain)
            refusal->explain();
        return true;
    }

    static bool isChosenRow(const QWidget* w)
    {
        return w->property(kSelectedChoice).toBool() && choiceListOf(w);
    }

    static bool isMultiChoiceRow(const QWidget* w) { return multiChoiceListOf(w); }

    static QList<QWidget*> rowsOf(QWidget* list) { return DeskKeyboard::stopsIn(list); }

    bool choiceKey(QWidget* list, QWidget* w, QKeyEvent* key, Qt::KeyboardModifiers mods)
    {
        if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
            return false;
        const QList<QWidget*> rows = rowsOf(list);
        const int at = rows.indexOf(w);
        if (rows.isEmpty() || at < 0)
            return false;
        switch (key->key()) {
        case Qt::Key_Home:
            moveFocus(rows.first());
            return true;
        case Qt::Key_End:
            moveFocus(rows.last());
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (QWidget* next = neighbour(rows, at, Qt::Key(key->key())))
                moveFocus(next);
            return true;
        case Qt::Key_Space:
            if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                if (button->isEnabled())
                    button->click();
                return true;
            }
            return false;
        default:
            break;
        }
        const QString typed = key->text();
        if (list->property(kJumpByLetter).toBool() && typed.size() == 1 && typed.at(0).isLetterOrNumber()) {
            const QString letter = foldForSearch(typed);
            for (int step = 1; step <= rows.size(); ++step) {
                QWidget* row = rows[(at + step) % rows.size()];
                if (foldForSearch(rowText(row)).startsWith(letter)) {
                    moveFocus(row);
                    break;
                }
            }
            return true;
        }
        return false;
    }

    // The row beside `rows[at]` in the direction of the arrow: a list moves
    // up and down; a grid (the calendar's days) also left and right.
    static QWidget* neighbour(const QList<QWidget*>& rows, int at, Qt::Key arrow)
    {
        const auto centre = [](const QWidget* w) { return w->mapTo(w->window(), w->rect().center()); };
        const QPoint from = centre(rows[at]);
        QWidget* best = nullptr;
        qint64 bestScore = 0;
        for (QWidget* row : rows) {
            if (row == rows[at])
                continue;
            const QPoint c = centre(row);
            const int dx = c.x() - from.x();
            const int dy = c.y() - from.y();
            const int half = rows[at]->height() / 2;
            bool ahead = false;
            qint64 score = 0;
            switch (arrow) {
            case Qt::Key_Down:
                ahead = dy > half;
                score = qint64(dy) * 4 + qAbs(dx);
                break;
            case Qt::Key_Up:
                ahead = dy < -half;
                score = qint64(-dy) * 4 + qAbs(dx);
                break;
            case Qt::Key_Right:
                ahead = qAbs(dy) <= half && dx > 0;
                score = dx;
                break;
            case Qt::Key_Left:
                ahead = qAbs(dy) <= half && dx < 0;
                score = -dx;
                break;
            default:
                break;
            }
            if (ahead && (!best || score < bestScore)) {
                best = row;
                bestScore = score;
            }
        }
        if (best)
            return best;
        // Left and right go on to the row before or after, in reading order.
        if (arrow == Qt::Key_Right && at + 1 < rows.size())
            return rows[at + 1];
        if (arrow == Qt::Key_Left && at > 0)
            return rows[at - 1];
        return nullptr;
    }

    bool downIntoList(QWidget* field)
    {
        QWidget* scope = DeskKeyboard::scopeOf(field);
        for (QWidget* list : scope->findChildren<QWidget*>()) {
            if (!list->property(kChoiceList).toBool() || !list->isVisible())
                continue;
            const QList<QWidget*> rows = rowsOf(list);
            if (rows.isEmpty())
                continue;
            moveFocus(rows.first());
            return true;
        }
        return false;
    }

    bool focusIn(QWidget* w, QFocusEvent* event)
    {
        remember(w);
        const Qt::FocusReason reason = event->reason();
        const bool byUser = reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason ||
                            (m_tabbing && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason));
        if (!byUser && DeskKeyboard::isDestructive(w)) {
            // The focus a removal or a closed dialog left must not sit one key away from a deletion.
            QPointer<QWidget> target(w);
            QTimer::singleShot(0, w, [target] {
                if (target && target->hasFocus())
                    moveToSafety(target);
            });
        }
        ringOn(w);
        return false;
    }

    // Each scope around `w` keeps it as where its focus was last.
    static void remember(QWidget* w)
    {
        if (w->isWindow() || !(w->focusPolicy() & Qt::TabFocus))
            return;
        std::optional<DeskKeyboard::FocusTrace> trace;
        for (QWidget* p = w->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget()) {
            if (!DeskKeyboard::isScope(p) || p->property(kLayer).toBool())
                continue;
            if (!trace)
                trace = DeskKeyboard::FocusTrace::of(w);
            FocusMemory::of(p, true)->trace = *trace;
        }
    }

    static void moveToSafety(QWidget* w)
    {
        QWidget* scope = DeskKeyboard::scopeOf(w);
        const QList<QWidget*> stops = DeskKeyboard::stopsIn(scope);
        const int at = stops.indexOf(w);
        for (int i = at - 1; i >= 0; --i) {
            if (!DeskKeyboard::isDestructive(stops[i])) {
                stops[i]->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        for (QWidget* stop : stops) {
            if (!DeskKeyboard::isDestructive(stop)) {
                stop->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        if (scope->focusPolicy() != Qt::NoFocus)
            scope->setFocus(Qt::OtherFocusReason);
        else
            w->clearFocus();
    }

    void ringOn(QWidget* w)
    {
        // A click shows no ring; the keyboard, or focus given while it leads, does.
        if (m_keyboardLeads && !w->isWindow() && (w->focusPolicy() & Qt::TabFocus))
            DeskFocusRing::follow(w);
        else
            DeskFocusRing::follow(nullptr);
    }

    static bool isFirstFocusKind(const QWidget* w)
    {
        return DeskKeyboard::takesTyping(w) || w->property(kField).toBool() || choiceListOf(w) ||
               DeskKeyboard::isMainAction(w);
    }

    static QWidget* layerAround(QWidget* w)
    {
        for (QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
            if (p->property(kLayer).toBool())
                return p;
        }
        return nullptr;
    }

    // Where the scope was left when it hid, read as it shows again (before the
    // focus falls on whatever control comes first meanwhile).
    void focusWhenShown(QWidget* scope)
    {
        const FocusMemory* memory = FocusMemory::of(scope, false);
        tryFirstFocus(QPointer<QWidget>(scope), m_keyPresses, 0,
                      memory ? memory->trace : DeskKeyboard::FocusTrace());
    }

    // After the page's own show handling, which may have put the focus somewhere
    // already; again a few times while its content comes in (a list that loads,
    // a field revealed by its entrance), until a key is pressed.
    void tryFirstFocus(QPointer<QWidget> guard, quint64 keyPresses, int attempt,
                       DeskKeyboard::FocusTrace left = {})
    {
        QTimer::singleShot(attempt == 0 ? 0 : kRetryMs, guard, [this, guard, keyPresses, attempt, left] {
            if (!guard || keyPresses != m_keyPresses)
                return;
            if (guard->property(kFirstFocusShown).toBool() && guard->isVisible())
                m_keyboardLeads = true;
            QWidget* focus = QApplication::focusWidget();
            if (focus && (focus == guard || guard->isAncestorOf(focus)) && isFirstFocusKind(focus)) {
                ringOn(focus);
                return;
            }
            // A layer open over the page keeps the focus.
            if (QWidget* layer = focus ? layerAround(focus) : nullptr; layer && !layer->isAncestorOf(guard))
                return;
            if (!guard->isVisible()) {
                if (attempt < kRetries)
                    tryFirstFocus(guard, keyPresses, attempt + 1);
                return;
            }
            // A page shown again goes back to the control it was left on.
            if (attempt == 0)
                if (QWidget* back = left.findIn(guard)) {
                    back->setFocus(Qt::OtherFocusReason);
                    scrollIntoView(back);
                    return;
                }
            if (DeskKeyboard::focusFirst(guard))
                return;
            // Nothing to type in or to choose yet: meanwhile the focus shows on the page's first control.
            if (!focus || (focus != guard && !guard->isAncestorOf(focus)))
                if (QWidget* first = firstSafeStop(guard))
                    first->setFocus(Qt::OtherFocusReason);
            if (attempt < kRetries)
                tryFirstFocus(guard, keyPresses, attempt + 1);
        });
    }

  public:
    static QWidget* firstSafeStop(const QWidget* scope)
    {
        for (QWidget* stop : DeskKeyboard::stopsIn(scope)) {
            if (!DeskKeyboard::isDestructive(stop) && !stop->focusProxy())
                return stop;
        }
        return nullptr;
    }

  private:
    static constexpr int kRetryMs = 150;
    static constexpr int kRetries = 12;
    quint64 m_keyPresses = 0;
    bool m_tabbing = false;
    bool m_keyboardLeads = false;
};
} // namespace

namespace DeskKeyboard {

void install()
{
    static QPointer<QObject> rule;
    if (rule || !qApp)
        return;
    rule = new KeyboardRule(qApp);
    qApp->installEventFilter(rule);
}

void markMainAction(QAbstractButton* button)
{
    button->setProperty(kMainAction, true);
}

void explainRefusal(QAbstractButton* action, std::function<void()> explain)
{
    delete helperOf<Refusal>(action);
    new Refusal(action, std::move(explain));
}

bool isMainAction(const QWidget* widget)
{
    return widget && widget->property(kMainAction).toBool();
}

void markDestructive(QWidget* widget, bool destructive)
{
    widget->setProperty(kDestructive, destructive);
}

bool isDestructive(const QWidget* widget)
{
    return widget && widget->property(kDestructive).toBool();
}

void keepOwnEnter(QWidget* field)
{
    field->setProperty(kOwnEnter, true);
}

void markSearchField(QWidget* field)
{
    field->setProperty(kSearchField, true);
}

void markScope(QWidget* scope, bool focusOnShow)
{
    scope->setProperty(kScope, true);
    scope->setProperty(kFocusOnShow, focusOnShow);
}

void markFirstFocusShown(QWidget* scope)
{
    scope->setProperty(kFirstFocusShown, true);
}

void markLayer(QWidget* layer, bool layered)
{
    markScope(layer, false);
    layer->setProperty(kLayer, layered);
}

bool isScope(const QWidget* widget)
{
    return widget && widget->property(kScope).toBool();
}

void markChoiceList(QWidget* list, bool jumpByLetter, bool multiple)
{
    list->setProperty(kChoiceList, true);
    list->setProperty(kJumpByLetter, jumpByLetter);
    list->setProperty(kMultiChoice, multiple);
}

QWidget* choiceListOf(const QWidget* widget)
{
    return widget ? ::choiceListOf(widget) : nullptr;
}

QString choiceText(const QWidget* row)
{
    return row ? rowText(row) : QString();
}

void markSelectedChoice(QWidget* row, bool selected)
{
    row->setProperty(kSelectedChoice, selected);
}

void markField(QWidget* control)
{
    control->setProperty(kField, true);
}

bool takesTyping(const QWidget* widget)
{
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    return false;
}

QList<QWidget*> stopsIn(const QWidget* root)
{
    QList<QWidget*> stops;
    if (!root)
        return stops;
    // The chain is the window's; the part of it inside `root`, in its order.
    QWidget* w = const_cast<QWidget*>(root);
    for (int guard = 0; guard < 100000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == root)
            break;
        if (root->isAncestorOf(w) && shownStop(w) && !stops.contains(w))
            stops.append(w);
    }
    return stops;
}

QWidget* nextStopIn(const QWidget* root, const QWidget* from, bool forward)
{
    QList<QWidget*> stops;
    // A control whose focus goes to another one is no stop of its own.
    for (QWidget* stop : stopsIn(root)) {
        if (!stop->focusProxy())
            stops.append(stop);
    }
    if (stops.isEmpty())
        return nullptr;
    const qsizetype at = stops.indexOf(from);
    if (at < 0)
        return forward ? stops.first() : stops.last();
    return stops[(at + (forward ? 1 : stops.size() - 1)) % stops.size()];
}

QWidget* topLayer(const QWidget* window)
{
    QWidget* top = nullptr;
    if (!window)
        return top;
    for (QWidget* layer : window->findChildren<QWidget*>()) {
        if (layer->property(kLayer).toBool() && layer->isVisible() && (!top || drawnOver(layer, top)))
            top = layer;
    }
    return top;
}

void placeLastInTabOrder(QWidget* group)
{
    QWidget* scope = scopeOf(group);
    if (!scope)
        return;
    QList<QWidget*> others;
    QList<QWidget*> own;
    QWidget* w = scope;
    for (int guard = 0; guard < 100000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == scope)
            break;
        if (!scope->isAncestorOf(w) || w->focusPolicy() == Qt::NoFocus || own.contains(w) ||
            others.contains(w))
            continue;
        (w == group || group->isAncestorOf(w) ? own : others).append(w);
    }
    if (others.isEmpty())
        return;
    QWidget* previous = others.last();
    for (QWidget* control : own) {
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

QWidget* firstFocus(const QWidget* root)
{
    const QList<QWidget*> stops = stopsIn(root);
    for (QWidget* w : stops) {
        if (takesTyping(w) || w->property(kField).toBool())
            return w;
    }
    QWidget* firstChoice = nullptr;
    for (QWidget* w : stops) {
        if (!choiceListOf(w) || !root->isAncestorOf(choiceListOf(w)))
            continue;
        if (w->property(kSelectedChoice).toBool())
            return w;
        if (!firstChoice)
            firstChoice = w;
    }
    if (firstChoice)
        return firstChoice;
    for (QWidget* w : stops) {
        if (isMainAction(w) && !isDestructive(w))
            return w;
    }
    return nullptr;
}

bool focusFirst(QWidget* root)
{
    QWidget* target = firstFocus(root);
    if (!target)
        return false;
    target->setFocus(Qt::OtherFocusReason);
    scrollIntoView(target);
    return true;
}

bool focusNextField(QWidget* field)
{
    const QList<QWidget*> stops = stopsIn(scopeOf(field));
    for (qsizetype i = stops.indexOf(field) + 1; i > 0 && i < stops.size(); ++i) {
        if (takesTyping(stops[i])) {
            stops[i]->setFocus(Qt::TabFocusReason);
            scrollIntoView(stops[i]);
            return true;
        }
    }
    return false;
}

QAbstractButton* mainActionFor(const QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        for (QAbstractButton* button : w->findChildren<QAbstractButton*>()) {
            if (isMainAction(button) && button->isVisible())
                return button;
        }
        if (isScope(w) || w->isWindow())
            break;
    }
    return nullptr;
}

FocusTrace FocusTrace::of(QWidget* control)
{
    FocusTrace trace;
    trace.control = control;
    if (!control)
        return trace;
    if (QWidget* list = choiceListOf(control); list && list != control) {
        trace.inList = true;
        trace.list = list;
        trace.listName = list->objectName();
        trace.key = choiceText(control);
        trace.index = stopsIn(list).indexOf(control);
    } else {
        trace.key = control->objectName();
    }
    return trace;
}

QWidget* FocusTrace::findIn(const QWidget* root) const
{
    if (!root)
        return nullptr;
    const auto within = [root](const QWidget* w) { return w == root || root->isAncestorOf(w); };
    if (control && takesFocusNow(control) && within(control))
        return control;
    if (inList) {
        // The same list while shown, else the one drawn in its place (by its name when there are several).
        QWidget* shownList = list && list->isVisible() && within(list) ? list.data() : nullptr;
        if (!shownList) {
            QList<QWidget*> candidates = root->findChildren<QWidget*>();
            candidates.prepend(const_cast<QWidget*>(root));
            for (QWidget* w : std::as_const(candidates)) {
                if (w->isVisible() && w->property(kChoiceList).toBool() &&
                    (!shownList || w->objectName() == listName))
                    shownList = w;
            }
        }
        const QList<QWidget*> rows = shownList ? stopsIn(shownList) : QList<QWidget*>();
        if (rows.isEmpty())
            return nullptr;
        // Of the rows with its text, the nearest to its place; else the row now at its place.
        qsizetype best = -1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rowText(rows[i]) == key && (best < 0 || qAbs(i - index) < qAbs(best - index)))
                best = i;
        }
        return rows.value(best >= 0 ? best : qBound<qsizetype>(0, index, rows.size() - 1));
    }
    if (key.isEmpty())
        return nullptr;
    for (QWidget* w : root->findChildren<QWidget*>(key)) {
        if (takesFocusNow(w))
            return w;
    }
    return nullptr;
}

bool focusBack(QWidget* scope)
{
    if (!scope || !scope->isVisible())
        return false;
    QWidget* target = nullptr;
    if (FocusMemory* memory = FocusMemory::of(scope, false))
        target = memory->trace.findIn(scope);
    if (!target)
        target = firstFocus(scope);
    if (!target)
        target = KeyboardRule::firstSafeStop(scope);
    if (!target)
        return false;
    target->setFocus(Qt::OtherFocusReason);
    scrollIntoView(target);
    return true;
}

QWidget* scopeOf(const QWidget* widget)
{
    QWidget* w = const_cast<QWidget*>(widget);
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (isScope(p) || p->isWindow())
            return p;
    }
    return w ? w->window() : nullptr;
}

} // namespace DeskKeyboard
