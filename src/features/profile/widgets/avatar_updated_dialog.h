#pragma once
// The confirmation after a new profile photo, on the themed dialog surface: a
// blue disc with a white check, the title, the message and a full-width
// "Great" button that closes it, its main action (Enter).
#include "ui/widgets/dialog_panel.h"

class QAbstractButton;

class AvatarUpdatedDialog : public DialogPanel {
    Q_OBJECT
  public:
    explicit AvatarUpdatedDialog(bool french, QWidget* parent = nullptr);
    QAbstractButton* actionButton() const { return m_action; }
    QSize sizeHint() const override;

  private:
    static constexpr int kWidth = 340;
    QAbstractButton* m_action;
};
