#pragma once
// A floating message at the bottom of the window, in the desktop's snack-bar
// look (10 px corners, a dark surface, white text), for a few seconds.
#include <QWidget>

class QTimer;

class ZelkSnackBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kShownMs = 4000;
    static constexpr int kWidth = 420;

    // Shows `text` over the window of `context`, replacing the message shown there.
    static ZelkSnackBar* show(QWidget* context, const QString& text);
    // The message shown over the window of `context`, or null.
    static ZelkSnackBar* current(const QWidget* context);

    QString text() const { return m_text; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ZelkSnackBar(QWidget* window, const QString& text);
    void place();
    QString m_text;
    QTimer* m_timer;
};
