/*
 * Checks the desktop history: which rows pass the period, kind, wallet and text filters, and how
 * the rows left are totalled and grouped into days. The free functions apply these rules row by
 * row and are tested first, with small hand-made lists. HistoryIndex gives the same answers
 * faster: prepare takes a list and a language, filter returns positions in that list, and totals
 * and days work on those positions. Its tests use the free functions as the reference, so a rule
 * changed in one place has to change in the other.
 */
#include "features/transactions/utils/desktop_history.h"
#include "features/transactions/utils/search_query.h"
#include "features/transactions/utils/transaction_search.h"
#include "support/qt_printers.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
const QString kMinus = QString(QChar(0x2212));

// The currency defaults to MGA, the one that totals and day nets prefer, so tests name a currency
// only when they want another.
Wallet wallet(qint64 id, const QString& name, const QString& devise = QStringLiteral("MGA"))
{
    Wallet w;
    w.id = id;
    w.name = name;
    w.devise = devise;
    return w;
}

TransactionCategory category(const QString& type, const QString& fr, const QString& en)
{
    TransactionCategory c;
    c.id = type == u"income" ? 6 : 1;
    c.type = type;
    c.value = {{QStringLiteral("fr"), fr}, {QStringLiteral("en"), en}};
    return c;
}

TransactionType transferType()
{
    TransactionType t;
    t.id = 3;
    t.isTransfer = true;
    return t;
}

// Fills both the plain wallet id and the nested wallet record. Without a category the row stays
// neither income nor expense, and no transaction type is set, so callers add one for transfers.
Transaction row(qint64 id, const QDateTime& date, double montant,
                const std::optional<TransactionCategory>& c = {},
                const Wallet& w = wallet(1, QStringLiteral("Espèces")))
{
    Transaction t;
    t.id = id;
    t.dateTransaction = date;
    t.montant = montant;
    t.walletId = w.id;
    t.wallet = w;
    if (c)
        t.categorie = *c;
    return t;
}

// Noon by default, well away from midnight, so only tests that pass an hour deal with day limits.
QDateTime at(int y, int m, int d, int h = 12, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Both ends are given as id and as nested record, since the wallet filter and the search look at
// the records. The date and the amount are fixed, so several of these tie when sorted by date.
Transaction internalTransfer(qint64 id, const Wallet& from, const Wallet& to)
{
    Transaction t = row(id, at(2026, 3, 10), 1000, std::nullopt, from);
    t.type = transferType();
    t.isFeeInternal = true;
    t.walletReceiverId = to.id;
    t.walletReceiver = to;
    return t;
}
} // namespace

