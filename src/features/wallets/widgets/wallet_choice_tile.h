#pragma once
// A clickable rounded box of the wallet screens (a type tile, the savings
// option, a row of a picker): a hairline border, a light tint under the
// pointer, and the accent's frame and tint while selected.
#include "ui/kit/desk_hoverable.h"

class QVBoxLayout;

class WalletChoiceTile : public DeskHoverable {
    Q_OBJECT
  public:
    explicit WalletChoiceTile(std::function<void()> onTap, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Lays the tile's content out in a column at least as tall as the tile's width ÷ `aspect`.
    QVBoxLayout* setAspectColumn(qreal aspect);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool m_selected = false;
};
