/*
 * Sets up the state a screen is built in, then builds it either as the whole app or as one page in
 * a desktop frame. The current ProviderContainer links the steps: prepare() replaces it, and the
 * other functions read the theme, language and router from it. So prepare() has to run before a
 * screen is built.
 */
#include "screenshots/screenshot_app.h"

#include "app/desktop/sidebar.h"
#include "app/desktop/toolbar.h"
#include "app/feature_links.h"
#include "app/main_app.h"
#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/theme_mode_notifier.h"
#include "support/run_task.h"
#include "ui/kit/desktop_backdrop.h"
#include "ui/kit/drag_scrolling.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/theme_switch.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLocale>

void ScreenshotApp::prepare(const ScreenshotVariant& variant)
{
    // Every screen scrolls as in the app: no scroll bars.
    DragScrolling::install();
    // The new container has to be current before the reference is taken, or the links and settings
    // below would go to the previous one.
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    ProviderContainer& c = ProviderContainer::current();
    // The screens meet the other features through the links the app installs.
    FeatureLinks::install(c);
    runTask(c.notifier(themeModeProvider)->setTheme(variant.dark ? ThemeMode::dark : ThemeMode::light));
    runTask(c.notifier(localizationProvider)
                ->setLanguage(variant.french ? AppLanguage::french : AppLanguage::english));
    // QLocale objects made without a language take this default, but only those made afterwards.
    QLocale::setDefault(QLocale(variant.french ? QLocale::French : QLocale::English));
}

void ScreenshotApp::switchTheme(bool dark)
{
    // The root view's preferences put the mode in force; a screen built alone has none to do it.
    runTask(ProviderContainer::current()
                .notifier(themeModeProvider)
                ->setTheme(dark ? ThemeMode::dark : ThemeMode::light));
    // Applied by hand only if the setting has not already changed the theme.
    if (AppTheme::isDark() != dark)
        ThemeSwitch::apply(AppTheme::theme(dark));
    // Events already posted go first, then whatever is pending, including what those set off.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QWidget* ScreenshotApp::at(const QString& location, const QStringList& pushed)
{
    auto* app = new MainApp;
    const auto router = ProviderContainer::current().read(routerProvider);
    router->go(location);
    // The pushes start in list order and are not waited for. Router and location are parameters,
    // so the coroutine's frame keeps them after the lambda is gone.
    for (const QString& next : pushed)
        startDetached([](std::shared_ptr<Router> r, QString l) -> QCoro::Task<void> {
            co_await r->push(std::move(l));
        }(router, next));
    return app;
}

QWidget* ScreenshotApp::inFrame(QWidget* page, const QString& path)
{
    auto* root = new DesktopBackdrop;
    auto* row = new QHBoxLayout(root);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* sidebar = new Sidebar;
    // Read once, so a later change of language does not reach this frame.
    const bool french = ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
    SidebarState state;
    state.path = path;
    state.french = french;
    sidebar->setState(state);
    row->addWidget(sidebar);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* toolbar = new Toolbar;
    ToolbarState bar;
    bar.french = french;
    toolbar->setState(bar);
    column->addWidget(toolbar);
    // The page takes the height the toolbar leaves, and `root` becomes its parent and owner.
    column->addWidget(page, 1);
    row->addLayout(column, 1);
    return root;
}
