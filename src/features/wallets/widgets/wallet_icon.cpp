/*
 * Looks for a packaged image once, at construction, and paints it fitted into the widget; failing
 * that, a RemoteWalletLogo child takes its place, given a glyph for the same fallback key.
 */
#include "features/wallets/widgets/wallet_icon.h"

#include "core/utils/fitted_rect.h"
#include "features/wallets/utils/wallet_logos.h"
#include "features/wallets/widgets/remote_wallet_logo.h"
#include "features/wallets/widgets/wallet_glyph.h"

#include <QPainter>
#include <cmath>

WalletIcon::WalletIcon(const Wallet& wallet, qreal size, const QColor& color, QWidget* parent)
    : QWidget(parent)
{
    // Rounded up so that a fractional size is not cut: 22.5 gives 23 px.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    const WalletLogos::IconPlan plan =
        WalletLogos::iconPlan(wallet.category ? wallet.category->icon : std::nullopt);
    m_image = WalletLogos::loadFirst(plan.packaged, [](const QString& path) { return QImage(path); });
    if (m_image.isNull())
        m_remote = new RemoteWalletLogo(plan.fallbackKey, size,
                                        new WalletGlyph(plan.fallbackKey, size, color), this);
}

void WalletIcon::paintEvent(QPaintEvent*)
{
    // Without a packaged image the child does the drawing.
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fittedRect(m_image.size(), rect()), m_image);
}
