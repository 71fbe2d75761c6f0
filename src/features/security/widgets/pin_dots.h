#pragma once
// The row of dots of a PIN: one per digit, the typed ones filled; blue, or red
// after a wrong code. Fill and colour changes fade over 120 ms.
#include <QWidget>

class QVariantAnimation;

class PinDots : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kDot = 16;
    static constexpr int kMargin = 8;
    static constexpr int kFadeMs = 120;

    explicit PinDots(QWidget* parent = nullptr);

    void set(int length, int filled, bool error);
    int length() const { return m_length; }
    int filled() const { return m_filled; }
    bool error() const { return m_error; }
    static QColor colour(bool error);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_length = 4;
    int m_filled = 0;
    bool m_error = false;
    int m_previousFilled = 0;
    bool m_previousError = false;
    qreal m_t = 1;
    QVariantAnimation* m_fade;
};
