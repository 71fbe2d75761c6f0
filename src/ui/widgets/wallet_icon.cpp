/*
 * Settles what to show once, in the constructor: a packaged image that loads is kept and painted
 * here, scaled by fittedRect. Otherwise a RemoteWalletLogo child does the showing, with a
 * WalletGlyph handed to it, and this widget paints nothing itself.
 */
#include "ui/widgets/wallet_icon.h"

#include "core/utils/fitted_rect.h"
#include "core/utils/wallet_logos.h"
#include "ui/widgets/remote_wallet_logo.h"
#include "ui/widgets/wallet_glyph.h"

#include <QPainter>
#include <cmath>

WalletIcon::WalletIcon(const std::optional<QString>& iconKey, qreal size, const QColor& color, QWidget* parent)
    : QWidget(parent)
{
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    const WalletLogos::IconPlan plan = WalletLogos::iconPlan(iconKey);
    m_image = WalletLogos::loadFirst(plan.packaged, [](const QString& path) { return QImage(path); });
    // Tested only after loading, so m_remote stays null whenever m_image is set.
    if (m_image.isNull())
        m_remote = new RemoteWalletLogo(plan.fallbackKey, size,
                                        new WalletGlyph(plan.fallbackKey, size, color), this);
}

void WalletIcon::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fittedRect(m_image.size(), rect()), m_image);
}
