/*
 * Checks the texts shown for subscriptions: amounts, due labels, percentage changes, exchange
 * rates, dates and currency symbols. Languages are passed in as codes, so the expected texts do
 * not depend on the machine's locale. The due-label test builds its subscriptions through one
 * shared helper, while the other tests call the formatters directly with plain values.
 */
#include "features/subscriptions/utils/subscription_format.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {
const QString kFr = QStringLiteral("fr");
const QString kEn = QStringLiteral("en");

// The next date is counted from a fictive today, 5 March 2025. The single payment in November 2024
// supplies the month that an inactive label prints.
DetectedSubscription withStatus(SubscriptionStatus status, int daysUntil)
{
    DetectedSubscription s;
    s.status = status;
    s.daysUntil = daysUntil;
    s.nextDate = QDate(2025, 3, 5).addDays(daysUntil);
    SubscriptionPayment last;
    last.date = QDateTime(QDate(2024, 11, 20), QTime(12, 0));
    s.payments = {last};
    return s;
}
} // namespace

// MGA has no decimals and EUR and USD have two. The code is recognised in any case but printed as
// it was given.
TEST(SubscriptionFormat, AmountsWithBlanksAndTheCodeAsGiven)
{
    // Halves round away from zero: 1234.5 MGA becomes 1 235 and -2.5 becomes -3. Rounding can also
    // carry over, as 0.999 EUR shows.
    const std::vector<std::tuple<const char*, double, const char*>> cases = {
        {"usd", 1234.5, "1 234.50 usd"}, {"mga", 1234.5, "1 235 mga"},
        {"EUR", 20, "20 EUR"},           {"MGA", 1500000, "1 500 000 MGA"},
        {"EUR", 12.5, "12.50 EUR"},      {"MGA", -2.5, "-3 MGA"},
        {"EUR", 0.999, "1.00 EUR"},      {"EUR", 1234567.891, "1 234 567.89 EUR"},
    };
    for (const auto& [currency, amount, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(formatSubscriptionAmount(QString::fromLatin1(currency), amount), QString::fromUtf8(text));
    }
}

TEST(SubscriptionFormat, DueLabelsByStatusAndDistance)
{
    struct Case {
        SubscriptionStatus status;
        int days;
        const char* fr;
        const char* en;
    };
    // A distance of up to 60 days is given in days, and from 61 on as a date: 5 March plus 61 days
    // is 5 May.
    const std::vector<Case> cases = {
        {SubscriptionStatus::dueToday, 0, "Aujourd'hui", "Today"},
        {SubscriptionStatus::late, -3, "En retard · 3 j", "3 d late"},
        {SubscriptionStatus::upcoming, 1, "Demain", "Tomorrow"},
        {SubscriptionStatus::upcoming, 12, "Dans 12 j", "In 12 d"},
        {SubscriptionStatus::active, 60, "Dans 60 j", "In 60 d"},
        {SubscriptionStatus::active, 61, "Le 5 mai", "On May 5"},
        {SubscriptionStatus::inactive, -40, "Dernier : nov. 2024", "Last: Nov 2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.en);
        const DetectedSubscription s = withStatus(c.status, c.days);
        EXPECT_EQ(dueLabel(s, kFr), QString::fromUtf8(c.fr));
        EXPECT_EQ(dueLabel(s, kEn), QString::fromUtf8(c.en));
        // A language other than French gets the English text.
        EXPECT_EQ(dueLabel(s, QStringLiteral("mg")), QString::fromUtf8(c.en));
    }
}

TEST(SubscriptionFormat, ChangesRatesDatesAndSymbols)
{
    EXPECT_EQ(formatChange(12.46, kEn), QStringLiteral("+12.5 %"));
    EXPECT_EQ(formatChange(12.46, kFr), QStringLiteral("+12,5 %"));
    // The minus is the typographic sign U+2212, not the hyphen of the keyboard.
    EXPECT_EQ(formatChange(-3, kEn), QStringLiteral("\u22123.0 %"));
    // The sign comes from the value before rounding, so -0.04 keeps its minus although it prints
    // as 0.0.
    EXPECT_EQ(formatChange(-0.04, kEn), QStringLiteral("\u22120.0 %"));
    EXPECT_EQ(formatChange(0, kFr), QStringLiteral("0,0 %"));

    const ReferencePrice euros{15.99, QStringLiteral("eur")};
    // Decimals follow the currency paid, not the reference one: MGA shows none, so 4950.4 becomes
    // 4 950.
    EXPECT_EQ(formatRate({4950.4, std::nullopt}, euros, QStringLiteral("MGA")),
              QStringLiteral("1 € = 4 950 MGA"));
    EXPECT_EQ(formatRate({1.1, std::nullopt}, {10, QStringLiteral("CHF")}, QStringLiteral("EUR")),
              QStringLiteral("1 CHF = 1.10 EUR"));
    EXPECT_EQ(formatRate({99.999, std::nullopt}, {10, QStringLiteral("GBP")}, QStringLiteral("EUR")),
              QStringLiteral("1 £ = 100.00 EUR"));

    EXPECT_EQ(longDate(QDate(2025, 3, 5), kFr), QStringLiteral("mercredi 5 mars"));
    EXPECT_EQ(longDate(QDate(2025, 3, 5), kEn), QStringLiteral("Wednesday, March 5"));
    EXPECT_EQ(shortDate(QDate(2025, 3, 5), kFr), QStringLiteral("5 mars 2025"));
    EXPECT_EQ(shortDate(QDate(2025, 3, 5), kEn), QStringLiteral("Mar 5, 2025"));

    EXPECT_EQ(currencySymbol(QStringLiteral("eur")), QStringLiteral("€"));
    EXPECT_EQ(currencySymbol(QStringLiteral("Usd")), QStringLiteral("$"));
    EXPECT_EQ(currencySymbol(QStringLiteral("GBP")), QStringLiteral("£"));
    EXPECT_EQ(currencySymbol(QStringLiteral("CHF")), QStringLiteral("CHF"));
    // A code without a symbol comes back unchanged, lower case included.
    EXPECT_EQ(currencySymbol(QStringLiteral("mga")), QStringLiteral("mga"));
}
