#pragma once
// "Paste code": takes a six-digit code out of the clipboard and hands it to its
// owner; without one it says so in a snack bar. A text button with a paste glyph.
#include <QColor>
#include <QPushButton>
#include <functional>

class PasteCodeButton : public QPushButton {
    Q_OBJECT
  public:
    PasteCodeButton(std::function<void(const QString& code)> onPaste, QColor color = QColor(0xFF0A66C2),
                    QWidget* parent = nullptr);

    void setColor(const QColor& color);
    // What a press does: the code in the clipboard, or the snack bar.
    void pasteFromClipboard();

  private:
    void retranslate();
    std::function<void(const QString&)> m_onPaste;
    QColor m_color;
};
