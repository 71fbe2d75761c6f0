#include "core/platform/location_services.h"
#include "core/platform/platform_registry.h"
#include "core/providers/provider_container.h"
#include "features/places/screens/place_picker_screen.h"
#include "features/places/widgets/place_picker_row.h"
#include "support/keyboard_probe.h"
#include "support/layer_host.h"
#include "support/qt_printers.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QJsonArray>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
// The system's location layer: on, with the permission and fix a test sets.
class ScriptedLocation : public LocationServices {
  public:
    QCoro::Task<bool> isServiceEnabled() override { co_return enabled; }
    QCoro::Task<LocationPermission> checkPermission() override { co_return permission; }
    QCoro::Task<LocationPermission> requestPermission() override { co_return permission; }
    // With no fix set this fails the way a timed-out request does: the exception leaves the
    // coroutine and is thrown again where the task is awaited. The time limit passed in is
    // ignored, so the failure comes at once.
    QCoro::Task<GeoPosition> currentPosition(std::chrono::milliseconds) override
    {
        if (!fix)
            throw std::runtime_error("time-out");
        co_return *fix;
    }
    // Without a last known position there is no older fix to fall back on, so what the screen
    // shows depends on the fields below alone.
    QCoro::Task<std::optional<GeoPosition>> lastKnownPosition() override { co_return std::nullopt; }

    bool enabled = true;
    LocationPermission permission = LocationPermission::whileInUse;
    std::optional<GeoPosition> fix;
};

// The bakery of the stand-in's map data.
constexpr GeoPosition kBakery{-18.9142, 47.5198};

// Outcome of one picker run. Three endings have to be told apart once done is true: no result
// (closed with Escape), a result without a place (the place was removed) and a result with a place
// (picked).
struct Opened {
    bool done = false;
    std::optional<PlaceSelection> result;
};

// The arguments are taken by value because the coroutine outlives the call that starts it; its
// copy of the shared pointer keeps the outcome alive even if the host goes first.
QCoro::Task<void> openPicker(std::shared_ptr<Opened> opened, QWidget* context, std::optional<Place> current)
{
    // The result is written before done, so a test that has waited for done can read the result
    // right away.
    opened->result = co_await showPlacePicker(context, std::move(current));
    opened->done = true;
}

// Order matters in use: build the host, script the location, save places on the server, then call
// open(). One host serves one picker run, since nothing sets the outcome back.
struct PickerHost : LayerHost {
    const StandInServer& server = StandInServer::shared();
    std::shared_ptr<ScriptedLocation> location = std::make_shared<ScriptedLocation>();
    std::shared_ptr<Opened> opened = std::make_shared<Opened>();
    QString token;

    PickerHost()
    {
        // The server is shared by the whole program, so places saved by an earlier test would
        // otherwise show up as rows here and upset the counts.
        server.reset();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        pointAt(server.baseUrl());
        // Replaces the location entry and puts the rest of the test platform's registry back as it
        // was, so secure storage and the other doubles keep working.
        PlatformRegistry registry = platform->registry();
        registry.location = location;
        Platform::install(registry);
        // The same token serves the app, through secure storage, and the direct calls of save()
        // and stored(), so both sides see the places of one user.
        token = server.tokenFor(1);
        platform->secureStorage->values.insert(QStringLiteral("access_token"), token);
        PlacePickerScreen::setMapPicker({});
    }
    ~PickerHost()
    {
        // The map picker is static and outlives the host. A test may install a lambda that refers
        // to its own locals, which must not be called by a later test.
        PlacePickerScreen::setMapPicker({});
        ProviderContainer::setCurrent(nullptr);
    }

    // Goes straight to the server and past the app's own service, so the picker has to fetch the
    // place itself to show it.
    Place save(const QJsonObject& body) const
    {
        return Place::fromJson(server.call("POST", QStringLiteral("/places"), body, token).json().object());
    }
    Place bakery() const
    {
        // The map id equals the one of the bakery in the map data. That shared id is what lets the
        // picker treat the saved row and the map-data row as the same place.
        return save({{"name", "Boulangerie du Lac"},
                     {"address", "Route du Lac, Anosy"},
                     {"latitude", kBakery.latitude},
                     {"longitude", kBakery.longitude},
                     {"osmId", "node/4100002"}});
    }
    // About 5 km from kBakery (0.036 degrees of latitude and 0.030 of longitude), far enough to
    // stay out of the nearby section. It has no map id, so it has no twin in the map data.
    Place home() const { return save({{"name", "Maison"}, {"latitude", -18.95}, {"longitude", 47.55}}); }
    QJsonArray stored() const
    {
        return server.call("GET", QStringLiteral("/places"), {}, token).json().array();
    }

