#include "core/network/http_error.h"
#include "core/providers/provider_container.h"
#include "core/services/session_generation.h"
#include "core/services/session_resets.h"
#include "core/utils/private_directory.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/services/transaction_file_service.h"
#include "features/transactions/utils/attachment_error.h"
#include "features/transactions/utils/picked_copies.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "support/task_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Sets the id and media type, from which the name of the local copy is made (7 with IMAGE/PNG
// gives 7.png). The original name is the same for all, so no test using this can depend on it.
TransactionFile fileOf(qint64 id, const QString& mimeType)
{
    TransactionFile file;
    file.id = id;
    file.originalName = QStringLiteral("receipt");
    file.mimeType = mimeType;
    return file;
}

// A file that cannot be opened reads as empty bytes, so a missing copy shows up as a failed
// comparison with the expected content rather than ending the test early.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class AttachmentFiles : public testing::Test {
  protected:
    void SetUp() override
    {
        // Files on disk and remembered downloads are cleared together: either one left behind
        // could answer a localCopy call without the request that a test counts.
        PrivateDirectory::remove(PrivateDirectory::transactionFiles());
        TransactionFileService::forgetDownloads();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    // The remembered downloads are static and outlive the fixture, so they are dropped here too,
    // before the next test or another suite runs.
    void TearDown() override { TransactionFileService::forgetDownloads(); }

    // Looks the service up in the current container at each call, so it is usable only once SetUp
    // has installed one.
    std::shared_ptr<TransactionFileService> service() const
    {
        return ProviderContainer::current().read(transactionFileServiceProvider);
    }
    // A local file to pick, with these bytes.
    LocalAttachment picked(const QString& name, const QByteArray& bytes, const QString& mimeType)
    {
        // The file lies in the fixture's temporary folder and goes with it. Picking the same name
        // twice overwrites the first file, since WriteOnly truncates. The stated size is taken
        // from the bytes, not read back from disk.
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        return LocalAttachment{path, name, bytes.size(), mimeType};
    }

    // Installed while the fixture is constructed, which is before SetUp, so the derived fixtures
    // can already write tokens into its secure storage there.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    QTemporaryDir folder;
};

class AttachmentsAgainstServer : public AttachmentFiles {
  protected:
    void SetUp() override
    {
        // googletest calls only the most derived SetUp, so the base one has to be called by hand.
        // It goes first because it replaces the container that service() reads from.
        AttachmentFiles::SetUp();
        // The server is shared between tests, so it is reset before the token and the transaction
        // are made; otherwise rows and attachments from an earlier test could still be there.
        server.reset();
        pointAt(server.baseUrl());
        token = server.tokenFor(1);
        platform->secureStorage->values.insert(QStringLiteral("access_token"), token);
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("1"));
        // Attachments belong to a transaction, so a real one is created over HTTP and its id kept.
        // If this fails, the ASSERT in SetUp keeps the test body from running with id 0.
        const ServerReply created = server.call("POST", QStringLiteral("/transaction"),
                                                {{"typeId", 1},
                                                 {"montant", 2500},
                                                 {"dateTransaction", "2026-03-14T07:00:00.000Z"},
                                                 {"walletId", 3}},
                                                token);
        ASSERT_EQ(created.status, 201);
        transactionId = created.json().object().value(QStringLiteral("id")).toInteger();
    }
    // An id of 0 stands for the fixture's own transaction. An upload that completes gives nullopt;
    // whatever it throws is caught and passed through attachmentErrorOf, so a test can compare
    // outcomes in one line.
    std::optional<AttachmentError> uploadError(const LocalAttachment& attachment, qint64 id = 0)
    {
        try {
            runTask(service()->upload(id ? id : transactionId, attachment));
        } catch (...) {
            return attachmentErrorOf(std::current_exception());
        }
        return std::nullopt;
    }

    const StandInServer& server = StandInServer::shared();
    QString token;
    qint64 transactionId = 0;
};

class AttachmentsAgainstPeer : public AttachmentFiles {
  protected:
    void SetUp() override
    {
        AttachmentFiles::SetUp();
        pointAt(peer.baseUrl());
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
    }
    // Adds 1 for each recorded GET on exactly this path, since the condition converts to 0 or 1.
    // Checking the method keeps a DELETE or POST to the same path out of the count.
    int gets(const QString& path) const
    {
        int count = 0;
        for (const HttpPeer::Request& request : peer.requests())
            count += request.method == "GET" && request.path == path;
        return count;
    }
    HttpPeer peer;
};
} // namespace

