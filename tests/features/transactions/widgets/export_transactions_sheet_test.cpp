/*
 * Runs the export sheet end to end against a fake HTTP server, a fake save dialog and a temporary
 * folder. A click, a key or a direct call starts an export, which fetches the stored user's
 * operations, keeps those of the chosen period, asks for a path and writes the CSV. The tests then
 * read the file back from that path, along with the sheet's message and the snack bar. The task
 * returned by opening the sheet ends when the sheet closes, so a test must cause that before
 * running the task to its end.
 */
#include "core/providers/provider_container.h"
#include "core/services/secure_storage_keys.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/widgets/export_transactions_sheet.h"
#include "features/transactions/widgets/sheet_option_row.h"
#include "support/http_peer.h"
#include "support/keyboard_probe.h"
#include "support/layer_host.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A server row; `localDay` at 09:30 in Antananarivo (06:30 UTC).
QJsonObject row(qint64 id, QDate localDay, double amount, const QString& description)
{
    // Qt::UTC makes the text end in Z: 20 March 2026 becomes 2026-03-20T06:30:00Z, which the first
    // test expects in the file as 2026-03-20 09:30.
    const QString date = QDateTime(localDay, QTime(6, 30), Qt::UTC).toString(Qt::ISODate);
    const QJsonObject wallet{{"id", 1},      {"type", 1},       {"name", "Espèces"}, {"dateCreation", date},
                             {"userId", 42}, {"devise", "MGA"}, {"montant", 0},      {"status", "active"}};
    return {{"id", id},
            {"userId", 42},
            {"typeId", 1},
            {"montant", amount},
            {"description", description},
            {"dateTransaction", date},
            {"dateCreation", date},
            {"walletId", 1},
            {"wallet", wallet}};
}

