#pragma once
// The close button of a sheet's header, "sheetClose": a plain 20 px cross in
// a 32 px circle, "Fermer" / "Close" as its tip, that pops the sheet it is in.
#include "ui/kit/desk_plain_icon_button.h"

class DeskSheetCloseButton : public DeskPlainIconButton {
    Q_OBJECT
  public:
    explicit DeskSheetCloseButton(QWidget* parent = nullptr);
};
