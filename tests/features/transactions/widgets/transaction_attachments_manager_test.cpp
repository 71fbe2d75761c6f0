/*
 * Runs the attachments manager against a scripted HTTP peer and follows each action into the
 * widget's own list, today's transactions and the file service's change signal. A test scripts the
 * peer's replies first and builds the view after, because the view sends its listing request by
 * itself. Adding, removing and opening return coroutines: the test holds the task, looks at the
 * state in between, then finishes it with runTask. Delayed replies keep that state in place long
 * enough to be seen. ManagerHost resets the providers and the remembered downloads, which would
 * otherwise pass from one test to the next.
 */
#include "core/providers/provider_container.h"
#include "core/services/session_generation.h"
#include "core/utils/private_directory.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/services/transaction_file_service.h"
#include "features/transactions/widgets/attachment_tile.h"
#include "features/transactions/widgets/sheet_option_row.h"
#include "features/transactions/widgets/transaction_attachments_manager.h"
#include "support/http_peer.h"
#include "support/layer_host.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/tile_wrap.h"
#include "ui/widgets/zelk_sheet.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The peer's replies and the files a transaction carries both come from this shape, so a listing
// with the same ids matches what is carried and counts as no change.
QJsonObject fileJson(qint64 id, const QString& name = QStringLiteral("facture.pdf"))
{
    return {{"id", id}, {"originalName", name}, {"mimeType", "application/pdf"}, {"size", 2048}};
}

// The delay lets a test see the view before the listing is answered. No ids gives `[]`, a
// successful answer with no files, which is not the same as a failure.
HttpPeer::Reply listOf(const QList<qint64>& ids, int delayMs = 0)
{
    QJsonArray array;
    for (qint64 id : ids)
        array.append(fileJson(id));
    HttpPeer::Reply reply = HttpPeer::json(200, QJsonDocument(array).toJson(QJsonDocument::Compact));
    reply.delayMs = delayMs;
    return reply;
}

struct ManagerHost : LayerHost {
    HttpPeer peer;
    QTemporaryDir folder;
    std::shared_ptr<TodayTransactionsNotifier> today;

    // The peer is a member, so it already has its address when this body runs. The container is
    // replaced before any provider is read, and `today` is taken from that new container.
    ManagerHost()
    {
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        pointAt(peer.baseUrl());
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("token-1"));
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("1"));
        // The tests reuse the same small file ids, so a file or download left by an earlier test
        // could answer in place of the peer.
        PrivateDirectory::remove(PrivateDirectory::transactionFiles());
        TransactionFileService::forgetDownloads();
        today = ProviderContainer::current().notifier(todayTransactionsProvider);
    }
    // This body runs before the members are destroyed, so the container is let go while the peer
    // and `today` still exist.
    ~ManagerHost()
    {
        TransactionFileService::forgetDownloads();
        ProviderContainer::setCurrent(nullptr);
    }

    // Transaction 7, listed today, carrying `files` (absent: unknown).
    Transaction transaction(std::optional<QList<qint64>> ids)
    {
        Transaction t;
        t.id = 7;
        t.dateTransaction = platform->clock->current;
        // An empty list still sets `files`: todayFileCount then gives 0, where an absent list
        // gives -1.
        if (ids) {
            QList<TransactionFile> files;
            for (qint64 id : *ids)
                files.append(TransactionFile::fromJson(fileJson(id)));
            t.files = files;
        }
        // Today's list is replaced, not extended, so the row that todayFileCount reads at the
        // front is the latest one made here.
        today->setTransactions({t});
        return t;
    }
    // The view has two owners, the window as Qt parent and the returned pointer. The pointer has
    // to let go first, which also takes the view off the window; tests get this by declaring it
    // after the host.
    std::unique_ptr<TransactionAttachmentsManager> manager(const Transaction& t)
    {
        auto view = std::make_unique<TransactionAttachmentsManager>(
            TransactionAttachmentsManager::Spec{.transaction = t, .framed = true});
        view->setParent(&window);
        view->resize(500, 300);
        view->show();
        return view;
    }
    // The file is closed when `file` goes out of scope, so its 4009 bytes (9 of header, 4000 of
    // filler) are on disk before the caller uses the path.
    QString pdf(const QString& name)
    {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("%PDF-1.4\n" + QByteArray(4000, 'x'));
        return file.fileName();
    }
    // Starts adding through the source sheet's PDF row.
    QCoro::Task<void> addPdf(TransactionAttachmentsManager& view, const QString& name)
    {
        // The dialog's answer has to be queued before the click below, which leads to the file
        // choice.
        platform->fileDialogs->nextOpen = {pdf(name)};
        // A QCoro task starts running at once, so the source sheet is already the last open layer
        // when this call returns. The task is handed back unfinished for the caller to hold.
        QCoro::Task<void> task = view.add();
        auto* sheet = qobject_cast<ZelkSheet*>(ModalLayer::openOn(&window).last());
        QTest::mouseClick(sheet->content()->findChild<SheetOptionRow*>(QStringLiteral("source-2")),
                          Qt::LeftButton);
        return task;
    }
    int todayFileCount() const
    {
        const auto& rows = today->state().transactions;
        return rows.isEmpty() || !rows.front().files ? -1 : int(rows.front().files->size());
    }
};

