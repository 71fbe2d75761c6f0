/*
 * Lays out one settings row from left to right and paints its hover tint. The constructor decides
 * for good which widgets the row has, while setTexts() only changes the labels and hides the ones
 * left empty. The hover level comes from DeskHoverable, and paintEvent() turns it into the
 * strength of the tint.
 */
#include "ui/kit/desk_settings_row.h"

#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

DeskSettingsRow::DeskSettingsRow(Spec spec, QWidget* parent)
    : DeskHoverable(175, parent),
      m_title(new DeskLabel(spec.title, {spec.large ? 16.0 : 14.0, spec.large ? 600 : 500,
                                         spec.danger ? DeskTextTone::danger : DeskTextTone::text})),
      m_subtitle(new DeskLabel(spec.subtitle, {12, 400, DeskTextTone::muted})),
      m_value(new DeskLabel(spec.value, {13, 400, DeskTextTone::muted})), m_danger(spec.danger)
{
    setObjectName(QStringLiteral("deskSettingsRow"));
    setMinimumHeight(spec.large ? 64 : 44);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, spec.large ? 12 : 8, 14, spec.large ? 12 : 8);
    row->setSpacing(0);
    QWidget* leading = spec.leading;
    if (!leading)
        leading = new DeskGlyph(spec.icon, 17, spec.danger ? DeskTextTone::danger : DeskTextTone::accent, 18);
    row->addWidget(leading, 0, Qt::AlignVCenter);
    row->addSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    // With its width hint ignored, a long title does not force the row to be wider.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    texts->addWidget(m_title);
    m_subtitle->setWrap(true);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    // Only once its layout is in the row: shown without a parent, it would open as a window of its own.
    m_subtitle->setVisible(!spec.subtitle.isEmpty());
    // These 8 px and the 4 px after the value stay when the value is hidden, so the texts keep 12
    // px from what follows.
    row->addSpacing(8);
    row->addWidget(m_value, 0, Qt::AlignVCenter);
    row->addSpacing(4);
    m_value->setVisible(!spec.value.isEmpty());
    // A trailing widget wins over the chevron, so chevron() is null for such a row even when it is
    // clickable.
    if (spec.trailing) {
        row->addWidget(spec.trailing, 0, Qt::AlignVCenter);
    } else if (spec.onTap && !spec.danger) {
        m_chevron = new DeskGlyph(QStringLiteral("chevron_right"), 18, DeskTextTone::muted);
        row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    }
    // Moved out last, because the chevron test above still reads spec.onTap.
    setOnTap(std::move(spec.onTap));
}

QColor DeskSettingsRow::hoverTint(bool dark)
{
    return dark ? whiteAt(0.05) : blackAt(0.03);
}

void DeskSettingsRow::setTexts(const QString& title, const QString& subtitle, const QString& value)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    m_value->setText(value);
    m_value->setVisible(!value.isEmpty());
}

void DeskSettingsRow::paintEvent(QPaintEvent*)
{
    if (hoverLevel() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inside a settings card the tint keeps to the card's rounded corners.
    if (const QWidget* card = parentWidget(); card && card->property("deskClipRadius").isValid()) {
        // The card's rectangle is shifted into the row's coordinates: a row at y 44 in a card 132
        // px high clips to a shape from -44 to 88, so a row away from the card's corners is tinted
        // square.
        const qreal radius = card->property("deskClipRadius").toReal();
        QPainterPath shape;
        shape.addRoundedRect(QRectF(card->rect()).translated(-pos()), radius, radius);
        painter.setClipPath(shape);
    }
    QColor tint = hoverTint(AppTheme::isDark(this));
    tint.setAlphaF(tint.alphaF() * hoverLevel());
    painter.fillRect(rect(), tint);
}