TEST_F(AttachmentsAgainstServer, UploadListDownloadAndDeleteARoundTrip)
{
    // 17 bytes of header text plus 204800 of filler make 204817 bytes: well under the size limit,
    // yet big enough to show a body cut short or altered on the way there and back.
    const QByteArray bytes = QByteArray("%PDF-1.4 receipt ") + QByteArray(200 * 1024, 'x');
    QList<double> fractions;
    const TransactionFile stored = runTask(service()->upload(
        transactionId, picked(QStringLiteral("Reçu mars.pdf"), bytes, QStringLiteral("application/pdf")),
        [&](double f) { fractions.append(f); }));
    EXPECT_EQ(stored.originalName, QStringLiteral("Reçu mars.pdf"));
    EXPECT_EQ(stored.mimeType, QStringLiteral("application/pdf"));
    EXPECT_EQ(stored.size, bytes.size());
    // Progress has to be reported at least once and finish at exactly 1. Values of 0 or above 1
    // are refused, but the order of the steps in between is not checked.
    ASSERT_FALSE(fractions.isEmpty());
    EXPECT_DOUBLE_EQ(fractions.last(), 1.0);
    for (double f : fractions)
        EXPECT_TRUE(f > 0 && f <= 1) << f;

    const QList<TransactionFile> listed = runTask(service()->list(transactionId));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().id, stored.id);

    const QString path = runTask(service()->localCopy(transactionId, stored));
    EXPECT_EQ(readAll(path), bytes);
    // The local name comes from the server's id and the media type, not from the original name, so
    // accents and spaces in "Reçu mars.pdf" never reach the file system.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("%1.pdf").arg(stored.id));
    const QFileInfo folderInfo(QFileInfo(path).absolutePath());
    EXPECT_EQ(folderInfo.absoluteFilePath(),
              QFileInfo(PrivateDirectory::transactionFiles()).absoluteFilePath());
    // The mask joins the group bits (0x0070) and the other-users bits (0x0007). The owner's bits
    // are left out, so the check holds whatever the owner may do.
    EXPECT_EQ(folderInfo.permissions() & 0x0077, QFile::Permissions()); // nobody else may read it
    EXPECT_TRUE(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u'/'));
    // absolutePath() of the folder is its parent, so this says that the folder does not sit
    // directly in the system's temporary directory.
    EXPECT_NE(folderInfo.absolutePath(), QDir(QDir::tempPath()).absolutePath());

    runTask(service()->deleteFile(transactionId, stored.id));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(runTask(service()->list(transactionId)).isEmpty());
    // The server's copy is gone too: a new download fails.
    EXPECT_TRUE(failureOf<HttpError>(service()->localCopy(transactionId, stored)));
}

TEST_F(AttachmentsAgainstServer, TheServersLimitsReadAsTheirAttachmentErrors)
{
    // Each photo is 1024 bytes of its own number, so no two have the same content and a server
    // that merged equal files could not hide the count limit.
    const auto photo = [&](int n) {
        return picked(QStringLiteral("p%1.jpg").arg(n), QByteArray(1024, char(n)),
                      QStringLiteral("image/jpeg"));
    };
    EXPECT_EQ(uploadError(picked(QStringLiteral("a.gif"), "GIF89a", QStringLiteral("image/gif"))),
              AttachmentError::typeNotAllowed);
    // 10 * 1024 * 1024 + 1 is 10485761 bytes, one byte over 10 MiB, which makes this the smallest
    // size above that limit.
    EXPECT_EQ(uploadError(picked(QStringLiteral("big.pdf"), QByteArray(10 * 1024 * 1024 + 1, 'x'),
                                 QStringLiteral("application/pdf"))),
              AttachmentError::tooLarge);
    EXPECT_EQ(uploadError(photo(1), 999999), AttachmentError::notFound);
    // The three refusals above must not use up a place: three photos still fit afterwards, the
    // fourth is turned down, and the list then holds exactly 3.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(uploadError(photo(n)), std::nullopt);
    EXPECT_EQ(uploadError(photo(4)), AttachmentError::tooMany);
    EXPECT_EQ(runTask(service()->list(transactionId)).size(), 3);
    // The other user's transaction is not reachable.
    platform->secureStorage->values.insert(QStringLiteral("access_token"), server.tokenFor(2));
    // The transaction still exists, but with the second user's token in storage it is answered as
    // 404, like one that was never there.
    EXPECT_EQ(failureOf<HttpError>(service()->list(transactionId))->statusCode(), 404);
}

