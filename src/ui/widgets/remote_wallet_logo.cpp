/*
 * Shows a remote logo in a fixed square, with the fallback child in its place until an image is
 * there. The constructor picks one of three paths: no URL keeps the fallback, a cached image is
 * shown at once, and anything else goes through the loader. Both image paths end in show(), and
 * painting reads only m_image.
 */
#include "ui/widgets/remote_wallet_logo.h"

#include "core/network/wallet_logo_loader.h"
#include "core/utils/fitted_rect.h"
#include "core/utils/wallet_logos.h"

#include <QPainter>
#include <cmath>

RemoteWalletLogo::RemoteWalletLogo(const QString& name, qreal size, QWidget* fallback, QWidget* parent)
    : QWidget(parent), m_fallback(fallback)
{
    // Rounded up to whole pixels: a size of 22.5 gives a 23 px square.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    if (m_fallback) {
        m_fallback->setParent(this);
        m_fallback->move((side - m_fallback->width()) / 2, (side - m_fallback->height()) / 2);
    }
    const std::optional<QUrl> url = WalletLogos::serverLogoUrl(name);
    if (!url)
        return;
    WalletLogoLoader& loader = WalletLogoLoader::instance();
    if (const QImage known = loader.cached(*url); !known.isNull()) {
        show(known);
        return;
    }
    // A null image leaves the fallback standing. The signal is emitted only here, so a cached logo
    // gives none and showsLogo() has to be asked instead.
    loader.load(WalletLogos::serverKey(name), *url, this, [this](const QImage& image) {
        if (!image.isNull()) {
            show(image);
            emit logoShown();
        }
    });
}

void RemoteWalletLogo::show(const QImage& image)
{
    m_image = image;
    if (m_fallback)
        m_fallback->hide();
    update();
}

void RemoteWalletLogo::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fittedRect(m_image.size(), rect()), m_image);
}
