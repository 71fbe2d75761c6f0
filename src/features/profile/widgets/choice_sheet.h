#pragma once
// The country and region lists of the profile editor: one full-width row per
// entry (the countries with their flag), the held entry bold in the accent
// colour, and a "done" button. A click closes the sheet with the entry's id.
#include <QList>
#include <QWidget>
#include <optional>

class ChoiceSheet : public QWidget {
    Q_OBJECT
  public:
    struct Entry {
        qint64 id = 0;
        QString name;
        QString flagCode; // empty: no flag
    };

    ChoiceSheet(const QString& title, QList<Entry> entries, std::optional<qint64> held,
                const QString& doneLabel, QWidget* parent = nullptr);

    // The row of `id` (object name "choice-<id>"), or null.
    QWidget* row(qint64 id) const;
};
