/*
 * Lists, uploads, downloads and deletes a transaction's attachments over HTTP and keeps downloaded
 * copies in a private folder. localCopy finds a shared run by file id or starts one through drive,
 * which calls download, records a path or an error and then wakes the waiters. The table of runs
 * is static, so service instances share it, and the session reset registered here empties it.
 * publish is separate from the requests: a caller runs it after a change to bring the caches and
 * listeners up to date.
 */
#include "features/transactions/services/transaction_file_service.h"

#include "core/network/api_providers.h"
#include "core/network/http_client.h"
#include "core/providers/provider_container.h"
#include "core/services/session_generation.h"
#include "core/services/session_resets.h"
#include "core/utils/app_exception.h"
#include "core/utils/atomic_file.h"
#include "core/utils/private_directory.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/utils/attachment_format.h"
#include "features/transactions/utils/picked_copies.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

const Provider<std::shared_ptr<TransactionFileService>> transactionFileServiceProvider([](Ref& ref) {
    return std::make_shared<TransactionFileService>(ref.watch(dioProvider));
});

namespace {
constexpr std::chrono::milliseconds kDownloadReceiveTimeout{90000};

// One download of an attachment, shared by every caller that asks for it.
class DownloadRun : public QObject {
    Q_OBJECT
  public:
    // Tells late callers that finished() has already been emitted, since a signal reaches only
    // those connected at that moment.
    bool done = false;
    QString path;
    // Set instead of path when the download failed; each waiter rethrows it.
    std::exception_ptr error;
  signals:
    void finished();
};

// Kept for the life of the process, apart from failed and deleted entries
// and the session resets.
QHash<qint64, std::shared_ptr<DownloadRun>>& downloads()
{
    static QHash<qint64, std::shared_ptr<DownloadRun>> runs;
    return runs;
}

// The sign-out wipe deletes the files; the kept downloads go with them.
[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("attachment downloads"),
                       [] { TransactionFileService::forgetDownloads(); });
    return true;
}();

QString filesPath(qint64 transactionId)
{
    return QStringLiteral("/transaction/%1/files").arg(transactionId);
}

QString filePath(qint64 transactionId, qint64 fileId)
{
    return filesPath(transactionId) + QStringLiteral("/%1").arg(fileId);
}

QString cacheDirectory()
{
    try {
        return PrivateDirectory::ensure(PrivateDirectory::transactionFiles());
    } catch (const std::exception& error) {
        throw AppException(QStringLiteral("The attachment folder is not usable: ") +
                           QString::fromUtf8(error.what()));
    }
}

// A type/subtype pair with optional parameters; anything else would be sent
// as a broken or forged part header.
bool isMediaType(const QString& mimeType)
{
    // Matches image/jpeg and text/plain; charset="utf-8", but not a bare "image", which lacks the
    // subtype.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+(\s*;\s*[A-Za-z0-9!#$&^_.+-]+=("[^"\r\n]*"|[A-Za-z0-9!#$&^_.+-]+))*$)"));
    return pattern.match(mimeType).hasMatch();
}

// The arguments are taken by value because the coroutine outlives the call that started it;
// references could dangle once it waits for the network.
QCoro::Task<QString> download(std::shared_ptr<HttpClient> client, qint64 transactionId, TransactionFile file,
                              quint64 session)
{
    const QString path = TransactionFileService::cachePath(file.id, file.mimeType);
    const QFileInfo cached(path);
    // A link or an empty file does not count as a cached copy, so either one leads to a new
    // request.
    if (cached.isFile() && !cached.isSymLink() && cached.size() > 0)
        co_return path;

    HttpRequest request;
    request.path = filePath(transactionId, file.id);
    request.headers.set("Accept", "*/*");
    request.receiveTimeout = kDownloadReceiveTimeout;
    const HttpResponse response = co_await client->send(std::move(request));
    // The sign-out wipe may have run meanwhile: nothing of the old session is kept.
    if (!SessionGeneration::isCurrent(session))
        throw AppException(QStringLiteral("The session ended during the download"));
    if (response.bytes.isEmpty())
        throw AppException(QStringLiteral("The attachment came back empty"));
    // QFile::remove takes away the link itself and leaves its target alone, so the new copy gets a
    // plain path.
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    writeFileAtomically(path, response.bytes);
    co_return path;
}

// Runs detached, so nobody awaits its result: every exception is caught and kept in the run for
// the waiters. It holds its own pointers to the run and the client, which keeps both alive until
// the end.
QCoro::Task<void> drive(std::shared_ptr<DownloadRun> run, std::shared_ptr<HttpClient> client,
                        qint64 transactionId, TransactionFile file)
{
    try {
        // The session generation is read before the download starts, so a sign-out during the
        // request is noticed when the answer arrives.
        run->path = co_await download(std::move(client), transactionId, file, SessionGeneration::current());
    } catch (...) {
        run->error = std::current_exception();
    }
    run->done = true;
    if (run->error) {
        auto& runs = downloads();
        // The table may meanwhile hold a newer run for the same file, after a reset or a deletion;
        // comparing pointers keeps this failure from removing it.
        if (const auto found = runs.constFind(file.id); found != runs.constEnd() && *found == run)
            runs.remove(file.id);
    }
    // Comes last, so a waiter that resumes finds done, path and error settled, and a retry after a
    // failure no longer meets the failed run.
    emit run->finished();
}
} // namespace

