#pragma once
// The rounded box under the guided setup's cards, tiles, chips and fields: a
// fill, a border, the soft shadow, all read from the setup palette at paint
// time. A look can be swapped at once (a tile that becomes selected).
#include "features/guided_setup/widgets/setup_colors.h"

#include <QWidget>
#include <functional>

class SetupSurface : public QWidget {
    Q_OBJECT
  public:
    struct Look {
        QColor fill;
        QColor border;
        qreal borderWidth = 0;
        bool shadow = false;
    };
    // The look for a palette (called at every paint, so it follows the theme).
    using LookFor = std::function<Look(const SetupColors&)>;

    SetupSurface(qreal radius, LookFor look, QWidget* parent = nullptr);
    void setLook(LookFor look);
    // Clicks, Enter and Space call `onTap` while enabled; the cursor becomes a hand.
    void setOnTap(std::function<void()> onTap);
    qreal radius() const { return m_radius; }
    Look currentLook() const;

    // The usual looks: a card (card colour, hairline, shadow), a selected card
    // (accent tint, 2 px accent border) and a field.
    static Look card(const SetupColors& colors);
    static Look selected(const SetupColors& colors);
    static Look field(const SetupColors& colors);
    // An accent glyph on a square of the accent at 10 % (12 px corners).
    static SetupSurface* glyphSquare(const QString& icon, int side, qreal glyphSize = 22);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    qreal m_radius;
    LookFor m_look;
    std::function<void()> m_onTap;
};
