/*
 * Lays out icon, two labels and chevron in one row and paints the box behind them by hand. The
 * labels start empty, so the owner fills them through setTexts(), which can be called again to
 * change the wording. Clicks and the hover level come from the base class.
 */
#include "features/security/widgets/method_tile.h"

#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr qreal kRadius = 14;
}

MethodTile::MethodTile(const QString& icon, std::function<void()> onTap, QWidget* parent)
    : DeskHoverable(175, parent), m_title(new DeskLabel(QString(), {15, 600})),
      m_explanation(new DeskLabel(QString(), {12, 400, DeskTextTone::muted}))
{
    setObjectName(QStringLiteral("methodTile"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 12, 14);
    row->setSpacing(14);
    row->addWidget(new DeskGlyph(icon, 26, DeskTextTone::accent, 32), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    m_explanation->setWrap(true);
    texts->addWidget(m_explanation);
    row->addLayout(texts, 1);
    row->addWidget(new DeskGlyph(QStringLiteral("chevron_right"), 20, DeskTextTone::muted, 24), 0,
                   Qt::AlignVCenter);
    setOnTap(std::move(onTap));
}

void MethodTile::setTexts(const QString& title, const QString& explanation)
{
    m_title->setText(title);
    m_explanation->setText(explanation);
    // Only the title becomes the accessible name; the explanation stays out of it.
    setAccessibleName(title);
}

void MethodTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    // A 1 px pen is centred on its path, so half a pixel of inset keeps the border whole: a 200 by
    // 80 tile gets a path from 0.5 to 199.5 across.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = dark ? whiteAt(0.04) : whiteAt(0.6);
    painter.setPen(QPen(dark ? whiteAt(0.12) : blackAt(0.10), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, kRadius, kRadius);
    if (hoverLevel() > 0) {
        QColor tint = DeskSettingsRow::hoverTint(dark);
        // The tint's own alpha is scaled by the hover level, so an alpha of 0.08 at level 0.5 is
        // drawn at 0.04.
        tint.setAlphaF(tint.alphaF() * hoverLevel());
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(box, kRadius, kRadius);
    }
}
