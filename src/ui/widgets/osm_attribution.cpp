/*
 * Draws a fixed credit text and hands a click to the platform's URL launcher. Measuring and
 * painting share one 10-pixel font, so the text fits the chip whatever font the widget inherits.
 */
#include "ui/widgets/osm_attribution.h"

#include "core/platform/platform_registry.h"
#include "core/platform/url_launcher.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QString kCredit = QStringLiteral("\u00A9 OpenStreetMap");

QFont chipFont(QFont font)
{
    font.setPixelSize(10);
    return font;
}
} // namespace

OsmAttribution::OsmAttribution(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("osmAttribution"));
    setCursor(Qt::PointingHandCursor);
    // Keeps the chip out of the Tab order, and a click on it leaves the keyboard focus where it
    // was.
    setFocusPolicy(Qt::NoFocus);
    setText(kCredit);
    setAccessibleName(kCredit);
    connect(this, &QAbstractButton::clicked, this, [] {
        // On a platform without a launcher the click does nothing.
        if (const auto& launcher = Platform::current().urlLauncher)
            launcher->openUrl(QUrl(QString::fromLatin1(kCopyrightUrl)));
    });
    resize(sizeHint());
}

QSize OsmAttribution::sizeHint() const
{
    // Leaves 5 pixels on each side: a text 90 wide gives a chip 100 wide.
    return {QFontMetrics(chipFont(font())).horizontalAdvance(kCredit) + 10, 16};
}

void OsmAttribution::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath chip;
    chip.addRoundedRect(QRectF(rect()), 4, 4);
    painter.fillPath(chip, QColor(255, 255, 255, 217));
    painter.setFont(chipFont(font()));
    painter.setPen(QColor(0xFF424242));
    painter.drawText(rect(), Qt::AlignCenter, kCredit);
}
