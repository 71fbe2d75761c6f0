/*
 * Drives the desktop analytics screen from a local HTTP peer to the texts, charts and controls it
 * shows. Rows are turned into the server's JSON, served for user 7, fetched by the screen and read
 * back through its accessors. The fixture gives each test a signed-in user, a fixed time zone, a
 * new provider container and empty memory caches. The reply has to be registered before the screen
 * is shown, and figures are awaited because they arrive through the event loop.
 */
#include "core/localization/localization_notifier.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/analytics/analytics_test_rows.h"
#include "features/analytics/screens/desktop_analytics_screen.h"
#include "features/analytics/widgets/analytics_columns.h"
#include "features/analytics/widgets/analytics_donut.h"
#include "features/analytics/widgets/analytics_flows_chart.h"
#include "features/transactions/services/transaction_api_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/scoped_time_zone.h"
#include "support/signed_in.h"
#include "ui/kit/desk_segmented.h"
#include "ui/widgets/spoken_amount.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <gtest/gtest.h>

using analytics_test::at;
using analytics_test::Kind;
using analytics_test::Row;

namespace {
// The screen writes negative figures with the minus sign U+2212; an ASCII hyphen in an expected
// text would not match.
const QString kMinus = QString(QChar(0x2212));
const QString kNothing = QString::fromUtf8("Rien sur cette période.");
// Expected texts are French until a test switches the language.
const QString kNoPrevious = QString::fromUtf8("Pas de période précédente");

// The rows as the server sends them, nested type, category and wallet included.
QByteArray rowsJson(const std::vector<Row>& rows)
{
    QJsonArray array;
    for (const Row& row : rows) {
        const Transaction t = row.make();
        QJsonObject json = t.toJson();
        json.insert("user_id", 7);
        json.insert("date_creation", json.value("date_transaction"));
        // The type can be read without a check because Row::make() sets one on every row; category
        // and wallet are optional and are tested first.
        QJsonObject type = t.type->toJson();
        type.insert("date_creation", "2026-01-01T00:00:00.000Z");
        json.insert("type", type);
        if (t.categorie)
            json.insert("categorie", t.categorie->toJson());
        if (t.wallet) {
            json.insert("wallet", QJsonObject{{"id", t.wallet->id},
                                              {"type", 1},
                                              {"name", t.wallet->name},
                                              {"dateCreation", "2026-01-01T00:00:00.000Z"},
                                              {"userId", 7},
                                              {"devise", t.wallet->devise},
                                              {"montant", 0},
                                              {"status", "active"}});
            json.insert("wallet_id", t.wallet->id);
        }
        array.append(json);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Today is 14 March 2026 at 10:00 in Antananarivo (the fake clock).
std::vector<Row> sampleRows()
{
    // This month has 100 000 in and 25 000 out; 1 to 14 February has 80 000 in and 40 000 out. The
    // changes are therefore +25 % for money in and -37.5 % for money out. January has no rows,
    // which leaves February without anything to compare with.
    return {
        {.id = 1,
         .amount = 100000,
         .when = at(2026, 3, 5, 12),
         .kind = Kind::income,
         .category = "Salary",
         .walletName = "Cash",
         .devise = "MGA"},
        {.id = 2,
         .amount = 20000,
         .when = at(2026, 3, 6, 12),
         .category = "Food",
         .walletName = "Cash",
         .devise = "MGA"},
        {.id = 3,
         .amount = 5000,
         .when = at(2026, 3, 10, 12),
         .category = "Transport",
         .walletName = "Bank",
         .devise = "MGA"},
        {.id = 4,
         .amount = 80000,
         .when = at(2026, 2, 10, 12),
         .kind = Kind::income,
         .category = "Salary",
         .walletName = "Cash",
         .devise = "MGA"},
        {.id = 5,
         .amount = 40000,
         .when = at(2026, 2, 12, 12),
         .category = "Food",
         .walletName = "Cash",
         .devise = "MGA"},
    };
}

// Members are built in the order they are declared and before SetUp runs, so the time zone and the
// platform double are in place when the user is signed in. The zone, declared first, is also the
// last to be restored.
class DesktopAnalyticsScreenTest : public testing::Test {
  protected:
    // The memory caches belong to the service class and outlive a test, so without clearing them a
    // screen could start with the rows of the test before.
    void SetUp() override
    {
        signInAt(peer.baseUrl(), QStringLiteral("token-7"), QStringLiteral("7"));
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        TransactionApiService::clearMemoryCaches();
    }

    // The path carries the id of the user signed in by SetUp. Calling this again replaces the
    // earlier reply, and a delay keeps the fetch open long enough to look at the screen meanwhile.
    void serve(const std::vector<Row>& rows, int delayMs = 0)
    {
        HttpPeer::Reply reply = HttpPeer::json(200, rowsJson(rows));
        reply.delayMs = delayMs;
        peer.on("GET", "/transaction/user/7", reply);
    }

    // The page shown at the width of a desktop window, once its list is in.
    std::unique_ptr<DesktopAnalyticsScreen> open()
    {
        auto screen = std::make_unique<DesktopAnalyticsScreen>();
        screen->resize(1280, 900);
        screen->show();
        // Content can be on show before the request has gone out, so both are awaited. EXPECT is
        // used because the ASSERT macros return without a value and cannot stand in a function
        // that returns the screen.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return screen->shown() == DesktopAnalyticsScreen::Shown::content &&
                       !peer.requests().isEmpty();
            },
            10000));
        // Keeps the event loop running a little longer for work queued by the switch to content.
        // Tests still wait for the figure they need after open().
        QTest::qWait(50);
        return screen;
    }

