#pragma once
// A wallet type's image, size × size, in the caller's colour: the packaged
// logo of its icon key, else the server's logo, else the key's generic glyph.
// A type without icon key shows the wallet glyph, or, where the caller asks
// for them (the type grid), the initials of its name on a tinted square.
#include "features/wallets/models/wallet_category.h"

#include <QColor>
#include <QWidget>
#include <optional>

class WalletTypeImage : public QWidget {
    Q_OBJECT
  public:
    WalletTypeImage(const std::optional<WalletCategory>& type, const QColor& color, qreal size,
                    bool initialsWithoutKey = false, QWidget* parent = nullptr);

    // The initials drawn, empty when none.
    QString initials() const { return m_initials; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_initials;
    QColor m_color;
    qreal m_size;
};
