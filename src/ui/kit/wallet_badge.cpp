#include "ui/kit/wallet_badge.h"

#include "core/utils/asset_name.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/color_opacity.h"

#include <QPainter>
#include <QPainterPath>

WalletBadge::WalletBadge(const QString& walletName, const QString& iconName, QWidget* parent)
    : QWidget(parent), m_initial(initialOf(walletName))
{
    setFixedSize(18, 18);
    if (const QString path = assetPathFor(iconName); !path.isEmpty())
        m_image = QImage(path);
}

QString WalletBadge::assetPathFor(const QString& iconName)
{
    if (iconName.isEmpty() || !isSafeAssetName(iconName))
        return {};
    return QStringLiteral(":/assets/wallet-icons/") + iconName +
           (iconName.contains(u'.') ? QString() : QStringLiteral(".png"));
}

QString WalletBadge::initialOf(const QString& walletName)
{
    return walletName.isEmpty() ? QStringLiteral("?") : walletName.left(1).toUpper();
}

void WalletBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath square;
    square.addRoundedRect(QRectF(rect()), 5, 5);
    p.setClipPath(square);
    if (!m_image.isNull()) {
        const QImage cover =
            m_image.scaled(size() * 4, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawImage(QRectF(rect()), cover);
        return;
    }
    const QColor brand(0xFF0A66C2);
    p.fillPath(square, withOpacity(brand, 0.15));
    p.setPen(brand);
    p.setFont(AppFonts::text(10, 700));
    p.drawText(rect(), Qt::AlignCenter, m_initial);
}
