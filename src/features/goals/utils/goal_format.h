#pragma once
// Pure helpers shared by the goal screens: amounts and percentages in the
// goals' own format, month and day labels, deadline phrases, month counting,
// what can be known of feasibility without the server, example names, the
// icon vocabulary and the texts of the goal error codes. The language is a
// code: "fr" is French, any other code English. "Today" is the platform
// clock's date in its time zone.
#include "features/goals/models/goal.h"

#include <QDate>
#include <QStringList>
#include <exception>
#include <optional>

// formatZelkAmount's text: digits grouped by three with spaces, two decimals
// when there are cents, in any currency.
QString formatGoalNumber(double amount, const QString& devise);
// formatGoalNumber, a space, then the currency code as given.
QString formatGoalAmount(double amount, const QString& devise);
// "66 %": the fraction as a whole percent, rounded down, within 0..100. The
// fraction is read as the decimal it stands for, so 0.58 reads 58 %; every
// goal percent, a card's or the overall one, goes through it.
QString formatPercent(double progress);

// "mars 2027" / "March 2027".
QString monthYear(const QDate& date, const QString& languageCode);
// "5 mars 2027" / "Mar 5, 2027".
QString goalShortDate(const QDate& date, const QString& languageCode);
// The deadline phrase of a goal card ("March 2027 · in 3 months").
QString deadlineLine(const Goal& goal, const QString& languageCode);
// How far the day is from today ("dans 2 jours", "in 3 months", "past due").
QString relativeDeadline(const QDate& date, const QString& languageCode);
// Today in the platform clock's time zone, the day every goal phrase counts from.
QDate goalToday();
// Whole months from today to the day: 0 when it has passed, at least 1 otherwise.
int monthsUntil(const QDate& date);
// The amount to set aside each month to meet the deadline, or none.
std::optional<double> monthlyNeededFor(const std::optional<QDate>& deadline, double remaining);
// What is known without the server's plan; none when the plan decides.
std::optional<GoalFeasibility> localFeasibility(const Goal& goal);

// Three example names for a goal of that kind.
QStringList kindNameSuggestions(GoalKind kind, const QString& languageCode);

// The 24 icon keys a goal may carry, in the form's order.
const QStringList& goalIconKeys();
// The default icon key of a kind ("savings", "shopping", "rocket", "emergency", "flag").
QString kindIconKey(GoalKind kind);
// The Material Icons glyph name of the kind's default icon.
QString kindIcon(GoalKind kind);
// The glyph name to show for a goal's icon key (trimmed); unknown keys show the kind's.
QString goalIconData(const std::optional<QString>& iconKey, GoalKind kind);
// The trimmed key when it is one of the 24 keys, else none.
std::optional<QString> normalizeGoalIconKey(const std::optional<QString>& text);

// The user's sentence for a failed goal operation: the goal codes' own texts,
// else the application's error mapper with "unable to reach Zelk" as fallback.
QString goalErrorMessage(const std::exception& error, const QString& languageCode);
QString goalErrorMessage(const std::exception_ptr& error, const QString& languageCode);
