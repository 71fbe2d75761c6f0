/*
 * Runs the template requests and publishes their outcome as loading, list or error. Saving,
 * deleting and marking as used all go through reloadAfter, which repeats the load with the stored
 * filter once the service answers true. Since requests can overlap or outlive the notifier, each
 * load checks that it is still wanted before it touches the state.
 */
#include "features/transactions/providers/transaction_template_notifier.h"

#include "core/services/session_generation.h"

using TemplatesState = AsyncValue<QList<TransactionTemplate>>;

TransactionTemplateNotifier::TransactionTemplateNotifier(std::shared_ptr<TransactionTemplateService> service)
    : StateNotifier(TemplatesState::loading()), m_service(std::move(service))
{
}

QCoro::Task<void> TransactionTemplateNotifier::loadTemplates(TemplateLoadOptions options)
{
    if (options.overrideFilter)
        m_filter = options.templateTypeFilter;
    // If loads 1 and 2 overlap and 1 ends last, it finds m_loads at 2 and drops its result.
    const quint64 load = ++m_loads;
    const quint64 session = SessionGeneration::current();
    // Held by the coroutine, so the service outlives the request even if the notifier does not.
    const auto service = m_service;
    const auto alive = lifetime();
    setState(TemplatesState::loading());

    TemplatesState next = TemplatesState::loading();
    try {
        next = TemplatesState::fromValue(co_await service->getAllTemplates(m_filter));
    } catch (...) {
        next = TemplatesState::fromError(std::current_exception());
    }
    // `alive` must be tested first: m_loads is a member and cannot be read once the notifier is
    // gone.
    if (!alive || load != m_loads || !SessionGeneration::isCurrent(session))
        co_return;
    setState(std::move(next));
}

QCoro::Task<bool> TransactionTemplateNotifier::reloadAfter(QCoro::Task<bool> change)
{
    const auto alive = lifetime();
    const bool done = co_await std::move(change);
    // A refused change leaves the state alone, and a notifier that died meanwhile is not reloaded;
    // the answer is returned in both cases.
    if (done && alive)
        co_await loadTemplates();
    co_return done;
}

QCoro::Task<bool> TransactionTemplateNotifier::saveTemplate(TransactionTemplate t)
{
    return reloadAfter(m_service->saveTemplate(std::move(t)));
}

QCoro::Task<bool> TransactionTemplateNotifier::deleteTemplate(QString id)
{
    return reloadAfter(m_service->deleteTemplate(std::move(id)));
}

QCoro::Task<bool> TransactionTemplateNotifier::markTemplateAsUsed(QString id)
{
    return reloadAfter(m_service->markTemplateAsUsed(std::move(id)));
}
