#pragma once
// The list sheet of the entry forms' wallet and category pickers: a title and
// one row per choice (icon, name, optional second line); the chosen row is
// tinted and ends with a check mark. A click closes the sheet with the row's
// index.
#include <QColor>
#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class EntryChoiceSheet : public QWidget {
    Q_OBJECT
  public:
    struct Choice {
        std::function<QWidget*()> leading = {};
        QString title = {};
        QString subtitle = {};
        bool selected = false;
        QColor accent = {}; // the chosen row's colour; the accent blue when invalid
    };

    EntryChoiceSheet(const QString& title, const QList<Choice>& choices, QWidget* parent = nullptr);

    // Opens the sheet over `context`; the index of the clicked row, or nothing.
    static QCoro::Task<std::optional<int>> pick(QWidget* context, QString title, QList<Choice> choices);

    QList<QWidget*> rows() const { return m_rows; }
    void choose(int index);

  private:
    QList<QWidget*> m_rows;
};
