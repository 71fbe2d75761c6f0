/*
 * Drives the interest sheet through a host that pairs it with a test server, then checks both what
 * the sheet shows and what the server ends up holding. Saving without a repeat rule stores one
 * income in the wallet, while saving with a rule stores a recurring transaction and no income yet.
 * Each test opens the host first, because the sheet is reached through it. The refusal test walks
 * one sheet through bad amounts, missing data, a server error and a double save, in that order.
 */
#include "features/transactions/screens/widgets/recurrence_picker_sheet.h"
#include "features/transactions/screens/widgets/repeat_sheet_kit.h"
#include "features/transactions/widgets/add_interest_sheet.h"
#include "features/transactions/widgets/recurrence_field.h"
#include "support/interest_host.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "ui/kit/desk_button.h"

#include <QLineEdit>
#include <gtest/gtest.h>

TEST(AddInterestSheet, RecordsAnIncomeUnderTheInterestCategoryAndTheIncomeType)
{
    InterestHost host;
    host.open();
    EXPECT_EQ(host.sheetView->repeatText(), QStringLiteral("Jamais"));
    EXPECT_EQ(host.sheetView->dateButton()->label(), QStringLiteral("14/03/2026, 10:00"));
    EXPECT_EQ(host.sheetView->lastSelectableDay(), QDate(2026, 3, 14)) << "no later day without a rule";
    // The comma becomes a point and the letters are dropped, so 12,50abc reads 12.50 and is stored
    // as 12.5.
    host.typeAmount(QStringLiteral("12,50abc"));
    EXPECT_EQ(host.sheetView->amountField()->text(), QStringLiteral("12.50")) << "letters cannot be typed";
    host.sheetView->noteField()->setText(QStringLiteral("   "));
    QTest::mouseClick(host.sheetView->saveButton(), Qt::LeftButton);
    EXPECT_EQ(host.result(), std::optional<AddInterestResult>(AddInterestResult::recorded));

    const QJsonArray rows = host.walletRows();
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject row = rows.first().toObject();
    EXPECT_EQ(row.value("montant").toDouble(), 12.5);
    // The test picks neither a category nor a type: the sheet has to supply both ids itself.
    EXPECT_EQ(row.value("categorieId").toInt(), 8);
    EXPECT_EQ(row.value("typeId").toInt(), 2);
    EXPECT_TRUE(row.value("description").isNull()) << "a blank note is no description";
    // The sheet shows 10:00 local time and the server gets 07:00 UTC, so the expectation holds for
    // a local zone three hours ahead of UTC.
    EXPECT_EQ(QDateTime::fromString(row.value("dateTransaction").toString(), Qt::ISODateWithMs),
              QDateTime(QDate(2026, 3, 14), QTime(7, 0), Qt::UTC));
}

TEST(AddInterestSheet, WithARuleSchedulesARecurringIncome)
{
    InterestHost host;
    host.open();
    // The rule is set directly on the sheet here; going through the picker is covered by the next
    // test.
    RecurrenceConfig monthly = RecurrenceConfig::initial(QDate(2026, 3, 14));
    monthly = monthly.copyWith({.frequency = RecurrenceFrequency::monthly});
    host.sheetView->setRule(monthly);
    // A rule moves the last selectable day from today to 2100, since a repeat may start later.
    EXPECT_EQ(host.sheetView->lastSelectableDay(), QDate(2100, 1, 1));
    EXPECT_NE(host.sheetView->repeatText(), QStringLiteral("Jamais"));
    host.typeAmount(QStringLiteral("1500"));
    host.sheetView->noteField()->setText(QStringLiteral(" Intérêts T1 "));
    QTest::mouseClick(host.sheetView->saveButton(), Qt::LeftButton);
    EXPECT_EQ(host.result(), std::optional<AddInterestResult>(AddInterestResult::scheduled));

    const QJsonArray rules =
        host.server.call("GET", QStringLiteral("/recurring-transaction"), {}, host.token).json().array();
    ASSERT_EQ(rules.size(), 1);
    const QJsonObject rule = rules.first().toObject();
    EXPECT_EQ(rule.value("montant").toDouble(), 1500);
    EXPECT_EQ(rule.value("categorieId").toInt(), 8);
    EXPECT_EQ(rule.value("typeId").toInt(), 2);
    EXPECT_EQ(rule.value("walletId").toInt(), 3);
    // The spaces around the note are trimmed, but the accents must survive the trip to the server.
    EXPECT_EQ(rule.value("description").toString(), QStringLiteral("Intérêts T1"));
    EXPECT_TRUE(host.walletRows().isEmpty()) << "no income now";
}

