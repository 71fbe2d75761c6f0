#include "features/transactions/providers/transaction_template_providers.h"

#include "core/platform/crash_hooks.h"

const Provider<std::shared_ptr<TransactionTemplateService>> transactionTemplateServiceProvider([](Ref&) {
    return std::make_shared<TransactionTemplateService>();
});

const NotifierProvider<TransactionTemplateNotifier> transactionTemplateNotifierProvider([](Ref& ref) {
    auto notifier =
        std::make_shared<TransactionTemplateNotifier>(ref.watch(transactionTemplateServiceProvider));
    startDetached(notifier->loadTemplates());
    return notifier;
});
