/*
 * Checks the texts of the budget screens: the amount field while typing, amounts for display and
 * for editing, the wizard's date ranges and labels, and the day headings of the transactions. The
 * functions are static and take their date, language or currency as arguments, so the tests need
 * no running screen, and the language does not depend on the machine's settings.
 */
#include "features/budget/screens/create_budget_screen.h"
#include "features/budget/screens/widgets/budget_transactions_section.h"
#include "features/budget/utils/budget_formats.h"
#include "features/budget/utils/thousands_separator_input_formatter.h"

#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

TEST(BudgetFormats, TheAmountFieldGroupsDigitsAndRefusesWhatIsNoAmount)
{
    using F = ThousandsSeparatorInputFormatter;
    // The field before the edit. A refused edit gives this text back, so "12" in the table below
    // means refused.
    const F::Value before{QStringLiteral("12"), 2};
    // A comma is taken as the decimal point, so "1234,5" becomes "1 234.5". Blanks go into the
    // whole part only, and an unfinished "12." or ".5" is let through so that typing can go on.
    // "1.234" is refused for its third decimal, and leading zeros stay.
    struct Case {
        QString typed;
        QString shown;
    } cases[] = {
        {"1234567", "1 234 567"}, {"1234.5", "1 234.5"}, {"12.", "12."},     {".5", ".5"},
        {"007", "007"},           {"1234,5", "1 234.5"}, {"1,234.56", "12"}, // the comma is a second point
        {"1.234", "12"},          {"1.2.3", "12"},       {"12a", "12"},      {"", ""},
    };
    for (const Case& c : cases) {
        // The caret is put at the end of the typed text, as after a key press or a paste. After a
        // refusal the text may be shorter than what was typed, so the caret must be brought back
        // within it.
        const F::Value after = F::formatEditUpdate(before, {c.typed, int(c.typed.size())});
        EXPECT_EQ(after.text, c.shown) << c.typed.toStdString();
        EXPECT_LE(after.cursor, after.text.size());
    }
    // The caret follows the blanks added before it.
    EXPECT_EQ(F::formatEditUpdate({QStringLiteral("123"), 3}, {QStringLiteral("1234"), 4}).cursor, 5);
}

TEST(BudgetFormats, WizardAndPageAmountTexts)
{
    // The display text keeps two decimals; the input text drops them when they are zero after
    // rounding. 999.999 rounds to 1 000.00, gaining a group, and so becomes "1 000" for input,
    // while 1234.5 keeps "1 234.50".
    struct Case {
        double x;
        const char* full;
        const char* input;
    } cases[] = {{150000, "150 000.00", "150 000"},
                 {1234.5, "1 234.50", "1 234.50"},
                 {999.999, "1 000.00", "1 000"},
                 {1234567.891, "1 234 567.89", "1 234 567.89"}};
    for (const Case& c : cases) {
        EXPECT_EQ(BudgetFormats::amountFull(c.x), QString::fromUtf8(c.full));
        EXPECT_EQ(BudgetFormats::amountForInput(c.x), QString::fromUtf8(c.input));
    }
    // The narrow no-break space that separates the groups in the French amounts; an ordinary blank
    // would not compare equal.
    const QString narrow(QChar(0x202F));
    // Taken from the locale instead of written out, because the minus character depends on Qt's
    // locale data.
    const QString minus = QLocale(QLocale::French, QLocale::France).negativeSign();
    // A whole MGA amount shows no decimals, but 1250.4 shows two.
    EXPECT_EQ(BudgetFormats::frenchAmount(QStringLiteral("MGA"), 45000), "45" + narrow + "000");
    EXPECT_EQ(BudgetFormats::frenchAmount(QStringLiteral("MGA"), 1250.4), "1" + narrow + "250,40");
    EXPECT_EQ(BudgetFormats::frenchAmount(QStringLiteral("EUR"), -1234.5), minus + "1" + narrow + "234,50");
    // Rounds to zero and must lose its sign, or it would read as minus 0,00. Zero in EUR keeps its
    // decimals.
    EXPECT_EQ(BudgetFormats::frenchAmount(QStringLiteral("EUR"), -0.001), "0,00");
}