    PlacePickerScreen* open(std::optional<Place> current = std::nullopt)
    {
        // The picker answers only when it closes, so the task cannot be awaited here. Dropping a
        // QCoro task does not cancel its coroutine, which goes on and fills the outcome later.
        QCoro::Task<void> running = openPicker(opened, &window, std::move(current));
        Q_UNUSED(running);
        PlacePickerScreen* screen = nullptr;
        // The predicate stores what it finds, so on a time-out the function returns null and the
        // caller's ASSERT_TRUE stops the test. A fatal assertion cannot be used here, as it needs
        // a function returning void.
        EXPECT_TRUE(waitFor([&] { return (screen = picker()) != nullptr; }));
        return screen;
    }
    // Looks for a sheet whose content is the picker among the layers open on the window, so other
    // layers are passed over. Null means that the picker is not open.
    PlacePickerScreen* picker() const
    {
        for (ModalLayer* layer : ModalLayer::openOn(&window))
            if (auto* sheet = qobject_cast<ZelkSheet*>(layer))
                if (auto* content = qobject_cast<PlacePickerScreen*>(sheet->content()))
                    return content;
        return nullptr;
    }
};

// Settled: no placeholder rows and no search under way.
bool settled(PlacePickerScreen* screen)
{
    // This says nothing about which content is shown. Waiting tests therefore add the heading,
    // message or rows they expect.
    return screen->placeholderRows() == 0 && !screen->isSearching();
}

// Duplicates are kept on purpose: tests count a title to see whether a saved place and its
// map-data twin are both listed.
QStringList titles(PlacePickerScreen* screen)
{
    QStringList result;
    for (PlacePickerRow* row : screen->rows())
        result.append(row->spec().title);
    return result;
}

// The kind is the row's object name, "placeRow" for a saved place or "osmRow" for map data. It is
// needed where both carry the same title; without it the first match of either kind wins. Null
// when nothing matches, so check before use.
PlacePickerRow* row(PlacePickerScreen* screen, const QString& title, const char* kind = nullptr)
{
    for (PlacePickerRow* r : screen->rows())
        if (r->spec().title == title && (!kind || r->objectName() == QLatin1String(kind)))
            return r;
    return nullptr;
}
} // namespace

TEST(PlacePickerScreen, NearbyAndRecentWithAPositionThenPickingARecentPlace)
{
    PickerHost host;
    // The fix is exactly the bakery's position, which is why its distance reads "0 m" below.
    host.location->fix = kBakery;
    const Place bakery = host.bakery();
    const Place home = host.home();
    PlacePickerScreen* screen = host.open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([&] { return settled(screen) && !screen->rows().isEmpty(); }));

    EXPECT_EQ(screen->texts(), QStringList({"À proximité", "Récents"}));
    EXPECT_FALSE(screen->findChild<PlacePickerRow*>(QStringLiteral("placeRemoveAction")));
    EXPECT_FALSE(screen->findChild<PlacePickerRow*>(QStringLiteral("placeMapAction")))
        << "without a map picker the map is not offered";

    // Saved places near the position come first with their distance, then map data.
    const QList<PlacePickerRow*> rows = screen->rows();
    // Guards the indexing that follows. Three is the least that fits: the saved bakery, some map
    // data and the home.
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows[0]->objectName(), "placeRow");
    EXPECT_EQ(rows[0]->spec().title, "Boulangerie du Lac");
    EXPECT_EQ(rows[0]->spec().trailing, "0 m");
    PlacePickerRow* pharmacy = row(screen, QStringLiteral("Pharmacie Ambohijatovo"), "osmRow");
    ASSERT_TRUE(pharmacy);
    EXPECT_EQ(pharmacy->spec().subtitle, "Pharmacie \u2022 Rue Ravoninahitriniarivo, Ambohijatovo");
    EXPECT_TRUE(pharmacy->spec().trailing.endsWith(" km") || pharmacy->spec().trailing.endsWith(" m"));
    // The bakery is nearby, so the recent section holds only the home.
    PlacePickerRow* homeRow = rows.last();
    EXPECT_EQ(homeRow->spec().title, "Maison");
    EXPECT_TRUE(homeRow->spec().trailing.isEmpty()) << "recent rows show no distance";
    // The nearby section lists the twin as well as the saved place, unlike a text search, where
    // the saved one hides it.
    EXPECT_EQ(titles(screen).count("Boulangerie du Lac"), 2) << "the saved one and the map-data one";

    homeRow->click();
    ASSERT_TRUE(waitFor([&] { return host.opened->done; }));
    ASSERT_TRUE(host.opened->result && host.opened->result->place);
    EXPECT_EQ(host.opened->result->place->id, home.id);
    Q_UNUSED(bakery);
}

