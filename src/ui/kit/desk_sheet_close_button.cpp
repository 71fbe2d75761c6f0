/*
 * Each click looks up the navigator afresh from the button's place in the widget tree, so the
 * button can be built before its sheet; without a navigator the click does nothing.
 */
#include "ui/kit/desk_sheet_close_button.h"

#include "ui/widgets/page_navigator.h"

#include <QLocale>

DeskSheetCloseButton::DeskSheetCloseButton(QWidget* parent)
    : DeskPlainIconButton(QStringLiteral("close"), 20, 32, parent)
{
    setObjectName(QStringLiteral("sheetClose"));
    setToolTip(QLocale().language() == QLocale::French ? QStringLiteral("Fermer") : QStringLiteral("Close"));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->maybePop();
    });
}