// Returns null once no upload is shown. Tests that wait call it again at each poll instead of
// keeping a tile that may have been replaced meanwhile.
AttachmentTile* uploadTile(const TransactionAttachmentsManager& view)
{
    for (QWidget* tile : view.tiles()->tiles()) {
        if (tile->objectName() == u"upload")
            return qobject_cast<AttachmentTile*>(tile);
    }
    return nullptr;
}

// The add tile counts only in last place; the emptiness check comes first because last() needs at
// least one tile.
bool hasAddTile(const TransactionAttachmentsManager& view)
{
    return !view.tiles()->tiles().isEmpty() && qobject_cast<AddAttachmentTile*>(view.tiles()->tiles().last());
}
} // namespace

TEST(TransactionAttachmentsManager, AnUploadShowsItsProgressInATileThenJoinsTheListOrShowsWhyItFailed)
{
    ManagerHost host;
    host.peer.on("GET", QStringLiteral("/transaction/7/files"), listOf({1}));
    HttpPeer::Reply stored = HttpPeer::json(201, QJsonDocument(fileJson(2, "b.pdf")).toJson());
    stored.delayMs = 400;
    HttpPeer::Reply tooLarge = HttpPeer::json(413, R"({"message":"too big"})");
    tooLarge.delayMs = 300;
    HttpPeer::Reply third = HttpPeer::json(201, QJsonDocument(fileJson(3, "c.pdf")).toJson());
    third.delayMs = 300;
    // One reply is used per upload, in this order: b.pdf is stored, c.pdf is refused, d.pdf is
    // stored.
    host.peer.on("POST", QStringLiteral("/transaction/7/files"),
                 QList<HttpPeer::Reply>{stored, tooLarge, third});
    // The spy is in place before the view exists, so a signal caused by the first listing would be
    // counted too.
    QSignalSpy changes(&TransactionFileService::changes(), &TransactionFileChanges::changed);
    auto view = host.manager(host.transaction(QList<qint64>{1}));
    // Waiting for the listing request fixes its place as requests()[0], which is why the first
    // upload is read at index 1 below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.peer.requests().isEmpty(); }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(changes.count(), 0) << "the server listed what the transaction carried";

    auto task = host.addPdf(*view, QStringLiteral("b.pdf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->uploadCount() == 1; }, 5000));
    AttachmentTile* tile = uploadTile(*view);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isUploading());
    EXPECT_EQ(tile->removeButton(), nullptr);
    // The bytes are all sent well before the reply, held back 400 ms, so the tile can be seen at
    // full progress while the upload still runs.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return uploadTile(*view) && uploadTile(*view)->progress() == 1.0; }, 5000));
    runTask(std::move(task));
    EXPECT_EQ(view->uploadCount(), 0);
    ASSERT_EQ(view->files().size(), 2);
    EXPECT_EQ(view->files()[1].originalName, QStringLiteral("b.pdf"));
    EXPECT_EQ(host.todayFileCount(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 1; }, 5000));
    const HttpPeer::Request upload = host.peer.requests()[1];
    ASSERT_EQ(upload.files.size(), 1);
    EXPECT_EQ(upload.files[0].fileName, QByteArray("b.pdf"));

    // Two stored and one running would make three: the add tile goes.
    auto second = host.addPdf(*view, QStringLiteral("c.pdf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->uploadCount() == 1; }, 5000));
    EXPECT_FALSE(hasAddTile(*view));
    runTask(std::move(second));
    // The text is the view's own for a 413; the "too big" of the reply's body is not shown.
    EXPECT_EQ(view->errorText(), QStringLiteral("Fichier trop volumineux : 10 Mo au plus."));
    EXPECT_EQ(uploadTile(*view), nullptr);
    EXPECT_EQ(view->files().size(), 2);
    EXPECT_TRUE(hasAddTile(*view));

    // The view goes while an upload runs: the upload still lands in today's list.
    auto leftRunning = host.addPdf(*view, QStringLiteral("d.pdf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->uploadCount() == 1; }, 5000));
    // The task outlives the view it was started from, so what remains of it cannot depend on the
    // widget. Today's count goes from 2 to 3, the refused upload having added nothing.
    view.reset();
    runTask(std::move(leftRunning));
    EXPECT_EQ(host.todayFileCount(), 3);
}

TEST(TransactionAttachmentsManager, RemovingAStoredAttachmentAsksFirstThenDeletesAndPublishes)
{
    ManagerHost host;
    host.peer.on("GET", QStringLiteral("/transaction/7/files"), listOf({1, 2}));
    host.peer.on("DELETE", QStringLiteral("/transaction/7/files/2"), HttpPeer::json(200, "{}"));
    host.peer.on("DELETE", QStringLiteral("/transaction/7/files/1"), HttpPeer::json(500, "{}"));
    auto view = host.manager(host.transaction(QList<qint64>{1, 2}));
    // ASSERT_TRUE returns without a value, so this lambda must return void. A failure in it leaves
    // the lambda only, and the test carries on.
    const auto answer = [&](bool yes) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return host.top<ConfirmDialog>() != nullptr; }, 5000));
        auto* dialog = host.top<ConfirmDialog>();
        EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Supprimer la pièce jointe ?"));
        QTest::mouseClick(yes ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
    };
    // The peer also records the listing request, so only the DELETE ones are counted.
    const auto deletes = [&] {
        int count = 0;
        for (const HttpPeer::Request& request : host.peer.requests())
            count += request.method == "DELETE";
        return count;
    };

    // No: nothing is sent and the tile stays.
    auto cancelled = view->remove(view->files()[1]);
    answer(false);
    runTask(std::move(cancelled));
    EXPECT_EQ(deletes(), 0);
    EXPECT_EQ(view->files().size(), 2);

    // Yes: the tile is busy while the server deletes, then leaves everywhere.
    auto removed = view->remove(view->files()[1]);
    answer(true);
    // This delete is answered without delay, so the busy state may be over before the first poll;
    // the wait accepts either busy or already removed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isBusy(2) || view->files().size() == 1; }, 5000));
    runTask(std::move(removed));
    ASSERT_EQ(view->files().size(), 1);
    EXPECT_EQ(view->files()[0].id, 1);
    EXPECT_FALSE(view->isBusy(2));
    EXPECT_EQ(host.todayFileCount(), 1);
    EXPECT_TRUE(view->errorText().isEmpty());

    // A failed delete keeps the tile, no longer busy, and says so.
    auto failed = view->remove(view->files()[0]);
    answer(true);
    runTask(std::move(failed));
    EXPECT_EQ(view->files().size(), 1);
    EXPECT_FALSE(view->isBusy(1));
    EXPECT_FALSE(view->errorText().isEmpty());
}

TEST(TransactionAttachmentsManager, ListingFillsAnUnknownListAndItsFailureShowsOnlyWhenNothingIsKnown)
{
    ManagerHost host;
    host.peer.on("GET", QStringLiteral("/transaction/7/files"), listOf({1, 2, 3}, 200));
    QSignalSpy changes(&TransactionFileService::changes(), &TransactionFileChanges::changed);
    auto carried = host.manager(host.transaction(QList<qint64>{1, 2}));
    EXPECT_FALSE(carried->isLoading());
    EXPECT_EQ(carried->files().size(), 2) << "carried files show at once";
    // The listing replaces the two carried files with the server's three. Three is the limit, so
    // the add tile goes, and the difference is announced once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return carried->files().size() == 3; }, 5000));
    EXPECT_FALSE(hasAddTile(*carried));
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 1; }, 5000));

    // Scripting the same route again replaces its reply for the two views built below.
    host.peer.on("GET", QStringLiteral("/transaction/7/files"), HttpPeer::json(500, "{}"));
    auto unknown = host.manager(host.transaction(std::nullopt));
    EXPECT_TRUE(unknown->isLoading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !unknown->isLoading(); }, 5000));
    EXPECT_EQ(unknown->errorText(), QStringLiteral("Impossible de charger les pièces jointes."));
    EXPECT_TRUE(hasAddTile(*unknown));

    auto known = host.manager(host.transaction(QList<qint64>{1}));
    // A failure that is kept quiet gives nothing to wait for, so the listing gets a fixed time to
    // come back before the absence of a message is checked.
    QTest::qWait(100);
    EXPECT_TRUE(known->errorText().isEmpty());
    EXPECT_EQ(known->files().size(), 1);
}

