#pragma once
// A shown window holding a router's view, as the desktop frame holds it, and
// what a page test asks of it: the page on top, the newest sheet, the open
// confirmation, the snack bar's text.
#include "core/providers/provider_container.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/router_view.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

// A router of one page, "/under-test", built by `build`, which the current
// container gives in place of the app's route table: pages pushed from the
// page under test open over it.
inline std::shared_ptr<Router> underTestRouter(std::function<QWidget*()> build)
{
    RouteDefinition first;
    first.path = QStringLiteral("/under-test");
    first.name = QStringLiteral("under-test");
    first.builder = [build = std::move(build)](const RouteMatch&, Router&) -> QWidget* { return build(); };
    auto router = std::make_shared<Router>(QList<RouteDefinition>{first}, QStringLiteral("/under-test"));
    ProviderContainer::current().overrideWith(routerProvider, [router](Ref&) { return router; });
    return router;
}

// Puts `router`'s view in `window`, filling it. A window filled before keeps
// its layout: a second one would not be installed, and nobody would own it.
inline RouterView* fillWithRouterView(QWidget* window, std::shared_ptr<Router> router)
{
    auto* view = new RouterView(std::move(router));
    QLayout* layout = window->layout();
    if (!layout) {
        layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(view);
    return view;
}

struct RoutedWindow {
    std::shared_ptr<Router> router;
    std::unique_ptr<QWidget> window;
    RouterView* view = nullptr;

    // The current container's router in a new window of `size`, once the
    // container is in place; answers whether the window came on screen.
    [[nodiscard]] bool showRouter(QSize size = QSize(1200, 860))
    {
        router = ProviderContainer::current().read(routerProvider);
        window = std::make_unique<QWidget>();
        view = fillWithRouterView(window.get(), router);
        window->resize(size);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    QWidget* page() const { return view->currentPage(); }
    // The content of the newest sheet, when it is a T.
    template <typename T> T* sheet() const
    {
        const QList<ModalLayer*> layers = ModalLayer::openOn(window.get());
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            if (auto* zelk = qobject_cast<ZelkSheet*>(*it))
                return qobject_cast<T*>(zelk->content());
        }
        return nullptr;
    }
    ConfirmDialog* confirmation() const
    {
        for (ModalLayer* layer : ModalLayer::openOn(window.get())) {
            if (auto* dialog = qobject_cast<ConfirmDialog*>(layer->panel()))
                return dialog;
        }
        return nullptr;
    }
    QString snack() const
    {
        const ZelkSnackBar* bar = ZelkSnackBar::current(window.get());
        return bar ? bar->text() : QString();
    }
};
