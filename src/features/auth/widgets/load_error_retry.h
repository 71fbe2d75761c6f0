#pragma once
// The card that a registration step shows in place of an option list that
// could not be loaded: a crossed Wi-Fi glyph, the message and a "try again"
// button that calls back.
#include <QFrame>
#include <functional>

class QLabel;
class QPushButton;

class LoadErrorRetry : public QFrame {
    Q_OBJECT
  public:
    LoadErrorRetry(bool isFrench, std::function<void()> onRetry, QWidget* parent = nullptr);

    QPushButton* retryButton() const { return m_retry; }
    QString message() const;

  protected:
    bool event(QEvent* event) override;

  private:
    void restyle();
    QLabel* m_icon;
    QLabel* m_message;
    QPushButton* m_retry;
};
