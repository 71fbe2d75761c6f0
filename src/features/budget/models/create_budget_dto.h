#pragma once
// The body of a budget create or update request. The threshold goes out as
// "alertePourcentage" and the two ids as decimal text: the server's contract.
#include "features/budget/models/budget_periode.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <optional>

class CreateBudgetDto {
  public:
    QString name;
    std::optional<QString> description; // no caller sets it
    qint64 walletId = 0;                // the first selected wallet
    QList<qint64> walletIds;
    qint64 categoryId = 0;
    double montant = 0;
    BudgetPeriode periode = BudgetPeriode::monthly;
    QDate dateDebut;
    QDate dateFin;
    qint64 alertePourcentage = 80;
    std::optional<QString> couleur; // no caller sets it
    // The device's offset from UTC ("+03:00"); left unset, it is taken from
    // the clock when the body is written.
    std::optional<QString> timezone;

    QJsonObject toJson() const;

    // "+03:00", "-05:30": "+" for zero and east of UTC.
    static QString offsetText(int offsetSeconds);
};
