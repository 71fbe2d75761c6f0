/*
 * Draws a wallet type's logo, choosing its source once in the constructor. A packaged image is
 * kept in m_image and painted by paintEvent(), while initials and the remote logo are child
 * widgets laid over the white square. Measures are fractions of the logo size, so the parts keep
 * their proportions at different sizes. Colours are looked up while painting, and the badge sits
 * above whichever source was chosen.
 */
#include "features/guided_setup/widgets/category_logo.h"

#include "core/utils/fitted_rect.h"
#include "core/utils/wallet_logos.h"
#include "features/guided_setup/widgets/setup_colors.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/remote_wallet_logo.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <cmath>

namespace {
// The initials on an accent tint, or a wallet glyph without initials.
class Initials : public QWidget {
  public:
    // `size` is the inner size, 0.84 of the logo's, which is why painting divides by 0.84 to get
    // back to the full size.
    Initials(QString initials, qreal size) : m_initials(std::move(initials)), m_size(size)
    {
        const int side = int(std::ceil(size));
        setFixedSize(side, side);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), withOpacity(SetupColors::accent(), 0.12));
        if (m_initials.isEmpty()) {
            MaterialIcons::paint(painter, QRectF(rect()), QStringLiteral("account_balance_wallet"),
                                 SetupColors::accent(), 0.5 * m_size / 0.84);
            return;
        }
        QFont font = painter.font();
        // For a 44 px logo the inner size is 36.96, so the text is 0.34 × 44 = 14.96, rounded to
        // 15 px. The floor of 1 is there because Qt rejects a pixel size of 0.
        font.setPixelSize(std::max(1, int(std::round(0.34 * m_size / 0.84))));
        font.setWeight(QFont::ExtraBold);
        painter.setFont(font);
        painter.setPen(SetupColors::accent());
        painter.drawText(rect(), Qt::AlignCenter, m_initials);
    }

  private:
    QString m_initials;
    qreal m_size;
};

// The round badge, above the logo's image.
class BadgeDot : public QWidget {
  public:
    BadgeDot(CategoryLogo::Badge badge, qreal logoSize, QWidget* parent)
        : QWidget(parent), m_badge(std::move(badge)), m_logoSize(logoSize)
    {
        // The extra 2 px hold the ring: a 44 px logo gives ceil(21.12) + 2 = 24 px.
        const int side = int(std::ceil(0.48 * logoSize)) + 2;
        setFixedSize(side, side);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 2 px pen is centred on the circle's edge, so an inset of 1 px keeps its outer half
        // inside the widget.
        const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(SetupColors::of(this).dark ? QColor(0xFF0F0F0F) : QColor(Qt::white), 2));
        painter.setBrush(m_badge.color);
        painter.drawEllipse(circle);
        MaterialIcons::paint(painter, circle, m_badge.icon, Qt::white, 0.27 * m_logoSize);
    }

  private:
    CategoryLogo::Badge m_badge;
    qreal m_logoSize;
};
} // namespace

// "Compte courant" gives "CC" and "Livret" gives "LI". No category, or one without a name, gives
// an empty string, which Initials replaces with the wallet glyph.
QString CategoryLogo::initialsOf(const std::optional<WalletCategory>& category)
{
    if (!category)
        return {};
    QString name = category->value.value(QStringLiteral("fr"));
    if (name.isEmpty())
        name = category->value.value(QStringLiteral("en"));
    // Trimmed first, so that the two letters taken from a single word are not leading blanks.
    name = name.trimmed();
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.split(blanks, Qt::SkipEmptyParts);
    QString initials;
    if (words.size() < 2)
        initials = name.left(2);
    else
        initials = words.at(0).left(1) + words.at(1).left(1);
    return initials.toUpper();
}

CategoryLogo::CategoryLogo(const std::optional<WalletCategory>& category, qreal size,
                           std::optional<Badge> badge, QWidget* parent)
    : QWidget(parent), m_size(size), m_badge(std::move(badge))
{
    // The badge's room is added at the right and bottom, while the logo stays at the top left: a
    // 44 px logo with a badge makes a 50 px widget.
    const int side = int(std::ceil(size + (m_badge ? kBadgeRoom : 0)));
    setFixedSize(side, side);
    // 0.84 is what remains after a margin of 0.08 on both sides.
    const qreal inner = size * 0.84;
    const int offset = int(std::round(size * 0.08));
    // A missing icon and a blank one both end as an empty key and lead to the initials.
    const QString key = category && category->icon ? category->icon->trimmed() : QString();
    m_initials = initialsOf(category);
    if (key.isEmpty()) {
        auto* initials = new Initials(m_initials, inner);
        initials->setParent(this);
        initials->move(offset, offset);
    } else {
        const WalletLogos::IconPlan plan = WalletLogos::iconPlan(key);
        m_image = WalletLogos::loadFirst(plan.packaged, [](const QString& path) { return QImage(path); });
        if (m_image.isNull()) {
            m_remote = new RemoteWalletLogo(plan.fallbackKey, inner, new Initials(m_initials, inner), this);
            m_remote->move(offset, offset);
        }
    }
    if (m_badge) {
        auto* dot = new BadgeDot(*m_badge, size, this);
        dot->move(width() - dot->width(), height() - dot->height());
        // Keeps the badge above the remote logo or the initials, which are siblings in the same
        // corner.
        dot->raise();
    }
}

void CategoryLogo::paintEvent(QPaintEvent*)
{
    const SetupColors colors = SetupColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The half-pixel inset places the 1 px outline on whole pixels and inside the logo's square.
    const QRectF box(0.5, 0.5, m_size - 1, m_size - 1);
    QPainterPath path;
    path.addRoundedRect(box, 0.3 * m_size, 0.3 * m_size);
    painter.fillPath(path, Qt::white);
    painter.strokePath(path, QPen(colors.dark ? whiteAt(0.08) : blackAt(0.06), 1));
    if (!m_image.isNull()) {
        const qreal margin = 0.08 * m_size;
        const QRectF area(margin, margin, m_size - 2 * margin, m_size - 2 * margin);
        QPainterPath clip;
        // The radius is the outer 0.3 less the 0.08 margin, so the image's corners run parallel to
        // the square's.
        clip.addRoundedRect(area, 0.22 * m_size, 0.22 * m_size);
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(fittedRect(m_image.size(), area.toRect()), m_image);
        painter.restore();
    }
}
