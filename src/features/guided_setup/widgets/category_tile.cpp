#include "features/guided_setup/widgets/category_tile.h"

#include "features/guided_setup/widgets/category_logo.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// The 22 px check circle over the tile's top right corner.
class CheckBadge : public QWidget {
  public:
    explicit CheckBadge(QWidget* parent) : QWidget(parent) { setFixedSize(22, 22); }
    QColor color;

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(rect()));
        MaterialIcons::paint(painter, QRectF(rect()), QStringLiteral("check"), Qt::white, 15);
    }
};
} // namespace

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
    setState(false, false);
}

QString CategoryTile::name() const
{
    return m_name->text();
}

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
    // The accent reads on the light tint only: on the dark one the name keeps the text colour.
    const bool accentName = m_selected && !AppTheme::isDark(this);
    m_name->setTextStyle(DeskTextStyle(12, m_selected ? 700 : 600,
                                       accentName ? DeskTextTone::accent : DeskTextTone::text, {}, 0, 1.2));
    m_ownedLabel->setVisible(m_owned);
    if (m_owned && !graphicsEffect()) {
        auto* faded = new QGraphicsOpacityEffect(this);
        faded->setOpacity(0.5);
        setGraphicsEffect(faded);
    } else if (!m_owned && graphicsEffect()) {
        setGraphicsEffect(nullptr);
    }
    m_check->setVisible(m_selected || m_owned);
    static_cast<CheckBadge*>(m_check)->color =
        m_owned ? SetupColors::of(this).secondary() : SetupColors::accent();
    m_check->update();
    setOnTap(m_owned ? std::function<void()>() : m_onTap);
    update();
}

void CategoryTile::resizeEvent(QResizeEvent* event)
{
    SetupSurface::resizeEvent(event);
    m_check->move(width() - m_check->width() - 2, 2);
    m_check->raise();
}