TEST(DesktopHistory, PeriodsRollOverTheYearAndOnlyLastMonthHasAnEnd)
{
    // Each case gives the first day inside the period, tested at 00:00, and the day before it,
    // tested at 23:59. Three months include the current one: from 15 January 2026 they reach back
    // over November and December 2025, so the month number has to roll into the previous year.
    const struct {
        QDateTime now;
        HistoryPeriod period;
        QDate inside;
        QDate before;
    } cases[] = {
        {at(2026, 1, 15), HistoryPeriod::lastMonth, QDate(2025, 12, 1), QDate(2025, 11, 30)},
        {at(2026, 1, 15), HistoryPeriod::threeMonths, QDate(2025, 11, 1), QDate(2025, 10, 31)},
        {at(2026, 2, 15), HistoryPeriod::threeMonths, QDate(2025, 12, 1), QDate(2025, 11, 30)},
        {at(2026, 3, 14), HistoryPeriod::month, QDate(2026, 3, 1), QDate(2026, 2, 28)},
        {at(2026, 3, 14), HistoryPeriod::year, QDate(2026, 1, 1), QDate(2025, 12, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        EXPECT_TRUE(historyInPeriod(QDateTime(c.inside, QTime(0, 0)), c.period, c.now));
        EXPECT_FALSE(historyInPeriod(QDateTime(c.before, QTime(23, 59)), c.period, c.now));
    }
    // An operation of next week passes every period but last month.
    const QDateTime nextWeek = at(2026, 3, 21);
    for (HistoryPeriod p :
         {HistoryPeriod::month, HistoryPeriod::threeMonths, HistoryPeriod::year, HistoryPeriod::all})
        EXPECT_TRUE(historyInPeriod(nextWeek, p, at(2026, 3, 14)));
    EXPECT_FALSE(historyInPeriod(nextWeek, HistoryPeriod::lastMonth, at(2026, 3, 14)));
    // The end of last month is exclusive: midnight on 1 March already belongs to March.
    EXPECT_FALSE(historyInPeriod(at(2026, 3, 1, 0, 0), HistoryPeriod::lastMonth, at(2026, 3, 14)));
}

TEST(DesktopHistory, KindsAndWalletFilterFollowTheNestedRecords)
{
    const Wallet a = wallet(1, QStringLiteral("A"));
    const Wallet b = wallet(2, QStringLiteral("B"));
    const Transaction transfer = internalTransfer(1, a, b);
    Transaction incomeOut = row(2, at(2026, 3, 9), 50, category("income", "Salaire", "Salary"));
    // With an external fee flag a row of an income category counts as income and as expense at
    // once, so the kinds do not exclude each other.
    incomeOut.isFeeExternal = true;
    // Neither category nor type is set, so this row matches neither income nor expense.
    Transaction bare = row(3, at(2026, 3, 8), 70);
    Transaction plainIds = row(4, at(2026, 3, 8), 70);
    // Leaves walletId at 1 but removes the nested record, to tell the two sources apart in the
    // wallet filter.
    plainIds.wallet.reset();

    EXPECT_TRUE(historyOfKind(transfer, HistoryKind::transfer));
    EXPECT_FALSE(historyOfKind(transfer, HistoryKind::expense));
    EXPECT_FALSE(historyOfKind(transfer, HistoryKind::income));
    EXPECT_TRUE(historyOfKind(incomeOut, HistoryKind::income));
    EXPECT_TRUE(historyOfKind(incomeOut, HistoryKind::expense));
    EXPECT_FALSE(historyOfKind(bare, HistoryKind::expense));
    EXPECT_FALSE(historyOfKind(bare, HistoryKind::income));

    EXPECT_TRUE(historyInWallet(transfer, 1));
    EXPECT_TRUE(historyInWallet(transfer, 2));
    EXPECT_FALSE(historyInWallet(transfer, 9));
    // Only the nested wallet counts, not the plain id.
    EXPECT_FALSE(historyInWallet(plainIds, 1));
    EXPECT_TRUE(historyInWallet(plainIds, std::nullopt));
}

// The history's search and the toolbar's find an amount however its digits
// are typed: with or without the grouping blank, "." or "," before the cents,
// with or without their last zero, and by the whole number.
TEST(DesktopHistory, AnAmountIsFoundHoweverItIsTypedAsByTheToolbarSearch)
{
    // The amounts overlap on purpose. "2300" is also part of 12300.05 and finds all three rows,
    // while "2300.5" finds only the first. "12300.05" checks that the zero in the cents is kept.
    const QList<Transaction> history{row(1, at(2026, 3, 10), 2300.5), row(2, at(2026, 3, 11), 2300),
                                     row(3, at(2026, 3, 12), 12300.05)};
    const struct {
        const char* query;
        QSet<qint64> found;
    } cases[] = {
        {"2 300.50", {1}}, {"2300.5", {1}},     {"2300.50", {1}},     {"2300,50", {1}},
        {"2 300,5", {1}},  {"2300", {1, 2, 3}}, {"2 300", {1, 2, 3}}, {"12300.05", {3}},
    };
    for (const auto& c : cases) {
        const QString query = QString::fromUtf8(c.query);
        SCOPED_TRACE(query.toStdString());
        // Sets are compared because only membership matters here. Both searches run on the same
        // query, so a difference between them shows up as a failure of one line.
        QSet<qint64> inHistory, toolbar;
        for (const Transaction& t :
             filterHistory(history, {.query = query}, QStringLiteral("fr"), at(2026, 3, 14)))
            inHistory.insert(t.id);
        for (const Transaction& t : TransactionSearch::results(history, query))
            toolbar.insert(t.id);
        EXPECT_EQ(inHistory, c.found);
        EXPECT_EQ(toolbar, c.found);
    }
}

TEST(DesktopHistory, SearchJoinsTheTextsAndFoldsAccentsAsTheToolbarSearchDoes)
{
    Transaction cafe = row(1, at(2026, 3, 10), 12500, category("expense", "Alimentation", "Food"));
    cafe.description = QStringLiteral("Café");
    Place place;
    place.name = QStringLiteral("Analakely");
    cafe.place = place;
    // One day later than the first row and with 0.4 more, so "12500" finds both and the newer one
    // comes first.
    Transaction odd = row(2, at(2026, 3, 11), 12500.4);
    const QList<Transaction> history{cafe, odd};
    // Collects ids in the order returned, so these checks cover sorting as well as matching.
    const auto ids = [&](const QString& query, const QString& code = QStringLiteral("fr")) {
        QList<qint64> found;
        for (const Transaction& t : filterHistory(history, {.query = query}, code, at(2026, 3, 14)))
            found.append(t.id);
        return found;
    };
    EXPECT_EQ(ids(QStringLiteral("12 500")), (QList<qint64>{2, 1}));
    EXPECT_EQ(ids(QStringLiteral("12500")), (QList<qint64>{2, 1}));
    EXPECT_EQ(ids(QStringLiteral("CAFÉ")), (QList<qint64>{1}));
    // The toolbar search's rule: accents fold on both sides, whichever side has them.
    for (const QString& query : {QStringLiteral("cafe"), QStringLiteral("CAFE"), QStringLiteral("càfè")})
        EXPECT_EQ(ids(query), (QList<qint64>{1})) << query.toStdString();
    // Crosses an accented and a plain text with an accented and a plain query; the four pairs must
    // match in both searches.
    for (const QString& text : {QStringLiteral("Marché"), QStringLiteral("Marche")}) {
        cafe.description = text;
        const QList<Transaction> market{cafe};
        for (const QString& query : {QStringLiteral("marché"), QStringLiteral("marche")}) {
            EXPECT_EQ(filterHistory(market, {.query = query}, QStringLiteral("fr"), at(2026, 3, 14)).size(),
                      1)
                << text.toStdString() << " / " << query.toStdString();
            EXPECT_EQ(TransactionSearch::results(market, query).size(), 1)
                << text.toStdString() << " / " << query.toStdString();
        }
    }
    EXPECT_EQ(ids(QStringLiteral("analakely")), (QList<qint64>{1}));
    // Category names are searched in the given language only: "food" finds nothing in French and
    // the same row in English.
    EXPECT_EQ(ids(QStringLiteral("food")), (QList<qint64>{}));
    EXPECT_EQ(ids(QStringLiteral("food"), QStringLiteral("en")), (QList<qint64>{1}));
    // A query may span two neighbouring parts.
    EXPECT_EQ(ids(QStringLiteral("café alim")), (QList<qint64>{1}));
    // Blanks alone filter nothing but count as an active filter.
    EXPECT_EQ(ids(QStringLiteral("   ")).size(), 2);
    EXPECT_TRUE(HistoryFilter{.query = QStringLiteral("   ")}.active());
}

TEST(DesktopHistory, TotalsShowTheFirstCurrencyOnly)
{
    const Wallet eur = wallet(5, QStringLiteral("Euro"), QStringLiteral("EUR"));
    const Wallet usd = wallet(6, QStringLiteral("Dollar"), QStringLiteral("USD"));
    const auto expense = category("expense", "Alimentation", "Food");
    const auto income = category("income", "Salaire", "Salary");
    // The euro row comes first in the list, yet MGA is the currency shown, and the 20 euros are
    // left out instead of being added to the 7000.
    const QList<Transaction> mixed{row(1, at(2026, 3, 1), 20, income, eur),
                                   row(2, at(2026, 3, 1), 5000, expense),
                                   row(3, at(2026, 3, 1), 7000, income)};
    HistoryTotals totals = historyTotals(mixed, std::nullopt);
    EXPECT_EQ(totals.currency, QStringLiteral("MGA"));
    EXPECT_EQ(totals.moneyIn, 7000);
    EXPECT_EQ(totals.moneyOut, 5000);
    // Without MGA the euro is taken although the dollar row stands first, so the choice does not
    // follow the order of the rows.
    totals = historyTotals({row(1, at(2026, 3, 1), 20, income, usd), row(2, at(2026, 3, 1), 5, expense, eur)},
                           std::nullopt);
    EXPECT_EQ(totals.currency, QStringLiteral("EUR"));
    EXPECT_EQ(totals.moneyOut, 5);
    // An empty list still names a currency, so there is something to show beside a zero.
    totals = historyTotals({}, std::nullopt);
    EXPECT_EQ(totals.currency, QStringLiteral("MGA"));
    EXPECT_EQ(totals.net(), 0);
    // A transfer between own wallets changes nothing; one sent out is money out.
    Transaction sent = row(4, at(2026, 3, 1), 300);
    sent.type = transferType();
    totals = historyTotals({internalTransfer(3, wallet(1, "A"), wallet(2, "B")), sent}, std::nullopt);
    EXPECT_EQ(totals.moneyIn, 0);
    EXPECT_EQ(totals.moneyOut, 300);
}

TEST(DesktopHistory, DaysGroupTheRowsWithTheMgaNet)
{
    const auto expense = category("expense", "Alimentation", "Food");
    const auto income = category("income", "Salaire", "Salary");
    const Wallet eur = wallet(5, QStringLiteral("Euro"), QStringLiteral("EUR"));
    // Rows are given newest first, with the first day ending at 00:00 and the next one starting at
    // 23:59. The euro rows are counted but not added: the 14th nets -5000 and not -4980, and the
    // 13th, holding only euros, still forms a day with net 0.
    const QList<Transaction> rows{row(1, at(2026, 3, 14, 0, 1), 5000, expense),
                                  row(2, at(2026, 3, 14, 0, 0), 20, income, eur),
                                  row(3, at(2026, 3, 13, 23, 59), 20, income, eur)};
    const QList<HistoryDay> days = historyDays(rows, std::nullopt);
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].day, QDate(2026, 3, 14));
    EXPECT_EQ(days[0].net, -5000);
    // A day is a slice of the row list given by a start and a length, not a copy of rows. The
    // second day therefore starts at 2, right after the two rows of the first.
    EXPECT_EQ(days[0].first, 0);
    EXPECT_EQ(days[0].count, 2);
    EXPECT_EQ(days[1].day, QDate(2026, 3, 13));
    EXPECT_EQ(days[1].net, 0);
    EXPECT_EQ(days[1].first, 2);
    EXPECT_EQ(days[1].count, 1);

    const QDate today(2026, 3, 14);
    // The last argument chooses French. The year is added only when it differs from today's, and a
    // future date gets a prefix.
    EXPECT_EQ(historyDayLabel(today, today, true), QStringLiteral("Aujourd'hui"));
    EXPECT_EQ(historyDayLabel(QDate(2026, 3, 13), today, false), QStringLiteral("Yesterday"));
    EXPECT_EQ(historyDayLabel(QDate(2026, 3, 10), today, true), QStringLiteral("Mardi 10 mars"));
    EXPECT_EQ(historyDayLabel(QDate(2025, 3, 10), today, false), QStringLiteral("Monday, March 10, 2025"));
    EXPECT_EQ(historyDayLabel(QDate(2026, 3, 16), today, true), QStringLiteral("Prévu · Lundi 16 mars"));
    // Across a daylight-saving change "yesterday" is still the calendar day before.
    EXPECT_EQ(historyDayLabel(QDate(2026, 3, 28), QDate(2026, 3, 29), true), QStringLiteral("Hier"));
}

