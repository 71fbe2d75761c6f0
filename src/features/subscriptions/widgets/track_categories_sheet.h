#pragma once
// The sheet that decides which expense categories feed the subscription
// detection: every expense category with a switch, the tracked ones first,
// searchable. A switch applies at once through the subscriptions state; the
// sheet keeps only the query.
#include "core/providers/subscription.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QLineEdit;
class QVBoxLayout;

class TrackCategoriesSheet : public QWidget {
    Q_OBJECT
  public:
    explicit TrackCategoriesSheet(QWidget* parent = nullptr);

    // Opens the sheet over `context`'s window; completes when it is closed.
    static QCoro::Task<void> show(QWidget* context);

    QLineEdit* searchField() const { return m_search; }
    QString query() const { return m_query; }
    // The names of the rows as listed, and which of them are on.
    QStringList rowNames() const;
    QList<bool> rowStates() const;
    // Flips the switch of the row named `name` (in the current language).
    bool toggle(const QString& name);
    bool showsRetry() const;
    bool showsLoading() const;
    bool showsNothingFound() const;
    void retry();

  private:
    void render();
    QString language() const;

    QLineEdit* m_search;
    QString m_query;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    Subscription m_settings;
    Subscription m_categories;
};
