#pragma once
// The choice of how long the application may stay in the background before
// it locks: one option per grace period, the current one ticked. Closes with
// the chosen seconds.
#include "ui/widgets/dialog_panel.h"

#include <QList>

class QPushButton;

class GracePickerDialog : public DialogPanel {
    Q_OBJECT
  public:
    GracePickerDialog(int current, bool french, QWidget* parent = nullptr);

    // 0, 60 and 300, in the order shown.
    static const QList<int>& choices();
    // The text key of a grace period; any other value reads as immediately.
    static QString labelKey(int seconds);

    QList<QPushButton*> options() const { return m_options; }
    // Whether the option of `seconds` shows the check mark.
    bool isTicked(int seconds) const;

  private:
    int m_current;
    QList<QPushButton*> m_options;
};
