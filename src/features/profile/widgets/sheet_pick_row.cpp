/*
 * Gives picker rows their shared behaviour: the constructor marks the row for the keyboard and
 * installs a tap handler that pops the enclosing page with the stored result, and painting adds
 * only the hover tint.
 */
#include "features/profile/widgets/sheet_pick_row.h"

#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/page_navigator.h"

#include <QPainter>
#include <QPainterPath>

SheetPickRow::SheetPickRow(QVariant result, bool held, QWidget* parent) : DeskHoverable(120, parent)
{
    DeskKeyboard::markSelectedChoice(this, held);
    setOnTap([this, result = std::move(result)] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(result);
    });
}

void SheetPickRow::paintEvent(QPaintEvent*)
{
    if (hoverLevel() <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = DeskSettingsRow::hoverTint(AppTheme::isDark(this));
    tint.setAlphaF(tint.alphaF() * hoverLevel());
    QPainterPath path;
    // The tint stops 4 pixels short of the left and right edges.
    path.addRoundedRect(QRectF(rect()).adjusted(4, 0, -4, 0), 10, 10);
    p.fillPath(path, tint);
}