// The index against the row-by-row rules, along a session of typing, clearing
// and changing filters (each step may reuse the previous answer).
TEST(DesktopHistory, TheIndexAgreesWithTheRowRulesAsTheUserTypesAndFilters)
{
    const auto expense = category("expense", "Alimentation", "Food");
    const auto income = category("income", "Salaire", "Salary");
    const Wallet a = wallet(1, QStringLiteral("Espèces"));
    const Wallet eur = wallet(5, QStringLiteral("Euro"), QStringLiteral("EUR"));
    QList<Transaction> history;
    const QStringList descriptions{"Taxi ville", "Tarte", "Loyer", "Salaire", "Thé", "taxi-be"};
    // The remainders 3, 4, 5, 6 and 9 mix months, categories, wallets, missing descriptions and
    // transfers, so that filters overlap in many ways. One row in six has no description.
    for (int i = 0; i < 60; ++i) {
        // Dates go back and forth and repeat, so that the order has ties.
        Transaction t = row(i + 1, at(2026, 1 + i % 3, 1 + (i * 7) % 28, 8 + i % 5), 1000 + i * 250,
                            i % 4 == 0 ? std::optional(income) : std::optional(expense), i % 5 ? a : eur);
        if (i % 6 != 5)
            t.description = descriptions[i % descriptions.size()];
        // Replaces the whole row, dropping its description, category and date. These rows share
        // one date and so must keep their list order among themselves.
        if (i % 9 == 0)
            t = internalTransfer(i + 1, a, wallet(2, QStringLiteral("Mobile")));
        history.append(t);
    }
    const QDateTime now = at(2026, 3, 14);
    HistoryIndex index;
    // The plain way to the answer: test each row with the single-row functions, then sort. The ids
    // check the order, and the rows feed the reference totals and days.
    const auto reference = [&](const HistoryFilter& f) {
        QList<qint64> ids;
        const SearchQuery query(f.query);
        QList<Transaction> kept;
        for (const Transaction& t : history) {
            if (historyInWallet(t, f.walletId) && historyInPeriod(t.dateTransaction, f.period, now) &&
                historyOfKind(t, f.kind) &&
                (query.isEmpty() ||
                 query.matches(historySearchText(t, QStringLiteral("fr")), amountSearchDigits(t))))
                kept.append(t);
        }
        // The sort has to be stable: rows with equal dates keep their place in the list, and the
        // index is held to the same order.
        std::stable_sort(kept.begin(), kept.end(), [](const Transaction& x, const Transaction& y) {
            return x.dateTransaction > y.dateTransaction;
        });
        for (const Transaction& t : kept)
            ids.append(t.id);
        return std::pair(ids, kept);
    };
    // The steps change one shared filter, so a setting lasts until a later step replaces it and
    // their order matters. Going from "ta" to "tax" can only narrow the result, but going back to
    // "ta" must bring rows back, which a reused answer alone could not do.
    HistoryFilter f;
    const std::function<void()> steps[] = {
        [&] { f.query = "t"; },
        [&] { f.query = "ta"; },
        [&] { f.query = "tax"; },
        [&] { f.query = "ta"; },
        [&] { f.query = ""; },
        [&] { f.kind = HistoryKind::expense; },
        [&] { f.query = "ta"; },
        [&] { f.period = HistoryPeriod::lastMonth; },
        [&] { f.query = "tar"; },
        [&] { f.walletId = 5; },
        [&] { f.kind = HistoryKind::all; },
        [&] {
            f.walletId = 2;
            f.query = " ";
        },
        [&] {
            // The text runs across the names of the two wallets of a transfer, while wallet 2 is
            // still the filter from the step before.
            f.kind = HistoryKind::transfer;
            f.query = "espèces mob";
        },
        [&] { f = HistoryFilter{}; },
        // Typing an amount: its digits are looked for, whatever the marks between them.
        [&] { f.query = "1"; },
        [&] { f.query = "1 2"; },
        [&] { f.query = "1 250,"; },
        [&] { f.query = "."; },
        [&] { f.query = ".5"; },
        [&] { f.query = "taxi 1"; },
    };
    for (size_t step = 0; step < std::size(steps); ++step) {
        steps[step]();
        SCOPED_TRACE(testing::Message() << "step " << step << " query '" << f.query.toStdString() << "'");
        // Called again at each step with the same list and language. This must not disturb the
        // answers, whether or not anything is kept from the step before.
        index.prepare(history, QStringLiteral("fr"));
        // The result holds positions in the prepared list, not ids. They make sense only for that
        // list, so they are looked up in history below.
        const QList<int> shown = index.filter(f, now);
        QList<qint64> ids;
        QList<Transaction> rows;
        for (const int r : shown) {
            ids.append(history[r].id);
            rows.append(history[r]);
        }
        const auto [expectedIds, expectedRows] = reference(f);
        EXPECT_EQ(ids, expectedIds);
        const HistoryTotals totals = index.totals(shown, f.walletId);
        const HistoryTotals expectedTotals = historyTotals(expectedRows, f.walletId);
        EXPECT_EQ(totals.currency, expectedTotals.currency);
        EXPECT_DOUBLE_EQ(totals.moneyIn, expectedTotals.moneyIn);
        EXPECT_DOUBLE_EQ(totals.moneyOut, expectedTotals.moneyOut);
        const QList<HistoryDay> days = index.days(shown, f.walletId);
        const QList<HistoryDay> expectedDays = historyDays(expectedRows, f.walletId);
        // Stops here when the lengths differ, because the loop reads both lists at the same
        // position.
        ASSERT_EQ(days.size(), expectedDays.size());
        for (qsizetype i = 0; i < days.size(); ++i) {
            EXPECT_EQ(days[i].day, expectedDays[i].day);
            EXPECT_EQ(days[i].first, expectedDays[i].first);
            EXPECT_EQ(days[i].count, expectedDays[i].count);
            EXPECT_DOUBLE_EQ(days[i].net, expectedDays[i].net);
        }
    }
    // Another list, or the same one grown, is indexed again.
    QList<Transaction> grown = history;
    // Dated 20 March. The other "Tarte" rows fall in February, since their i leaves remainder 1
    // when divided by 3, so this one must come first if it was indexed.
    Transaction late = row(999, at(2026, 3, 20), 5, expense);
    late.description = QStringLiteral("Tarte");
    grown.append(late);
    index.prepare(grown, QStringLiteral("fr"));
    const QList<int> shown = index.filter({.query = QStringLiteral("tarte")}, now);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(grown[shown.first()].id, 999);
    // The language changes the category names searched.
    EXPECT_TRUE(index.filter({.query = QStringLiteral("food")}, now).isEmpty());
    // Same list, other language: the texts built for French must not be used again.
    index.prepare(grown, QStringLiteral("en"));
    const qsizetype expenses = index.filter({.kind = HistoryKind::expense}, now).size();
    EXPECT_GT(expenses, 0);
    // Each row with the expense category has the English name "Food" and no other row does, so the
    // text search and the kind filter must agree in number. The check above rules out that both
    // are zero.
    EXPECT_EQ(index.filter({.query = QStringLiteral("food")}, now).size(), expenses);
}

