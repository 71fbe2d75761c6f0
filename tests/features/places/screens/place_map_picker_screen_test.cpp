#include "core/config/app_config.h"
#include "core/platform/location_services.h"
#include "core/platform/platform_registry.h"
#include "core/providers/provider_container.h"
#include "core/utils/web_mercator.h"
#include "features/places/screens/place_map_picker_screen.h"
#include "features/places/screens/place_picker_screen.h"
#include "features/places/widgets/place_picker_row.h"
#include "support/http_peer.h"
#include "support/layer_host.h"
#include "support/qt_printers.h"
#include "support/stand_in_server.h"
#include "ui/widgets/tile_map_view.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
constexpr GeoPosition kBakery{-18.9142, 47.5198};

bool waitFor(const std::function<bool()>& condition, int ms = 15000)
{
    return QTest::qWaitFor(condition, ms);
}

// No location service: the map starts from its default centre.
class NoLocation : public LocationServices {
  public:
    // A service that is off and a permission denied for good: neither checking nor asking leads to
    // a position.
    QCoro::Task<bool> isServiceEnabled() override { co_return false; }
    QCoro::Task<LocationPermission> checkPermission() override
    {
        co_return LocationPermission::deniedForever;
    }
    QCoro::Task<LocationPermission> requestPermission() override
    {
        co_return LocationPermission::deniedForever;
    }
    QCoro::Task<GeoPosition> currentPosition(std::chrono::milliseconds) override
    {
        // With no co_return in its body this is a plain function and not a coroutine, so the
        // exception leaves at the call itself, before there is a task to await.
        throw std::runtime_error("off");
    }
    QCoro::Task<std::optional<GeoPosition>> lastKnownPosition() override { co_return std::nullopt; }
};

// Holds the configuration, the platform and the window for one map screen. Tiles and API have
// separate addresses, though the tests serve both from one server.
struct MapHost : LayerHost {
    explicit MapHost(const QString& apiUrl, const QString& tiles)
    {
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        AppConfig config;
        config.set(QStringLiteral("API_URL"), apiUrl);
        config.set(QStringLiteral("MAP_TILE_URL"), tiles);
        AppConfig::setCurrent(config);
        // Starts from the platform's present services and swaps the location alone, so secure
        // storage and the rest stay as LayerHost set them. Install it before a screen is made.
        PlatformRegistry registry = platform->registry();
        registry.location = std::make_shared<NoLocation>();
        Platform::install(registry);
    }
    ~MapHost() { ProviderContainer::setCurrent(nullptr); }

    // Without a start the map takes its default centre and shows no my-location button.
    PlaceMapPickerScreen* screen(std::optional<GeoPosition> start = std::nullopt)
    {
        // The callback puts the saved place in the host, so an empty value there means that no
        // save has succeeded.
        auto* picker = new PlaceMapPickerScreen(
            start, [this](Place place) { saved = place; }, &window);
        picker->setGeometry(0, 0, 760, 720);
        picker->show();
        return picker;
    }
    std::optional<Place> saved;
};

// A null pointer becomes a JSON null, which stands for a name or an address the lookup didn't
// find. The delay holds the answer back to let a test act in between.
HttpPeer::Reply reverseAnswer(const char* name, const char* address, int delayMs = 0)
{
    QJsonObject body{{"name", name ? QJsonValue(name) : QJsonValue()},
                     {"address", address ? QJsonValue(address) : QJsonValue()}};
    HttpPeer::Reply reply = HttpPeer::json(200, QJsonDocument(body).toJson());
    reply.delayMs = delayMs;
    return reply;
}

// Counts lookups alone, since the map's tiles are requested from the same peer. Each comparison
// adds 0 or 1.
int reverseRequests(const HttpPeer& peer)
{
    int count = 0;
    for (const HttpPeer::Request& request : peer.requests())
        count += request.path == u"/places/reverse";
    return count;
}

