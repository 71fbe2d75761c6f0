#pragma once
// A grid of selectable wallet types that takes the height of its rows: cells
// at most 118 px wide, 10 px apart, 118 px high (84 + 34 at the usual text
// scale). A tap on a tile that is not owned calls `onTap` with its type. Its
// entrance reveals tile i after min(i, 12) × 25 ms, fading in over 240 ms
// while it grows from 94 % to its size.
#include "features/wallets/models/wallet_category.h"

#include <QList>
#include <QWidget>
#include <functional>

class CategoryTile;

class CategoryGrid : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxCellWidth = 118;
    static constexpr int kGap = 10;
    static constexpr int kCellHeight = 84 + 34;

    using Test = std::function<bool(const WalletCategory&)>;
    CategoryGrid(const QList<WalletCategory>& categories, const QString& lang, Test isSelected, Test isOwned,
                 std::function<void(const WalletCategory&)> onTap, QWidget* parent = nullptr);

    // Reads the selected and owned flags again.
    void refresh();
    // Plays the entrance (at once when motion is reduced).
    void reveal();
    static constexpr int kStaggerMs = 25;
    static constexpr int kStaggerSteps = 12;
    static constexpr int kRevealMs = 240;
    const QList<CategoryTile*>& tiles() const { return m_tiles; }
    static int columnsFor(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeTiles();

    QList<CategoryTile*> m_tiles;
    // Per tile, how far its entrance has come (1: in place).
    QList<qreal> m_revealed;
    Test m_isSelected;
    Test m_isOwned;
};
