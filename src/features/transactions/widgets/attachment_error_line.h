#pragma once
// The red line under attachment tiles: an error glyph and the message, wrapped.
#include <QWidget>

class DeskLabel;

class AttachmentErrorLine : public QWidget {
    Q_OBJECT
  public:
    explicit AttachmentErrorLine(QWidget* parent = nullptr);
    // Shows `message`; an empty one hides the line.
    void setMessage(const QString& message);
    QString message() const;

  private:
    DeskLabel* m_text;
};
