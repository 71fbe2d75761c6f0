/*
 * Fills an attachment tile with a local photo, a photo whose path is still to come, or a PDF's
 * glyph and texts. A local photo is decoded once in the constructor and only painted later; if
 * nothing could be decoded, a child glyph widget draws in its place. The waiting preview starts on
 * a skeleton page in a stacked layout, and a detached coroutine later adds and raises the photo
 * page or the broken-image page.
 */
#include "features/transactions/widgets/attachment_previews.h"

#include "core/platform/crash_hooks.h"
#include "features/transactions/utils/attachment_format.h"
#include "ui/kit/desk_elision.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/material_icons.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

BrokenImagePreview::BrokenImagePreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("brokenImage"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void BrokenImagePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    MaterialIcons::paint(painter, rect(), QStringLiteral("broken_image"), QColor(0xFF9E9E9E), 28);
}

FileImagePreview::FileImagePreview(const QString& path, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fileImagePreview"));
    setAttribute(Qt::WA_TranslucentBackground);
    QImageReader reader(path);
    // Makes read() turn the photo according to the orientation stored in it; without this, a photo
    // stored sideways would be shown sideways.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Decoded at the tile's width in device pixels, so large photos cost little memory.
    const int width = qRound(kEdge * devicePixelRatioF());
    // At a pixel ratio of 1, a 4000 × 3000 photo is read as 92 × 69. A smaller image, or one whose
    // size can't be told in advance, is read at its own size. The qMax keeps a very flat image,
    // such as 10000 × 10, from rounding to a height of 0.
    if (full.isValid() && full.width() > width)
        reader.setScaledSize(QSize(width, qMax(1, qRound(double(full.height()) * width / full.width()))));
    m_image = reader.read();
    // A missing file, an unknown format and a failed decode all end here. The layout stretches the
    // glyph over the tile, where paintEvent draws nothing for a null image.
    if (m_image.isNull()) {
        m_broken = new BrokenImagePreview(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_broken);
    }
}

void FileImagePreview::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.setClipPath(clip);
    // Cover: the image fills the tile, its overflow cut.
    const QSizeF target = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    // A 92 × 69 image in a 92 × 92 tile grows to about 122.7 × 92, so x starts near -15.3 and both
    // sides lose the same amount.
    const QPointF origin((width() - target.width()) / 2, (height() - target.height()) / 2);
    painter.drawImage(QRectF(origin, target), m_image);
}

FutureImagePreview::FutureImagePreview(QCoro::Task<QString> file, QWidget* parent)
    : QWidget(parent), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("futureImagePreview"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_stack->setContentsMargins(0, 0, 0, 0);
    auto* box = new SkeletonBox(FileImagePreview::kEdge, FileImagePreview::kEdge, FileImagePreview::kRadius);
    m_stack->addWidget(new Skeleton(box));
    // The guard and the task are parameters, not captures: a coroutine keeps its parameters in its
    // own frame, while captures would die with this temporary lambda at its first wait.
    startDetached([](QPointer<FutureImagePreview> self, QCoro::Task<QString> task) -> QCoro::Task<void> {
        std::optional<QString> path;
        try {
            path = co_await std::move(task);
        } catch (...) {
        }
        // The tile may be destroyed while the path is awaited; the result is then dropped.
        if (!self)
            co_return;
        if (path)
            self->show(new FileImagePreview(*path), State::ready);
        else
            self->show(new BrokenImagePreview, State::failed);
    }(this, std::move(file)));
}

// The skeleton stays in the stack behind the new page, which the layout takes over as a child of
// this widget.
void FutureImagePreview::show(QWidget* content, State state)
{
    m_state = state;
    m_stack->addWidget(content);
    m_stack->setCurrentWidget(content);
}

PdfAttachmentPreview::PdfAttachmentPreview(const QString& name, qint64 size, const QString& languageCode,
                                           QWidget* parent)
    : QWidget(parent), m_sizeText(formatFileSize(size, languageCode))
{
    setObjectName(QStringLiteral("pdfPreview"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 10, 8, 10);
    column->setSpacing(2);
    auto* glyph = new DeskGlyph(QStringLiteral("picture_as_pdf"), 30, DeskTextTone::text, 32);
    glyph->setColor(QColor(0xFFEF4444));
    auto* title = new DeskLabel(name, DeskTextStyle(11, 600));
    title->setAlignment(Qt::AlignCenter);
    // A file's name runs as long as it likes; the tile keeps its size.
    DeskElision::declare(title);
    auto* sizeLabel = new DeskLabel(m_sizeText, DeskTextStyle(10, 400, DeskTextTone::muted));
    sizeLabel->setAlignment(Qt::AlignCenter);
    column->addStretch(1);
    column->addWidget(glyph, 0, Qt::AlignHCenter);
    column->addWidget(title);
    column->addWidget(sizeLabel);
    column->addStretch(1);
}
