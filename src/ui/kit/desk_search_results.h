#pragma once
// A search field over the list of its results, for the keyboard: the list is
// a choice list (its rows move with the arrows), or a view of items whose
// rows its own keys move (Enter activates the current one, headings that are
// not enabled are passed), Down from the field goes to its first row and Up
// from that row back to the field, and Enter in the field picks the first or
// only result; when the screen has nothing to pick, Enter presses the main
// action around the field while it is enabled, as in any field.
#include <QObject>
#include <QPointer>
#include <functional>

class QLineEdit;
class QWidget;

class DeskSearchResults : public QObject {
    Q_OBJECT
  public:
    // Picks the first result; answers whether Enter was used (a search that is
    // still under way may take it without a pick).
    using PickFirst = std::function<bool()>;

    // Lives as long as `field`.
    static void attach(QLineEdit* field, QWidget* results, PickFirst pickFirst);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    DeskSearchResults(QLineEdit* field, QWidget* results, PickFirst pickFirst);
    bool enter();
    bool down();

    QLineEdit* m_field;
    QPointer<QWidget> m_results;
    PickFirst m_pickFirst;
};
