#include "features/transactions/services/transaction_socket_service.h"

#include "core/models/json_reader.h"
#include "core/services/session_resets.h"

namespace {
// An id given as a number, or as the "transactionId" number of an object.
std::optional<qint64> deletedId(const QJsonValue& payload)
{
    if (payload.isObject())
        return Json::integer(payload.toObject().value(QStringLiteral("transactionId")));
    return Json::integer(payload);
}

[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("transaction channel"),
                       [] { TransactionSocketService::instance().disconnect(); });
    return true;
}();
} // namespace

TransactionSocketService::TransactionSocketService() : UserRoomChannel(QStringLiteral("/transaction")) {}

TransactionSocketService& TransactionSocketService::instance()
{
    // Never destroyed: listeners may outlive any order of static destruction.
    static auto* service = new TransactionSocketService;
    return *service;
}

void TransactionSocketService::handleEvent(const QString& event, const QJsonArray& args)
{
    const QJsonValue payload = firstArgument(args);
    const bool created = event == u"transactionCreated";
    if (created || event == u"transactionUpdated") {
        if (!payload.isObject())
            return;
        std::optional<Transaction> row;
        try {
            row = Transaction::fromJson(payload.toObject());
        } catch (const std::exception&) {
            return; // a row that does not read is dropped; the channel goes on
        }
        if (!isChannelUser(row->userId))
            return;
        deliverLater([this, row = *row, created] {
            if (created)
                emit onTransactionCreated(row);
            else
                emit onTransactionUpdated(row);
        });
    } else if (event == u"transactionDeleted") {
        if (const std::optional<qint64> id = deletedId(payload))
            deliverLater([this, id = *id] { emit onTransactionDeleted(id); });
    }
}
