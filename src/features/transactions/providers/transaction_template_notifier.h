#pragma once
// The user's templates as the screens see them: loading, the list, or the
// failure of the last load (shown with a retry, never as an empty list). It
// keeps the type filter of the last load that set one.
#include "core/providers/async_value.h"
#include "core/providers/state_notifier.h"
#include "features/transactions/services/transaction_template_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>
#include <optional>

struct TemplateLoadOptions {
    std::optional<QString> templateTypeFilter{};
    bool overrideFilter = false; // true: the stored filter becomes templateTypeFilter (none clears it)
};

class TransactionTemplateNotifier : public StateNotifier<AsyncValue<QList<TransactionTemplate>>> {
  public:
    explicit TransactionTemplateNotifier(std::shared_ptr<TransactionTemplateService> service);

    // Loading, then the list for the stored filter, or the error. Never
    // throws. Only the latest load sets the state, and nothing of a finished
    // session lands.
    QCoro::Task<void> loadTemplates(TemplateLoadOptions options = {});

    // The service's answer; on true the list is reloaded before returning.
    QCoro::Task<bool> saveTemplate(TransactionTemplate t);
    QCoro::Task<bool> deleteTemplate(QString id);
    QCoro::Task<bool> markTemplateAsUsed(QString id);

    const std::optional<QString>& templateTypeFilter() const { return m_filter; }

  private:
    QCoro::Task<bool> reloadAfter(QCoro::Task<bool> change);

    std::shared_ptr<TransactionTemplateService> m_service;
    std::optional<QString> m_filter;
    quint64 m_loads = 0;
};
