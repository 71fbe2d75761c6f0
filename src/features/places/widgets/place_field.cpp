/*
 * Builds a clickable pill that shows one place, or an invitation to add one. The constructor
 * settles everything from the place it gets: labels, the trailing control and the accessible name;
 * nothing here updates them later, so a different place needs a new field. The widget paints just
 * the pill's background and outline, while child widgets draw the content. Taps and clears leave
 * through the two callbacks without changing the field.
 */
#include "features/places/widgets/place_field.h"

#include "ui/kit/desk_elision.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/ui_language.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// The small blue pin on its 20 × 20 tinted badge.
class PinBadge : public QWidget {
  public:
    PinBadge()
    {
        setFixedSize(20, 20);
        // Clicks on the badge fall through to the field below, so the pin is part of the tap area.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath badge;
        badge.addRoundedRect(QRectF(rect()), 6, 6);
        QColor fill = DeskPalette::accent();
        fill.setAlphaF(0.2);
        painter.fillPath(badge, fill);
        MaterialIcons::paint(painter, QRectF(rect()), QStringLiteral("place"), DeskPalette::accent(), 13);
    }
};
} // namespace

PlaceField::PlaceField(std::optional<Place> place, std::function<void()> onTap, std::function<void()> onClear,
                       QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("placeField"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The callback moves into the connection and lives as long as the field; an empty one makes
    // the click do nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(new PinBadge, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_name = new DeskLabel(place ? place->name : UiLanguage::text(QStringLiteral("place_add")),
                           DeskTextStyle(14, 500, place ? DeskTextTone::text : DeskTextTone::muted));
    m_name->setObjectName(QStringLiteral("placeFieldName"));
    // A place's name and address run as long as their owner wrote them: cut, whole as a tooltip.
    DeskElision::declare(m_name);
    texts->addWidget(m_name);
    // A blank address gets no label. m_address then stays null, which addressText() and sizeHint()
    // take as "no second line".
    if (place && place->address && !place->address->trimmed().isEmpty()) {
        m_address = new DeskLabel(*place->address, DeskTextStyle(12, 400, DeskTextTone::muted));
        m_address->setObjectName(QStringLiteral("placeFieldAddress"));
        DeskElision::declare(m_address);
        texts->addWidget(m_address);
    }
    // The stretch gives the texts all spare width and keeps the trailing control at the right
    // edge.
    row->addLayout(texts, 1);
    if (place) {
        // A child button that takes its own mouse clicks, so clearing does not also run the tap
        // action.
        auto* clear = new DeskPlainIconButton(QStringLiteral("close"), 16, 26);
        clear->setObjectName(QStringLiteral("placeFieldClear"));
        clear->setToolTip(UiLanguage::text(QStringLiteral("place_remove")));
        connect(clear, &QAbstractButton::clicked, this, [onClear = std::move(onClear)] {
            if (onClear)
                onClear();
        });
        row->addWidget(clear, 0, Qt::AlignVCenter);
        m_clear = clear;
    } else {
        row->addWidget(new DeskGlyph(QStringLiteral("keyboard_arrow_down"), 20, DeskTextTone::muted, 24), 0,
                       Qt::AlignVCenter);
    }
    setAccessibleName(m_name->text());
}

QString PlaceField::nameText() const
{
    return m_name->text();
}

QString PlaceField::addressText() const
{
    return m_address ? m_address->text() : QString();
}

QSize PlaceField::sizeHint() const
{
    // The taller hint makes room for the address line.
    return {240, m_address ? 54 : 44};
}

void PlaceField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Looked up on each paint, so a change of theme shows with the next repaint.
    const ThemeData theme = AppTheme::theme(AppTheme::isDark(this));
    QPainterPath pill;
    // The half-pixel inset centres the 1-pixel outline on whole pixels and keeps it from being cut
    // at the widget's edge. A radius of half the height gives round ends: 22 at a height of 44.
    pill.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    painter.fillPath(pill, theme.card.color);
    painter.setPen(QPen(DeskPalette::hairline(theme.isDark()), 1));
    painter.drawPath(pill);
}