TEST_F(AttachmentsAgainstPeer, ListSkipsWhatDoesNotRead)
{
    // The replies are used in order. The first is an object where an array belongs and gives an
    // empty list. In the second, the entry without an id and the bare number are skipped, leaving
    // only a.png.
    peer.on(
        "GET", "/transaction/5/files",
        QList<HttpPeer::Reply>{HttpPeer::json(200, R"({"id":1})"),
                               HttpPeer::json(200, R"([{"id":1,"originalName":"a.png"},{"name":"x"},3])")});
    EXPECT_TRUE(runTask(service()->list(5)).isEmpty());
    const QList<TransactionFile> files = runTask(service()->list(5));
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first().originalName, QStringLiteral("a.png"));
}

TEST_F(AttachmentsAgainstPeer, UploadSendsOneFilePartAndRefusesABadMediaTypeBeforeSending)
{
    // The size comes back as the text "3" here, and the check below expects the number 3, so
    // reading a reply must accept both a string and a number.
    peer.on("POST", "/transaction/5/files",
            HttpPeer::json(201, R"({"id":41,"originalName":"scan.png","mimeType":"image/png","size":"3"})"));
    const TransactionFile stored =
        runTask(service()->upload(5, picked(QStringLiteral("scan.png"), "png", QStringLiteral("image/png"))));
    EXPECT_EQ(stored.id, 41);
    EXPECT_EQ(stored.size, 3);
    const HttpPeer::Request sent = peer.lastRequest();
    ASSERT_EQ(sent.files.size(), 1);
    EXPECT_EQ(sent.files[0].name, "file");
    EXPECT_EQ(sent.files[0].fileName, "scan.png");
    EXPECT_EQ(sent.files[0].contentType, "image/png");
    EXPECT_EQ(sent.files[0].content, "png");
    EXPECT_EQ(sent.header("Authorization"), "Bearer tok");
    EXPECT_TRUE(sent.header("Content-Type").startsWith("multipart/form-data; boundary="));

    // Requests so far are cleared so that the final check speaks only of the refused uploads. The
    // last type contains a line break, which would otherwise begin a new header line inside the
    // multipart body.
    peer.clearRequests();
    for (const QString& type :
         {QStringLiteral("image"), QStringLiteral(""), QStringLiteral("image/png\r\nX-Evil: 1")})
        EXPECT_TRUE(failureOf<AppException>(service()->upload(5, picked(QStringLiteral("a.png"), "x", type))))
            << type.toStdString();
    EXPECT_TRUE(peer.requests().isEmpty());
}

// A picked photo's copy serves its one upload: it goes after it, sent or refused; a file of the user's stays.
TEST_F(AttachmentsAgainstPeer, APickedCopyGoesAfterItsUploadAndOtherFilesStay)
{
    // Makes the file in a folder from PickedCopies, unlike picked(), which uses the fixture's own
    // folder; that difference decides whether an upload removes it. EXPECT is used because ASSERT
    // cannot return from a lambda that yields a value.
    const auto copy = [](const QString& name) {
        const QString path = PickedCopies::newFolder() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpg");
        return LocalAttachment{path, name, 3, QStringLiteral("image/jpeg")};
    };
    peer.on("POST", "/transaction/5/files",
            QList<HttpPeer::Reply>{
                HttpPeer::json(201, R"({"id":41,"originalName":"a.jpg","mimeType":"image/jpeg"})"),
                HttpPeer::json(500, "{}"),
                HttpPeer::json(201, R"({"id":42,"originalName":"b.jpg","mimeType":"image/jpeg"})")});
    const LocalAttachment sent = copy(QStringLiteral("a.jpg"));
    runTask(service()->upload(5, sent));
    // The folder is checked, not just the file, so a picked copy leaves no empty directory behind.
    // The same must hold below after the 500 reply.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(sent.path).path()));
    const LocalAttachment refused = copy(QStringLiteral("a.jpg"));
    EXPECT_TRUE(failureOf<HttpError>(service()->upload(5, refused)));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(refused.path).path()));
    // This upload succeeds just like the first one, so the file survives because of where it lies
    // and not because of how the request ended.
    const LocalAttachment own = picked(QStringLiteral("b.jpg"), "jpg", QStringLiteral("image/jpeg"));
    runTask(service()->upload(5, own));
    EXPECT_TRUE(QFileInfo::exists(own.path));
}

