/*
 * Calls the entry forms' free functions directly with literal values, needing neither a window nor
 * a server. It covers how an amount is written, which transaction type is taken for each kind of
 * entry, and what is said once an entry is saved. Expected texts are compared in full, so a
 * changed space, accent or sign fails a case.
 */
#include "features/transactions/screens/entry_form_rules.h"

#include <gtest/gtest.h>

namespace {
// Both languages get the same name, so a rule that looks at names meets it whichever language it
// reads. The ids are what the tests compare.
TransactionType type(qint64 id, const QString& english, bool transfer = false)
{
    TransactionType t;
    t.id = id;
    t.value = {{QStringLiteral("fr"), english}, {QStringLiteral("en"), english}};
    t.isTransfer = transfer;
    return t;
}
} // namespace

TEST(EntryAmountText, WritesAmountsAsTheFieldsReadThem)
{
    // At most two decimals are kept and trailing zeros are dropped: 2500.5 stays "2 500.5" and
    // 1234567.891 ends in ".89". Rounding comes before grouping, so 999.999 becomes 1000 and gains
    // its space.
    const struct {
        double amount;
        const char* text;
    } cases[] = {{1500, "1 500"},
                 {2500.5, "2 500.5"},
                 {0.05, "0.05"},
                 {-12000, "-12 000"},
                 {-100, "-100"},
                 {42500.5, "42 500.5"},
                 {1234567.891, "1 234 567.89"},
                 {0, "0"},
                 {999.999, "1 000"}};
    for (const auto& c : cases)
        EXPECT_EQ(entryAmountText(c.amount), QString::fromUtf8(c.text)) << c.amount;
}

TEST(EntryTypeChoice, TakesTheFirstTypeOfTheRightKindAndNeverATransferByName)
{
    // The order matters. Type 9 comes first and has "expense" in its name, so a choice made by
    // name alone would return it instead of 2.
    const QList<TransactionType> mixed{
        type(9, "Transfer expense", true), type(1, "Salary"),        type(2, "Expense"), type(3, "Purchase"),
        type(4, "Other income"),           type(5, "Transfer", true)};
    EXPECT_EQ(entryTypeFor(EntryKind::expense, mixed)->id, 2);
    EXPECT_EQ(entryTypeFor(EntryKind::income, mixed)->id, 4) << "a name with income beats an earlier salary";
    EXPECT_EQ(entryTypeFor(EntryKind::transfer, mixed)->id, 9);

    // Without a named type: the first of the kind by the classifier.
    const QList<TransactionType> unnamed{type(7, "Salary"), type(8, "Gift"), type(5, "Move", true)};
    // Salary counts as income, so the first expense here is Gift, second in the list.
    EXPECT_EQ(entryTypeFor(EntryKind::expense, unnamed)->id, 8);
    EXPECT_EQ(entryTypeFor(EntryKind::income, unnamed)->id, 7);

    // With none of the kind, nothing: never the first type of the list.
    const QList<TransactionType> transfersOnly{type(5, "Transfer", true)};
    EXPECT_FALSE(entryTypeFor(EntryKind::expense, transfersOnly));
    EXPECT_FALSE(entryTypeFor(EntryKind::income, transfersOnly));
    EXPECT_FALSE(entryTypeFor(EntryKind::transfer, {type(1, "Expense")}));
    EXPECT_FALSE(entryTypeFor(EntryKind::expense, {}));
    // Where entryTypeFor returns an empty value, requireEntryType throws.
    EXPECT_THROW(requireEntryType(EntryKind::income, transfersOnly), NoMatchingTypeError);
}

TEST(EntrySavedText, NamesTheRoadTakenInBothLanguages)
{
    const QDateTime day(QDate(2026, 3, 5), QTime(14, 30));
    // The recurrence chooses the sentence: none means saved now, once names the planned day, and a
    // repeating one names no date.
    const RecurrenceConfig once = RecurrenceConfig::once(day.date());
    const RecurrenceConfig weekly = RecurrenceConfig::initial(day.date());
    EXPECT_EQ(entrySavedText(EntryKind::expense, std::nullopt, day, true),
              QStringLiteral("Dépense ajoutée avec succès"));
    EXPECT_EQ(entrySavedText(EntryKind::expense, once, day, true),
              QStringLiteral("Dépense prévue le 5 mars : elle sera enregistrée ce jour-là"));
    EXPECT_EQ(entrySavedText(EntryKind::income, once, day, false),
              QStringLiteral("Income planned for Mar 5: recorded on that day"));
    EXPECT_EQ(entrySavedText(EntryKind::transfer, weekly, day, false),
              QStringLiteral("Recurring transfer scheduled"));
    EXPECT_EQ(entryDateText(day, true), QStringLiteral("05 mars 2026, 14:30"));
    // The third argument shortens the year, 2026 to 26.
    EXPECT_EQ(entryDateText(day, false, true), QStringLiteral("05 Mar 26, 14:30"));
}
