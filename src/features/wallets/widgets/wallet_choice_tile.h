#pragma once
// A clickable rounded box of the wallet screens (a type tile, the savings
// option, a row of a picker): a hairline border, a light tint under the
// pointer, and the accent's frame and tint while selected.
#include "ui/kit/desk_hoverable.h"

class WalletChoiceTile : public DeskHoverable {
    Q_OBJECT
  public:
    explicit WalletChoiceTile(std::function<void()> onTap, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Width ÷ height of the tile; 0 lets the layout decide the height.
    void setAspect(qreal aspect) { m_aspect = aspect; }

    bool hasHeightForWidth() const override { return m_aspect > 0; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool m_selected = false;
    qreal m_aspect = 0;
};