HttpPeer::Reply rows(const QList<QJsonObject>& list)
{
    QJsonArray array;
    for (const QJsonObject& r : list)
        array.append(r);
    return HttpPeer::json(200, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The stored user id must match the 42 in the routes the tests register, and the stored token the
// Authorization header they check.
struct ExportHost : LayerHost {
    QTemporaryDir folder;
    HttpPeer peer;

    ExportHost()
    {
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        pointAt(peer.baseUrl());
        // These caches are static and outlive a host, so rows fetched by an earlier test could
        // otherwise answer instead of this peer.
        TransactionApiService::clearMemoryCaches();
        platform->secureStorage->values.insert(SecureStorageKeys::kAccessToken, QStringLiteral("token-42"));
        platform->secureStorage->values.insert(SecureStorageKeys::kUserId, QStringLiteral("42"));
        platform->fileDialogs->nextSave = folder.filePath(QStringLiteral("export.csv"));
    }
    // Runs before the peer and the folder are destroyed, since a destructor's body comes ahead of
    // its members, so the container is let go while both still exist.
    ~ExportHost() { ProviderContainer::setCurrent(nullptr); }

    ExportTransactionsSheet* sheet() const
    {
        // The search stops at the first ZelkSheet found; if that one holds other content the cast
        // gives null, as when no sheet is open.
        for (ModalLayer* layer : ModalLayer::openOn(&window)) {
            if (auto* s = qobject_cast<ZelkSheet*>(layer))
                return qobject_cast<ExportTransactionsSheet*>(s->content());
        }
        return nullptr;
    }
    SheetOptionRow* row(ExportPeriod period) const
    {
        // Rows are found by object name, which has to equal the period's label key. The sheet must
        // be open, because the pointer is used unchecked.
        return sheet()->findChild<SheetOptionRow*>(exportPeriodLabelKey(period));
    }
};
} // namespace

TEST(ExportTransactionsSheet, WritesTheChosenPeriodReplacingTheFileAndReportsTheCount)
{
    ExportHost host;
    // The suggested file name below puts today at 14 March 2026, so the first row is past, the
    // second belongs to last month and the third lies ahead but still within this month.
    host.peer.on("GET", QStringLiteral("/transaction/user/42"),
                 rows({row(1, QDate(2026, 3, 1), 1500, QStringLiteral("Courses")),
                       row(2, QDate(2026, 2, 28), 800, QStringLiteral("Février")),
                       row(4, QDate(2026, 3, 20), 1234.5, QStringLiteral("=Plus tard"))}));
    // A file already there, with content: it is replaced whatever it held.
    QFile old(host.platform->fileDialogs->nextSave);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stale content that must go\n");
    // Closing flushes the text to disk, so the export really meets a file with content.
    old.close();

    auto task = ExportTransactionsSheet::show(&host.window);
    ExportTransactionsSheet* sheet = host.sheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->periodRows().size(), 4);
    EXPECT_EQ(sheet->periodRows()[0]->title(), QStringLiteral("Ce mois-ci"));
    // The click comes before runTask because the task ends only once a successful export has
    // closed the sheet.
    QTest::mouseClick(host.row(ExportPeriod::thisMonth), Qt::LeftButton);
    runTask(std::move(task));

    EXPECT_EQ(host.peer.lastRequest().header("Authorization"), QByteArray("Bearer token-42"));
    EXPECT_EQ(host.platform->fileDialogs->lastSuggestedName,
              QStringLiteral("zelk-operations-2026-03-14.csv"));
    QFile written(host.platform->fileDialogs->nextSave);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The file opens with the UTF-8 byte order mark. The literal is split after it because a hex
    // escape takes in each hex digit that follows, and the D of Date is one.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "Date;Nature;"));
    EXPECT_FALSE(bytes.contains("stale"));
    // The leading = gets an apostrophe so that a spreadsheet reads text, not a formula, and 1234.5
    // is written 1234,50. The split before "ces" again ends a hex escape.
    EXPECT_TRUE(bytes.contains("2026-03-20 09:30;D\xC3\xA9pense;;'=Plus tard;Esp\xC3\xA8"
                               "ces;;1234,50;;MGA;"));
    EXPECT_TRUE(bytes.contains("Courses"));
    // The ASCII tail of Février is enough and avoids spelling out the two bytes of é.
    EXPECT_FALSE(bytes.contains("vrier")) << "February is outside this month";
    ASSERT_NE(ZelkSnackBar::current(&host.window), nullptr);
    // Two of the three rows count: 1 March and 20 March.
    EXPECT_EQ(ZelkSnackBar::current(&host.window)->text(), QStringLiteral("2 opérations exportées."));
    EXPECT_EQ(host.sheet(), nullptr);
}

