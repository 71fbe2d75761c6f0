#pragma once
// The attachments of saved transactions (a photo or a PDF, three at most):
// list, upload, download into the private cache folder, delete; and the one
// announcement of a transaction's new attachment list, which keeps today's
// list, the transaction caches and every listener in step.
//
//   TransactionFileService files(ref.read(dioProvider));
//   const TransactionFile stored = co_await files.upload(id, picked, [](double f) { ... });
//   TransactionFileService::publish(*container.notifier(todayTransactionsProvider), id, list);
//   QString path = co_await files.localCopy(id, stored);
#include "core/providers/provider.h"
#include "features/transactions/models/local_attachment.h"
#include "features/transactions/models/transaction_file.h"
#include "features/transactions/models/transaction_files_change.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <functional>
#include <memory>

class HttpClient;
class TodayTransactionsNotifier;

// The broadcast of attachment changes; delivered after the publishing call
// has returned, never from inside it.
class TransactionFileChanges : public QObject {
    Q_OBJECT
  signals:
    void changed(const TransactionFilesChange& change);
};

class TransactionFileService {
  public:
    // Over the shared client (base URL, token, device headers, 30 s time-outs).
    explicit TransactionFileService(std::shared_ptr<HttpClient> client);

    // Every operation lets the client's HttpError, or the file system's
    // AppException, through unchanged.

    // GET /transaction/{id}/files; a body that is no list gives an empty list,
    // unreadable entries are skipped.
    QCoro::Task<QList<TransactionFile>> list(qint64 transactionId);
    // One multipart part "file", streamed from disk. `onProgress` hears the
    // fraction sent whenever the total is known. A MIME type that does not
    // parse fails before any request. Does not publish: callers do.
    QCoro::Task<TransactionFile> upload(qint64 transactionId, LocalAttachment attachment,
                                        std::function<void(double)> onProgress = {});
    // The path of a local copy of the attachment in the private cache folder.
    // Calls for one attachment share one download, and a finished download is
    // given again without touching the disk; a failed one is forgotten, so the
    // next call tries again. An empty answer is a failure and keeps no file.
    QCoro::Task<QString> localCopy(qint64 transactionId, TransactionFile file);
    // DELETE /transaction/{id}/files/{fileId}, then forgets the download and
    // removes the cached copy (a failure there is ignored).
    QCoro::Task<void> deleteFile(qint64 transactionId, qint64 fileId);

    // Today's row, the transaction caches, then the change stream.
    static void publish(TodayTransactionsNotifier& today, qint64 transactionId,
                        const QList<TransactionFile>& files);
    static TransactionFileChanges& changes();

    // Forgets every kept download; the sign-out wipe deletes the files.
    static void forgetDownloads();
    // The cached copy's path of an attachment: "<id>.<extension of the MIME type>".
    static QString cachePath(qint64 fileId, const QString& mimeType);

    static constexpr int kMaxFiles = 3;

  private:
    std::shared_ptr<HttpClient> m_client;
};

extern const Provider<std::shared_ptr<TransactionFileService>> transactionFileServiceProvider;
