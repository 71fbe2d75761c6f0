#pragma once
// The server's logo of a wallet type, size × size and scaled to fit, or the
// given fallback whenever it is not shown: while it loads, when the key is
// generic or not a plain name, and for good once its load failed in this run.
#include <QImage>
#include <QPointer>
#include <QWidget>

class RemoteWalletLogo : public QWidget {
    Q_OBJECT
  public:
    // `name`: an icon key or a file name; `fallback` becomes a child of the view.
    RemoteWalletLogo(const QString& name, qreal size, QWidget* fallback, QWidget* parent = nullptr);

    bool showsLogo() const { return !m_image.isNull(); }
    QWidget* fallback() const { return m_fallback; }

  signals:
    // The logo arrived and replaced the fallback.
    void logoShown();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void show(const QImage& image);

    QPointer<QWidget> m_fallback;
    QImage m_image;
};
