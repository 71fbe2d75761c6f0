/*
 * Shows a transaction's attachments as tiles and lists, uploads, opens and deletes them through an
 * AttachmentsBackend. m_files holds the stored files, m_uploads those being sent and m_busyIds the
 * stored ones being opened or removed; rebuild() turns the three into tiles after they change. The
 * work runs in coroutines that can outlast the widget, so they copy what they need before waiting
 * and test a QPointer before touching members again. m_edits counts finished uploads and removals,
 * which lets refresh() recognise a list requested before one of them.
 */
#include "features/transactions/widgets/transaction_attachments_manager.h"

#include "core/localization/app_localizations.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/platform/url_launcher.h"
#include "core/services/session_generation.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/services/transaction_file_service.h"
#include "features/transactions/widgets/attachment_error_line.h"
#include "features/transactions/widgets/attachment_error_message.h"
#include "features/transactions/widgets/attachment_image_viewer.h"
#include "features/transactions/widgets/attachment_picker.h"
#include "features/transactions/widgets/attachment_previews.h"
#include "features/transactions/widgets/attachment_tile.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_surface.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/tile_wrap.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {
AppLocalizations texts()
{
    return AppLocalizations(UiLanguage::isFrench() ? AppLanguage::french : AppLanguage::english);
}

QString languageCode()
{
    return UiLanguage::isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
}

// The server's list differs from what the transaction carried.
bool differs(const std::optional<QList<TransactionFile>>& carried, const QList<TransactionFile>& listed)
{
    // Compares ids and ignores order: carried 1, 2 against listed 2, 1 is no difference, while 1,
    // 2 against 1, 3 is one. A transaction that carried no list differs even from an empty one, so
    // its first listing gets published.
    if (!carried || carried->size() != listed.size())
        return true;
    for (const TransactionFile& file : *carried) {
        const bool found = std::any_of(listed.begin(), listed.end(),
                                       [&](const TransactionFile& other) { return other.id == file.id; });
        if (!found)
            return true;
    }
    return false;
}

// The placeholders have the size of real tiles, so the view keeps its height when one row of tiles
// replaces them.
QWidget* loadingView()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    for (int i = 0; i < 2; ++i)
        line->addWidget(
            new SkeletonBox(AttachmentTile::kEdge, AttachmentTile::kEdge, AttachmentTile::kRadius));
    line->addStretch(1);
    return new Skeleton(row);
}
} // namespace

AttachmentsBackend AttachmentsBackend::fromServices()
{
    ProviderContainer& container = ProviderContainer::current();
    const std::shared_ptr<TransactionFileService> service = container.read(transactionFileServiceProvider);
    const std::shared_ptr<TodayTransactionsNotifier> today = container.notifier(todayTransactionsProvider);
    AttachmentsBackend backend;
    // The callbacks each hold a shared_ptr to the service, so they remain callable after the
    // widget that started them is gone.
    backend.list = [service](qint64 transactionId) { return service->list(transactionId); };
    backend.upload = [service](qint64 transactionId, LocalAttachment file,
                               std::function<void(double)> onProgress) {
        return service->upload(transactionId, std::move(file), std::move(onProgress));
    };
    backend.localCopy = [service](qint64 transactionId, TransactionFile file) {
        return service->localCopy(transactionId, std::move(file));
    };
    backend.remove = [service](qint64 transactionId, qint64 fileId) {
        return service->deleteFile(transactionId, fileId);
    };
    // What a finished session started is never announced into the next one.
    const quint64 generation = SessionGeneration::current();
    backend.publish = [today, generation](qint64 transactionId, QList<TransactionFile> files) {
        if (!SessionGeneration::isCurrent(generation))
            return;
        TransactionFileService::publish(*today, transactionId, files);
    };
    return backend;
}

