#pragma once
// Whether a transaction type counts as an income: never a transfer type;
// otherwise when its English name, lower-cased, holds "income", "revenue" or
// "salary". Types carry no other marker of their direction.
class TransactionType;

bool isIncomeType(const TransactionType& type);
