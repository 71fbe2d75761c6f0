#pragma once
// A wallet's logo, size × size: the packaged image of its type's icon key,
// else the server's logo, else the generic glyph in the given colour.
#include <QImage>
#include <QWidget>
#include <optional>

class RemoteWalletLogo;

class WalletIcon : public QWidget {
    Q_OBJECT
  public:
    WalletIcon(const std::optional<QString>& iconKey, qreal size, const QColor& color, QWidget* parent = nullptr);

    bool showsPackagedImage() const { return !m_image.isNull(); }
    // The server logo with its generic fallback, when no packaged image serves.
    RemoteWalletLogo* remoteLogo() const { return m_remote; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage m_image;
    RemoteWalletLogo* m_remote = nullptr;
};
