#pragma once
// The band across the top of the content area: the greeting on the home
// view, the mark of a server that cannot be reached, the search button, the
// amounts switch, the bell and the button for a new operation. Its actions
// are signals handled by the frame.
#include <QDateTime>
#include <QWidget>

class QAbstractButton;
class QHBoxLayout;

struct ToolbarState {
    bool showGreeting = false;
    QString firstName;
    bool amountsHidden = false;
    bool french = true;
    QDateTime now; // local time, for the greeting and the date
};

class Toolbar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 52;

    // "Bonjour"/"Bonsoir" (switch at 18:00); "Good morning/afternoon/evening" (12:00, 18:00).
    static QString greeting(int hour, bool french);
    // The greeting line: the greeting, then ", " and the trimmed first name when there is one.
    static QString greetingLine(int hour, bool french, const QString& firstName);
    // Today's date in the "eeee_mmmm_d" pattern of the language, first letter upper-cased.
    static QString dateLine(const QDate& date, bool french);

    explicit Toolbar(QWidget* parent = nullptr);
    void setState(const ToolbarState& state);
    const ToolbarState& state() const { return m_state; }

    // The slot where the notification bell sits (32 × 32); the bell widget of
    // the notifications feature is placed into it.
    QWidget* bellSlot() const { return m_bellSlot; }
    QAbstractButton* amountsSwitch() const { return m_eye; }

  signals:
    void searchRequested();
    void newRequested();
    void toggleAmountsRequested();

  private:
    void refresh();
    ToolbarState m_state;
    QWidget* m_greeting;
    QWidget* m_spacer;
    QWidget* m_offline;
    QAbstractButton* m_search;
    QAbstractButton* m_eye;
    QWidget* m_bellSlot;
    QAbstractButton* m_new;
};
