#pragma once
// The month picker of the transaction list: a title with a close button over
// a scrolling list of months; the selected one in blue and bold with a check
// mark at its end. Choosing a row closes the sheet with the row's index.
#include <QStringList>
#include <QWidget>

class MonthYearPickerSheet : public QWidget {
    Q_OBJECT
  public:
    // `selected` is the index of the selected label, or -1.
    MonthYearPickerSheet(const QString& title, const QStringList& labels, int selected,
                         QWidget* parent = nullptr);
};