TEST(TransactionAttachmentsManager, APdfWhoseDownloadFailsLeavesTheBusyStateWithAMessage)
{
    ManagerHost host;
    host.peer.on("GET", QStringLiteral("/transaction/7/files"), listOf({1}));
    host.peer.on("GET", QStringLiteral("/transaction/7/files/1"), HttpPeer::json(404, "{}"));
    auto view = host.manager(host.transaction(QList<qint64>{1}));
    runTask(view->open(view->files()[0]));
    EXPECT_FALSE(view->isBusy(1));
    EXPECT_EQ(view->errorText(), QStringLiteral("Impossible d'ouvrir ce fichier."));
    EXPECT_TRUE(host.platform->urlLauncher->openedFiles.isEmpty());

    QByteArray pdf = "%PDF-1.4\nbody";
    HttpPeer::Reply bytes{.status = 200, .body = pdf, .contentType = "application/pdf"};
    // The same file is opened again: the failed download was not remembered, so the peer is asked
    // anew, and success clears the earlier message.
    host.peer.on("GET", QStringLiteral("/transaction/7/files/1"), bytes);
    runTask(view->open(view->files()[0]));
    EXPECT_TRUE(view->errorText().isEmpty());
    EXPECT_EQ(host.platform->urlLauncher->openedFiles.size(), 1);
}

TEST(TransactionAttachmentsManager, AnUploadFinishingAfterTheSessionEndedIsNotAnnounced)
{
    ManagerHost host;
    host.peer.on("GET", QStringLiteral("/transaction/7/files"), listOf({}));
    HttpPeer::Reply stored = HttpPeer::json(201, QJsonDocument(fileJson(2, "b.pdf")).toJson());
    stored.delayMs = 300;
    host.peer.on("POST", QStringLiteral("/transaction/7/files"), stored);
    QSignalSpy changes(&TransactionFileService::changes(), &TransactionFileChanges::changed);
    auto view = host.manager(host.transaction(QList<qint64>{}));
    auto upload = host.addPdf(*view, QStringLiteral("b.pdf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->uploadCount() == 1; }, 5000));
    // The session changes while the reply is held back 300 ms, so the upload begins in one session
    // and ends in another. The server did store the file, yet neither today's list nor the signal
    // may show it.
    SessionGeneration::bump();
    runTask(std::move(upload));
    // A late signal gets a moment to arrive, so that the zero below is not read too early.
    QTest::qWait(20);
    EXPECT_EQ(host.todayFileCount(), 0);
    EXPECT_EQ(changes.count(), 0);
}
