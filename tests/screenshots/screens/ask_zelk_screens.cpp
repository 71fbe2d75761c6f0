// The assistant's tab as it opens on a conversation with no message yet: the
// welcome with its suggestions, and the input bar with its recap button.
#include "features/ask_zelk/screens/ask_zelk_screen.h"
#include "screenshots/screenshot_registry.h"
#include "support/signed_in.h"
#include "ui/kit/desktop_backdrop.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

ZELK_SCREENSHOT(
    QStringLiteral("ask-zelk-welcome"),
    [](const ScreenshotVariant&) -> QWidget* {
        signInToStandIn();
        // The assistant's tab is the one shown.
        ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(1);
        auto* root = new DesktopBackdrop;
        auto* screen = new AskZelkScreen;
        (new QVBoxLayout(root))->addWidget(screen);
        return root;
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* screen = root->findChild<AskZelkScreen*>();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(QTest::qWaitFor(
            [screen] { return screen->input()->isEnabled() && screen->areaShown() == u"welcome"; }, 5000));
        auto* recap = root->findChild<QPushButton*>(QStringLiteral("tuto-zelk-recap"));
        ASSERT_NE(recap, nullptr);
        EXPECT_EQ(recap->text(), v.french ? QStringLiteral("Récap") : QStringLiteral("Recap"));
    });