TEST_F(AttachmentsAgainstPeer, ConcurrentCopiesShareOneDownloadAndAFinishedOneIsKept)
{
    HttpPeer::Reply slow;
    slow.body = "PNGDATA";
    slow.contentType = "image/png";
    // The delay keeps the first download open while the second call is made. With an instant reply
    // the second call might simply find a finished copy.
    slow.delayMs = 200;
    peer.on("GET", "/transaction/5/files/7", slow);
    const TransactionFile file = fileOf(7, QStringLiteral("IMAGE/PNG"));

    QString first, second;
    // The lambdas are held in named variables because a coroutine lambda keeps its captures in the
    // lambda object, which has to outlive the running task.
    auto a = [&]() -> QCoro::Task<void> { first = co_await service()->localCopy(5, file); };
    auto b = [&]() -> QCoro::Task<void> { second = co_await service()->localCopy(5, file); };
    // QCoro tasks run at once up to their first suspension, so both calls are under way before
    // either is waited for. Starting the second after runTask would test the kept copy instead of
    // the sharing.
    QCoro::Task<void> ta = a();
    QCoro::Task<void> tb = b();
    runTask(std::move(ta));
    runTask(std::move(tb));
    EXPECT_EQ(first, second);
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("7.png"));
    EXPECT_EQ(readAll(first), "PNGDATA");
    EXPECT_EQ(gets("/transaction/5/files/7"), 1);
    EXPECT_EQ(peer.lastRequest().header("Accept"), "*/*");

    EXPECT_EQ(runTask(service()->localCopy(5, file)), first);
    EXPECT_EQ(gets("/transaction/5/files/7"), 1);
}

TEST_F(AttachmentsAgainstPeer, AFailedOrEmptyDownloadIsForgottenAndKeepsNoFile)
{
    HttpPeer::Reply empty;
    empty.contentType = "application/pdf";
    HttpPeer::Reply good = empty;
    good.body = "%PDF";
    // Call by call: the 500 throws HttpError, the empty body throws AppException, and the third
    // brings the bytes. The total of 3 GETs shows that neither failure was remembered as an answer
    // for later calls.
    peer.on("GET", "/transaction/5/files/8", QList<HttpPeer::Reply>{HttpPeer::json(500, "{}"), empty, good});
    const TransactionFile file = fileOf(8, QStringLiteral("application/pdf"));

    EXPECT_EQ(failureOf<HttpError>(service()->localCopy(5, file))->statusCode(), 500);
    EXPECT_TRUE(failureOf<AppException>(service()->localCopy(5, file)));
    // An empty file left here would be taken for a finished copy by the next call, which would
    // then never ask the server again.
    EXPECT_FALSE(QFile::exists(TransactionFileService::cachePath(8, file.mimeType)));
    const QString path = runTask(service()->localCopy(5, file));
    EXPECT_EQ(readAll(path), "%PDF");
    EXPECT_EQ(gets("/transaction/5/files/8"), 3);
}

TEST_F(AttachmentsAgainstPeer, ACachedCopyIsUsedWithoutARequestAndAnEmptyTypeGoesAsBin)
{
    const QString path = TransactionFileService::cachePath(9, QString());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("9.bin"));
    QFile file(path);
    // QFile does not create missing directories, so this open succeeds only if the folder is there
    // again after SetUp removed it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    // No download is remembered at this point, so the file on disk must be enough by itself to
    // answer the call.
    EXPECT_EQ(runTask(service()->localCopy(5, fileOf(9, QString()))), path);
    EXPECT_TRUE(peer.requests().isEmpty());
}

TEST_F(AttachmentsAgainstPeer, ADownloadThatEndsAfterTheSessionChangedWritesNothing)
{
    HttpPeer::Reply slow;
    slow.body = "JPEG";
    slow.contentType = "image/jpeg";
    slow.delayMs = 300;
    peer.on("GET", "/transaction/5/files/10", slow);
    // The timer fires at 50 ms, inside the 300 ms the reply takes, so the session changes while
    // the download is in flight. The bytes that arrive later belong to the old session and must
    // not be written.
    QTimer::singleShot(50, [] {
        SessionGeneration::bump();
        TransactionFileService::forgetDownloads();
    });
    const TransactionFile file = fileOf(10, QStringLiteral("image/jpeg"));
    EXPECT_TRUE(failureOf<AppException>(service()->localCopy(5, file)));
    EXPECT_FALSE(QFile::exists(TransactionFileService::cachePath(10, file.mimeType)));
}

