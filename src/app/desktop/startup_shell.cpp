/*
 * Builds a placeholder for the main window from skeleton widgets: a fixed-width side column on the
 * left and a page on a backdrop that takes the remaining width. The helpers sideShapes and
 * pageShapes return widget trees without a parent, which the constructor wraps and places in its
 * layouts. The side column paints no background itself; the shell's paintEvent fills it and draws
 * its border beneath the children. The first paint also emits shown, so work waiting for that
 * signal starts no earlier than that paint.
 */
#include "app/desktop/startup_shell.h"

#include "app/desktop/sidebar.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/desktop_backdrop.h"
#include "ui/kit/desktop_column.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

namespace {
QWidget* navRow(qreal lineWidth)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new SkeletonBox(18, 18, 5));
    layout->addWidget(new SkeletonLine(lineWidth, 10));
    layout->addStretch(1);
    return row;
}

QWidget* sideShapes()
{
    auto* shapes = new QWidget;
    auto* column = new QVBoxLayout(shapes);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SkeletonBox(std::nullopt, 34, 8));
    column->addSpacing(26);
    // The two groups are set apart by 26 px, the 16 behind the last row plus the 10 added below,
    // which equals the gap under the box at the top.
    for (const qreal w : {90, 110, 96, 120}) {
        column->addWidget(navRow(w));
        column->addSpacing(16);
    }
    column->addSpacing(10);
    for (const qreal w : {80, 100, 116}) {
        column->addWidget(navRow(w));
        column->addSpacing(16);
    }
    column->addStretch(1);
    auto* profile = new QHBoxLayout;
    profile->setSpacing(10);
    profile->addWidget(new SkeletonCircle(30));
    profile->addWidget(new SkeletonLine(90, 10));
    profile->addStretch(1);
    column->addLayout(profile);
    return shapes;
}

QWidget* pageShapes()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The constructor wraps the side shapes in a Skeleton but not this page, so the two title
    // lines get a Skeleton of their own here.
    auto* titleShapes = new QWidget;
    auto* title = new QVBoxLayout(titleShapes);
    title->setContentsMargins(0, 0, 0, 0);
    title->setSpacing(8);
    title->addWidget(new SkeletonLine(200, 18), 0, Qt::AlignLeft);
    title->addWidget(new SkeletonLine(130, 11), 0, Qt::AlignLeft);
    column->addWidget(new Skeleton(titleShapes));
    column->addSpacing(24);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(20);
    middle->addWidget(new DeskSkeletonChart(170), 7, Qt::AlignTop);
    middle->addWidget(new DeskSkeletonList(4), 5, Qt::AlignTop);
    column->addLayout(middle);
    column->addSpacing(20);
    column->addWidget(new DeskSkeletonRows(6, true, true));
    column->addStretch(1);
    return page;
}
} // namespace

StartupShell::StartupShell(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("startupShell"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_side = new QWidget;
    m_side->setFixedWidth(Sidebar::kWidth);
    auto* sideLayout = new QVBoxLayout(m_side);
    // The extra pixel on the right keeps the content clear of the border line, which paintEvent
    // draws in the last pixel column of m_side.
    sideLayout->setContentsMargins(14, 52, 14 + 1, 14);
    sideLayout->addWidget(new Skeleton(sideShapes()));
    row->addWidget(m_side);

    auto* backdrop = new DesktopBackdrop;
    auto* area = new QVBoxLayout(backdrop);
    area->setContentsMargins(32, 60, 32, 32);
    // A short window shows the top of the placeholder page, as it would of the page itself.
    auto* page = new PlainScrollArea(new DesktopColumn(1200, pageShapes()));
    page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->addWidget(page);
    row->addWidget(backdrop, 1);
}

void StartupShell::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    painter.fillRect(m_side->geometry(), Sidebar::background(dark));
    painter.fillRect(QRect(m_side->geometry().right(), 0, 1, height()), Sidebar::borderColor(dark));
    // std::exchange returns the old flag while setting it, so the first paint emits and later
    // repaints skip the signal.
    if (!std::exchange(m_shownOnce, true))
        emit shown();
}
