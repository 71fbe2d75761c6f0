// Screens of the desktop shell.
#include "app/desktop/desk_skeletons.h"
#include "app/desktop/desktop_backdrop.h"
#include "app/desktop/entry_showcase.h"
#include "app/desktop/glass_panel.h"
#include "app/desktop/sidebar.h"
#include "app/desktop/skeleton_shapes.h"
#include "app/desktop/startup_shell.h"
#include "app/desktop/toolbar.h"
#include "screenshots/screenshot_registry.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ZELK_SCREENSHOT(QStringLiteral("desktop-startup"),
                [](const ScreenshotVariant&) -> QWidget* { return new StartupShell; });

ZELK_SCREENSHOT(QStringLiteral("desktop-entry-showcase"), [](const ScreenshotVariant& v) -> QWidget* {
    auto* showcase = new EntryShowcase;
    showcase->setFrench(v.french);
    showcase->setLeftInset(552);
    return showcase;
});

ZELK_SCREENSHOT(QStringLiteral("desktop-main-parts"), [](const ScreenshotVariant& v) -> QWidget* {
    auto* root = new QWidget;
    auto* row = new QHBoxLayout(root);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* sidebar = new Sidebar;
    SidebarState state;
    state.unreadAssistant = 3;
    state.firstName = QStringLiteral("Hery");
    state.french = v.french;
    state.wallets = {{1, QStringLiteral("Espèces"), {}, QStringLiteral("125 000 Ar")},
                     {2, QStringLiteral("MVola"), {}, QStringLiteral("48 500 Ar")},
                     {3, QStringLiteral("BNI Madagascar"), {}, QStringLiteral("1 250 000 Ar")}};
    sidebar->setState(state);
    row->addWidget(sidebar);
    auto* backdrop = new DesktopBackdrop;
    auto* column = new QVBoxLayout(backdrop);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* toolbar = new Toolbar;
    toolbar->setState({true, QStringLiteral("Hery"), false, v.french, {}});
    column->addWidget(toolbar);
    auto* page = new QVBoxLayout;
    page->setContentsMargins(32, 16, 32, 32);
    page->setSpacing(20);
    page->addWidget(new DeskSkeletonKpis(4));
    auto* middle = new QHBoxLayout;
    middle->setSpacing(20);
    middle->addWidget(new DeskSkeletonChart(170), 7);
    middle->addWidget(new DeskSkeletonList(4), 5);
    page->addLayout(middle);
    page->addWidget(new DeskSkeletonGrid(3, false));
    page->addStretch(1);
    column->addLayout(page, 1);
    row->addWidget(backdrop, 1);
    return root;
});

#include "app/desktop/desktop_frame.h"

#include <QLabel>
namespace {
QWidget* frameAt(const QString& location)
{
    auto* page = new QLabel(location);
    page->setAlignment(Qt::AlignCenter);
    auto* frame = new DesktopFrame(page);
    frame->resize(1280, 820);
    frame->showLocation(QUrl(location));
    return frame;
}
} // namespace
ZELK_SCREENSHOT(QStringLiteral("frame-splash"), [](const ScreenshotVariant&) { return frameAt("/splash"); });
ZELK_SCREENSHOT(QStringLiteral("frame-auth"), [](const ScreenshotVariant&) { return frameAt("/auth"); });
ZELK_SCREENSHOT(QStringLiteral("frame-home"), [](const ScreenshotVariant&) { return frameAt("/"); });
