// Places: the place picker near the bakery of the stand-in's map data, a
// search with the location refused, and the saved places page.
#include "core/config/app_config.h"
#include "core/platform/location_services.h"
#include "core/platform/platform_registry.h"
#include "features/places/models/place.h"
#include "features/places/screens/manage_places_screen.h"
#include "features/places/screens/place_picker_screen.h"
#include "features/places/widgets/place_picker_row.h"
#include "screenshots/checks/markup_check.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/kit/desk_row.h"
#include "ui/kit/desktop_backdrop.h"
#include "ui/widgets/zelk_sheet.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Location answers that need no device. The permission is the one thing that varies; the service
// is reported as on and the position is the same in both cases, so a caller learns of a refusal
// from the permission alone.
class FixedLocation : public LocationServices {
  public:
    explicit FixedLocation(bool allowed) : m_allowed(allowed) {}
    QCoro::Task<bool> isServiceEnabled() override { co_return true; }
    QCoro::Task<LocationPermission> checkPermission() override
    {
        // A refusal is reported as the permanent kind, not as one that could still be asked for.
        co_return m_allowed ? LocationPermission::whileInUse : LocationPermission::deniedForever;
    }
    // Asking gives the same answer as checking, so no request can turn a refusal into a grant
    // during a shot.
    QCoro::Task<LocationPermission> requestPermission() override { return checkPermission(); }
    QCoro::Task<GeoPosition> currentPosition(std::chrono::milliseconds) override
    {
        // The same point as the bakery saved by seedPlaces(), which puts the user right at that
        // place.
        co_return GeoPosition{-18.9142, 47.5198};
    }
    // With no remembered position, a caller has to go through currentPosition() to get one.
    QCoro::Task<std::optional<GeoPosition>> lastKnownPosition() override { co_return std::nullopt; }

  private:
    bool m_allowed;
};

// Signs user 1 in with two saved places; gives the bakery.
Place seedPlaces(bool locationAllowed)
{
    const StandInServer& server = StandInServer::shared();
    const QString token = signInToStandIn();
    // The config is copied after the sign-in and one key is changed, so the values already set are
    // kept.
    AppConfig config = AppConfig::current();
    config.set(QStringLiteral("MAP_TILE_URL"), server.baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png"));
    AppConfig::setCurrent(config);
    // Works on a copy of the registry in which the location service alone is replaced; the other
    // platform services stay as they were. This must happen before the app is built.
    PlatformRegistry registry = Platform::current();
    registry.location = std::make_shared<FixedLocation>(locationAllowed);
    Platform::install(registry);
    const QJsonObject bakery{{"name", "Boulangerie du Lac"},
                             {"address", "Route du Lac, Anosy"},
                             {"latitude", -18.9142},
                             {"longitude", 47.5198},
                             {"osmId", "node/4100002"}};
    // This place has neither address nor osmId, so the lists also show a row with just a name. It
    // is posted before the bakery, and its answer is not needed.
    server.call("POST", QStringLiteral("/places"),
                {{"name", OutsideMarkup::kPlace}, {"latitude", -18.95}, {"longitude", 47.55}}, token);
    // The result is read from the server's answer rather than from the local JSON, so it carries
    // whatever the server added when saving.
    return Place::fromJson(server.call("POST", QStringLiteral("/places"), bakery, token).json().object());
}

// The app with the picker open over it, once its lists have arrived.
QWidget* pickerOver(std::optional<Place> current, const QString& query)
{
    // While the picker is built and filled, the map hook is one that finishes at once without a
    // place. The hook is static, so it is cleared again before returning, or it would reach later
    // shots.
    PlacePickerScreen::setMapPicker(
        [](QWidget*, std::optional<GeoPosition>) -> QCoro::Task<std::optional<Place>> {
            co_return std::nullopt;
        });
    QWidget* app = ScreenshotApp::at(QStringLiteral("/goals"));
    app->resize(1280, 820);
    app->show();
    auto* picker = new PlacePickerScreen(std::move(current), {});
    ZelkSheet::open(picker, app, {.maxWidth = 560, .maxHeight = 9999});
    // The query is typed after the sheet is open; an empty one leaves the picker on its starting
    // lists.
    if (!query.isEmpty())
        picker->searchField()->setText(query);
    // No placeholder left and no search running is not enough by itself: the row count also keeps
    // a nearly empty list from passing as loaded.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return picker->placeholderRows() == 0 && !picker->isSearching() && picker->rows().size() > 2; },
        10000));
    PlacePickerScreen::setMapPicker({});
    return app;
}

