#pragma once
// Small builders shared by the entry screens: fields that show an error
// border, labels in the Inter scale, the top bar with its back arrow, and a
// scrolling column of capped width centred in the page.
#include <QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace EntryFields {
QLineEdit* field(const QString& objectName);
// Gives the field the error border (the theme's QLineEdit[error="true"] rule).
void setError(QLineEdit* field, bool error);
// Which eye the button of a password field shows while the text is hidden:
// the crossed one (what the field is now) or the open one (what a click does).
enum class EyeWhileHidden { crossed, open };
// A password field with an eye button that shows or hides its text.
QLineEdit* passwordField(const QString& objectName, EyeWhileHidden eye = EyeWhileHidden::crossed);
QLabel* label(qreal size, int weight, QWidget* parent = nullptr);
// A transparent scroll area whose content is `column`, at most `maxWidth` wide and centred.
QScrollArea* scrollingColumn(QWidget* column, int maxWidth, QMargins padding, bool centreVertically);
} // namespace EntryFields

// The bar of a pushed entry page: the back arrow and the page's title.
class EntryTopBar : public QWidget {
    Q_OBJECT
  public:
    explicit EntryTopBar(QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;

  private:
    QLabel* m_title;
};
