/*
 * Styles the given bar through one style sheet, where the handle's minimum of 24 px keeps it large
 * enough to grab on long content.
 */
#include "ui/kit/desk_scroll_bar.h"

#include <QScrollBar>

void deskThinScrollBar(QScrollBar* bar)
{
    bar->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{background:transparent;width:10px;margin:2px;}"
        "QScrollBar::handle:vertical{background:rgba(128,128,128,0.45);border-radius:3px;min-height:24px;}"
        "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
        "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}"));
}