// The initialisers read m_spec because `spec` has already been moved from. A missing file list
// means loading; an empty one counts as known and shows its tiles at once.
TransactionAttachmentsManager::TransactionAttachmentsManager(Spec spec, QWidget* parent)
    : QWidget(parent), m_spec(std::move(spec)),
      m_files(m_spec.transaction.files.value_or(QList<TransactionFile>{})),
      m_loading(!m_spec.transaction.files), m_title(nullptr), m_loadingView(loadingView()),
      m_tiles(new TileWrap(10)), m_error(new AttachmentErrorLine)
{
    setObjectName(QStringLiteral("transactionAttachmentsManager"));
    // A missing `list` callback stands for "no backend given": the whole backend is then replaced,
    // including other callbacks the caller may have set.
    if (!m_spec.backend.list)
        m_spec.backend = AttachmentsBackend::fromServices();
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    if (m_spec.framed) {
        column->setContentsMargins(16, 14, 16, 16);
        auto* header = new QHBoxLayout;
        header->setSpacing(6);
        header->addWidget(new DeskGlyph(QStringLiteral("attach_file"), 16, DeskTextTone::muted, 16));
        m_title = new DeskLabel(QString(), DeskTextStyle(12, 600, DeskTextTone::muted));
        header->addWidget(m_title, 1);
        column->addLayout(header);
    } else {
        column->setContentsMargins(0, 0, 0, 0);
        m_title =
            new DeskLabel(QString(), m_spec.titleStyle.value_or(DeskTextStyle(14, 500, DeskTextTone::muted)));
        column->addWidget(m_title);
    }
    m_title->setObjectName(QStringLiteral("attachmentsTitle"));
    column->addWidget(m_loadingView);
    column->addWidget(m_tiles);
    column->addWidget(m_error);
    rebuild();
    // Started last because the coroutine runs at once up to its first wait, and by then it needs
    // the backend and the widgets in place.
    startDetached(refresh());
}

QString TransactionAttachmentsManager::errorText() const
{
    // isHidden() reflects the line's own state, so the message can be read even while the view is
    // not on screen.
    return m_error->isHidden() ? QString() : m_error->message();
}

void TransactionAttachmentsManager::setError(const QString& message)
{
    m_error->setMessage(message);
}

QWidget* TransactionAttachmentsManager::tileFor(const TransactionFile& file)
{
    const qint64 transactionId = m_spec.transaction.id;
    QWidget* preview = nullptr;
    // Creating an image preview asks for a local copy of the file right away, which is what makes
    // reusing tiles in rebuild() worthwhile. Without a localCopy callback an image falls back to
    // the name and size preview.
    if (file.isImage() && m_spec.backend.localCopy)
        preview = new FutureImagePreview(m_spec.backend.localCopy(transactionId, file));
    else
        preview = new PdfAttachmentPreview(file.originalName, file.size, languageCode());
    // `uploading` also serves as the busy look of a stored file that is being opened or removed.
    auto* tile = new AttachmentTile({.preview = preview,
                                     .onTap = [this, file] { startDetached(open(file)); },
                                     .onRemove = [this, file] { startDetached(remove(file)); },
                                     .removeLabel = texts().attachmentsRemove(),
                                     .uploading = m_busyIds.contains(file.id)});
    // rebuild() finds a file's tile again by this name, so the pattern must stay the same in both
    // places.
    tile->setObjectName(QStringLiteral("file-%1").arg(file.id));
    return tile;
}

void TransactionAttachmentsManager::rebuild()
{
    const AppLocalizations l10n = texts();
    m_title->setText(l10n.attachmentsTitle());
    m_loadingView->setVisible(m_loading);
    m_tiles->setVisible(!m_loading);
    if (m_loading)
        return;
    // Stored tiles are kept while their state holds, so previews are not fetched again.
    QList<QWidget*> tiles;
    for (const TransactionFile& file : std::as_const(m_files)) {
        QWidget* kept = nullptr;
        for (QWidget* existing : m_tiles->tiles()) {
            // A tile is reused when both the id in its name and its busy state match. When file 7
            // becomes busy, its idle tile fails the test and a new one is built with the flag set.
            auto* tile = qobject_cast<AttachmentTile*>(existing);
            if (tile && existing->objectName() == QStringLiteral("file-%1").arg(file.id) &&
                tile->isUploading() == m_busyIds.contains(file.id))
                kept = existing;
        }
        tiles.append(kept ? kept : tileFor(file));
    }
    const QString language = languageCode();
    // Upload tiles are built anew each time, as their name matches no stored file. The map is
    // refilled with them so that progress reports reach the tiles now on show.
    m_uploadTiles.clear();
    for (const std::shared_ptr<Upload>& upload : std::as_const(m_uploads)) {
        const LocalAttachment& file = upload->attachment;
        QWidget* preview = file.mimeType.startsWith(u"image/")
                               ? static_cast<QWidget*>(new FileImagePreview(file.path))
                               : new PdfAttachmentPreview(file.name, file.size, language);
        // Starts from the last reported progress, so a rebuild in the middle of an upload doesn't
        // set the bar back.
        auto* tile =
            new AttachmentTile({.preview = preview, .uploading = true, .progress = upload->progress});
        tile->setObjectName(QStringLiteral("upload"));
        m_uploadTiles.insert(upload.get(), tile);
        tiles.append(tile);
    }
    // Running uploads count towards the limit: with one place left, starting an upload removes the
    // add tile before the server has answered. If the upload fails, it leaves m_uploads and the
    // tile comes back.
    if (m_files.size() + m_uploads.size() < AttachmentLimits::kMaxCount)
        tiles.append(AddAttachmentTile::keptOrNew(m_tiles->tiles(), l10n.attachmentsAdd(),
                                                  [this] { startDetached(add()); }));
    m_tiles->setTiles(tiles);
}

