#pragma once
// The signed effect of a transaction on the user's money: positive when money
// comes in, negative when it goes out, 0 when the total does not change.
// Fees are not included.
class Transaction;

double transactionFlow(const Transaction& transaction);

// The fee that left the user's wallets with the transaction: any positive fee
// but an income's.
double transactionFeeOut(const Transaction& transaction);

// The flow with that fee taken off: what every sum of money out or net change
// adds, so that it follows the balances.
double transactionFlowWithFee(const Transaction& transaction);
