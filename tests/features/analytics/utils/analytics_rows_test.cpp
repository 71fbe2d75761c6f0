/*
 * Checks the steps that choose which transactions the analytics work on: listing the currencies
 * present, settling on one of them, and keeping the rows of that currency that fall in a period
 * and are not in the future. The last test compares a day number computed from a timestamp with
 * Qt's own calendar. The rows come from make, where a case sets just the fields it is about.
 */
#include "features/analytics/analytics_test_rows.h"
#include "features/analytics/utils/analytics_rows.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace analytics_test;

namespace {
// TransactionRefs yields pointers to rows, so the list they came from must still exist here.
QList<qint64> ids(const TransactionRefs& rows)
{
    QList<qint64> result;
    for (const Transaction* row : rows)
        result.append(row->id);
    return result;
}
} // namespace

TEST(AnalyticsRows, CurrenciesPutMgaFirstThenCodeOrder)
{
    EXPECT_EQ(analyticsDevises({}), QStringList{"MGA"});
    // MGA comes first when present but is not added to a list that has other currencies; it stands
    // alone for an empty history.
    EXPECT_EQ(analyticsDevises(make({{.devise = "EUR"}, {.devise = "EUR"}})), QStringList{"EUR"});
    EXPECT_EQ(analyticsDevises(make({{.devise = "USD"}, {.devise = "EUR"}, {.devise = "MGA"}})),
              (QStringList{"MGA", "EUR", "USD"}));
    // A row without wallet, or whose wallet has no currency, counts as MGA;
    // pending rows list their currency too.
    EXPECT_EQ(analyticsDevises(make({{.id = -4, .devise = "USDT"}, {.walletName = "Cash"}, {}})),
              (QStringList{"MGA", "USDT"}));
}

TEST(AnalyticsRows, ManyCurrenciesAreEachListedOnce)
{
    std::vector<Row> rows;
    QStringList expected = {"MGA"};
    for (int i = 0; i < 40; ++i) {
        // Codes C00 to C19, each produced twice. The zero padding makes text order equal to the
        // order of creation, so the expected list needs no sorting.
        const QString code = QStringLiteral("C%1").arg(i % 20, 2, 10, QLatin1Char('0'));
        rows.push_back({.devise = code});
        if (i < 20)
            expected.append(code);
    }
    // A row without a wallet brings in MGA last, yet it must be listed first.
    rows.push_back({});
    EXPECT_EQ(analyticsDevises(make(rows)), expected);
}

TEST(AnalyticsRows, PickedCurrencyHoldsOnlyWhileListed)
{
    const QStringList devises = {"MGA", "EUR"};
    EXPECT_EQ(selectedAnalyticsDevise(devises, std::nullopt), "MGA");
    EXPECT_EQ(selectedAnalyticsDevise(devises, QString("EUR")), "EUR");
    EXPECT_EQ(selectedAnalyticsDevise(devises, QString("USD")), "MGA");
    // The fallback is the first listed currency, not MGA as such.
    EXPECT_EQ(selectedAnalyticsDevise({"EUR"}, QString("MGA")), "EUR");
}

TEST(AnalyticsRows, PeriodKeepsConfirmedPastRowsOfItsCurrency)
{
    const AnalyticsPeriod period{at(2025, 3, 1, 0), at(2025, 3, 16, 0)};
    const QDateTime now = at(2025, 3, 15, 12);
    // Each row tests one limit around a period starting on 1 March and a now of 15 March, 12:00. A
    // negative id marks a pending row.
    const QList<Transaction> rows = make({
        {.id = 1, .when = at(2025, 3, 1, 0)},                    // exactly at the start
        {.id = 2, .when = at(2025, 3, 16, 0)},                   // exactly at the end
        {.id = 3, .when = at(2025, 2, 28, 23)},                  // before
        {.id = 4, .when = at(2025, 3, 15, 13)},                  // later today
        {.id = -5, .when = at(2025, 3, 10)},                     // pending
        {.id = 6, .when = at(2025, 3, 10), .devise = "EUR"},     // other currency
        {.id = 7, .when = at(2025, 3, 15, 12)},                  // exactly now
        {.id = 8, .when = at(2025, 3, 5), .walletName = "Cash"}, // wallet without currency
        // The same instant written with another offset still counts.
        {.id = 9, .when = at(2025, 3, 1, 0).toTimeZone(QTimeZone::utc())},
    });
    // The start and the present moment are included. Row 2 sits on the exclusive end and is also
    // later than now. Row 8 counts as MGA because its wallet names no currency.
    EXPECT_EQ(ids(analyticsInRange(rows, period, "MGA", now)), (QList<qint64>{1, 7, 8, 9}));
    EXPECT_EQ(ids(analyticsInRange(rows, period, "EUR", now)), QList<qint64>{6});
}

TEST(AnalyticsRows, DayNumberIsTheCalendarDayOfTheRowsOwnOffset)
{
    // Times where a shortcut would give the wrong day: 01:00 in Antananarivo is still the previous
    // day in UTC, and 23:00 UTC on 31 December 1969 is -3 600 seconds, which a division rounding
    // toward zero would put on 1 January 1970. The last one starts from an hour skipped in Paris
    // and is turned into a fixed two-hour offset.
    const QList<QDateTime> instants = {
        at(2025, 3, 1, 1), // 22:00 UTC the day before
        at(2025, 3, 1, 23),
        QDateTime(QDate(1969, 12, 31), QTime(23, 0), QTimeZone::utc()),
        QDateTime(QDate(2025, 3, 1), QTime(0, 30), QTimeZone(-5 * 3600)),
        QDateTime(QDate(2025, 3, 30), QTime(2, 30), QTimeZone("Europe/Paris")).toOffsetFromUtc(7200),
    };
    for (const QDateTime& when : instants)
        EXPECT_EQ(analyticsJulianDay(when), when.date().toJulianDay())
            << when.toString(Qt::ISODate).toStdString();
}