TEST(BudgetFormats, WizardPeriodsAndLabels)
{
    const QTimeZone zone("Indian/Antananarivo");
    // Opened on the 31st: the whole month; in February of a leap year the end is the 29th.
    auto [start, end] = CreateBudgetScreen::dateRangeFor(BudgetPeriode::monthly,
                                                         QDateTime(QDate(2026, 3, 31), QTime(18, 0), zone));
    EXPECT_EQ(start.date(), QDate(2026, 3, 1));
    EXPECT_EQ(end.date(), QDate(2026, 3, 31));
    // Assigns to the two names bound above, so later ranges reuse start and end.
    std::tie(start, end) = CreateBudgetScreen::dateRangeFor(BudgetPeriode::monthly,
                                                            QDateTime(QDate(2028, 2, 10), QTime(9, 0), zone));
    EXPECT_EQ(end.date(), QDate(2028, 2, 29));
    // A week from a Wednesday is the next Wednesday, by calendar days.
    std::tie(start, end) = CreateBudgetScreen::dateRangeFor(
        BudgetPeriode::weekly, QDateTime(QDate(2026, 3, 11), QTime(10, 0), zone));
    EXPECT_EQ(start.date(), QDate(2026, 3, 11));
    EXPECT_EQ(end.date(), QDate(2026, 3, 18));
    // The year runs from January to December whatever the day given, as the month does from its
    // first day; only the week starts on the day itself.
    std::tie(start, end) = CreateBudgetScreen::dateRangeFor(BudgetPeriode::yearly,
                                                            QDateTime(QDate(2026, 7, 4), QTime(9, 0), zone));
    EXPECT_EQ(start.date(), QDate(2026, 1, 1));
    EXPECT_EQ(end.date(), QDate(2026, 12, 31));

    // The flag selects French order, day before month. The 5th of March tells the orders apart,
    // since 05/03 and 03/05 differ.
    EXPECT_EQ(CreateBudgetScreen::formatDate(QDate(2026, 3, 5), true), QStringLiteral("05/03/2026"));
    EXPECT_EQ(CreateBudgetScreen::formatDate(QDate(2026, 3, 5), false), QStringLiteral("03/05/2026"));

    Wallet a, b, c;
    a.name = QStringLiteral("Espèces");
    b.name = QStringLiteral("MVola");
    c.name = QStringLiteral("Banque");
    // Two names are joined with a plus; with three the label gives the count instead, in the
    // language of the flag.
    EXPECT_EQ(CreateBudgetScreen::selectedWalletsLabel({a, b}, true), QStringLiteral("Espèces + MVola"));
    EXPECT_EQ(CreateBudgetScreen::selectedWalletsLabel({a, b, c}, true), QStringLiteral("3 portefeuilles"));
    EXPECT_EQ(CreateBudgetScreen::selectedWalletsLabel({a, b, c}, false), QStringLiteral("3 wallets"));

    // Periods are named in the user's language, never by their wire names.
    const std::tuple<BudgetPeriode, const char*, const char*> periods[] = {
        {BudgetPeriode::weekly, "Hebdomadaire", "Weekly"},
        {BudgetPeriode::monthly, "Mensuel", "Monthly"},
        {BudgetPeriode::yearly, "Annuel", "Yearly"},
    };
    for (const auto& [periode, french, english] : periods) {
        EXPECT_EQ(BudgetFormats::periodName(periode, true), QString::fromUtf8(french));
        EXPECT_EQ(BudgetFormats::periodName(periode, false), QString::fromUtf8(english));
    }
}

TEST(BudgetFormats, DayLabelsOfTheTransactionsBlock)
{
    // Passed in as today, so the labels do not depend on the clock.
    const QDate today(2026, 3, 14); // a Saturday
    EXPECT_EQ(BudgetTransactionsSection::dayLabel(today, today, QStringLiteral("fr")),
              QStringLiteral("Aujourd'hui, 14 mars"));
    EXPECT_EQ(BudgetTransactionsSection::dayLabel(today.addDays(-1), today, QStringLiteral("fr")),
              QStringLiteral("Hier, 13 mars"));
    // Three days back there is no relative word: the weekday takes its place, with a capital and
    // without the comma.
    EXPECT_EQ(BudgetTransactionsSection::dayLabel(QDate(2026, 3, 11), today, QStringLiteral("fr")),
              QStringLiteral("Mercredi 11 mars"));
    // English keeps the day before the month here, unlike the numeric dates of the wizard.
    EXPECT_EQ(BudgetTransactionsSection::dayLabel(QDate(2026, 3, 11), today, QStringLiteral("en")),
              QStringLiteral("Wednesday 11 March"));
}
