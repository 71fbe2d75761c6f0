// The map picker over the app on the stand-in's tiles, the help center with
// every guide, and one guide with its list items and tips.
#include "core/config/app_config.h"
#include "core/platform/platform_registry.h"
#include "features/places/screens/place_map_picker_screen.h"
#include "features/tutorial/screens/help_center_screen.h"
#include "features/tutorial/screens/help_guide_screen.h"
#include "features/tutorial/widgets/help_guide_row.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/platform_doubles.h"
#include "support/stand_in_server.h"
#include "ui/kit/desk_link_button.h"
#include "ui/kit/desktop_backdrop.h"
#include "ui/widgets/tile_map_view.h"
#include "ui/widgets/zelk_sheet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Looks for the picker among the modal layers open on the root. The first ZelkSheet in that list
// decides the result: if its content is some other widget, the cast gives null and later sheets
// are not tried.
PlaceMapPickerScreen* mapPickerOn(QWidget* root)
{
    for (ModalLayer* layer : ModalLayer::openOn(root))
        if (auto* sheet = qobject_cast<ZelkSheet*>(layer))
            return qobject_cast<PlaceMapPickerScreen*>(sheet->content());
    return nullptr;
}

// Puts a HelpCenterScreen in a backdrop of 1280 by 820 and, when a row matches the guide id,
// clicks it so that the caller gets the guide instead of the list. The caller receives the
// backdrop, not the screen, so the checks search below it.
QWidget* helpCenter(const QString& guideId)
{
    auto* root = new DesktopBackdrop;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    auto* screen = new HelpCenterScreen;
    column->addWidget(screen);
    root->resize(1280, 820);
    root->show();
    // Rows are found by object name: "budgets" looks for "helpGuideRow_budgets". An id without a
    // row is passed over silently here and shows up later, when the check finds no
    // HelpGuideScreen.
    if (auto* row = screen->findChild<HelpGuideRow*>(QStringLiteral("helpGuideRow_") + guideId))
        row->click();
    return root;
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("place-map-picker"),
    [](const ScreenshotVariant&) -> QWidget* {
        // The server is reset first, then the config and the token are put in place, and the app
        // is built last, so that it starts against the local server with user 1's token.
        const StandInServer& server = StandInServer::shared();
        server.reset();
        AppConfig config;
        config.set(QStringLiteral("API_URL"), server.baseUrl());
        // The braces are passed on literally as placeholders for zoom, column and row. Plain
        // concatenation keeps them as they are.
        config.set(QStringLiteral("MAP_TILE_URL"),
                   server.baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png"));
        AppConfig::setCurrent(config);
        // The token can be written directly only into the in-memory storage. With another storage
        // the cast gives null and the app starts without this token.
        if (auto* storage = dynamic_cast<MemorySecureStorage*>(Platform::current().secureStorage.get()))
            storage->values.insert(QStringLiteral("access_token"), server.tokenFor(1));
        QWidget* app = ScreenshotApp::at(QStringLiteral("/goals"));
        app->resize(1280, 820);
        app->show();
        // The check below expects the name and address found at this position, so the coordinates
        // and those texts have to change together.
        auto* picker = new PlaceMapPickerScreen(GeoPosition{-18.9142, 47.5198}, {});
        ZelkSheet::open(picker, app, {.maxWidth = 760, .maxHeight = 9999});
        // Both conditions must hold within 10 seconds: the address is resolved and at least one
        // tile is drawn from the server. EXPECT is used because ASSERT needs a function returning
        // void; after a timeout the failure is recorded and the app is still returned.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !picker->isResolving() && picker->map()->loadedTiles() > 0; }, 10000));
        return app;
    },
    [](QWidget* app, const ScreenshotVariant& variant) {
        PlaceMapPickerScreen* picker = mapPickerOn(app);
        // A failed ASSERT leaves the lambda at once, which keeps the lines below from using a null
        // picker.
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->nameField()->text(), "Boulangerie du Lac");
        EXPECT_EQ(picker->addressText(), "Route du Lac, Anosy");
        EXPECT_NE(picker->myLocationButton(), nullptr);
        Q_UNUSED(variant);
    });

ZELK_SCREENSHOT(
    QStringLiteral("help-center"), [](const ScreenshotVariant&) { return helpCenter(QString()); },
    [](QWidget* root, const ScreenshotVariant& variant) {
        auto* screen = root->findChild<HelpCenterScreen*>();
        ASSERT_NE(screen, nullptr);
        // An exact count of the guides: adding or removing one means changing this number.
        EXPECT_EQ(screen->rows().size(), 24);
        EXPECT_EQ(screen->replayButton()->text(), variant.french ? QStringLiteral("Revoir tous les tutoriels")
                                                                 : QStringLiteral("Replay all tutorials"));
    });

// A search that finds nothing: the field stays on top of the list's panel.
ZELK_SCREENSHOT(
    QStringLiteral("help-center-no-result"),
    [](const ScreenshotVariant&) {
        QWidget* root = helpCenter(QString());
        // The text is set once the screen is shown. setText() emits textChanged but not
        // textEdited, so the filter has to follow the former for this search to run.
        if (auto* field = root->findChild<QLineEdit*>(QStringLiteral("helpSearchField")))
            field->setText(QStringLiteral("xyzzy"));
        return root;
    },
    [](QWidget* root, const ScreenshotVariant& variant) {
        auto* screen = root->findChild<HelpCenterScreen*>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->emptyText(),
                  variant.french ? QStringLiteral("Aucun guide trouvé") : QStringLiteral("No guide found"));
        auto* field = root->findChild<QLineEdit*>(QStringLiteral("helpSearchField"));
        ASSERT_NE(field, nullptr);
        // The field's corner is converted to the screen's coordinates before comparing. For a
        // screen 820 high, its top must lie above 205.
        EXPECT_LT(field->mapTo(screen, QPoint(0, 0)).y(), screen->height() / 4);
    });

ZELK_SCREENSHOT(
    QStringLiteral("help-guide-budgets"),
    [](const ScreenshotVariant&) { return helpCenter(QStringLiteral("budgets")); },
    [](QWidget* root, const ScreenshotVariant& variant) {
        // The guide page exists below the root only if the click on the row opened it, so this
        // also covers the way from the list to the guide.
        auto* page = root->findChild<HelpGuideScreen*>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->guide().id, "budgets");
        EXPECT_EQ(page->texts().first(), variant.french ? QStringLiteral("Créer et suivre un budget")
                                                        : QStringLiteral("Create and track a budget"));
    });
