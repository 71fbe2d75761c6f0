#pragma once
// The digit keypad of the code screens: 1 to 9, 0 and backspace as round keys,
// driven by the mouse and by the keyboard (main-row and keypad digits,
// Backspace and Delete). While not enabled it ignores clicks and passes every
// key on, and keeps its look.
#include <QHash>
#include <QWidget>
#include <functional>

class NumericKeypad : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kKeySize = 60;
    static constexpr int kKeyMargin = 8;

    NumericKeypad(std::function<void(const QString&)> onDigit, std::function<void()> onBackspace,
                  QWidget* parent = nullptr);

    void setKeysEnabled(bool enabled);
    bool keysEnabled() const { return m_enabled; }
    // The centre of a key: "0" to "9" or "backspace".
    QPoint keyCentre(const QString& key) const;
    // Digits 0 to 9 of the main row and of the numeric keypad.
    static const QHash<int, QString>& digitKeys();

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QString keyAt(const QPoint& point) const;
    QRect cellRect(int row, int column) const;

    std::function<void(const QString&)> m_onDigit;
    std::function<void()> m_onBackspace;
    bool m_enabled = true;
};
