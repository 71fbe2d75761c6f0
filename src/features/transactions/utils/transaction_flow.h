#pragma once
// The signed effect of a transaction on the user's money: positive when money
// comes in, negative when it goes out, 0 when the total does not change.
// Fees are not included.
class Transaction;

double transactionFlow(const Transaction& transaction);
