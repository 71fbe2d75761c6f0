/*
 * Checks the export of transactions to CSV, from choosing rows to the file on disk. The fixture
 * goes through buildTransactionsCsv once per language and is compared with the whole expected
 * text, so separators, quoting, order and line ends are all fixed. Other tests cover empty input,
 * missing names, daylight saving and the writing or refusal of a file. The last one checks the
 * period filter, which decides the rows by their day in a given time zone, and the suggested file
 * name.
 */
#include "core/utils/app_exception.h"
#include "features/transactions/utils/export_period.h"
#include "features/transactions/utils/transactions_csv.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QTimeZone kTana("Indian/Antananarivo");

Wallet wallet(const char* name, const char* currency = "MGA")
{
    Wallet w;
    w.name = QString::fromUtf8(name);
    w.devise = QLatin1String(currency);
    return w;
}

TransactionCategory category(const char* fr, const char* en, const char* type)
{
    TransactionCategory c;
    c.value = {{QStringLiteral("fr"), QString::fromUtf8(fr)}, {QStringLiteral("en"), QString::fromUtf8(en)}};
    c.type = QLatin1String(type);
    return c;
}

// The date keeps the zone it was made with, which lets a test mix UTC and local rows and see the
// export convert them.
Transaction row(qint64 id, QDateTime date, const char* description, double amount)
{
    Transaction t;
    t.id = id;
    t.dateTransaction = std::move(date);
    t.description = QString::fromUtf8(description);
    t.montant = amount;
    return t;
}

// Four rows, not in date order: an expense with a formula-like description and
// a place holding the French separator, a transfer in an income category with
// quotes and a line break, a refund-like negative expense without category,
// and an income.
QList<Transaction> fixture()
{
    // The spaces around the formula are deliberate: the text is trimmed before its first character
    // is examined, giving '=SUM(A1) in the file.
    Transaction food = row(1, QDateTime(QDate(2026, 3, 14), QTime(9, 5), kTana), " =SUM(A1) ", 1234.5);
    food.categorie = category("Alimentation", "Food", "expense");
    food.wallet = wallet("Espèces");
    food.place.emplace();
    food.place->name = QStringLiteral("Marché; Analakely");

    // Being a transfer wins over the income category: the kind column reads Transfert or Transfer
    // while the category name is still written.
    Transaction transfer =
        row(2, QDateTime(QDate(2026, 3, 13), QTime(18, 0), kTana), "Dit \"bonjour\"\nà tous", 1500);
    transfer.type.emplace();
    transfer.type->isTransfer = true;
    transfer.categorie = category("Salaire", "Salary", "income");
    transfer.wallet = wallet("Banque, BNI");
    transfer.walletReceiver = wallet("Épargne");
    transfer.fee = 25.75;

    // Stored in UTC: 04:00Z is 07:00 in Antananarivo.
    Transaction refund = row(3, QDateTime(QDate(2026, 3, 15), QTime(4, 0), QTimeZone::utc()), "@home", -50);
    // This name starts with a minus and holds a comma, so it needs the apostrophe in both
    // languages but quotes only in the English file, where the comma separates fields. The
    // apostrophe then goes inside the quotes.
    refund.wallet = wallet("-Cash, main");

    Transaction salary = row(4, QDateTime(QDate(2026, 3, 14), QTime(8, 0), kTana), "+ prime", 2000000);
    salary.categorie = category("Salaire", "Salary", "income");
    salary.wallet = wallet("Mvola");
    return {food, transfer, refund, salary};
}
} // namespace

