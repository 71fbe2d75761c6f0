/*
 * Shows an entry form's pending files as tiles and carries out adding, opening and removing them.
 * Adding and removing never write to m_attachments: they change a copy and pass it to m_onChanged,
 * and the tiles follow when setAttachments brings a list back. Rebuilding makes new attachment
 * tiles but tries to keep the Add tile, and it also runs when the language changes.
 */
#include "features/transactions/widgets/attachments_field.h"

#include "core/localization/app_localizations.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/platform/url_launcher.h"
#include "features/transactions/utils/picked_copies.h"
#include "features/transactions/widgets/attachment_error_line.h"
#include "features/transactions/widgets/attachment_image_viewer.h"
#include "features/transactions/widgets/attachment_picker.h"
#include "features/transactions/widgets/attachment_previews.h"
#include "features/transactions/widgets/attachment_tile.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/tile_wrap.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {
AppLocalizations texts()
{
    return AppLocalizations(UiLanguage::isFrench() ? AppLanguage::french : AppLanguage::english);
}

// Wraps a path that is already known as a task, the form in which the image viewer takes its file.
QCoro::Task<QString> ready(QString path)
{
    co_return path;
}
} // namespace

AttachmentsField::AttachmentsField(const QList<LocalAttachment>& attachments, OnChanged onChanged,
                                   std::optional<DeskTextStyle> labelStyle, QWidget* parent)
    : QWidget(parent), m_attachments(attachments), m_onChanged(std::move(onChanged)),
      m_title(new DeskLabel(QString(), labelStyle.value_or(DeskTextStyle(13, 600)))),
      m_hint(new DeskLabel(QString(), DeskTextStyle(12, 400, DeskTextTone::muted))),
      m_tiles(new TileWrap(10)), m_error(new AttachmentErrorLine)
{
    setObjectName(QStringLiteral("attachmentsField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_hint->setWrap(true);
    column->addWidget(m_title);
    column->addWidget(m_hint);
    column->addSpacing(4);
    column->addWidget(m_tiles);
    column->addWidget(m_error);
    // Comes last because it writes into the labels and the tile container placed above.
    rebuild();
}

// Doesn't call m_onChanged, so the form can call this from inside its own handler without starting
// a loop.
void AttachmentsField::setAttachments(const QList<LocalAttachment>& attachments)
{
    m_attachments = attachments;
    rebuild();
}

QString AttachmentsField::errorText() const
{
    // isHidden() asks whether the line itself was hidden, so an error is also reported while the
    // whole form is not yet on screen.
    return m_error->isHidden() ? QString() : m_error->message();
}

void AttachmentsField::setError(const QString& message)
{
    m_error->setMessage(message);
}

void AttachmentsField::rebuild()
{
    const AppLocalizations l10n = texts();
    m_title->setText(l10n.attachmentsOptional());
    m_hint->setText(l10n.attachmentsHint());
    const QString language = l10n.isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
    QList<QWidget*> tiles;
    for (int i = 0; i < m_attachments.size(); ++i) {
        const LocalAttachment& file = m_attachments[i];
        // Whatever is not an image gets the PDF preview; open() splits the files by the same test.
        QWidget* preview = file.mimeType.startsWith(u"image/")
                               ? static_cast<QWidget*>(new FileImagePreview(file.path))
                               : new PdfAttachmentPreview(file.name, file.size, language);
        // The callbacks hold positions, not files. These stay right because m_attachments changes
        // only in setAttachments, which rebuilds the tiles at once.
        tiles.append(new AttachmentTile({.preview = preview,
                                         .onTap = [this, i] { open(i); },
                                         .onRemove = [this, i] { remove(i); },
                                         .removeLabel = l10n.attachmentsRemove()}));
    }
    if (m_attachments.size() < AttachmentLimits::kMaxCount)
        tiles.append(AddAttachmentTile::keptOrNew(m_tiles->tiles(), l10n.attachmentsAdd(),
                                                  [this] { startDetached(add()); }));
    m_tiles->setTiles(tiles);
}

QCoro::Task<void> AttachmentsField::add()
{
    setError(QString());
    QPointer<AttachmentsField> self = this;
    // The wait can be long, so the guard above is taken first and checked before any member is
    // used again.
    const std::optional<AttachmentPickOutcome> outcome = co_await pickAttachment(this, texts());
    if (!outcome)
        co_return;
    // The form may have gone or changed its list during the pick: the list as it is now counts, and a
    // photo left out takes its copy with it.
    if (!self || !outcome->file || m_attachments.size() >= AttachmentLimits::kMaxCount) {
        // If the form's list filled up during the pick, the new file is not added and its copy is
        // deleted. The test for a destroyed field comes first, so the list is not read after the
        // field has gone.
        if (outcome->file)
            PickedCopies::remove(outcome->file->path);
        if (self && outcome->error)
            setError(*outcome->error);
        co_return;
    }
    // Copied after the wait, so changes made to the list during the pick are kept.
    QList<LocalAttachment> next = m_attachments;
    next.append(*outcome->file);
    if (m_onChanged)
        m_onChanged(next);
}

void AttachmentsField::open(int index)
{
    if (index < 0 || index >= m_attachments.size())
        return;
    setError(QString());
    const LocalAttachment file = m_attachments[index];
    const AppLocalizations l10n = texts();
    if (file.mimeType.startsWith(u"image/")) {
        // The viewer runs detached and receives the error text along with the path, so this branch
        // sets no error of its own.
        startDetached(showAttachmentImageViewer(this, l10n.attachmentsClose(), l10n.attachmentsOpenError(),
                                                ready(file.path)));
        return;
    }
    // A platform without a launcher and a launcher that fails give the same message.
    UrlLauncher* launcher = Platform::current().urlLauncher.get();
    if (!launcher || !launcher->openLocalPdf(file.path))
        setError(l10n.attachmentsOpenError());
}

void AttachmentsField::remove(int index)
{
    if (index < 0 || index >= m_attachments.size())
        return;
    setError(QString());
    QList<LocalAttachment> next = m_attachments;
    // Removing index 1 from A, B, C passes A, C on. The file's copy is deleted before the form
    // hears of the change.
    const LocalAttachment removed = next.takeAt(index);
    PickedCopies::remove(removed.path);
    if (m_onChanged)
        m_onChanged(next);
}

void AttachmentsField::changeEvent(QEvent* event)
{
    // Labels, tooltips and file sizes are written in the language of the moment they are built, so
    // they are all made again.
    if (event->type() == QEvent::LanguageChange)
        rebuild();
    QWidget::changeEvent(event);
}