TEST(PlacePickerScreen, DeniedLocationSearchesAndSavesAMapDataHit)
{
    PickerHost host;
    host.location->permission = LocationPermission::deniedForever;
    const Place bakery = host.bakery();
    PlacePickerScreen* screen = host.open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([&] { return settled(screen) && !screen->rows().isEmpty(); }));
    EXPECT_EQ(
        screen->texts(),
        QStringList({"Localisation non autorisée : vous pouvez chercher un lieu ou le choisir sur la carte.",
                     "Récents"}));
    // Without a position there is no nearby section, so no map data is listed and the saved bakery
    // appears once, among the recent places.
    EXPECT_EQ(titles(screen), QStringList({"Boulangerie du Lac"}));

    // One character: still browsing, no search.
    QTest::keyClicks(screen->searchField(), QStringLiteral("b"));
    EXPECT_FALSE(screen->isSearching());
    EXPECT_TRUE(screen->texts().contains("Récents"));

    // The saved bakery hides its map-data twin.
    QTest::keyClicks(screen->searchField(), QStringLiteral("ou"));
    // The field now holds "bou". Waiting for the heading of the saved hits makes sure that the
    // search has answered and the recent list is gone.
    ASSERT_TRUE(waitFor([&] { return settled(screen) && screen->texts().contains("Mes lieux"); }));
    EXPECT_EQ(screen->texts(), QStringList({"Localisation non autorisée : vous pouvez chercher un lieu ou le "
                                            "choisir sur la carte.",
                                            "Mes lieux"}));
    EXPECT_EQ(titles(screen).count("Boulangerie du Lac"), 1);
    EXPECT_EQ(row(screen, QStringLiteral("Boulangerie du Lac"))->objectName(), "placeRow");

    // Nothing found reads as such; clearing goes back to browsing at once.
    screen->searchField()->setText(QStringLiteral("zzz"));
    ASSERT_TRUE(waitFor([&] {
        return settled(screen) && screen->texts().contains("Aucun lieu trouvé. Essayez un autre nom ou "
                                                           "choisissez sur la carte.");
    }));
    screen->searchField()->clear();
    // Checked without a wait: going back to browsing must not depend on a pause or a request.
    EXPECT_TRUE(screen->texts().contains("Récents"));

    // A map-data hit is saved before it is handed back.
    screen->searchField()->setText(QStringLiteral("pharmacie"));
    PlacePickerRow* pharmacy = nullptr;
    ASSERT_TRUE(waitFor([&] { return (pharmacy = row(screen, QStringLiteral("Pharmacie Ambohijatovo"))); }));
    EXPECT_EQ(pharmacy->objectName(), "osmRow");
    pharmacy->click();
    ASSERT_TRUE(waitFor([&] { return host.opened->done; }));
    ASSERT_TRUE(host.opened->result && host.opened->result->place);
    EXPECT_EQ(host.opened->result->place->osmId, "node/4100003");
    // The bakery saved at the start plus the pharmacy saved by the click.
    EXPECT_EQ(host.stored().size(), 2);
}

TEST(PlacePickerScreen, CurrentPlaceIsCheckedAndCanBeRemoved)
{
    PickerHost host;
    host.location->fix = kBakery;
    const Place bakery = host.bakery();
    PlacePickerScreen* screen = host.open(bakery);
    ASSERT_TRUE(screen);
    // More than two rows means that map data has arrived beside the two bakery rows, so the loop
    // below also meets rows that must stay unchecked.
    ASSERT_TRUE(waitFor([&] { return settled(screen) && screen->rows().size() > 2; }));
    auto* remove = screen->findChild<PlacePickerRow*>(QStringLiteral("placeRemoveAction"));
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->spec().title, "Retirer le lieu");
    // Both rows of the current place, the saved one by id and the map-data one by its map id.
    int checked = 0;
    for (PlacePickerRow* r : screen->rows()) {
        if (r->spec().title == "Boulangerie du Lac") {
            EXPECT_TRUE(r->spec().checked);
            // Without the count the loop would pass even if no bakery row were listed.
            ++checked;
        } else {
            EXPECT_FALSE(r->spec().checked) << r->spec().title.toStdString();
        }
    }
    EXPECT_EQ(checked, 2);
    // Every recent place is nearby: the recent section has nothing to add.
    EXPECT_TRUE(screen->texts().contains("Les lieux de vos dépenses apparaîtront ici."));

    remove->click();
    ASSERT_TRUE(waitFor([&] { return host.opened->done; }));
    ASSERT_TRUE(host.opened->result);
    // A result is present but holds no place, which tells the form to drop its place. Closing with
    // Escape gives no result at all.
    EXPECT_FALSE(host.opened->result->place);
    EXPECT_EQ(host.stored().size(), 1) << "removing the place from the form deletes nothing";
}

