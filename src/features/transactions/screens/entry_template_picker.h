#pragma once
// The template choice of the entry forms: a sheet of at most 520 wide that
// lists the user's templates of one kind (name, amount, description) and
// closes with the one clicked. A failed load says so and offers a retry.
#include "features/transactions/models/transaction_template.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <memory>
#include <optional>

class DeskLabel;
class QVBoxLayout;

class EntryTemplatePicker : public QWidget {
    Q_OBJECT
  public:
    // `shown` receives the list the rows stand for.
    EntryTemplatePicker(QString kind, std::shared_ptr<QList<TransactionTemplate>> shown,
                        QWidget* parent = nullptr);

    static QCoro::Task<std::optional<TransactionTemplate>> pick(QWidget* context, QString kind);

    QList<QWidget*> rows() const { return m_rowWidgets; }
    QString statusText() const;
    QCoro::Task<void> load();
    void choose(int index);

  private:
    void showTemplates();

    QString m_kind;
    std::shared_ptr<QList<TransactionTemplate>> m_shown;
    QList<TransactionTemplate> m_templates;
    QVBoxLayout* m_rows;
    QList<QWidget*> m_rowWidgets;
    DeskLabel* m_status;
    bool m_loading = false;
};