// Uses key presses because setText() doesn't make QLineEdit emit textEdited, the signal that tells
// typing from filling in. An empty text only clears the field, as a user would.
void typeName(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty())
        QTest::keyClicks(field, text);
}
} // namespace

TEST(PlaceMapPickerScreen, StartsAtTheDefaultCentreWithoutAPosition)
{
    HttpPeer peer;
    peer.on("GET", QStringLiteral("/places/reverse"), reverseAnswer(nullptr, nullptr));
    MapHost host(peer.baseUrl(), peer.baseUrl() + QStringLiteral("/t/{z}/{x}/{y}.png"));
    PlaceMapPickerScreen* screen = host.screen();
    EXPECT_NEAR(screen->map()->centre().latitude, -18.8792, 1e-9);
    EXPECT_NEAR(screen->map()->centre().longitude, 47.5079, 1e-9);
    EXPECT_EQ(screen->map()->zoom(), 17);
    EXPECT_FALSE(screen->myLocationButton());
    // Read before the event loop has run again, so the first lookup can't have been answered yet.
    EXPECT_EQ(screen->addressText(), "Recherche de l'adresse…");
    ASSERT_TRUE(waitFor([&] { return !screen->isResolving(); }));
    EXPECT_EQ(screen->addressText(), "Adresse inconnue");
    EXPECT_EQ(screen->nameField()->text(), "");
    EXPECT_EQ(screen->nameField()->maxLength(), 120);
    // Map tiles come from the same peer, so the lookup is not always the first request.
    const QList<HttpPeer::Request> requests = peer.requests();
    const auto lookup = std::find_if(requests.cbegin(), requests.cend(),
                                     [](const HttpPeer::Request& r) { return r.path == u"/places/reverse"; });
    ASSERT_NE(lookup, requests.cend());
    // The query carries the centre without rounding: the text reads back as the very same number.
    EXPECT_EQ(lookup->query.value("lat").toDouble(), -18.8792);
}

TEST(PlaceMapPickerScreen, LooksUpOnlyOnceTheMapRestsAndDropsOlderAnswers)
{
    HttpPeer peer;
    // The first lookup answers while the map moves; the second, sent once it rests, answers at once.
    peer.on("GET", QStringLiteral("/places/reverse"),
            QList<HttpPeer::Reply>{reverseAnswer("Ancien lieu", "Vieille rue, Ancienne ville", 500),
                                   reverseAnswer(nullptr, "Rue Rainandriamampandry, Faravohitra")});
    MapHost host(peer.baseUrl(), peer.baseUrl() + QStringLiteral("/t/{z}/{x}/{y}.png"));
    PlaceMapPickerScreen* screen = host.screen(kBakery);
    ASSERT_TRUE(screen->myLocationButton());
    // The first lookup has to be out before the map moves, so that it takes the slow answer and
    // leaves the second one for the resting map.
    ASSERT_TRUE(waitFor([&] { return reverseRequests(peer) == 1; }));

    // Moving for a second sends nothing until 600 ms after the last move, and
    // the answer for the spot the map left is dropped.
    for (int i = 0; i < 10; ++i) {
        // Ten moves about 100 ms apart, from 0 to 0.0045 degrees north. Each gap is shorter than
        // the 600 ms of rest, so no lookup starts, while the old answer arrives after 500 ms, in
        // the middle of the moves.
        screen->map()->moveTo({kBakery.latitude + 0.0005 * i, kBakery.longitude}, 17);
        QTest::qWait(100);
        EXPECT_EQ(screen->addressText(), "Recherche de l'adresse…");
    }
    // Only about 100 ms have passed since the last move, so the second lookup is still to come.
    EXPECT_EQ(reverseRequests(peer), 1);
    ASSERT_TRUE(waitFor([&] { return !screen->isResolving(); }));
    EXPECT_EQ(reverseRequests(peer), 2);
    // No name: the street, up to the first comma, names the place.
    EXPECT_EQ(screen->addressText(), "Rue Rainandriamampandry, Faravohitra");
    EXPECT_EQ(screen->nameField()->text(), "Rue Rainandriamampandry");

    // The my-location button brings the map back to the start at zoom 17.
    screen->map()->moveTo(kBakery, 12);
    static_cast<QAbstractButton*>(screen->myLocationButton())->click();
    EXPECT_EQ(screen->map()->zoom(), 17);
    EXPECT_NEAR(screen->map()->centre().latitude, kBakery.latitude, 1e-9);
}

