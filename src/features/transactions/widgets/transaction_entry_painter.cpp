#include "features/transactions/widgets/transaction_entry_painter.h"

#include "core/network/remote_images.h"
#include "core/providers/category_photo_overrides.h"
#include "ui/theme/app_fonts.h"
#include "ui/widgets/category_glyph.h"
#include "ui/widgets/category_icon.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStaticText>
#include <cmath>
#include <functional>

namespace {
// A list repaints every row on screen at each scroll step: a tile or a chip
// drawn once is kept (a rounded shape's many edge spans are the dearest part
// of a row: past a few dozen, Qt hands the fill to its thread pool, and the
// glyph's shaping comes next), and so is the laid-out elided form of a text.
constexpr qsizetype kKeptDrawings = 256;
constexpr qsizetype kKeptTexts = 2048;

// A rounded square, or a circle when `radius` is 0.
QPainterPath tileOutline(const QRectF& box, qreal radius)
{
    QPainterPath outline;
    if (radius > 0)
        outline.addRoundedRect(box, radius, radius);
    else
        outline.addEllipse(box);
    return outline;
}

void drawTile(QPainter& painter, const QRectF& box, const CategoryVisual& visual, bool dark, qreal radius)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(tileOutline(box, radius), CategoryIcon::tileColor(visual, dark));
    CategoryGlyph::paint(painter, box.center(), visual, box.width() * 0.5);
}

struct ShapedKey {
    QString text;
    QFont font;
    qreal width;
    bool operator==(const ShapedKey& other) const
    {
        return width == other.width && text == other.text && font == other.font;
    }
};
size_t qHash(const ShapedKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.width);
}
struct ShapedText {
    QStaticText text;
    qreal width;
    qreal height;
};

// The tile's own identity; where it falls on the device is added by paintKept.
QString tileKey(const CategoryVisual& visual, bool dark, qreal radius)
{
    return QStringLiteral("tile|%1|%2|%3|%4|%5|%6")
        .arg(visual.icon, visual.logoAsset.value_or(QString()), visual.initial.value_or(QString()))
        .arg(visual.color.rgba())
        .arg(dark)
        .arg(radius);
}

// What `draw` paints in `box`, drawn once at the same fraction of a pixel as
// on the device and then copied whole; `identity` names what is drawn. Only a
// plain move keeps the kept copy exact: under anything else it is drawn.
void paintKept(QPainter& painter, const QRectF& box, const QString& identity,
               const std::function<void(QPainter&, const QRectF&)>& draw)
{
    painter.save();
    const QTransform& transform = painter.worldTransform();
    if (transform.type() > QTransform::TxTranslate || !painter.device()) {
        draw(painter, box);
        painter.restore();
        return;
    }
    const QRectF onDevice = transform.mapRect(box);
    const QPointF origin(std::floor(onDevice.x()), std::floor(onDevice.y()));
    const qreal ratio = painter.device()->devicePixelRatio();
    static QHash<QString, QPixmap> kept;
    const QString key = QStringLiteral("%1|%2|%3x%4|%5,%6")
                            .arg(identity)
                            .arg(ratio)
                            .arg(onDevice.width())
                            .arg(onDevice.height())
                            .arg(onDevice.x() - origin.x())
                            .arg(onDevice.y() - origin.y());
    auto found = kept.constFind(key);
    if (found == kept.constEnd()) {
        const QSize size(int(std::ceil(onDevice.right() - origin.x())) + 1,
                         int(std::ceil(onDevice.bottom() - origin.y())) + 1);
        QPixmap copy(size * ratio);
        copy.setDevicePixelRatio(ratio);
        copy.fill(Qt::transparent);
        QPainter copyPainter(&copy);
        draw(copyPainter, onDevice.translated(-origin));
        copyPainter.end();
        if (kept.size() >= kKeptDrawings)
            kept.clear();
        found = kept.insert(key, copy);
    }
    painter.setWorldTransform(QTransform());
    painter.drawPixmap(origin, *found);
    painter.restore();
}
} // namespace

void TransactionEntryPainter::paintTile(QPainter& painter, const QRectF& box, const CategoryVisual& visual,
                                        bool dark, qreal radius)
{
    // A photo already in memory is drawn; a missing one is not fetched from a paint.
    if (const std::optional<QString> url = categoryTilePhotoUrl(visual)) {
        if (const auto image = RemoteImages::instance().cached(*url)) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setClipPath(tileOutline(box, radius));
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(box, *image);
            painter.restore();
            return;
        }
    }
    paintKept(painter, box, tileKey(visual, dark, radius),
              [&](QPainter& target, const QRectF& at) { drawTile(target, at, visual, dark, radius); });
}

void TransactionEntryPainter::paintChip(QPainter& painter, const QRectF& box, const QColor& color)
{
    paintKept(painter, box, QStringLiteral("chip|%1").arg(color.rgba()),
              [&](QPainter& target, const QRectF& at) {
                  target.setRenderHint(QPainter::Antialiasing);
                  QPainterPath chip;
                  chip.addRoundedRect(at, at.height() / 2, at.height() / 2);
                  target.fillPath(chip, color);
              });
}

void TransactionEntryPainter::paintText(QPainter& painter, const QRectF& rect, const QString& text,
                                        const QFont& font, const QColor& color, Qt::Alignment alignment)
{
    if (text.isEmpty() || rect.width() <= 0)
        return;
    // The elided text laid out once: a row's texts repeat on every frame of a scroll.
    static QHash<ShapedKey, ShapedText> shaped;
    ShapedKey key{text, font, rect.width()};
    auto found = shaped.constFind(key);
    if (found == shaped.constEnd()) {
        if (shaped.size() >= kKeptTexts)
            shaped.clear();
        const QFontMetricsF metrics(font);
        const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
        QStaticText laid(shown);
        laid.setTextFormat(Qt::PlainText);
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.prepare(QTransform(), font);
        found = shaped.insert(std::move(key), {laid, metrics.horizontalAdvance(shown), metrics.height()});
    }
    qreal x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.right() - found->width;
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - found->width) / 2;
    qreal y = rect.top() + (rect.height() - found->height) / 2;
    if (alignment & Qt::AlignTop)
        y = rect.top();
    else if (alignment & Qt::AlignBottom)
        y = rect.bottom() - found->height;
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawStaticText(QPointF(x, y), found->text);
    painter.restore();
}

QFont TransactionEntryPainter::font(qreal pixelSize, int weight)
{
    return AppFonts::text(pixelSize, weight);
}