    ScopedTimeZone zone{"Indian/Antananarivo"};
    HttpPeer peer;
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(DesktopAnalyticsScreenTest, RangeSwitchingChangesTheFiguresAndTheirComparison)
{
    serve(sampleRows());
    auto screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->cardValues().value(0) == "100 000 MGA"; }, 10000));

    // This month against 1 to 14 February.
    EXPECT_EQ(screen->title(), "Statistiques");
    // Net is 100 000 - 25 000 = 75 000, and the savings rate is 75 000 / 100 000.
    EXPECT_EQ(screen->cardValues(), (QStringList{"100 000 MGA", "25 000 MGA", "+75 000 MGA", "75 %"}));
    EXPECT_EQ(screen->cardChanges().value(0), QString::fromUtf8("+25 % vs période précédente"));
    // From 40 000 to 25 000 is -37.5 %, shown rounded to 38.
    EXPECT_EQ(screen->cardChanges().value(1), kMinus + QString::fromUtf8("38 % vs période précédente"));
    // Each line holds name, share of money out, amount and change. Food went from 40 000 to 20
    // 000; Transport has no spending in the earlier period, so it is marked as new instead of
    // getting a percentage.
    EXPECT_EQ(screen->expenseLines(),
              (QStringList{QString::fromUtf8("Food · 80 % · 20 000 MGA · ") + kMinus + "50 %",
                           QString::fromUtf8("Transport · 20 % · 5 000 MGA · nouveau")}));
    EXPECT_EQ(screen->incomeLines(), QStringList{QString::fromUtf8("Salary · 100 % · 100 000 MGA · +25 %")});
    EXPECT_EQ(screen->walletLines(),
              (QStringList{QString::fromUtf8("Cash · 20 000 MGA"), QString::fromUtf8("Bank · 5 000 MGA")}));
    // 25 000 spread over the two days with spending, 6 and 10 March, not over the 14 days of the
    // period.
    EXPECT_EQ(screen->averageLine(), "En moyenne 12 500 MGA par jour de dépense");
    EXPECT_EQ(screen->largestExpenses().value(0),
              QString::fromUtf8("Food · 6 mars 2026 · ") + kMinus + "20 000 MGA");
    EXPECT_EQ(screen->chartSubtitle(), "par jour");
    // One bucket per day from 1 March up to today, the 14th; days without rows have theirs too.
    EXPECT_EQ(screen->chart()->series().buckets.size(), 14);
    ASSERT_NE(screen->donut(), nullptr);
    EXPECT_EQ(screen->donut()->centre(), (QStringList{"Total", "25 k", "MGA"}));
    // The tour's targets, in its order.
    for (const char* key : {"tuto-analytics-periods", "tuto-analytics-stats", "tuto-analytics-spending",
                            "tuto-analytics-categories", "tuto-analytics-details"})
        EXPECT_NE(screen->findChild<QWidget*>(QString::fromLatin1(key)), nullptr) << key;

    // Last month, compared with a January without rows; a click on the control.
    DeskSegmented* ranges = screen->rangeControl();
    // Segment 1 is the second one, last month. A real click also covers the way from the control
    // to the screen's range, which setRange() further down skips.
    QTest::mouseClick(ranges, Qt::LeftButton, {}, ranges->segmentRect(1).center());
    EXPECT_EQ(screen->range(), AnalyticsRange::lastMonth);
    EXPECT_EQ(screen->cardValues(), (QStringList{"80 000 MGA", "40 000 MGA", "+40 000 MGA", "50 %"}));
    EXPECT_EQ(screen->cardChanges(), (QStringList{kNoPrevious, kNoPrevious, kNoPrevious, kNoPrevious}));
    // The cards say there is no previous period, while a line still gets the mark for new.
    EXPECT_EQ(screen->expenseLines(), QStringList{QString::fromUtf8("Food · 100 % · 40 000 MGA · nouveau")});
    // A finished month is shown whole, so February 2026 gives 28 daily buckets.
    EXPECT_EQ(screen->chart()->series().buckets.size(), 28);

    // Six months: monthly groups, October to March.
    screen->setRange(AnalyticsRange::sixMonths);
    EXPECT_EQ(screen->chartSubtitle(), "par mois");
    EXPECT_EQ(screen->chart()->series().buckets.size(), 6);
    EXPECT_EQ(screen->chart()->barWidth(), 16);
    // The salaries of both months, 100 000 + 80 000, now fall in one period.
    EXPECT_EQ(screen->cardValues().value(0), "180 000 MGA");
}