// A long history's texts are built in runs side by side: rows on each side of
// a run's edge match as in a short one.
TEST(DesktopHistory, ALongHistoryIsSearchedAsAShortOne)
{
    const auto expense = category("expense", "Alimentation", "Food");
    const Wallet a = wallet(1, QStringLiteral("Espèces"));
    QList<Transaction> history;
    // Odd rows read "Café" and even ones "Achat", so the number in a query also fixes which word
    // must precede it. Every seventh amount has cents.
    for (int i = 0; i < 9000; ++i) {
        // Whole and cent amounts, texts in ASCII or not.
        Transaction t = row(i + 1, at(2026, 1 + i % 3, 1 + i % 28, i % 24, i % 60),
                            i % 7 ? 100 + i : 100.5 + i, expense, a);
        t.description = (i % 2 ? QStringLiteral("Café N°%1") : QStringLiteral("Achat N°%1")).arg(i);
        history.append(t);
    }
    const QDateTime now = at(2026, 3, 14);
    HistoryIndex index;
    // A build started for another list is dropped when the list changes.
    index.prepare(history.mid(0, 5000), QStringLiteral("fr"));
    index.prepareSearchSoon();
    index.prepare(history, QStringLiteral("fr"));
    index.prepareSearchSoon();
    // The numbers lie on each side of 4096 and 8192. The short queries look for digits of amounts
    // across a grouping blank or a decimal mark, and the last one runs over several parts of the
    // text.
    for (const QString query : {"achat n°4096", "café n°4095", "n°8191", "n°8192", "8 3", "4 2", "3.5",
                                "alimentation espèces  10"}) {
        SCOPED_TRACE(query.toStdString());
        QSet<qint64> expected;
        for (const Transaction& t : history) {
            if (SearchQuery(query).matches(historySearchText(t, QStringLiteral("fr")), amountSearchDigits(t)))
                expected.insert(t.id);
        }
        QSet<qint64> found;
        for (const int r : index.filter({.query = query}, now))
            found.insert(history[r].id);
        // Makes sure that the query matches something; otherwise two empty sets would agree and
        // prove nothing.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(found, expected);
    }
}

