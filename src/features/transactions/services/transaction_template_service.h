#pragma once
// The REST client of the user's transaction templates. Loading throws on any
// failure so that a failed load never reads as "no templates"; the changes
// answer whether the server took them.
#include "core/services/auth_storage_service.h"
#include "features/transactions/models/transaction_template.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <optional>

class TransactionTemplateService {
  public:
    TransactionTemplateService();
    explicit TransactionTemplateService(AuthStorageService storage);

    // The templates in the server's order, of one type ("expense", "income")
    // when one is given. Throws AppException "AUTH_REQUIRED" without a stored
    // user, HttpError (BadResponse) on a status other than 200, AppException
    // for an unreadable answer, and passes transport failures on.
    QCoro::Task<QList<TransactionTemplate>>
    getAllTemplates(std::optional<QString> templateType = std::nullopt);
    // False without a stored user, on a failure status or any error.
    QCoro::Task<bool> saveTemplate(TransactionTemplate t);
    QCoro::Task<bool> deleteTemplate(QString id);
    QCoro::Task<bool> markTemplateAsUsed(QString id);

  private:
    AuthStorageService m_storage;
};
