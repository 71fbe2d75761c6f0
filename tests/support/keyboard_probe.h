#pragma once
// A person at the keyboard, pointed at any screen: real key events to the
// control that has the focus (or the window), a walk along the Tab chain that
// reports every stop that is hidden, not a control, or shows no focus ring,
// and the few questions a keyboard test asks (where the focus is, a picker
// driven with the arrows).
//
//   KeyboardProbe keys(window);
//   ASSERT_TRUE(keys.waitFocusOn(form->amountField()));
//   EXPECT_EQ(keys.walkTabs(sheet).report(), "");
//   keys.press(Qt::Key_Down); keys.press(Qt::Key_Return);
#include "support/qt_printers.h"
#include "support/widget_queries.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_keyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <memory>

class KeyboardProbe {
  public:
    struct Walk {
        QList<QWidget*> stops; // in the order Tab reached them, each once
        QStringList faults;    // one line per stop that fails, naming it
        // The faults, one a line, empty when there is none (for EXPECT_EQ(…, "")).
        std::string report() const { return faults.join(QLatin1Char('\n')).toStdString(); }
        // The stops in order, named (for a failure's message).
        std::string path() const
        {
            QStringList names;
            for (const QWidget* stop : stops)
                names.append(describe(stop));
            return names.join(QStringLiteral(" → ")).toStdString();
        }
    };

    // `window`: where keys go when nothing has the focus (none: the active window).
    explicit KeyboardProbe(QWidget* window)
        : m_window(window), m_windows(std::make_unique<WindowWatch>(window ? window->window() : nullptr))
    {
        DeskKeyboard::install();
        qApp->installEventFilter(m_windows.get());
    }

    // Makes the probe's window the active one, as a click on it would, and waits until it is.
    bool activate() const
    {
        QWidget* window = m_window ? m_window->window() : QApplication::activeWindow();
        if (!window)
            return false;
        if (QApplication::activeWindow() != window)
            window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }
    // The windows other than the probe's (popups and tooltips aside) that showed
    // while it watched: each one takes the activation, and so the keys, from the app.
    QStringList strayWindows() const { return m_windows->stray; }

    static QWidget* focus() { return QApplication::focusWidget(); }
    // Where the focus is, named (for a failure's message).
    static std::string focusName()
    {
        return focus() ? describe(focus()).toStdString() : std::string("nowhere");
    }

    // One key as typed: to the focused control, else to the window.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target(), Qt::Key(key), modifiers);
        QTest::qWait(1);
    }
    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClicks(target(), QString(c));
        QTest::qWait(1);
    }

    bool waitFocusOn(const QWidget* control) const
    {
        return waitFor([control] { return control && focus() == control; });
    }
    bool waitFocusInside(const QWidget* root) const
    {
        return waitFor(
            [root] { return root && focus() && (focus() == root || root->isAncestorOf(focus())); });
    }

    // Presses Tab until the focus comes back to where it started or leaves
    // `root` (when given: a page's chain goes on into the window around it),
    // at most `limit` times, checking each stop.
    Walk walkTabs(const QWidget* root = nullptr, int limit = 60)
    {
        Walk walk;
        QWidget* start = focus();
        for (int i = 0; i < limit; ++i) {
            press(Qt::Key_Tab);
            QCoreApplication::processEvents();
            QWidget* stop = focus();
            if (!stop) {
                walk.faults.append(QStringLiteral("Tab left the focus nowhere"));
                break;
            }
            if (walk.stops.contains(stop) || stop == start ||
                (root && stop != root && !root->isAncestorOf(stop)))
                break;
            walk.stops.append(stop);
            const QString fault = faultOf(stop);
            if (!fault.isEmpty())
                walk.faults.append(describe(stop) + QStringLiteral(": ") + fault);
        }
        return walk;
    }

    // Down (or Up for a negative count) `steps` times, then Enter: a picker's choice.
    void pickWithArrows(int steps)
    {
        for (int i = 0; i < qAbs(steps); ++i)
            press(steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        press(Qt::Key_Return);
    }

    // Why a Tab stop is not a sound one, or nothing.
    static QString faultOf(const QWidget* stop)
    {
        if (!stop->isVisible() || stop->visibleRegion().isEmpty())
            return QStringLiteral("not visible");
        if (stop->width() < 8 || stop->height() < 8)
            return QStringLiteral("too small to see");
        if (!isControl(stop))
            return QStringLiteral("not a control");
        if (!DeskFocusRing::shows(stop))
            return QStringLiteral("no focus ring");
        return {};
    }

    // Something a person can act on: a button, a field, a list, or a view that
    // shows it can be clicked (on itself or on the rows of its viewport).
    static bool isControl(const QWidget* w)
    {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(w);
        return qobject_cast<const QAbstractButton*>(w) || DeskKeyboard::takesTyping(w) ||
               qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w) ||
               qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
               w->cursor().shape() == Qt::PointingHandCursor ||
               (area && area->viewport()->cursor().shape() == Qt::PointingHandCursor);
    }

    static QString describe(const QWidget* w)
    {
        QString name = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            name += QStringLiteral(" '") + w->objectName() + QStringLiteral("'");
        if (auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty())
            name += QStringLiteral(" \"") + button->text() + QStringLiteral("\"");
        return name;
    }

  private:
    class WindowWatch : public QObject {
      public:
        explicit WindowWatch(QWidget* own) : m_own(own) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() != QEvent::Show)
                return false;
            auto* w = qobject_cast<QWidget*>(watched);
            if (!w || !w->isWindow() || w == m_own || w->windowType() == Qt::Popup ||
                w->windowType() == Qt::ToolTip)
                return false;
            stray.append(describe(w));
            return false;
        }
        QStringList stray;

      private:
        QPointer<QWidget> m_own;
    };

    QWidget* target() const
    {
        if (focus())
            return focus();
        return m_window ? m_window->window() : QApplication::activeWindow();
    }
    QWidget* m_window;
    std::unique_ptr<WindowWatch> m_windows;
};