TEST_F(DesktopAnalyticsScreenTest, TheLanguageRenamesTextsAndDatesAtOnce)
{
    serve(sampleRows());
    auto screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->expenseLines().isEmpty(); }, 10000));
    // February is a finished period, so its two ends and the chart's day indexes do not depend on
    // today's date.
    screen->setRange(AnalyticsRange::lastMonth);
    EXPECT_EQ(screen->periodLine(), QString::fromUtf8("1 févr. 2026 – 28 févr. 2026"));

    runTask(ProviderContainer::current().notifier(localizationProvider)->setLanguage(AppLanguage::english));
    // Nothing is awaited between the switch and these checks: the texts have to be in the new
    // language by the time runTask returns.
    EXPECT_EQ(screen->title(), "Insights");
    EXPECT_EQ(screen->periodLine(), QString::fromUtf8("Feb 1, 2026 – Feb 28, 2026"));
    EXPECT_EQ(screen->cardLabels(), (QStringList{"Money in", "Money out", "Net saved", "Savings rate"}));
    EXPECT_EQ(screen->cardChanges().value(0), "No previous period");
    EXPECT_EQ(screen->expenseLines(), QStringList{QString::fromUtf8("Food · 100 % · 40 000 MGA · new")});
    // February has one spending day, so the average equals the whole money out.
    EXPECT_EQ(screen->averageLine(), "On average 40 000 MGA per spending day");
    EXPECT_EQ(screen->largestExpenses().value(0),
              QString::fromUtf8("Food · Feb 12, 2026 · ") + kMinus + "40 000 MGA");

    // The chart's tooltip on the bars of 12 February.
    AnalyticsFlowsChart* chart = screen->chart();
    // Bars are counted from 0, so index 11 is the 12th. The flag picks the bar of the pair: true
    // for money out, false for money in.
    EXPECT_EQ(chart->tooltipAt(chart->barRect(11, true).center()),
              (QStringList{"Thursday, February 12", "Out: 40 000 MGA"}));
    EXPECT_EQ(chart->tooltipAt(chart->barRect(9, false).center()),
              (QStringList{"Tuesday, February 10", "In: 80 000 MGA"}));
    QList<int> labelled;
    for (const auto& [index, label] : chart->dateLabels())
        labelled.append(index);
    // Every fifth day is labelled from the first on, so index 5 carries 6 February.
    EXPECT_EQ(labelled, (QList<int>{0, 5, 10, 15, 20, 25}));
    EXPECT_EQ(chart->dateLabels().value(1).second, "6 Feb");
}