TEST(AddInterestSheet, TheRepeatIsTheSharedFieldWhosePickerSetsTheRule)
{
    InterestHost host;
    host.open();
    RecurrenceField* repeat = host.sheetView->repeatField();
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->trailingText(), QStringLiteral("Jamais"));
    EXPECT_TRUE(repeat->detailText().isEmpty()) << "dated today: nothing planned";

    QTest::mouseClick(repeat, Qt::LeftButton);
    auto* picker = host.waitForSheet<RecurrencePickerSheet>();
    ASSERT_NE(picker, nullptr);
    // With no rule set, the picker opens with "never" ticked.
    EXPECT_EQ(picker->tickedPreset(), RecurrencePreset::never);
    picker->choose(RecurrencePreset::daily);
    QTest::mouseClick(picker->scaffold()->confirmButton(), Qt::LeftButton);
    // Confirming reaches the sheet through the event loop, so the test waits for the rule instead
    // of reading it right after the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.sheetView->rule().has_value(); }, 3000));
    EXPECT_EQ(host.sheetView->rule()->frequency, RecurrenceFrequency::daily);
    EXPECT_EQ(host.sheetView->lastSelectableDay(), QDate(2100, 1, 1));
    // The 10:00 in the description is the time of the sheet's own date.
    EXPECT_EQ(host.sheetView->repeatText(),
              host.sheetView->rule()->describe(QStringLiteral("fr"), QStringLiteral("10:00")));
    EXPECT_EQ(host.sheetView->repeatText(), repeat->detailText());
}

TEST(AddInterestSheet, RefusesAmountsAndMissingServerDataWithoutSendingAnything)
{
    InterestHost host;
    host.open();
    // Zero is a number but not a positive one, and gets its own message. Blank and empty texts are
    // not numbers at all. After each refusal the sheet must not stay busy, or the next submit
    // could not be tried.
    const struct {
        const char* typed;
        const char* error;
    } amounts[] = {
        {"0", "Le montant doit être supérieur à 0"}, {"   ", "Montant invalide"}, {"", "Montant invalide"}};
    for (const auto& c : amounts) {
        SCOPED_TRACE(c.typed);
        host.sheetView->amountField()->setText(QString::fromUtf8(c.typed));
        runTask(host.sheetView->submit());
        EXPECT_EQ(host.sheetView->amountError(), QString::fromUtf8(c.error));
        EXPECT_FALSE(host.sheetView->isBusy());
    }

    // The amount is valid from here on, so the failures below come from the server's replies. The
    // scripted list holds only a salary category, and the sheet must report the missing one rather
    // than fall back to another income category.
    host.typeAmount(QStringLiteral("100"));
    host.server.script(
        {{"method", "GET"},
         {"path", "/transaction/categories/me"},
         {"status", 200},
         {"body",
          R"([{"id":6,"value":{"fr":"Salaire","en":"Salary"},"type":"income","code":"salary","status":"active"}])"}});
    runTask(host.sheetView->submit());
    EXPECT_EQ(host.messageText(),
              QStringLiteral("La catégorie Intérêts est introuvable. Le serveur doit être mis à jour."));
    EXPECT_TRUE(host.messageIsError());
    EXPECT_FALSE(host.sheetView->isBusy());

    host.server.script({{"method", "POST"}, {"path", "/transaction"}, {"status", 500}});
    runTask(host.sheetView->submit());
    EXPECT_TRUE(host.messageIsError());
    EXPECT_FALSE(host.sheetView->isBusy());
    EXPECT_EQ(host.sheetView->amountField()->text(), QStringLiteral("100")) << "what was entered stays";
    // An empty wallet at this point covers every refusal above at once.
    EXPECT_TRUE(host.walletRows().isEmpty());

    // Repeat presses while a save runs send one income.
    host.server.script({{"method", "POST"}, {"path", "/transaction"}, {"delayMs", 500}});
    // Neither call is awaited. The first is held for 500 ms by the scripted delay and is already
    // busy when it gives control back, so the second finds a save running. One row in the wallet
    // shows that it sent nothing.
    startDetached(host.sheetView->submit());
    EXPECT_TRUE(host.sheetView->isBusy());
    startDetached(host.sheetView->submit());
    EXPECT_EQ(host.result(), std::optional<AddInterestResult>(AddInterestResult::recorded));
    EXPECT_EQ(host.walletRows().size(), 1);
}