QCoro::Task<void> TransactionAttachmentsManager::refresh()
{
    QPointer<TransactionAttachmentsManager> self = this;
    const qint64 transactionId = m_spec.transaction.id;
    const AttachmentsBackend backend = m_spec.backend;
    // Remembered before the wait. If an upload finishes meanwhile, m_edits goes from 0 to 1 and
    // the answer is dropped in favour of m_files.
    const int edits = m_edits;
    try {
        // Thrown inside the try so that a missing callback ends like a failed request.
        if (!backend.list)
            throw std::runtime_error("no attachment service");
        const QList<TransactionFile> listed = co_await backend.list(transactionId);
        if (!self)
            co_return;
        if (m_edits != edits) {
            // Listed before a file was added or removed here: it would bring a removed one back.
            m_loading = false;
            rebuild();
            co_return;
        }
        // The comparison is with the list the transaction carried, so an unchanged listing is not
        // published again.
        const bool changed = differs(m_spec.transaction.files, listed);
        m_files = listed;
        m_loading = false;
        if (changed && backend.publish)
            backend.publish(transactionId, m_files);
        rebuild();
    } catch (...) {
        // A failure stays silent when a carried list is already on show; the error appears just
        // when there was nothing to display.
        if (!self || !m_loading)
            co_return;
        m_loading = false;
        setError(texts().attachmentsLoadError());
        rebuild();
    }
}

QCoro::Task<void> TransactionAttachmentsManager::add()
{
    setError(QString());
    QPointer<TransactionAttachmentsManager> self = this;
    const AppLocalizations l10n = texts();
    const std::optional<AttachmentPickOutcome> outcome = co_await pickAttachment(this, l10n);
    if (!self || !outcome)
        co_return;
    // An outcome with neither file nor error leaves the error line empty.
    if (outcome->error || !outcome->file) {
        setError(outcome->error.value_or(QString()));
        co_return;
    }
    // Id and backend are copied into the coroutine because m_spec goes away with the widget, and
    // publishing must still work then.
    const qint64 transactionId = m_spec.transaction.id;
    const AttachmentsBackend backend = m_spec.backend;
    // Shared by m_uploads, the progress callback and this coroutine; its address is also the key
    // in m_uploadTiles. Progress stays empty until the first report.
    auto upload = std::make_shared<Upload>(Upload{*outcome->file, std::nullopt});
    m_uploads.append(upload);
    rebuild();
    // The list as this view knows it; kept by the work so that a success is
    // published even after the view has gone.
    auto files = std::make_shared<QList<TransactionFile>>(m_files);
    try {
        if (!backend.upload)
            throw std::runtime_error("no attachment service");
        // Named, not a temporary inside co_await: this compiler destroys those twice.
        std::function<void(double)> onProgress = [self, upload](double fraction) {
            // Stored even when no tile is there to show it, so the next rebuild() can pick it up.
            upload->progress = fraction;
            if (self) {
                if (AttachmentTile* tile = self->m_uploadTiles.value(upload.get()))
                    tile->setProgress(fraction);
            }
        };
        QCoro::Task<TransactionFile> sending =
            backend.upload(transactionId, upload->attachment, std::move(onProgress));
        const TransactionFile stored = co_await std::move(sending);
        // While the view lives, m_files is used because it may have changed during the upload.
        // With files 1 and 2 at the start, 2 removed meanwhile and 3 stored, the published list is
        // 1, 3; the copy would have brought 2 back. Once the view is gone, the copy is extended
        // instead.
        if (self) {
            self->m_uploads.removeAll(upload);
            self->m_files.append(stored);
            ++self->m_edits;
            *files = self->m_files;
        } else {
            files->append(stored);
        }
        if (backend.publish)
            backend.publish(transactionId, *files);
        // Tested again because publish is a callback, and what it triggers could close this view.
        if (self)
            self->rebuild();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        // Taken out before rebuild(), so the failed upload's tile goes and its place counts as
        // free again.
        m_uploads.removeAll(upload);
        setError(attachmentErrorMessage(error, l10n, l10n.attachmentsSendError()));
        rebuild();
    }
}

