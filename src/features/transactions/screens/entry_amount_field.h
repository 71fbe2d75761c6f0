#pragma once
// The big amount of an entry form: a centred field in large bold type with
// the hint "0", which takes only digits, blanks, "." and ",", regroups the
// digits as the user types, and shows the currency beside it (dimmed while
// the field is empty). `small` gives the one-line fee field of transfers.
#include <QWidget>

class DeskLabel;
class QLineEdit;

class EntryAmountField : public QWidget {
    Q_OBJECT
  public:
    explicit EntryAmountField(bool small = false, QWidget* parent = nullptr);

    QString text() const;
    // Puts a text in as typed (the formatter regroups it).
    void setText(const QString& text);
    void setCurrency(const QString& code);
    QString currency() const;
    QLineEdit* field() const { return m_field; }
    bool currencyDimmed() const;

    // What the field lets through of a typed text, then regrouped.
    static QString filtered(const QString& typed);

  signals:
    void edited();

  private:
    void applyEdit(const QString& typed);
    void refreshCurrency();

    QLineEdit* m_field;
    DeskLabel* m_currency;
    QString m_previous;
    bool m_small;
};

// The one-line field (the fee of transfers) in its rounded 40 px box.
QWidget* framedAmountField(EntryAmountField* field);