TEST_F(AttachmentsAgainstPeer, DeleteRemovesTheCachedCopyOnlyAfterTheServerAgreed)
{
    const QString path = TransactionFileService::cachePath(7, QStringLiteral("application/pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF");
    file.close();

    peer.on("DELETE", "/transaction/5/files/7",
            QList<HttpPeer::Reply>{HttpPeer::json(500, "{}"), HttpPeer::json(200, "{}")});
    // After the 500 the local copy has to stay, since the server still has the attachment.
    // deleteFile is given no media type, so on success it must find 7.pdf from the id alone.
    EXPECT_TRUE(failureOf<HttpError>(service()->deleteFile(5, 7)));
    EXPECT_TRUE(QFile::exists(path));
    runTask(service()->deleteFile(5, 7));
    EXPECT_FALSE(QFile::exists(path));
    // Nothing cached: still a success.
    runTask(service()->deleteFile(5, 7));
}

TEST_F(AttachmentsAgainstPeer, PublishUpdatesTodaysRowAndAnnouncesOnceAfterReturning)
{
    TodayTransactionsNotifier today;
    Transaction row;
    row.id = 12;
    // Dated by the test platform's clock, so the row counts as today's whatever the real date is.
    row.dateTransaction = platform->clock->current;
    today.setTransactions({row});
    QSignalSpy spy(&TransactionFileService::changes(), &TransactionFileChanges::changed);

    TransactionFileService::publish(today, 12, {fileOf(1, QStringLiteral("image/png"))});
    EXPECT_EQ(spy.count(), 0); // not from inside the call
    ASSERT_TRUE(today.state().transactions.first().hasFiles());
    EXPECT_EQ(today.state().transactions.first().files->first().id, 1);

    // Row 99 is not in today's list: the change is still announced, but no row is added, which the
    // final size of 1 confirms.
    TransactionFileService::publish(today, 99, {});
    // The wait ends with the first signal, or the count shows one already came. Processing events
    // once more lets the second announcement arrive before the exact count of 2 is checked.
    ASSERT_TRUE(spy.wait(2000) || spy.count() > 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.count(), 2);
    const auto second = spy.at(1).at(0).value<TransactionFilesChange>();
    EXPECT_EQ(second.id, 99);
    EXPECT_TRUE(second.files.isEmpty());
    EXPECT_EQ(today.state().transactions.size(), 1);
}

TEST_F(AttachmentsAgainstPeer, TheSessionEndForgetsKeptDownloadsWhoseFilesTheWipeRemoved)
{
    HttpPeer::Reply pdf;
    pdf.body = "%PDF";
    pdf.contentType = "application/pdf";
    peer.on("GET", "/transaction/5/files/7", pdf);
    const TransactionFile file = fileOf(7, QStringLiteral("application/pdf"));
    const QString path = runTask(service()->localCopy(5, file));

    // The reset drops the remembered downloads and the next line deletes the files. If the memory
    // survived, the next call could return a path to a file that is gone; instead a second GET
    // fetches it again to the same path.
    SessionResets::run();
    ASSERT_TRUE(PrivateDirectory::remove(PrivateDirectory::transactionFiles()));
    EXPECT_EQ(runTask(service()->localCopy(5, file)), path);
    EXPECT_EQ(readAll(path), "%PDF");
    EXPECT_EQ(gets("/transaction/5/files/7"), 2);
}

TEST_F(AttachmentsAgainstPeer, PublishAlsoGivesTheCachedRowItsAttachments)
{
    TransactionApiService::clearMemoryCaches();
    Transaction row;
    row.id = -4;
    row.dateTransaction = platform->clock->current;
    TransactionApiService::upsertRecentTransaction(1, row);
    // Today's list is left empty, so the attachments can reach the cached row only through publish
    // itself. The negative id shows that rows are matched by value whatever the sign.
    TodayTransactionsNotifier today;
    TransactionFileService::publish(today, -4, {fileOf(2, QStringLiteral("application/pdf"))});
    const auto recent = TransactionApiService::recentUserTransactions(1);
    ASSERT_TRUE(recent && recent->first().hasFiles());
    EXPECT_EQ(recent->first().files->first().id, 2);
}
