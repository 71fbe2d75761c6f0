/*
 * Shows one wallet type as a card whose look, label, badge and tap all follow from setState().
 * Opacity has two sources, the owned state and the grid's entrance, and applyOpacity() multiplies
 * them so that either can change without undoing the other. The check badge is a child outside the
 * layout, placed by resizeEvent(), and it animates its own scale.
 */
#include "features/guided_setup/widgets/category_tile.h"

#include "features/guided_setup/widgets/category_logo.h"
#include "features/guided_setup/widgets/setup_motion.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/material_icons.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
constexpr int kBadge = 22;
// Room round the badge for its overshoot.
constexpr int kBadgeRoom = 2;
constexpr int kBadgeMs = 220;
} // namespace

// The 22 px check circle over the tile's top right corner, drawn at its scale.
class CategoryTile::CheckBadge : public QWidget {
  public:
    explicit CheckBadge(QWidget* parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
    {
        setFixedSize(kBadge + 2 * kBadgeRoom, kBadge + 2 * kBadgeRoom);
        // Lets a click on the badge reach the tile beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_animation->setDuration(kBadgeMs);
        m_animation->setEasingCurve(QEasingCurve::OutBack);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_scale = value.toReal();
            update();
        });
    }
    // Owned: the badge is grey, read from the theme when painted.
    bool owned = false;

    // Animates from the current scale, so a quick change of mind turns the badge round without a
    // jump. A run already heading for the same target is left alone, since restarting it would
    // stretch it out.
    void showBadge(bool shown)
    {
        const qreal target = shown ? 1 : 0;
        if (m_animation->state() == QAbstractAnimation::Running && m_animation->endValue().toReal() == target)
            return;
        // Stopped before the direct jump below too, or the old run would go on overwriting
        // m_scale.
        m_animation->stop();
        // Nobody sees a hidden badge move, so it takes its final scale directly. This covers the
        // setState() call in the tile's constructor.
        if (!isVisible() || SetupMotion::reduced()) {
            m_scale = target;
            update();
            return;
        }
        m_animation->setStartValue(m_scale);
        m_animation->setEndValue(target);
        m_animation->start();
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        // The overshoot takes a shrinking badge slightly below 0, where a negative scale would
        // draw the check mirrored.
        if (m_scale <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // With the origin at the centre, the badge scales about its middle and not its corner.
        painter.translate(QRectF(rect()).center());
        painter.scale(m_scale, m_scale);
        const QRectF circle(-kBadge / 2.0, -kBadge / 2.0, kBadge, kBadge);
        painter.setPen(Qt::NoPen);
        painter.setBrush(owned ? SetupColors::of(this).secondary() : SetupColors::accent());
        painter.drawEllipse(circle);
        MaterialIcons::paint(painter, circle, QStringLiteral("check"), Qt::white, 15);
    }

  private:
    QVariantAnimation* m_animation;
    qreal m_scale = 0;
};

CategoryTile::CategoryTile(const WalletCategory& category, const QString& name, const QString& ownedLabel,
                           std::function<void()> onTap, QWidget* parent)
    : SetupSurface(18, SetupSurface::card, parent), m_category(category), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("categoryTile"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 12, 8, 10);
    column->setSpacing(8);
    column->addWidget(new CategoryLogo(category, 44), 0, Qt::AlignHCenter);
    m_name = new DeskLabel(name, DeskTextStyle(12, 600, DeskTextTone::text, {}, 0, 1.2));
    m_name->setWrap(true);
    m_name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(m_name);
    m_ownedLabel = new DeskLabel(ownedLabel, DeskTextStyle(10, 600, DeskTextTone::muted));
    m_ownedLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(m_ownedLabel);
    column->addStretch(1);
    m_check = new CheckBadge(this);
    // Comes last because setState() uses both labels and the badge.
    setState(false, false);
}

QString CategoryTile::name() const
{
    return m_name->text();
}

// Owned wins over selected: with both flags true, isSelected() returns false, the card stays plain
// and the tap is removed. m_onTap keeps the callback, so a tile that is no longer owned can be
// tapped again.
void CategoryTile::setState(bool selected, bool owned)
{
    m_selected = selected && !owned;
    m_owned = owned;
    if (m_owned) {
        setLook(SetupSurface::card);
    } else if (m_selected) {
        setLook(SetupSurface::selected);
    } else {
        setLook(SetupSurface::card);
    }
    // The label takes the accent in the theme's reading tone when it paints.
    m_name->setTextStyle(DeskTextStyle(12, m_selected ? 700 : 600,
                                       m_selected ? DeskTextTone::accent : DeskTextTone::text, {}, 0, 1.2));
    m_ownedLabel->setVisible(m_owned);
    applyOpacity();
    // Set before showBadge(), so that the repaint it asks for already uses the right colour.
    m_check->owned = m_owned;
    m_check->showBadge(m_selected || m_owned);
    setOnTap(m_owned ? std::function<void()>() : m_onTap);
    update();
}

void CategoryTile::setRevealed(qreal revealed)
{
    m_revealed = revealed;
    applyOpacity();
}

// An owned tile at 0.4 of its entrance gets 0.5 × 0.4 = 0.2. At full opacity the effect is
// removed, which spares the tile the offscreen drawing an effect needs.
void CategoryTile::applyOpacity()
{
    // An owned tile stays faded; the grid's entrance fades every tile in.
    const qreal opacity = (m_owned ? 0.5 : 1.0) * m_revealed;
    // Looked up each time and not stored, because setGraphicsEffect(nullptr) deletes the effect
    // and a kept pointer would dangle.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (opacity >= 1) {
        if (effect)
            setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

void CategoryTile::resizeEvent(QResizeEvent* event)
{
    SetupSurface::resizeEvent(event);
    // The widget is 26 px wide with its room, so on a 118 px tile it sits at x = 92, y = 0, and
    // the circle itself ends 2 px from the top and right edges.
    m_check->move(width() - kBadge - 2 - kBadgeRoom, 2 - kBadgeRoom);
    m_check->raise();
}