TEST(PlacePickerScreen, FailuresLeaveThePickerUsable)
{
    PickerHost host;
    host.location->enabled = false;
    host.bakery();
    // The scripted reply has to be in place before the picker opens, as opening sends the list
    // request. It does not last: the saved places load normally in the "lac" search further down.
    host.server.script({{"method", "GET"}, {"path", "/places"}, {"status", 500}, {"body", "{}"}});
    PlacePickerScreen* screen = host.open();
    ASSERT_TRUE(screen);
    // The three texts are the location notice, the heading of the recent section and the load
    // error in place of its rows.
    ASSERT_TRUE(waitFor([&] { return settled(screen) && screen->texts().size() == 3; }));
    EXPECT_EQ(
        screen->texts(),
        QStringList({"Localisation désactivée : vous pouvez chercher un lieu ou le choisir sur la carte.",
                     "Récents", "Impossible de charger les lieux pour le moment."}));

    // Only the map-data side fails: the saved hits stand alone.
    host.server.script({{"method", "GET"}, {"path", "/places/search"}, {"status", 500}, {"body", "{}"}});
    screen->searchField()->setText(QStringLiteral("lac"));
    ASSERT_TRUE(waitFor([&] { return settled(screen) && screen->texts().contains("Mes lieux"); }));
    EXPECT_FALSE(screen->texts().contains("Autres lieux"));

    // Both sides fail: nothing found.
    host.server.script({{"method", "GET"}, {"path", "/places/search"}, {"status", 500}, {"body", "{}"}});
    host.server.script({{"method", "GET"}, {"path", "/places"}, {"status", 500}, {"body", "{}"}});
    // Both texts are set without going back to the event loop, so a search that waits for a pause
    // in typing can start for "anosy" alone. This matters because one failure is scripted for each
    // path.
    screen->searchField()->setText(QStringLiteral("lac "));
    screen->searchField()->setText(QStringLiteral("anosy"));
    ASSERT_TRUE(waitFor([&] {
        return settled(screen) && screen->texts().contains(
                                      "Aucun lieu trouvé. Essayez un autre nom ou choisissez sur la carte.");
    }));

    // A map-data hit that cannot be saved: a message, the ring goes, the picker stays; a
    // second tap while the first save runs does nothing.
    screen->searchField()->setText(QStringLiteral("pharmacie"));
    PlacePickerRow* pharmacy = nullptr;
    ASSERT_TRUE(waitFor([&] { return (pharmacy = row(screen, QStringLiteral("Pharmacie Ambohijatovo"))); }));
    // The 300 ms delay keeps the save under way long enough to see the busy row and to click it a
    // second time before the failure arrives.
    host.server.script(
        {{"method", "POST"}, {"path", "/places"}, {"status", 500}, {"body", "{}"}, {"delayMs", 300}});
    pharmacy->click();
    ASSERT_TRUE(waitFor([&] {
        // The row is looked up again on each try, so the test does not rely on the same widget
        // surviving the change to busy.
        PlacePickerRow* r = row(screen, QStringLiteral("Pharmacie Ambohijatovo"));
        return r && r->spec().busy;
    }));
    row(screen, QStringLiteral("Pharmacie Ambohijatovo"))->click();
    ASSERT_TRUE(waitFor([&] { return ZelkSnackBar::current(&host.window) != nullptr; }));
    EXPECT_EQ(ZelkSnackBar::current(&host.window)->text(), "Impossible d'enregistrer ce lieu. Réessayez.");
    EXPECT_FALSE(row(screen, QStringLiteral("Pharmacie Ambohijatovo"))->spec().busy);
    EXPECT_FALSE(host.opened->done);
    EXPECT_EQ(host.picker(), screen);
    // Just the bakery from the start. One failure was scripted, so a POST sent by the second tap
    // could have been stored and made this 2.
    EXPECT_EQ(host.stored().size(), 1) << "the second tap saved nothing";
}

