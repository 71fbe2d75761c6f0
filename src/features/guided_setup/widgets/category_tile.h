#pragma once
// One wallet type in the selection grid: its logo and name on a card that is
// plain, selected (accent tint and border, a check badge) or owned (faded, not
// tappable, with the "already added" line). The check badge scales in and out
// over 220 ms with a slight overshoot.
#include "features/guided_setup/widgets/setup_surface.h"
#include "features/wallets/models/wallet_category.h"

class DeskLabel;

class CategoryTile : public SetupSurface {
    Q_OBJECT
  public:
    CategoryTile(const WalletCategory& category, const QString& name, const QString& ownedLabel,
                 std::function<void()> onTap, QWidget* parent = nullptr);
    void setState(bool selected, bool owned);
    // How far the grid's entrance has come: the tile fades in with it.
    void setRevealed(qreal revealed);
    bool isSelected() const { return m_selected; }
    bool isOwned() const { return m_owned; }
    const WalletCategory& category() const { return m_category; }
    QString name() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void applyOpacity();

    WalletCategory m_category;
    std::function<void()> m_onTap;
    bool m_selected = false;
    bool m_owned = false;
    qreal m_revealed = 1;
    DeskLabel* m_name;
    DeskLabel* m_ownedLabel;
    class CheckBadge;
    CheckBadge* m_check;
};