// Takes the content of the first ZelkSheet open on the root, or null when there is no sheet or it
// holds another screen.
PlacePickerScreen* pickerOn(QWidget* root)
{
    for (ModalLayer* layer : ModalLayer::openOn(root))
        if (auto* sheet = qobject_cast<ZelkSheet*>(layer))
            return qobject_cast<PlacePickerScreen*>(sheet->content());
    return nullptr;
}
} // namespace

// seedPlaces() runs as an argument, hence before the app is built, and the bakery it returns
// becomes the picker's current place.
ZELK_SCREENSHOT(
    QStringLiteral("place-picker"), [](const ScreenshotVariant&) { return pickerOver(seedPlaces(true), {}); },
    [](QWidget* app, const ScreenshotVariant& variant) {
        PlacePickerScreen* picker = pickerOn(app);
        ASSERT_NE(picker, nullptr);
        EXPECT_TRUE(picker->texts().contains(variant.french ? QStringLiteral("À proximité")
                                                            : QStringLiteral("Nearby")));
        // The map choice must come first, ahead of the places themselves.
        EXPECT_TRUE(
            picker->rows().first()->spec().title ==
            (variant.french ? QStringLiteral("Choisir sur la carte") : QStringLiteral("Choose on the map")));
    });

ZELK_SCREENSHOT(
    QStringLiteral("place-picker-search"),
    [](const ScreenshotVariant&) {
        // Called for its side effects: the two places are saved and the location is refused, but
        // the picker opens without a current place.
        seedPlaces(false);
        return pickerOver(std::nullopt, QStringLiteral("an"));
    },
    [](QWidget* app, const ScreenshotVariant& variant) {
        PlacePickerScreen* picker = pickerOn(app);
        ASSERT_NE(picker, nullptr);
        EXPECT_TRUE(picker->texts().contains(variant.french ? QStringLiteral("Autres lieux")
                                                            : QStringLiteral("Other places")));
    });

ZELK_SCREENSHOT(
    QStringLiteral("manage-places"),
    [](const ScreenshotVariant&) -> QWidget* {
        const StandInServer& server = StandInServer::shared();
        seedPlaces(true);
        // seedPlaces() keeps its token to itself, so one for the same user is asked for again.
        const QString token = server.tokenFor(1);
        server.call("POST", QStringLiteral("/places"),
                    {{"name", "Pharmacie Ambohijatovo"},
                     {"address", "Rue Ravoninahitriniarivo, Ambohijatovo"},
                     {"latitude", -18.9105},
                     {"longitude", 47.5262},
                     {"osmId", "node/4100003"}},
                    token);
        auto* root = new DesktopBackdrop;
        auto* column = new QVBoxLayout(root);
        column->setContentsMargins(0, 0, 0, 0);
        auto* screen = new ManagePlacesScreen;
        column->addWidget(screen);
        root->resize(1280, 820);
        root->show();
        // The page loads its list from the server after being shown; the shot waits for that to
        // end.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->isLoading(); }, 10000));
        return root;
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* screen = root->findChild<ManagePlacesScreen*>();
        ASSERT_NE(screen, nullptr);
        // Two places from seedPlaces() and the pharmacy added above.
        EXPECT_EQ(screen->rows().size(), 3);
        // No row is clicked in this shot, so the details panel must be there from the start.
        EXPECT_NE(screen->detailsPanel(), nullptr);
    });