TEST_F(DesktopAnalyticsScreenTest, HiddenAmountsMaskMoneyButKeepSharesTrendsAndBars)
{
    serve(sampleRows());
    auto screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->expenseLines().isEmpty(); }, 10000));
    AnalyticsFlowsChart* chart = screen->chart();
    // Index 4 is 5 March, the day of the 100 000 salary, so this bar has a height and a tooltip
    // before amounts are hidden.
    const QPointF bar = chart->barRect(4, false).center();
    EXPECT_TRUE(chart->tooltipAt(bar).has_value());
    EXPECT_FALSE(chart->valueLabels().isEmpty());

    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    const QString masked = QString::fromUtf8("•••• MGA");
    // The savings rate stays readable because it is a ratio and gives no amount away; the three
    // money cards keep just their currency.
    EXPECT_EQ(screen->cardValues(), (QStringList{masked, masked, masked, "75 %"}));
    EXPECT_EQ(screen->cardChanges().value(0), QString::fromUtf8("+25 % vs période précédente"));
    EXPECT_EQ(screen->expenseLines().value(0),
              QString::fromUtf8("Food · 80 % · •••• MGA · ") + kMinus + "50 %");
    EXPECT_EQ(screen->donut()->centre().value(1), QString::fromUtf8("••••"));
    // The accessible name uses the spoken label for a hidden amount in place of the dots, so the
    // figure is not read out either.
    EXPECT_EQ(screen->donut()->accessibleName(), "Total " + hiddenAmountLabel() + " MGA");
    EXPECT_TRUE(screen->averageLine().contains(masked));
    // The chart is asked for again after the change, so the checks do not rest on the earlier
    // pointer still being the one shown.
    chart = screen->chart();
    EXPECT_TRUE(chart->valueLabels().isEmpty());
    EXPECT_FALSE(chart->tooltipAt(chart->barRect(4, false).center()).has_value());
    // The bars keep their height: the shape of the period stays visible while value labels and
    // tooltips are gone.
    EXPECT_GT(chart->barRect(4, false).height(), 0);
}

TEST_F(DesktopAnalyticsScreenTest, PlaceholdersUntilTheFetchEndsThenEmptyPanelsWhenItFails)
{
    HttpPeer::Reply failure = HttpPeer::json(500, R"({"message":"down"})");
    // The delay leaves time to see the placeholders before the failure arrives; with an immediate
    // reply the checks right after show() could come too late.
    failure.delayMs = 400;
    peer.on("GET", "/transaction/user/7", failure);
    auto screen = std::make_unique<DesktopAnalyticsScreen>();
    screen->resize(1280, 900);
    screen->show();
    EXPECT_EQ(screen->shown(), DesktopAnalyticsScreen::Shown::placeholders);
    // The range control is there from the start, while the cards have no values until the fetch
    // has ended.
    EXPECT_TRUE(screen->rangeControl()->isVisible());
    EXPECT_TRUE(screen->cardValues().isEmpty());

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen->shown() == DesktopAnalyticsScreen::Shown::content; }, 10000));
    // No error is reported: every panel is empty and the figures are zero.
    EXPECT_EQ(screen->emptyPanels(), 4);
    // With no money in there is no savings rate, so that card shows a dash and not 0 %.
    EXPECT_EQ(screen->cardValues(), (QStringList{"0 MGA", "0 MGA", "0 MGA", QString::fromUtf8("—")}));
    EXPECT_EQ(screen->cardChanges(), (QStringList{kNoPrevious, kNoPrevious, kNoPrevious, kNoPrevious}));
    EXPECT_EQ(screen->donut(), nullptr);
    // Without amounts the chart still needs a scale: it keeps a step of 0.5 and a top label of 2,
    // so nothing is divided by a zero range.
    EXPECT_EQ(screen->chart()->series().gridStep, 0.5);
    EXPECT_EQ(screen->chart()->valueLabels().last(), "2");
    EXPECT_FALSE(screen->deviseControl()->isVisible());
    // With no rows to take a currency from, the screen falls back to MGA and has no choice to
    // offer.
    EXPECT_EQ(screen->devise(), "MGA");
}

TEST_F(DesktopAnalyticsScreenTest, TheCurrencyControlOffersTheFirstFourCodes)
{
    std::vector<Row> rows;
    qint64 id = 1;
    // Braced initialisers run from left to right, so the amount sees the id already raised by
    // id++. USD gets 2000, EUR 3000, MGA 4000, CHF 5000 and ZAR 6000; the figures expected below
    // rest on this order.
    for (const char* code : {"USD", "EUR", "MGA", "CHF", "ZAR"})
        rows.push_back({.id = id++,
                        .amount = 1000.0 * double(id),
                        .when = at(2026, 3, 3, 12),
                        .category = "Food",
                        .walletName = QString::fromLatin1(code),
                        .devise = QString::fromLatin1(code)});
    serve(rows);
    auto screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->deviseControl()->isVisible(); }, 10000));
    QStringList codes;
    for (const auto& segment : screen->deviseControl()->segments())
        codes.append(segment.label);
    // MGA leads although it is third in the rows, the other codes follow in alphabetical order,
    // and ZAR falls off as the fifth.
    EXPECT_EQ(codes, (QStringList{"MGA", "CHF", "EUR", "USD"}));
    EXPECT_EQ(screen->devise(), "MGA");
    EXPECT_EQ(screen->cardValues().value(1), "4 000 MGA");

    DeskSegmented* devises = screen->deviseControl();
    // Segment 2 is EUR in the order checked above. Afterwards cards and wallets count just the EUR
    // rows; amounts of different currencies are not added up.
    QTest::mouseClick(devises, Qt::LeftButton, {}, devises->segmentRect(2).center());
    EXPECT_EQ(screen->devise(), "EUR");
    EXPECT_EQ(screen->cardValues().value(1), "3 000 EUR");
    EXPECT_EQ(screen->walletLines(), QStringList{QString::fromUtf8("EUR · 3 000 EUR")});
}

