#pragma once
// The 18 px square of a wallet in the sidebar: the icon of its type among the
// app's assets, else its initial on a tinted square.
#include <QImage>
#include <QWidget>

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

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_initial;
    QImage m_image;
};