TEST(TransactionsCsv, FrenchFile)
{
    // The text opens with a byte order mark and rows run newest first, by instant. Whole amounts
    // have no decimals and others have two, with a decimal comma and no thousands separator. The
    // amount -50 stays a bare number, although texts starting with a minus get an apostrophe. The
    // line break inside the description stays a lone \n within quotes, while records end in \r\n.
    const QString expected = QStringLiteral(
        "\uFEFF"
        "Date;Nature;Catégorie;Description;Portefeuille;Vers le portefeuille;Montant;Frais;Devise;Lieu\r\n"
        "2026-03-15 07:00;Dépense;;'@home;'-Cash, main;;-50;;MGA;\r\n"
        "2026-03-14 09:05;Dépense;Alimentation;'=SUM(A1);Espèces;;1234,50;;MGA;\"Marché; Analakely\"\r\n"
        "2026-03-14 08:00;Revenu;Salaire;'+ prime;Mvola;;2000000;;MGA;\r\n"
        "2026-03-13 18:00;Transfert;Salaire;\"Dit \"\"bonjour\"\"\nà tous\";Banque, "
        "BNI;Épargne;1500;25,75;MGA;\r\n");
    EXPECT_EQ(buildTransactionsCsv(fixture(), true, kTana), expected);
}

TEST(TransactionsCsv, EnglishFile)
{
    // With the comma as separator the quoting changes sides: "Banque, BNI" now needs quotes and
    // "Marché; Analakely" no longer does. Decimals use a point.
    const QString expected =
        QStringLiteral("\uFEFF"
                       "Date,Kind,Category,Description,Wallet,To wallet,Amount,Fee,Currency,Place\r\n"
                       "2026-03-15 07:00,Expense,,'@home,\"'-Cash, main\",,-50,,MGA,\r\n"
                       "2026-03-14 09:05,Expense,Food,'=SUM(A1),Espèces,,1234.50,,MGA,Marché; Analakely\r\n"
                       "2026-03-14 08:00,Income,Salary,'+ prime,Mvola,,2000000,,MGA,\r\n"
                       "2026-03-13 18:00,Transfer,Salary,\"Dit \"\"bonjour\"\"\nà tous\",\"Banque, "
                       "BNI\",Épargne,1500,25.75,MGA,\r\n");
    EXPECT_EQ(buildTransactionsCsv(fixture(), false, kTana), expected);
}

TEST(TransactionsCsv, BytesOfAnEmptyListAndTheFrenchNameFallback)
{
    // Even with no rows the output holds the byte order mark and the header, closed by its line
    // end.
    const QByteArray bytes = buildTransactionsCsv({}, false, kTana).toUtf8();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("Place\r\n"));

    Transaction t = row(1, QDateTime(QDate(2026, 3, 1), QTime(0, 0), kTana), "@", 7.5);
    t.categorie = category("", "Gifts", "expense");
    // Removing the key makes the French name absent rather than empty, and the French file then
    // shows the English one. With no wallet set, the wallet and currency columns are left blank.
    t.categorie->value.remove(QStringLiteral("fr"));
    const QStringList lines = buildTransactionsCsv({t}, true, kTana).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.at(1), "2026-03-01 00:00;Dépense;Gifts;'@;;;7,50;;;");
}

TEST(TransactionsCsv, DatesFollowTheZonesDaylightSaving)
{
    // Paris goes from UTC+1 to UTC+2 at that instant, so 00:59Z reads 01:59 and 01:00Z reads
    // 03:00, one minute later. The July row also crosses midnight and lands on the next local day.
    const QTimeZone paris("Europe/Paris");
    const auto utc = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2025, month, day), QTime(hour, minute), QTimeZone::utc());
    };
    // Around the change of 30 March 2025 at 01:00 UTC, and in the summer.
    const QList<Transaction> rows = {row(1, utc(3, 30, 0, 59), "a", 1), row(2, utc(3, 30, 1, 0), "b", 1),
                                     row(3, utc(7, 14, 22, 30), "c", 1), row(4, utc(1, 1, 0, 0), "d", 1)};
    QStringList dates;
    // Splitting leaves the header at index 0 and an empty piece after the last line end, so only
    // the four pieces between are read. Sixteen characters are exactly a date and time such as
    // 2025-03-30 03:00.
    for (const QString& line :
         buildTransactionsCsv(rows, false, paris).split(QStringLiteral("\r\n")).mid(1, 4))
        dates.append(line.left(16));
    EXPECT_EQ(dates,
              (QStringList{"2025-07-15 00:30", "2025-03-30 03:00", "2025-03-30 01:59", "2025-01-01 01:00"}));
}

