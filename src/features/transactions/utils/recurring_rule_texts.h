#pragma once
// The texts that the recurring-rules table, its edit sheet and the upcoming
// card write for a stored rule: its title, when it runs next, why it is
// paused, its amount and currency. Days are counted in calendar days in the
// clock's time zone, so a daylight-saving change never shifts "tomorrow".
#include "features/transactions/models/recurring_transaction.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

// The description; else the category's name in `lang`, else its French name;
// else "Revenu"/"Income", "Transfert"/"Transfer" or "Dépense"/"Expense" by kind.
QString recurringRuleTitle(const RecurringTransaction& rule, const QString& lang);
// Whole calendar days from today to the day of `dateTime`, both in the clock's zone.
int daysFromToday(const QDateTime& dateTime);
// "Aujourd'hui à 07:05", "Demain à …", else "EEE d MMM à HH:mm" ("Today at", "Tomorrow at", " at ").
QString recurringWhenLabel(const QDateTime& dateTime, const QString& lang);
// "En pause", "En pause : portefeuille désactivé" or "Mise en pause automatiquement".
QString recurringPausedReasonLabel(const std::optional<QString>& reason, bool french);
// Up to six decimals, trailing zeros dropped, thousands apart with spaces: 1 234 567.891.
QString formatRecurringAmount(double amount);
// The currency of the rule's wallet, "MGA" when it has none.
QString recurringCurrency(const RecurringTransaction& rule);

// The fixed look of a kind ("income", "transfer", "expense").
struct RecurringKindLook {
    QString icon;
    QColor color;
    QString sign; // "+", "" or "-"
};
RecurringKindLook recurringKindLook(const QString& kind);
