#include "features/wallets/widgets/wallet_type_image.h"

#include "core/utils/fitted_rect.h"
#include "core/utils/wallet_logos.h"
#include "features/wallets/utils/wallet_type_search.h"
#include "ui/widgets/remote_wallet_logo.h"
#include "ui/widgets/wallet_glyph.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

WalletTypeImage::WalletTypeImage(const std::optional<WalletCategory>& type, const QColor& color, qreal size,
                                 bool initialsWithoutKey, QWidget* parent)
    : QWidget(parent), m_color(color), m_size(size)
{
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    const std::optional<QString> key =
        type && type->icon && !type->icon->trimmed().isEmpty() ? type->icon : std::nullopt;
    if (!key) {
        if (type && initialsWithoutKey)
            m_initials = walletTypeInitials(*type);
        if (m_initials.isEmpty())
            new WalletGlyph(QStringLiteral("wallet"), size, color, this);
        return;
    }
    const WalletLogos::IconPlan plan = WalletLogos::iconPlan(key);
    m_image = WalletLogos::loadFirst(plan.packaged, [](const QString& path) { return QImage(path); });
    if (m_image.isNull())
        m_remote = new RemoteWalletLogo(plan.fallbackKey, size,
                                        new WalletGlyph(plan.fallbackKey, size, color), this);
}

void WalletTypeImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_image.isNull()) {
        painter.drawImage(fittedRect(m_image.size(), rect()), m_image);
        return;
    }
    if (m_initials.isEmpty())
        return;
    QColor tint = m_color;
    tint.setAlphaF(0.12);
    QPainterPath square;
    square.addRoundedRect(QRectF(rect()), m_size / 3.5, m_size / 3.5);
    painter.fillPath(square, tint);
    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(std::round(m_size * 0.38))));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignCenter, m_initials);
}
