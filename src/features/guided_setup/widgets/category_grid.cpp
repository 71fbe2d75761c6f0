/*
 * Lays out the wallet tiles in columns that follow the width and animates their entrance. Index i
 * ties a tile in m_tiles to its progress in m_revealed, and placeTiles() turns the two into
 * geometry on a resize or an animation step. The selection itself stays with the caller: refresh()
 * asks the two tests again and hands their answers to the tiles.
 */
#include "features/guided_setup/widgets/category_grid.h"

#include "features/guided_setup/setup_catalog.h"
#include "features/guided_setup/widgets/category_tile.h"
#include "features/guided_setup/widgets/setup_motion.h"

#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <algorithm>

CategoryGrid::CategoryGrid(const QList<WalletCategory>& categories, const QString& lang, Test isSelected,
                           Test isOwned, std::function<void(const WalletCategory&)> onTap, QWidget* parent)
    : QWidget(parent), m_isSelected(std::move(isSelected)), m_isOwned(std::move(isOwned))
{
    const QString ownedLabel =
        lang == u"en" ? QStringLiteral("Already added") : QStringLiteral("Déjà ajouté");
    for (const WalletCategory& category : categories) {
        // The tap lambda copies the type, since it outlives this loop. Progress starts at 1, so a
        // grid that never plays reveal() still shows its tiles in full.
        auto* tile = new CategoryTile(
            category, SetupCatalog::nameOf(category, lang), ownedLabel,
            [onTap, category] { onTap(category); }, this);
        m_tiles.append(tile);
        m_revealed.append(1);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Calls both tests during construction, so neither may be an empty function.
    refresh();
}

void CategoryGrid::refresh()
{
    for (CategoryTile* tile : m_tiles)
        tile->setState(m_isSelected(tile->category()), m_isOwned(tile->category()));
}

// Rounds up, so cells shrink to fill the row: 502 px gives 639 / 128 = 4 columns of 118 px, while
// 503 px gives 640 / 128 = 5 columns of 92 px. The result is at least 1 because callers divide by
// it.
int CategoryGrid::columnsFor(int width)
{
    const int columns = (width + kGap + kMaxCellWidth + kGap - 1) / (kMaxCellWidth + kGap);
    return std::max(1, columns);
}

int CategoryGrid::heightForWidth(int width) const
{
    if (m_tiles.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    // Rounded up to count a part-filled last row: 9 tiles in 4 columns need 3 rows, so 3 × 118 + 2
    // × 10 = 374 px.
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    return rows * kCellHeight + (rows - 1) * kGap;
}

QSize CategoryGrid::sizeHint() const
{
    const int width = 4 * kMaxCellWidth + 3 * kGap;
    return {width, heightForWidth(width)};
}

void CategoryGrid::reveal()
{
    if (SetupMotion::reduced())
        return;
    for (int i = 0; i < m_tiles.size(); ++i) {
        auto* entrance = new QSequentialAnimationGroup(this);
        // The cap makes tile 30 wait 300 ms, the same as tile 12, so a long list does not prolong
        // the entrance.
        entrance->addPause(std::min(i, kStaggerSteps) * kStaggerMs);
        auto* grow = new QVariantAnimation(entrance);
        grow->setStartValue(0.0);
        grow->setEndValue(1.0);
        grow->setDuration(kRevealMs);
        grow->setEasingCurve(QEasingCurve::OutCubic);
        connect(grow, &QVariantAnimation::valueChanged, this, [this, i](const QVariant& value) {
            m_revealed[i] = value.toReal();
            m_tiles[i]->setRevealed(m_revealed[i]);
            placeTiles();
        });
        entrance->addAnimation(grow);
        // The growth sends no values during the pause before it, so the tile has to be hidden
        // here.
        m_revealed[i] = 0;
        m_tiles[i]->setRevealed(0);
        entrance->start(QAbstractAnimation::DeleteWhenStopped);
    }
    placeTiles();
}

void CategoryGrid::resizeEvent(QResizeEvent*)
{
    placeTiles();
}

void CategoryGrid::placeTiles()
{
    const int columns = columnsFor(width());
    const int cell = std::min(kMaxCellWidth, (width() - (columns - 1) * kGap) / columns);
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        const QRectF place(column * (cell + kGap), row * (kCellHeight + kGap), cell, kCellHeight);
        // Grown from 94 % about its centre.
        const qreal scale = 0.94 + 0.06 * m_revealed[i];
        QRectF shown(0, 0, place.width() * scale, place.height() * scale);
        shown.moveCenter(place.center());
        m_tiles.at(i)->setGeometry(shown.toRect());
    }
}
