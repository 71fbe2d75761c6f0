#pragma once
// The templates client and the application-wide templates state, which starts
// loading every template as soon as it is first read.
#include "core/providers/provider_container.h"
#include "features/transactions/providers/transaction_template_notifier.h"
#include "features/transactions/services/transaction_template_service.h"

#include <memory>

extern const Provider<std::shared_ptr<TransactionTemplateService>> transactionTemplateServiceProvider;
extern const NotifierProvider<TransactionTemplateNotifier> transactionTemplateNotifierProvider;