TEST(PlaceMapPickerScreen, ATypedNameStaysUntilItIsEmptiedAndABlankOneIsRefused)
{
    // One reply, rather than a list of them, serves each of the three lookups below.
    HttpPeer peer;
    peer.on("GET", QStringLiteral("/places/reverse"),
            reverseAnswer("Marché d'Analakely", "Analakely, Antananarivo"));
    MapHost host(peer.baseUrl(), peer.baseUrl() + QStringLiteral("/t/{z}/{x}/{y}.png"));
    PlaceMapPickerScreen* screen = host.screen(kBakery);
    ASSERT_TRUE(waitFor([&] { return !screen->isResolving(); }));
    EXPECT_EQ(screen->nameField()->text(), "Marché d'Analakely");

    typeName(screen->nameField(), QStringLiteral("Chez Tovalune"));
    screen->map()->moveTo({kBakery.latitude + 0.001, kBakery.longitude}, 17);
    // The count is part of the condition, so the finished state of the lookup before isn't taken
    // for the end of this one.
    ASSERT_TRUE(waitFor([&] { return reverseRequests(peer) == 2 && !screen->isResolving(); }));
    EXPECT_EQ(screen->nameField()->text(), "Chez Tovalune");

    // Emptied, the next lookup fills it again.
    typeName(screen->nameField(), QString());
    screen->map()->moveTo(kBakery, 17);
    ASSERT_TRUE(waitFor([&] { return reverseRequests(peer) == 3 && !screen->isResolving(); }));
    EXPECT_EQ(screen->nameField()->text(), "Marché d'Analakely");

    // Blanks only: the message shows and nothing is sent; a letter hides it.
    typeName(screen->nameField(), QStringLiteral("   "));
    screen->confirmButton()->click();
    EXPECT_EQ(screen->nameErrorText(), "Donnez un nom à ce lieu.");
    // Gives a wrongly sent save time to arrive before the requests are searched.
    QTest::qWait(100);
    for (const HttpPeer::Request& request : peer.requests())
        EXPECT_NE(request.method, "POST");
    QTest::keyClicks(screen->nameField(), QStringLiteral("M"));
    EXPECT_EQ(screen->nameErrorText(), "");

    // The field stops at its maximum length: of 130 letters, 120 remain.
    typeName(screen->nameField(), QString(130, QLatin1Char('a')));
    EXPECT_EQ(screen->nameField()->text().size(), 120);
}

TEST(PlaceMapPickerScreen, AFailedSaveKeepsTheScreenAndLetsTheUserTryAgain)
{
    HttpPeer peer;
    peer.on("GET", QStringLiteral("/places/reverse"),
            reverseAnswer("Boulangerie du Lac", "Route du Lac, Anosy"));
    HttpPeer::Reply failure = HttpPeer::json(500, R"({"message":"down"})");
    // Keeps the save under way long enough to see the saving state and to click again.
    failure.delayMs = 300;
    peer.on("POST", QStringLiteral("/places"), failure);
    MapHost host(peer.baseUrl(), peer.baseUrl() + QStringLiteral("/t/{z}/{x}/{y}.png"));
    PlaceMapPickerScreen* screen = host.screen(kBakery);
    ASSERT_TRUE(waitFor([&] { return !screen->isResolving(); }));

    // No name is typed: the one filled in by the lookup is enough to confirm.
    screen->confirmButton()->click();
    EXPECT_TRUE(screen->isSaving());
    EXPECT_FALSE(screen->confirmButton()->isEnabled());
    // Qt ignores click() on a disabled button, so this one adds no request to the count below.
    screen->confirmButton()->click();
    ASSERT_TRUE(waitFor([&] { return !screen->isSaving(); }));
    EXPECT_TRUE(screen->confirmButton()->isEnabled());
    ZelkSnackBar* message = ZelkSnackBar::current(screen);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), "Impossible d'enregistrer ce lieu. Réessayez.");
    EXPECT_FALSE(host.saved);
    int posts = 0;
    for (const HttpPeer::Request& request : peer.requests())
        posts += request.method == "POST";
    EXPECT_EQ(posts, 1) << "a second click while saving sends nothing";
}

