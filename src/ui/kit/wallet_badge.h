#pragma once
// The 18 px square of a wallet in the sidebar: the icon of its type among the
// app's assets, else the server's logo of that type, else its initial on a
// tinted square (also while the logo loads and when it cannot be had).
#include <QImage>
#include <QWidget>

class RemoteWalletLogo;

class WalletBadge : public QWidget {
    Q_OBJECT
  public:
    WalletBadge(const QString& walletName, const QString& iconName, QWidget* parent = nullptr);

    // "assets/wallet-icons/<name>" (".png" added when the name has no dot),
    // or empty when the name is empty or not a plain asset name.
    static QString assetPathFor(const QString& iconName);
    // The upper-cased first character, "?" for an empty name.
    static QString initialOf(const QString& walletName);
    bool showsImage() const { return !m_image.isNull(); }
    // The server's logo, asked when the asset image cannot be loaded.
    RemoteWalletLogo* remoteLogo() const { return m_remote; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_initial;
    QImage m_image;
    RemoteWalletLogo* m_remote = nullptr;
};
