#pragma once
// A wallet type's logo on a white rounded square: the packaged image of its
// icon key, else the server's logo, else the initials of its name (or a
// wallet glyph when it has none). Optionally a round badge at the bottom right.
#include "features/wallets/models/wallet_category.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <optional>

class RemoteWalletLogo;

class CategoryLogo : public QWidget {
    Q_OBJECT
  public:
    struct Badge {
        QString icon; // Material Icons name
        QColor color;
    };
    // What a badge adds to the logo's width and height.
    static constexpr int kBadgeRoom = 6;

    CategoryLogo(const std::optional<WalletCategory>& category, qreal size,
                 std::optional<Badge> badge = std::nullopt, QWidget* parent = nullptr);

    // The French name's initials (else the English one's): two first letters of
    // a single word, else the first letter of the first two words, upper-cased.
    static QString initialsOf(const std::optional<WalletCategory>& category);

    bool showsPackagedImage() const { return !m_image.isNull(); }
    RemoteWalletLogo* remoteLogo() const { return m_remote; }
    QString initials() const { return m_initials; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    qreal m_size;
    std::optional<Badge> m_badge;
    QImage m_image;
    RemoteWalletLogo* m_remote = nullptr;
    QString m_initials;
};