TEST(TransactionsCsv, WritingReplacesTheChosenFileOrFailsWithoutTouchingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    {
        // The inner block closes this file before the export starts, so its 10000 bytes are on
        // disk and the handle is released.
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write(QByteArray(10000, 'x')); // longer than the export: nothing of it may stay
    }
    writeTransactionsCsv(path, fixture(), true, kTana);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Comparing the full bytes shows both that the encoding is UTF-8 and that no tail of the
    // longer file remains.
    EXPECT_EQ(written.readAll(), buildTransactionsCsv(fixture(), true, kTana).toUtf8());

    // A path whose folder is a file cannot be written.
    EXPECT_THROW(writeTransactionsCsv(path + QStringLiteral("/inside.csv"), fixture(), true, kTana),
                 AppException);
    // The path used as a folder is the export written above, and the failed attempt must leave its
    // size unchanged.
    EXPECT_EQ(QFileInfo(path).size(), written.size());
}

TEST(ExportPeriods, FirstDaysAndKeptRows)
{
    // Three months means the current one and the two before it, so 3 March starts on 1 January and
    // 3 January goes back to 1 November of the previous year. An empty optional means no lower
    // limit.
    const struct {
        ExportPeriod period;
        QDate today;
        std::optional<QDate> firstDay;
    } cases[] = {
        {ExportPeriod::thisMonth, QDate(2026, 3, 3), QDate(2026, 3, 1)},
        {ExportPeriod::lastThreeMonths, QDate(2026, 3, 3), QDate(2026, 1, 1)},
        {ExportPeriod::lastThreeMonths, QDate(2026, 1, 3), QDate(2025, 11, 1)},
        {ExportPeriod::thisYear, QDate(2026, 3, 3), QDate(2026, 1, 1)},
        {ExportPeriod::all, QDate(2026, 3, 3), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exportPeriodFirstDay(c.period, c.today), c.firstDay);

    // Rows 1 and 2 lie one minute apart on either side of the month's start. Row 3 is dated
    // February in UTC but belongs to March in the given zone, so filtering on the stored date
    // would lose it.
    const QList<Transaction> rows = {
        row(1, QDateTime(QDate(2026, 2, 28), QTime(23, 59), kTana), "a", 1),
        row(2, QDateTime(QDate(2026, 3, 1), QTime(0, 0), kTana), "b", 1),
        row(3, QDateTime(QDate(2026, 2, 28), QTime(21, 30), QTimeZone::utc()), "c", 1), // 1 March 00:30 local
        row(4, QDateTime(QDate(2026, 3, 28), QTime(12, 0), kTana), "d", 1),             // later this month
        row(-5, QDateTime(QDate(2026, 3, 2), QTime(12, 0), kTana), "pending", 1),
    };
    const auto ids = [](const QList<Transaction>& kept) {
        QList<qint64> result;
        for (const Transaction& t : kept)
            result.append(t.id);
        return result;
    };
    // There is no upper limit at today, so the row of 28 March stays. The negative id is dropped
    // even for the period that keeps everything else, and the kept rows hold their input order.
    EXPECT_EQ(ids(transactionsForExport(rows, ExportPeriod::thisMonth, QDate(2026, 3, 3), kTana)),
              (QList<qint64>{2, 3, 4}));
    EXPECT_EQ(ids(transactionsForExport(rows, ExportPeriod::all, QDate(2026, 3, 3), kTana)),
              (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(exportFileName(QDate(2026, 3, 3)), "zelk-operations-2026-03-03.csv");
}