// A long history's facts are read in runs side by side, each numbering the
// wallets and currencies it meets: runs that meet them in other orders, or
// not at all, agree on the filters and totals.
TEST(DesktopHistory, ALongHistoryReadInRunsKeepsItsWalletsAndCurrencies)
{
    const auto expense = category("expense", "Alimentation", "Food");
    const Wallet cash = wallet(1, QStringLiteral("Espèces"));
    const Wallet mobile = wallet(2, QStringLiteral("Mobile"));
    const Wallet eur = wallet(5, QStringLiteral("Euro"), QStringLiteral("EUR"));
    QList<Transaction> history;
    for (int i = 0; i < 30000; ++i) {
        // Cash alone at first; later the euro wallet comes before the mobile one.
        const Wallet& w = i < 10000 ? cash : i % 3 == 0 ? eur : i % 3 == 1 ? mobile : cash;
        Transaction t = row(i + 1, at(2026, 1 + i % 3, 1 + i % 28, i % 24), 100 + i % 50, expense, w);
        // One row in a thousand, 30 in all, becomes a transfer. Row 7 is where the mobile wallet
        // first appears, as receiver only, and from row 20000 on the receiver is the cash wallet
        // instead.
        if (i % 1000 == 7)
            t = internalTransfer(i + 1, i < 10000 ? cash : eur, i < 20000 ? mobile : cash);
        history.append(t);
    }
    const QDateTime now = at(2026, 3, 14);
    HistoryIndex index;
    index.prepare(history, QStringLiteral("fr"));
    // No value means no wallet filter. Wallet 9 does not occur in the list, so the result must be
    // empty and the totals must still agree with the reference.
    for (const std::optional<qint64> walletId : {std::optional<qint64>(), std::optional<qint64>(1),
                                                 std::optional<qint64>(2), std::optional<qint64>(5),
                                                 std::optional<qint64>(9)}) {
        SCOPED_TRACE(walletId.value_or(0));
        QList<Transaction> expected;
        for (const Transaction& t : history) {
            if (historyInWallet(t, walletId))
                expected.append(t);
        }
        const QList<int> shown = index.filter({.walletId = walletId}, now);
        // Only the number of rows is compared here, not their order; differences in wallets or
        // currencies would show in the totals below.
        ASSERT_EQ(shown.size(), expected.size());
        const HistoryTotals totals = index.totals(shown, walletId);
        const HistoryTotals expectedTotals = historyTotals(expected, walletId);
        EXPECT_EQ(totals.currency, expectedTotals.currency);
        EXPECT_DOUBLE_EQ(totals.moneyIn, expectedTotals.moneyIn);
        EXPECT_DOUBLE_EQ(totals.moneyOut, expectedTotals.moneyOut);
        double net = 0;
        for (const HistoryDay& day : index.days(shown, walletId))
            net += day.net;
        double expectedNet = 0;
        for (const HistoryDay& day : historyDays(expected, walletId))
            expectedNet += day.net;
        // The day nets are added up and compared with a small tolerance, since sums of doubles may
        // differ slightly with the order of adding.
        EXPECT_NEAR(net, expectedNet, 1e-6);
    }
    // One transfer per thousand rows: 30000 / 1000 = 30.
    EXPECT_EQ(index.filter({.kind = HistoryKind::transfer}, now).size(), 30);
}
