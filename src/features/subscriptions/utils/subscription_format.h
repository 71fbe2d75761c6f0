#pragma once
// Texts of the subscription views: amounts, due days, changes and rates. The
// language argument is a language code: "fr" is French, any other English.
#include "features/subscriptions/models/detected_subscription.h"
#include "features/subscriptions/models/payment_rate.h"
#include "features/subscriptions/models/reference_price.h"

#include <QDate>
#include <QString>

// "Mensuel", "Monthly"...
QString cycleName(SubscriptionCycle cycle, const QString& language);
// "15 000 MGA", "12.50 EUR": whole amounts and MGA without decimals.
QString formatSubscriptionAmount(const QString& currency, double amount);
// "Aujourd'hui", "En retard · 3 j", "Dans 12 j", "Le 5 mars", "Dernier : mars 2025"...
QString dueLabel(const DetectedSubscription& subscription, const QString& language);
// "+12.5 %", "−3.0 %" (minus sign), "+12,5 %" in French.
QString formatChange(double percentage, const QString& language);
// "mercredi 5 mars", "Wednesday, March 5".
QString longDate(const QDate& date, const QString& language);
// "5 mars 2025", "Mar 5, 2025".
QString shortDate(const QDate& date, const QString& language);
// "1 € = 4 950 MGA".
QString formatRate(const PaymentRate& rate, const ReferencePrice& referencePrice, const QString& currency);
// "€", "$" and "£" for EUR, USD and GBP in any case, else the code unchanged.
QString currencySymbol(const QString& currency);