// `file` is taken by value so that the coroutine owns it: rebuild() replaces the idle tile whose
// tap callback held the original.
QCoro::Task<void> TransactionAttachmentsManager::open(TransactionFile file)
{
    setError(QString());
    QPointer<TransactionAttachmentsManager> self = this;
    const AppLocalizations l10n = texts();
    const qint64 transactionId = m_spec.transaction.id;
    const AttachmentsBackend backend = m_spec.backend;
    if (!backend.localCopy) {
        setError(l10n.attachmentsOpenError());
        co_return;
    }
    if (file.isImage()) {
        QString close = l10n.attachmentsClose();
        QString error = l10n.attachmentsOpenError();
        QCoro::Task<QString> download = backend.localCopy(transactionId, file);
        QCoro::Task<void> viewing =
            showAttachmentImageViewer(this, std::move(close), std::move(error), std::move(download));
        // No member is used after this wait, so no QPointer test follows.
        co_await std::move(viewing);
        co_return;
    }
    m_busyIds.insert(file.id);
    rebuild();
    bool opened = false;
    try {
        const QString path = co_await backend.localCopy(transactionId, file);
        // Only a PDF leaves the app; other kinds are never handed to the system.
        UrlLauncher* launcher = Platform::current().urlLauncher.get();
        // The tests run left to right, so the launcher is called just for a PDF and when one
        // exists. Lowering the case lets "Application/PDF" match too.
        opened = file.mimeType.toLower() == u"application/pdf" && launcher && launcher->openLocalPdf(path);
    } catch (...) {
        opened = false;
    }
    // Placed after the catch so that one test covers success and failure alike.
    if (!self)
        co_return;
    m_busyIds.remove(file.id);
    // A failed download, another file type, a missing launcher and a launcher that returns false
    // all leave `opened` false and share this message.
    if (!opened)
        setError(l10n.attachmentsOpenError());
    rebuild();
}

QCoro::Task<void> TransactionAttachmentsManager::remove(TransactionFile file)
{
    setError(QString());
    QPointer<TransactionAttachmentsManager> self = this;
    const AppLocalizations l10n = texts();
    // Named: a braced temporary inside a co_await is destroyed twice by this compiler.
    const ConfirmDialog::Spec question{.title = l10n.attachmentsDeleteTitle(),
                                       .message = l10n.attachmentsDeleteMessage(),
                                       .cancel = l10n.cancel(),
                                       .confirm = l10n.delete_()};
    const bool confirmed = co_await showConfirmDialog(this, question);
    if (!confirmed || !self)
        co_return;
    const qint64 transactionId = m_spec.transaction.id;
    const AttachmentsBackend backend = m_spec.backend;
    // Marked busy after the confirmation, so a cancelled dialog leaves the tile as it was.
    m_busyIds.insert(file.id);
    rebuild();
    auto files = std::make_shared<QList<TransactionFile>>(m_files);
    try {
        if (!backend.remove)
            throw std::runtime_error("no attachment service");
        co_await backend.remove(transactionId, file.id);
        // Takes the list by value and returns the filtered copy, so it serves both m_files and the
        // coroutine's own list. An id that is not in the list changes nothing.
        const auto without = [&](QList<TransactionFile> list) {
            list.removeIf([&](const TransactionFile& f) { return f.id == file.id; });
            return list;
        };
        if (self) {
            self->m_busyIds.remove(file.id);
            self->m_files = without(self->m_files);
            // Makes refresh() discard a listing requested earlier, which could still contain the
            // deleted file.
            ++self->m_edits;
            *files = self->m_files;
        } else {
            *files = without(*files);
        }
        if (backend.publish)
            backend.publish(transactionId, *files);
        if (self)
            self->rebuild();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        // m_files was not touched before the server's answer, so clearing the busy mark is enough
        // to bring the file back as an idle tile.
        m_busyIds.remove(file.id);
        setError(attachmentErrorMessage(error, l10n, l10n.attachmentsDeleteError()));
        rebuild();
    }
}

void TransactionAttachmentsManager::paintEvent(QPaintEvent*)
{
    // Unframed, the view paints nothing and what lies behind it shows through; framed, just the
    // rounded shape is filled, so the corners stay open.
    if (!m_spec.framed)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 16, 16);
    painter.fillPath(path, deskSurface(AppTheme::isDark(this)));
}

void TransactionAttachmentsManager::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        rebuild();
    QWidget::changeEvent(event);
}