TEST(PlacePickerScreen, TheMapStartsAtThePositionAndItsPlaceClosesThePicker)
{
    PickerHost host;
    host.location->fix = kBakery;
    const Place home = host.home();
    QList<std::optional<GeoPosition>> starts;
    std::optional<Place> answer;
    // The lambda reads the locals by reference at the time of the call, so changing the answer
    // later changes what the next visit to the map gives. It never suspends, and QCoro tasks start
    // at once, so it has finished using them when the call returns.
    PlacePickerScreen::setMapPicker(
        [&](QWidget*, std::optional<GeoPosition> start) -> QCoro::Task<std::optional<Place>> {
            starts.append(start);
            co_return answer;
        });
    PlacePickerScreen* screen = host.open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([&] { return settled(screen) && !screen->rows().isEmpty(); }));
    auto* map = screen->findChild<PlacePickerRow*>(QStringLiteral("placeMapAction"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->spec().title, "Choisir sur la carte");

    // Leaving the map without a place leaves the picker open.
    map->click();
    ASSERT_TRUE(waitFor([&] { return starts.size() == 1; }));
    EXPECT_EQ(starts[0], kBakery);
    // The start is recorded before the empty answer gets back to the picker. The short wait gives
    // a wrong close time to happen before the check.
    QTest::qWait(50);
    EXPECT_FALSE(host.opened->done);

    answer = home;
    screen->findChild<PlacePickerRow*>(QStringLiteral("placeMapAction"))->click();
    ASSERT_TRUE(waitFor([&] { return host.opened->done; }));
    ASSERT_TRUE(host.opened->result && host.opened->result->place);
    EXPECT_EQ(host.opened->result->place->id, home.id);
}

TEST(PlacePickerScreen, ClosingGivesNothing)
{
    PickerHost host;
    PlacePickerScreen* screen = host.open();
    ASSERT_TRUE(screen);
    // Escape goes to the search field, so this also shows that the field does not keep the key
    // from closing the sheet.
    QTest::keyClick(screen->searchField(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return host.opened->done; }));
    EXPECT_FALSE(host.opened->result);
}

// From the keyboard alone: Down from the field goes into the results and Enter
// there picks the row; Enter in the field picks the first hit, once the search
// it may have started at once has answered.
TEST(PlacePickerScreen, TheKeyboardGoesDownIntoTheHitsAndEnterPicksTheFirst)
{
    enum class Way { downThenEnter, enterInTheField };
    for (const Way way : {Way::downThenEnter, Way::enterInTheField}) {
        SCOPED_TRACE(int(way));
        // A new host for each way: the first pass closes its picker and saves the pharmacy, and
        // the second must again start with it as unsaved map data.
        PickerHost host;
        host.location->permission = LocationPermission::deniedForever;
        host.window.activateWindow();
        // Qt gives keyboard focus to widgets of the active window, so without this the focus
        // checks below could not hold.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
        KeyboardProbe keys(&host.window);
        PlacePickerScreen* screen = host.open();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(keys.waitFocusOn(screen->searchField())) << KeyboardProbe::focusName();
        if (way == Way::downThenEnter) {
            keys.type(QStringLiteral("pharmacie"));
            ASSERT_TRUE(waitFor([&] {
                // The visibility check is needed because a hidden row cannot take the focus that
                // Down is about to move.
                return settled(screen) && !screen->rows().isEmpty() && screen->rows().first()->isVisible();
            }));
            keys.press(Qt::Key_Down);
            ASSERT_EQ(KeyboardProbe::focus(), screen->rows().first()) << KeyboardProbe::focusName();
            EXPECT_EQ(screen->rows().first()->spec().title, "Pharmacie Ambohijatovo");
            keys.press(Qt::Key_Return);
        } else {
            // Enter before the pause that starts a search: the search runs now, and nothing is picked unseen.
            keys.type(QStringLiteral("pharmacie"));
            keys.press(Qt::Key_Return);
            EXPECT_FALSE(host.opened->done);
            ASSERT_TRUE(waitFor([&] { return settled(screen) && !screen->rows().isEmpty(); }));
            // Focus has to stay in the field, so that the second Enter is again the field's and
            // now picks the first hit, which is on screen.
            EXPECT_EQ(KeyboardProbe::focus(), screen->searchField());
            keys.press(Qt::Key_Return);
        }
        ASSERT_TRUE(waitFor([&] { return host.opened->done; }));
        ASSERT_TRUE(host.opened->result && host.opened->result->place);
        // Both ways end at the same map-data hit, handed back as a saved place that keeps its map
        // id.
        EXPECT_EQ(host.opened->result->place->osmId, "node/4100003");
    }
}
