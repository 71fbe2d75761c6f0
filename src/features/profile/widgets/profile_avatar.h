#pragma once
// A round profile photo: the picture at an address (fetched without the
// token), a picture held in memory, or a person outline on a light tint of
// the brand blue while there is none. An optional ring shows upload progress.
#include <QImage>
#include <QWidget>
#include <optional>

class ProfileAvatar : public QWidget {
    Q_OBJECT
  public:
    explicit ProfileAvatar(int side, QWidget* parent = nullptr);

    // Nothing shows the person outline.
    void setUrl(const std::optional<QString>& url);
    std::optional<QString> url() const { return m_url; }
    void setImage(const QImage& image);
    bool hasImage() const { return !m_image.isNull(); }
    // A turning ring over the picture while set.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QSize sizeHint() const override { return {m_side, m_side}; }

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int m_side;
    std::optional<QString> m_url;
    QImage m_image;
    bool m_busy = false;
    int m_spin = 0;
    int m_timer = 0;
    void timerEvent(QTimerEvent* event) override;
};
