#pragma once
// A row of a desk table: at least 48 px high (taller when a cell needs it), its cells in shares of the width
// given by `flexes` (vertically centred, against the right edge of their share
// when their index is in `endAligned`; a cell wider at its minimum than its
// share, such as a whole amount, takes the room from the others), then the
// trailing control in a slot of
// `trailingWidth`. With `onTap` the whole row is clickable and tints while
// hovered; a click on the trailing control stays with that control.
#include "ui/kit/desk_hoverable.h"

#include <QList>
#include <QSet>

class DeskRow : public DeskHoverable {
    Q_OBJECT
  public:
    struct Spec {
        QList<QWidget*> cells = {};
        QList<int> flexes = {}; // one per cell
        QSet<int> endAligned = {};
        std::function<void()> onTap = {};
        QWidget* trailing = nullptr;
        int trailingWidth = 40;
    };

    static constexpr int kMinHeight = 48;

    explicit DeskRow(Spec spec, QWidget* parent = nullptr);

    static QColor hoverTint(bool dark);
    QWidget* cell(int index) const;
    QWidget* trailing() const { return m_trailing; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QList<QWidget*> m_cells;
    QWidget* m_trailing;
};