TransactionFileService::TransactionFileService(std::shared_ptr<HttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<QList<TransactionFile>> TransactionFileService::list(qint64 transactionId)
{
    // The coroutine keeps its own pointer to the client, so the request survives the service being
    // destroyed while it waits.
    const auto client = m_client;
    const HttpResponse response = co_await client->get(filesPath(transactionId));
    co_return TransactionFile::listFrom(response.data()).value_or(QList<TransactionFile>{});
}

QCoro::Task<TransactionFile> TransactionFileService::upload(qint64 transactionId, LocalAttachment attachment,
                                                            std::function<void(double)> onProgress)
{
    const auto client = m_client;
    // Sent or not, a picked photo's copy serves no more: nothing sends it again.
    const auto dropCopy = qScopeGuard([attachment] { PickedCopies::remove(attachment.path); });
    // The guard above is already armed, so a refusal here or at the file check drops the picked
    // copy too.
    if (!isMediaType(attachment.mimeType))
        throw AppException(QStringLiteral("Invalid media type: ") + attachment.mimeType);
    const QFileInfo info(attachment.path);
    if (!info.isFile())
        throw AppException(QStringLiteral("Could not read the file ") + attachment.name);

    MultipartForm form;
    form.addFile(QStringLiteral("file"), attachment.name, attachment.mimeType.toUtf8(), attachment.path);
    HttpRequest request;
    request.method = "POST";
    request.path = filesPath(transactionId);
    request.multipart = std::move(form);
    if (onProgress) {
        request.onSendProgress = [onProgress](qint64 sent, qint64 total) {
            // An unknown or zero total gives no fraction and is skipped; 50 bytes of 200 report
            // 0.25.
            if (total > 0)
                onProgress(double(sent) / double(total));
        };
    }
    const HttpResponse response = co_await client->send(std::move(request));
    const QJsonValue body = response.data();
    if (!body.isObject())
        throw AppException(QStringLiteral("The stored attachment could not be read"));
    try {
        co_return TransactionFile::fromJson(body.toObject());
    } catch (const std::exception& error) {
        throw AppException(QStringLiteral("The stored attachment could not be read: ") +
                           QString::fromUtf8(error.what()));
    }
}

QCoro::Task<QString> TransactionFileService::localCopy(qint64 transactionId, TransactionFile file)
{
    auto& runs = downloads();
    std::shared_ptr<DownloadRun> run = runs.value(file.id);
    if (!run) {
        run = std::make_shared<DownloadRun>();
        // Must come before drive, which runs at once up to its first wait. If it fails in that
        // stretch, for example because the folder is unusable, it removes its own entry; inserting
        // afterwards would keep the failed run in the table.
        runs.insert(file.id, run);
        [[maybe_unused]] auto detached = drive(run, m_client, transactionId, file);
    }
    // A file already on disk lets drive finish before it returns. Its signal has then been
    // emitted, and waiting for it would never end.
    if (!run->done)
        co_await qCoro(run.get(), &DownloadRun::finished);
    if (run->error)
        std::rethrow_exception(run->error);
    // A copy: QCoro moves from a returned lvalue, and the run is shared.
    co_return QString(run->path);
}

QCoro::Task<void> TransactionFileService::deleteFile(qint64 transactionId, qint64 fileId)
{
    const auto client = m_client;
    // When the request throws, the lines below do not run, and the kept run and the local copy
    // stay as they were.
    co_await client->del(filePath(transactionId, fileId));
    downloads().remove(fileId);
    const QDir folder(PrivateDirectory::transactionFiles());
    // The dot ends the id: for file 12 the prefix "12." matches 12.jpg but not 123.jpg. The MIME
    // type is not known here, so the extension is left open.
    const QString prefix = QString::number(fileId) + u'.';
    // QDir::System also lists links whose target is gone, which QDir::Files alone would pass over.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::System | QDir::Hidden)) {
        if (entry.fileName().startsWith(prefix))
            QFile::remove(entry.filePath());
    }
}

void TransactionFileService::publish(TodayTransactionsNotifier& today, qint64 transactionId,
                                     const QList<TransactionFile>& files)
{
    today.setFiles(transactionId, files);
    TransactionApiService::replaceCachedFiles(transactionId, files);
    TransactionFilesChange change{transactionId, files};
    // The lambda holds its own copy of the change, as the caller's list may be gone when the event
    // loop gets to it.
    QTimer::singleShot(0, &changes(), [change] { emit changes().changed(change); });
}

TransactionFileChanges& TransactionFileService::changes()
{
    // Never closed: it lives as long as the process.
    static TransactionFileChanges* stream = [] {
        // Registration lets the change type travel through queued connections, which store a copy
        // of the argument.
        qRegisterMetaType<TransactionFilesChange>();
        return new TransactionFileChanges;
    }();
    return *stream;
}

void TransactionFileService::forgetDownloads()
{
    // Runs in progress are not stopped: drive and the waiters hold their own pointers, so those
    // waiters still get a path or an error.
    downloads().clear();
}

QString TransactionFileService::cachePath(qint64 fileId, const QString& mimeType)
{
    // Building the path also makes sure of the folder, so this can throw AppException. deleteFile
    // relies on the name beginning with the id and a dot.
    return cacheDirectory() + QStringLiteral("/%1.%2").arg(fileId).arg(attachmentExtension(mimeType));
}

#include "transaction_file_service.moc"