TEST(ExportTransactionsSheet, FailureEmptyPeriodAndCancelKeepTheSheetOpenAndIdle)
{
    ExportHost host;
    host.peer.on("GET", QStringLiteral("/transaction/user/42"), HttpPeer::json(500, R"({"message":"boom"})"));
    auto task = ExportTransactionsSheet::show(&host.window);
    ExportTransactionsSheet* sheet = host.sheet();
    ASSERT_NE(sheet, nullptr);

    // Calling exportPeriod directly gives a task for this attempt alone, while the one from show
    // stays pending as long as the sheet is open.
    runTask(sheet->exportPeriod(ExportPeriod::thisYear));
    EXPECT_EQ(sheet->errorText(),
              QStringLiteral("L'export a échoué. Vérifiez votre connexion puis réessayez."));
    // The busy state has to be cleared on failure too, or the rows could not be used for another
    // try.
    EXPECT_FALSE(sheet->exportingPeriod());
    EXPECT_TRUE(host.row(ExportPeriod::thisYear)->isActive());

    host.peer.on("GET", QStringLiteral("/transaction/user/42"),
                 rows({row(1, QDate(2025, 6, 1), 1500, QStringLiteral("Ancien"))}));
    // The only row is from June 2025 and today is in 2026, so the fetch succeeds but the period is
    // empty, which has its own message.
    runTask(sheet->exportPeriod(ExportPeriod::thisYear));
    EXPECT_EQ(sheet->errorText(), QStringLiteral("Aucune opération sur cette période."));
    EXPECT_TRUE(host.platform->fileDialogs->lastSuggestedName.isEmpty()) << "no dialog for an empty period";

    // The whole history has it; cancelling the dialog leaves the sheet idle without a message.
    host.platform->fileDialogs->nextSave.clear();
    runTask(sheet->exportPeriod(ExportPeriod::all));
    EXPECT_FALSE(host.platform->fileDialogs->lastSuggestedName.isEmpty());
    // This also shows that the message of the previous attempt was removed.
    EXPECT_TRUE(sheet->errorText().isEmpty());
    EXPECT_EQ(host.sheet(), sheet);

    // A file that cannot be written is a failure, not a success.
    host.platform->fileDialogs->nextSave = host.folder.filePath(QStringLiteral("missing/folder/export.csv"));
    // QFile does not create parent directories, so opening this path fails after the fetch and the
    // dialog have succeeded.
    runTask(sheet->exportPeriod(ExportPeriod::all));
    EXPECT_EQ(sheet->errorText(),
              QStringLiteral("L'export a échoué. Vérifiez votre connexion puis réessayez."));
    EXPECT_EQ(host.sheet(), sheet);

    // Without a stored user the export fails.
    host.platform->secureStorage->values.remove(SecureStorageKeys::kUserId);
    runTask(sheet->exportPeriod(ExportPeriod::all));
    EXPECT_EQ(sheet->errorText(),
              QStringLiteral("L'export a échoué. Vérifiez votre connexion puis réessayez."));
    ZelkSheet* layer = qobject_cast<ZelkSheet*>(ModalLayer::openOn(&host.window).last());
    // Closing the sheet by hand lets the pending task from show finish; no export did so here.
    layer->pop();
    runTask(std::move(task));
    // No attempt in this test succeeded, so none may have announced a count.
    EXPECT_EQ(ZelkSnackBar::current(&host.window), nullptr);
}

// With the keys alone: the sheet opens on its first period, the arrows, Home
// and End move between the periods, and Enter exports the one focused.
TEST(ExportTransactionsSheet, ThePeriodsTakeTheKeysAndEnterExportsTheOneFocused)
{
    ExportHost host;
    // One row is in this month and one in 2024, so a count of 2 can only come from the whole
    // history.
    host.peer.on("GET", QStringLiteral("/transaction/user/42"),
                 rows({row(1, QDate(2026, 3, 1), 1500, QStringLiteral("Courses")),
                       row(2, QDate(2024, 5, 2), 800, QStringLiteral("Ancien"))}));
    KeyboardProbe keys(&host.window);
    ASSERT_TRUE(keys.activate());
    auto task = ExportTransactionsSheet::show(&host.window);
    ASSERT_NE(host.sheet(), nullptr);
    // Focus may arrive after the sheet has opened, so it is waited for before the first key is
    // sent.
    ASSERT_TRUE(keys.waitFocusOn(host.row(ExportPeriod::thisMonth))) << KeyboardProbe::focusName();
    keys.press(Qt::Key_End);
    EXPECT_EQ(KeyboardProbe::focus(), host.row(ExportPeriod::all)) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Home);
    // Home returns to the first period, so one Down must land on the second.
    keys.press(Qt::Key_Down);
    EXPECT_EQ(KeyboardProbe::focus(), host.row(ExportPeriod::lastThreeMonths)) << KeyboardProbe::focusName();
    keys.press(Qt::Key_End);
    keys.press(Qt::Key_Return);
    runTask(std::move(task));

    QFile written(host.platform->fileDialogs->nextSave);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.contains("Ancien")) << "the whole history, not this month";
    EXPECT_EQ(ZelkSnackBar::current(&host.window)->text(), QStringLiteral("2 opérations exportées."));
}
