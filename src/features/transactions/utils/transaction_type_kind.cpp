/*
 * Rules out transfers before it looks at the name; a type without an English name is no income.
 */
#include "features/transactions/utils/transaction_type_kind.h"

#include "features/transactions/models/transaction_type.h"

bool isIncomeType(const TransactionType& type)
{
    if (type.isTransfer)
        return false;
    const QString name = type.value.value(QStringLiteral("en")).toLower();
    return name.contains(u"income") || name.contains(u"revenue") || name.contains(u"salary");
}
