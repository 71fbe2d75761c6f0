#pragma once
// A filled text field of the transaction sheets: a rounded box without a
// border line holding a small caption, the one-line input and an optional
// suffix (a currency), with an optional red message under the box.
#include <QWidget>

class DeskLabel;
class QLineEdit;

class FilledTextField : public QWidget {
    Q_OBJECT
  public:
    explicit FilledTextField(const QString& caption, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    void setSuffix(const QString& suffix); // empty: none
    // A red line under the box; empty hides it.
    void setError(const QString& error);
    QString errorText() const;
    QString caption() const;
    QLineEdit* input() const { return m_input; }
    QString text() const;

  private:
    QWidget* m_box;
    DeskLabel* m_caption;
    QLineEdit* m_input;
    DeskLabel* m_suffix;
    DeskLabel* m_error;
};
