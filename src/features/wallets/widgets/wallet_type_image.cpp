/*
 * Decides at construction who draws: a WalletIcon child when the type has an icon key, else this
 * widget's own initials, else a WalletGlyph child. paintEvent acts on the initials alone.
 */
#include "features/wallets/widgets/wallet_type_image.h"

#include "features/wallets/utils/wallet_type_search.h"
#include "ui/widgets/wallet_glyph.h"
#include "ui/widgets/wallet_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

WalletTypeImage::WalletTypeImage(const std::optional<WalletCategory>& type, const QColor& color, qreal size,
                                 bool initialsWithoutKey, QWidget* parent)
    : QWidget(parent), m_color(color), m_size(size)
{
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    // A key made of blanks counts as none; a usable one is passed on untrimmed.
    const std::optional<QString> key =
        type && type->icon && !type->icon->trimmed().isEmpty() ? type->icon : std::nullopt;
    if (!key) {
        if (type && initialsWithoutKey)
            m_initials = walletTypeInitials(*type);
        // Also covers a type whose name yields no initials, so the image is not left blank.
        if (m_initials.isEmpty())
            new WalletGlyph(QStringLiteral("wallet"), size, color, this);
        return;
    }
    new WalletIcon(key, size, color, this);
}

void WalletTypeImage::paintEvent(QPaintEvent*)
{
    if (m_initials.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = m_color;
    tint.setAlphaF(0.12);
    QPainterPath square;
    square.addRoundedRect(QRectF(rect()), m_size / 3.5, m_size / 3.5);
    painter.fillPath(square, tint);
    QFont font = painter.font();
    // A size of 28 gives 10.64, rounded to 11 px. The floor of 1 is there because Qt refuses a
    // pixel size of 0.
    font.setPixelSize(std::max(1, int(std::round(m_size * 0.38))));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignCenter, m_initials);
}
