#pragma once
// The template picker of the entry forms: the templates of the wanted kind,
// most used first, filtered by a search over names and descriptions, with
// the arrow keys moving a highlight, Enter picking it and Escape closing the
// sheet without a choice. A failed load shows an error with a retry.
#include "core/providers/async_value.h"
#include "features/transactions/models/transaction_category.h"
#include "features/transactions/models/transaction_template.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class DeskEmpty;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

class DesktopTemplatePicker : public QWidget {
    Q_OBJECT
  public:
    struct Spec {
        std::function<bool(const TransactionTemplate&)> passes = {};
        std::function<std::optional<TransactionCategory>(std::optional<qint64>)> categoryOf = {};
        std::function<void(const TransactionTemplate&)> pick = {};
        std::function<void()> retry = {};
    };

    explicit DesktopTemplatePicker(Spec spec, QWidget* parent = nullptr);

    void setData(const AsyncValue<QList<TransactionTemplate>>& state, bool metadataLoading);
    // The templates offered for the current query, in their order.
    QList<TransactionTemplate> visible() const;
    // The highlighted position, clamped to the visible templates.
    int highlighted() const;
    void move(int step);
    void setQuery(const QString& query);

    QLineEdit* searchField() const { return m_search; }
    bool showsPlaceholder() const { return m_placeholder; }
    // The empty or error panel while one shows.
    DeskEmpty* emptyPanel() const { return m_empty; }
    QList<QWidget*> rowWidgets() const { return m_rowWidgets; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    void render();
    void paintHighlight();

    Spec m_spec;
    AsyncValue<QList<TransactionTemplate>> m_state = AsyncValue<QList<TransactionTemplate>>::loading();
    bool m_metadataLoading = true;
    QString m_query;
    int m_highlight = 0;
    bool m_placeholder = false;

    QLineEdit* m_search;
    QVBoxLayout* m_body;
    QWidget* m_bodyWidget = nullptr;
    DeskEmpty* m_empty = nullptr;
    QList<QWidget*> m_rowWidgets;
};
