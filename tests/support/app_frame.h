#pragma once
// The whole window as the application joins it, signed in to the stand-in
// server in French: the desktop frame around the router's view of the app's
// route table, the areas linked, the main view shown; and what a test asks of
// it (the newest sheet or dialog of a kind, the question before leaving).
#include "app/desktop/desktop_frame.h"
#include "app/desktop/sidebar.h"
#include "app/desktop/sidebar_item.h"
#include "app/feature_links.h"
#include "app/router/main_navigation_screen.h"
#include "core/localization/localization_notifier.h"
#include "core/services/auth_storage_service.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "ui/navigation/route_table.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/router_view.h"
#include "ui/theme/motion.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/zelk_sheet.h"

#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

class AppFrame : public testing::Test {
  protected:
    void SetUp() override
    {
        Motion::setReduced(true);
        QLocale::setDefault(QLocale(QLocale::French));
        signInToStandIn();
        // A stored user, so that the profile slot stays put (without one it sends to sign-in).
        runTask(
            AuthStorageService().saveUserSession(QStringLiteral("ada@zelk.test"), QStringLiteral("Ada"), 1));
        platform->preferences->values.insert(LocalizationNotifier::kLanguageKey, QStringLiteral("fr"));
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        FeatureLinks::install(ProviderContainer::current());
        ProviderContainer::current().overrideWith(
            routerProvider, [](Ref&) { return std::make_shared<Router>(appRoutes(), QStringLiteral("/")); });
        router = ProviderContainer::current().read(routerProvider);
        view = new RouterView(router);
        frame = std::make_unique<DesktopFrame>(view);
        frame->resize(1280, 820);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        ASSERT_TRUE(waitMainView());
    }
    void TearDown() override
    {
        frame.reset();
        ProviderContainer::setCurrent(nullptr);
        Motion::setReduced(false);
    }

    [[nodiscard]] bool waitMainView() const
    {
        return QTest::qWaitFor(
            [&] { return qobject_cast<MainNavigationScreen*>(view->currentPage()) != nullptr; }, 10000);
    }
    // The content of the newest sheet or dialog, when it is a T.
    template <typename T> T* layer() const
    {
        const QList<ModalLayer*> layers = ModalLayer::openOn(ModalLayer::hostFor(view));
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            if (auto* sheet = qobject_cast<ZelkSheet*>(*it))
                if (auto* content = qobject_cast<T*>(sheet->content()))
                    return content;
            if (auto* content = qobject_cast<T*>((*it)->panel()))
                return content;
        }
        return nullptr;
    }
    template <typename T> T* waitLayer() const
    {
        T* found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = layer<T>()) != nullptr; }, 5000);
        return found;
    }
    // "Quitter sans enregistrer ?", while it shows.
    ConfirmDialog* question() const
    {
        auto* dialog = layer<ConfirmDialog>();
        return dialog && dialog->objectName() == QStringLiteral("leaveQuestion") ? dialog : nullptr;
    }
    SidebarItem* item(const QString& name) const { return frame->sidebar()->findChild<SidebarItem*>(name); }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<Router> router;
    RouterView* view = nullptr;
    std::unique_ptr<DesktopFrame> frame;
};
