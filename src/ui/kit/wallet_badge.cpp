/*
 * Chooses the badge's content once, in the constructor, and does not revisit it. An icon that
 * loads is kept in m_image and painted here, clipped to the rounded square. Otherwise m_image
 * stays null, paintEvent draws nothing, and a child widget covers the square: the letter alone
 * when there is no icon name, or the remote logo, which is handed a letter form.
 */
#include "ui/kit/wallet_badge.h"

#include "core/utils/asset_name.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/color_opacity.h"
#include "ui/widgets/remote_wallet_logo.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kSide = 18;
constexpr qreal kRadius = 5;
// The initial on the tinted square.
class LetterForm : public QWidget {
  public:
    explicit LetterForm(const QString& initial, QWidget* parent = nullptr)
        : QWidget(parent), m_initial(initial)
    {
        setFixedSize(kSide, kSide);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath square;
        square.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        p.fillPath(square, withOpacity(DeskPalette::accent(), 0.15));
        p.setPen(DeskPalette::accentText(AppTheme::isDark(this)));
        p.setFont(AppFonts::text(10, 700));
        p.drawText(rect(), Qt::AlignCenter, m_initial);
    }

  private:
    QString m_initial;
};
} // namespace

WalletBadge::WalletBadge(const QString& walletName, const QString& iconName, QWidget* parent)
    : QWidget(parent), m_initial(initialOf(walletName))
{
    setFixedSize(kSide, kSide);
    if (iconName.isEmpty()) {
        new LetterForm(m_initial, this);
        return;
    }
    if (const QString path = assetPathFor(iconName); !path.isEmpty())
        m_image = QImage(path);
    // Reached when the name was refused, or when the asset is absent or unreadable. The remote
    // logo is asked for by the part before the first dot, so "bank.png" becomes "bank".
    if (m_image.isNull())
        m_remote = new RemoteWalletLogo(iconName.section(u'.', 0, 0), kSide, new LetterForm(m_initial), this);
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
    if (m_image.isNull())
        return; // the letter form or the server's logo, as children
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath square;
    square.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.setClipPath(square);
    // A square icon becomes 72 x 72 and is drawn into 18 x 18 logical pixels, which leaves detail
    // for high-density screens.
    const QImage cover = m_image.scaled(size() * 4, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    p.drawImage(QRectF(rect()), cover);
}
