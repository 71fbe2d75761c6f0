#include "features/transactions/widgets/transaction_entry_painter.h"

#include "core/network/remote_images.h"
#include "core/providers/category_photo_overrides.h"
#include "ui/theme/app_fonts.h"
#include "ui/widgets/category_glyph.h"
#include "ui/widgets/category_icon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

void TransactionEntryPainter::paintTile(QPainter& painter, const QRectF& box, const CategoryVisual& visual,
                                        bool dark, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    if (radius > 0)
        outline.addRoundedRect(box, radius, radius);
    else
        outline.addEllipse(box);
    // A photo already in memory is drawn; a missing one is not fetched from a paint.
    if (const std::optional<QString> url = categoryTilePhotoUrl(visual)) {
        if (const auto image = RemoteImages::instance().cached(*url)) {
            painter.setClipPath(outline);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(box, *image);
            painter.restore();
            return;
        }
    }
    painter.fillPath(outline, CategoryIcon::tileColor(visual, dark));
    CategoryGlyph::paint(painter, box.center(), visual, box.width() * 0.5);
    painter.restore();
}

void TransactionEntryPainter::paintText(QPainter& painter, const QRectF& rect, const QString& text,
                                        const QFont& font, const QColor& color, Qt::Alignment alignment)
{
    if (text.isEmpty() || rect.width() <= 0)
        return;
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, int(alignment) | Qt::TextSingleLine, shown);
    painter.restore();
}

QFont TransactionEntryPainter::font(qreal pixelSize, int weight)
{
    return AppFonts::text(pixelSize, weight);
}