TEST(PlaceMapPickerScreen, ChosenOnTheMapNamedAndConfirmedThePlaceIsSavedAndPicked)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    MapHost host(server.baseUrl(), server.baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png"));
    const QString token = server.tokenFor(1);
    host.platform->secureStorage->values.insert(QStringLiteral("access_token"), token);
    // The place picker opens the map through this static hook. It holds for the process, so it is
    // emptied again at the end of the test.
    PlacePickerScreen::setMapPicker(showPlaceMapPicker);

    std::optional<PlaceSelection> picked;
    bool done = false;
    // The coroutine reads its captures through the lambda object, so the lambda is kept in a named
    // variable that outlives the run.
    auto open = [&]() -> QCoro::Task<void> {
        picked = co_await showPlacePicker(&host.window, std::nullopt);
        done = true;
    };
    // Runs until the picker waits for the user, then returns here; done turns true once a choice
    // has closed it.
    QCoro::Task<void> running = open();
    PlacePickerRow* mapRow = nullptr;
    // Looked up by object name, as the other rows of the picker can be of the same class.
    ASSERT_TRUE(waitFor(
        [&] { return (mapRow = host.window.findChild<PlacePickerRow*>(QStringLiteral("placeMapAction"))); }));
    EXPECT_EQ(mapRow->spec().title, "Choisir sur la carte");
    mapRow->click();
    PlaceMapPickerScreen* screen = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (screen = host.window.findChild<PlaceMapPickerScreen*>()) != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return screen->map()->loadedTiles() > 0; })) << "the stand-in's tiles show";

    // Moving the map to the bakery names the spot after it.
    screen->map()->moveTo(kBakery, 17);
    // The end of a lookup isn't enough, because one can end without finding a name; the field has
    // to be filled as well.
    ASSERT_TRUE(waitFor([&] { return !screen->isResolving() && !screen->nameField()->text().isEmpty(); }));
    EXPECT_EQ(screen->nameField()->text(), "Boulangerie du Lac");
    EXPECT_EQ(screen->addressText(), "Route du Lac, Anosy");
    screen->confirmButton()->click();

    ASSERT_TRUE(waitFor([&] { return done; }));
    // A selection can come without a place, so both levels are checked before they are read.
    ASSERT_TRUE(picked && picked->place);
    EXPECT_EQ(picked->place->name, "Boulangerie du Lac");
    // A wider margin than the 1e-9 used for the map, as this position has been to the server and
    // back; 1e-6 degrees of latitude is about 11 cm.
    EXPECT_NEAR(picked->place->latitude, kBakery.latitude, 1e-6);
    // A spot chosen on the map is tied to no map record, even when the lookup gave it its name.
    EXPECT_FALSE(picked->place->osmId);
    const QJsonArray stored = server.call("GET", QStringLiteral("/places"), {}, token).json().array();
    ASSERT_EQ(stored.size(), 1);
    // The place handed back is the stored record itself, known by its id, and the single one
    // stored.
    EXPECT_EQ(stored[0].toObject().value("id").toInteger(), picked->place->id);
    EXPECT_EQ(stored[0].toObject().value("address").toString(), "Route du Lac, Anosy");
    PlacePickerScreen::setMapPicker({});
}
