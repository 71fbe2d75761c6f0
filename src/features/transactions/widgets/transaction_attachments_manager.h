#pragma once
// The attachments of a saved transaction, changed in place: it lists what the
// server stores (showing what the transaction carried meanwhile), uploads a
// picked file at once with its progress, opens an attachment (a photo in the
// viewer, a PDF outside), deletes one after confirmation, and publishes every
// change of the list so that the lists and caches behind it follow. Work still
// running when the view goes finishes: a success is still published, a
// failure is dropped.
#include "features/transactions/models/local_attachment.h"
#include "features/transactions/models/transaction.h"
#include "features/transactions/models/transaction_file.h"
#include "ui/kit/desk_label.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

class AttachmentErrorLine;
class AttachmentTile;
class TileWrap;

// What the manager does with the server's attachments.
struct AttachmentsBackend {
    std::function<QCoro::Task<QList<TransactionFile>>(qint64 transactionId)> list;
    std::function<QCoro::Task<TransactionFile>(qint64 transactionId, LocalAttachment file,
                                               std::function<void(double)> onProgress)>
        upload;
    // The local path of the attachment's bytes (downloaded once).
    std::function<QCoro::Task<QString>(qint64 transactionId, TransactionFile file)> localCopy;
    std::function<QCoro::Task<void>(qint64 transactionId, qint64 fileId)> remove;
    // Announces the transaction's complete new list to the rest of the app.
    std::function<void(qint64 transactionId, QList<TransactionFile> files)> publish;

    // Over the attachment service and today's list of the current container
    // (read now, so that work finishing after the view has gone still publishes).
    static AttachmentsBackend fromServices();
};

class TransactionAttachmentsManager : public QWidget {
    Q_OBJECT
  public:
    struct Spec {
        Transaction transaction = {};
        bool framed = false; // the card of the details sheet; else the plain block of the edit screen
        AttachmentsBackend backend = {}; // empty: fromServices()
        // The plain form's title; 14 px, medium weight, muted by default.
        std::optional<DeskTextStyle> titleStyle = {};
    };

    explicit TransactionAttachmentsManager(Spec spec, QWidget* parent = nullptr);

    const QList<TransactionFile>& files() const { return m_files; }
    bool isLoading() const { return m_loading; }
    int uploadCount() const { return int(m_uploads.size()); }
    bool isBusy(qint64 fileId) const { return m_busyIds.contains(fileId); }
    QString errorText() const;
    TileWrap* tiles() const { return m_tiles; }

    QCoro::Task<void> refresh();
    QCoro::Task<void> add();
    QCoro::Task<void> open(TransactionFile file);
    QCoro::Task<void> remove(TransactionFile file);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    struct Upload {
        LocalAttachment attachment;
        std::optional<double> progress;
    };
    void rebuild();
    void setError(const QString& message);
    QWidget* tileFor(const TransactionFile& file);

    Spec m_spec;
    QList<TransactionFile> m_files;
    bool m_loading;
    QList<std::shared_ptr<Upload>> m_uploads;
    QHash<const Upload*, QPointer<AttachmentTile>> m_uploadTiles;
    QSet<qint64> m_busyIds;
    // Stored files added or removed here: a listing asked before one is stale.
    int m_edits = 0;
    DeskLabel* m_title;
    QWidget* m_loadingView;
    TileWrap* m_tiles;
    AttachmentErrorLine* m_error;
};
