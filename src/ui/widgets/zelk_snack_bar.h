#pragma once
// A floating message at the bottom of the window, in the desktop's snack-bar
// look (10 px corners, a dark surface, white text), for a few seconds.
#include "ui/widgets/floating_stack_item.h"

class QTimer;

class ZelkSnackBar : public FloatingStackItem {
    Q_OBJECT
  public:
    static constexpr int kShownMs = 4000;
    static constexpr int kWidth = 420;

    // Neutral: the dark surface. Success (green) and error (red) carry the
    // text in white on a dark theme, dark grey on a light one.
    enum class Tone { Neutral, Success, Error };

    // Shows `text` over the window of `context`, replacing the snack bar shown there.
    static ZelkSnackBar* show(QWidget* context, const QString& text, Tone tone = Tone::Neutral);
    // The message shown over the window of `context`, or null.
    static ZelkSnackBar* current(const QWidget* context);

    QString text() const { return m_text; }
    Tone tone() const { return m_tone; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeFor(int windowWidth) const override;

  private:
    ZelkSnackBar(QWidget* window, const QString& text, Tone tone);
    QString m_text;
    Tone m_tone;
    QTimer* m_timer;
};
