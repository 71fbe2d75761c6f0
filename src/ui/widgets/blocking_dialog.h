#pragma once
// The frame of the two dialogs that stop start-up: an application-modal
// window above the main window and whatever covers it, white with 20 px
// corners, a title row with an icon, and a body. Escape does not close it, and
// only its owner does, with accept(): a close request of the window system
// quits the application, as Ctrl+Q does. Its texts follow the language while
// it is shown.
#include <QDialog>

class DeskLabel;
class QVBoxLayout;

class BlockingDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kWidth = 420;
    static constexpr qreal kRadius = 20;

    DeskLabel* titleLabel() const { return m_title; }
    // Escape and back actions do nothing.
    void reject() override {}

  protected:
    BlockingDialog(const QString& icon, const QColor& iconColor, QWidget* parent);
    QVBoxLayout* body() const { return m_body; }
    virtual void retranslate() = 0;

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    DeskLabel* m_title;
    QVBoxLayout* m_body;
};
