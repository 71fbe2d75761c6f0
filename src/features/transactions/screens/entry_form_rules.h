#pragma once
// The rules the entry forms share: how they write an amount back into a
// field, which transaction type a new expense, income or transfer takes, the
// date texts and the messages after a save.
#include "core/utils/app_exception.h"
#include "features/transactions/models/recurrence_config.h"
#include "features/transactions/models/transaction_type.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

enum class EntryKind { expense, income, transfer };

// Two decimals, then ".00" dropped or a last "0" dropped, and the integer
// part grouped by threes with plain blanks: 1500 → "1 500", 2500.5 →
// "2 500.5", -12000 → "-12 000". parseAmountInput reads it back.
QString entryAmountText(double amount);

// The server's list has no kind marker, so the type is found by its English
// name. An expense takes the first non-transfer type naming "purchase" or
// "expense", else the first type that is neither a transfer nor an income; an
// income the first non-transfer type naming "income" or "revenue", else the
// first income type; a transfer the first transfer type. Nothing else is taken:
// a list without a fitting type gives none.
std::optional<TransactionType> entryTypeFor(EntryKind kind, const QList<TransactionType>& types);

// The list holds no type of the kind; nothing was sent.
class NoMatchingTypeError : public AppException {
  public:
    NoMatchingTypeError() : AppException(QStringLiteral("No transaction type fits this operation")) {}
    static inline const QString kTextKey = QStringLiteral("no_matching_transaction_type");
};

// entryTypeFor, or NoMatchingTypeError.
TransactionType requireEntryType(EntryKind kind, const QList<TransactionType>& types);

// The present moment in the clock's zone.
QDateTime entryNow();

// "05 mars 2026, 14:30" / "05 Mar 2026, 14:30"; `shortYear` writes "26".
QString entryDateText(const QDateTime& date, bool french, bool shortYear = false);
// "5 mars" in French, "Mar 5" in English.
QString entryDayText(const QDateTime& date, bool french);

// The message after a successful save: none for a one-off entry, the planned
// text for a rule of frequency "once", the recurring text for any other rule.
QString entrySavedText(EntryKind kind, const std::optional<RecurrenceConfig>& rule, const QDateTime& date,
                       bool french);
