#pragma once
// The amount text of the desktop planning views: "−1 500 MGA", or "•••• MGA"
// while amounts are hidden (whatever the amount and its sign).
#include <QString>

QString planningMoney(const QString& currency, double amount, bool hidden);
// The same, hidden or not as the hide-amounts setting says now.
QString planningMoney(const QString& currency, double amount);
