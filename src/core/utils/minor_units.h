#pragma once
// Money sums that do not drift: each amount is taken in the currency's minor
// unit (cents; thousandths for USDT, whose small amounts show three decimals)
// and added as a whole number, so long histories give the same total in any
// order and totals compare exactly.
#include <QString>
#include <QtGlobal>

// How many decimals the minor unit of `currency` has.
int minorUnitDecimals(const QString& currency);
// `amount` rounded half away from zero to the currency's minor unit.
double roundToMinorUnit(double amount, const QString& currency);

class MinorUnitSum {
  public:
    explicit MinorUnitSum(int decimals = 2);

    void add(double amount);
    double value() const;

  private:
    double m_scale;
    qint64 m_units = 0;
};