TEST_F(DesktopAnalyticsScreenTest, OneCurrencyOtherThanAriaryIsUsedWithoutAControl)
{
    serve({{.id = 1,
            .amount = 250,
            .when = at(2026, 3, 3, 12),
            .category = "Food",
            .walletName = "Revolut",
            .devise = "EUR"}});
    auto screen = open();
    // The currency comes from the fetched rows, so it is awaited before the control is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->devise() == "EUR"; }, 10000));
    EXPECT_FALSE(screen->deviseControl()->isVisible());
    EXPECT_EQ(screen->cardValues().value(1), "250 EUR");
}

TEST_F(DesktopAnalyticsScreenTest, NineSpendingLinesGiveEightSectionsAndARestAndPanelsStackWhenNarrow)
{
    std::vector<Row> rows;
    // Amounts fall from 10 000 to 2 000 in steps of 1 000, which makes 54 000 in all. The dates
    // run from 2 to 10 March and so lie within the current month.
    for (int i = 0; i < 9; ++i)
        rows.push_back({.id = i + 1,
                        .amount = 1000.0 * (10 - i),
                        .when = at(2026, 3, 2 + i, 12),
                        .category = QStringLiteral("Line %1").arg(i + 1),
                        .walletName = "Cash",
                        .devise = "MGA"});
    serve(rows);
    auto screen = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->donut() != nullptr; }, 10000));
    const auto& sections = screen->donut()->sections();
    ASSERT_EQ(sections.size(), 9);
    // Eight lines have a section of their own; the rest holds the ninth line alone, 2 000.
    EXPECT_EQ(sections.last().amount, 2000);
    EXPECT_EQ(screen->expenseLines().size(), 8);
    // Shares stay taken of the whole money out (54 000): the ninth line's 4 % is not listed.
    EXPECT_TRUE(screen->expenseLines().first().startsWith(QString::fromUtf8("Line 1 · 19 % · ")));
    EXPECT_EQ(screen->largestExpenses().size(), 6);

    const auto columns = screen->findChildren<AnalyticsColumns*>();
    ASSERT_EQ(columns.size(), 2);
    // The layout follows a resize through the event loop, so the arrangement is polled for and not
    // read at once.
    QTRY_VERIFY(columns.first()->sideBySide());
    screen->resize(760, 900);
    QTRY_VERIFY(!columns.first()->sideBySide());
    // Stacked panels add up their heights, so the block must be taller than two panels of 200.
    EXPECT_GT(columns.first()->height(), 2 * 200);
}

TEST_F(DesktopAnalyticsScreenTest, AListLoadedBeforeShowsAtOnceAndTheFetchReplacesItSilently)
{
    // The first load puts a list with just the 20 000 Food row into the memory cache. It has to
    // finish before the slower reply with all rows is registered, or the screen would have no
    // older list to show.
    serve({sampleRows()[1]});
    runTask(TransactionApiService().getUserTransactions(7));
    serve(sampleRows(), 600);

    auto screen = std::make_unique<DesktopAnalyticsScreen>();
    screen->resize(1280, 900);
    screen->show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen->shown() == DesktopAnalyticsScreen::Shown::content; }, 10000));
    // This is read while the second reply is still held back for 600 ms, so the figure can come
    // from the memory copy alone.
    EXPECT_EQ(screen->cardValues().value(1), "20 000 MGA");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->cardValues().value(1) == "25 000 MGA"; }, 10000));
    // The new rows changed the figures in place; the screen is still on content after the
    // replacement.
    EXPECT_EQ(screen->shown(), DesktopAnalyticsScreen::Shown::content);
}
