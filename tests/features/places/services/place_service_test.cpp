#include "core/network/api_providers.h"
#include "core/network/http_error.h"
#include "core/providers/provider_container.h"
#include "features/places/services/place_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "support/task_failure.h"

#include <QJsonArray>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The name is fixed whatever the request says, so a test can tell whether a result was read from
// the answer or copied from what was sent.
const QByteArray kPlace = R"({"id": 7, "userId": 1, "name": "Shop", "latitude": -18.9, "longitude": 47.5})";

class PlaceServiceTest : public testing::Test {
  protected:
    void SetUp() override
    {
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
        pointAt(peer.baseUrl());
    }
    // Reads from the container at each call and keeps nothing, so a service rebuilt by the
    // container is seen at once.
    std::shared_ptr<PlaceService> service() const
    {
        return ProviderContainer::current().read(placeServiceProvider);
    }
    // The raw query of the last request, as it went on the wire.
    QByteArray lastQuery() const
    {
        const QByteArray target = peer.lastRequest().target;
        // No question mark gives an empty query. For "/places?q=pain" the mark is at 7 and the
        // text from 8 on, "q=pain", is returned.
        const qsizetype mark = target.indexOf('?');
        return mark < 0 ? QByteArray() : target.mid(mark + 1);
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
};
} // namespace

TEST_F(PlaceServiceTest, QueriesCarryTheTrimmedTextAndTheWholePositionEncoded)
{
    peer.on("GET", "/places", HttpPeer::json(200, "[]"));
    peer.on("GET", "/places/search", HttpPeer::json(200, "[]"));
    peer.on("GET", "/places/nearby", HttpPeer::json(200, "{}"));
    peer.on("GET", "/places/reverse", HttpPeer::json(200, "{}"));

    struct Case {
        std::function<QCoro::Task<void>(PlaceService&)> call;
        QByteArray path;
        QByteArray query;
    };
    // Turns tasks of different result types into one type, so that all the calls fit in one table.
    // The task is taken by value and so lives in the coroutine's frame until it is done.
    const auto ignore = [](auto task) -> QCoro::Task<void> { co_await std::move(task); };
    // The table pins three rules. Blank text drops q from the list of saved places but stays as an
    // empty q in a search. A latitude or longitude alone is left out, as half a position is no
    // position. Reserved characters are encoded: a space becomes %20, & becomes %26 and + becomes
    // %2B.
    const Case cases[] = {
        {[&](PlaceService& s) { return ignore(s.mine()); }, "/places", ""},
        {[&](PlaceService& s) { return ignore(s.mine(QStringLiteral("   "))); }, "/places", ""},
        {[&](PlaceService& s) { return ignore(s.mine(QStringLiteral(" café & thé+#1 "), -18.9)); }, "/places",
         "q=caf%C3%A9%20%26%20th%C3%A9%2B%231"},
        {[&](PlaceService& s) { return ignore(s.mine(std::nullopt, -18.8792, 47.5079)); }, "/places",
         "lat=-18.8792&lng=47.5079"},
        {[&](PlaceService& s) { return ignore(s.search(QStringLiteral("  "))); }, "/places/search", "q="},
        {[&](PlaceService& s) { return ignore(s.search(QStringLiteral("pain"), std::nullopt, 47.5)); },
         "/places/search", "q=pain"},
        {[&](PlaceService& s) { return ignore(s.search(QStringLiteral("a=b"), -18.9, 47.5)); },
         "/places/search", "q=a%3Db&lat=-18.9&lng=47.5"},
        {[&](PlaceService& s) { return ignore(s.nearby(-18.9, 47.5)); }, "/places/nearby",
         "lat=-18.9&lng=47.5"},
        {[&](PlaceService& s) { return ignore(s.reverse(0.5, -0.25)); }, "/places/reverse",
         "lat=0.5&lng=-0.25"},
    };
    for (const Case& c : cases) {
        runTask(c.call(*service()));
        EXPECT_EQ(peer.lastRequest().path.toUtf8(), c.path);
        EXPECT_EQ(lastQuery(), c.query) << c.path.toStdString();
        EXPECT_EQ(peer.lastRequest().header("Authorization"), "Bearer tok");
    }
    EXPECT_EQ(peer.lastRequest().method, "GET");
}

TEST_F(PlaceServiceTest, SaveRenameAndDeleteSendTheirBodiesAndAcceptAnySuccess)
{
    peer.on("POST", "/places", HttpPeer::json(201, kPlace));
    peer.on("PATCH", "/places/7", HttpPeer::json(200, kPlace));
    // Two replies for two deletes: an empty 204 and a 200 whose body is not JSON. Both count as
    // success, so the body of a delete must not be parsed.
    peer.on("DELETE", "/places/7",
            QList<HttpPeer::Reply>{HttpPeer::json(204, ""), HttpPeer::json(200, "not json")});

    // The blank address and the empty map id are left out of the body altogether, not sent as
    // empty strings.
    const Place saved =
        runTask(service()->save(QStringLiteral(" Shop "), QStringLiteral("   "), -18.9, 47.5, QString()));
    EXPECT_EQ(saved.id, 7);
    // Compared as raw text, so the order of the keys and the way numbers are written are pinned
    // too.
    EXPECT_EQ(peer.lastRequest().body, R"({"name":"Shop","latitude":-18.9,"longitude":47.5})");
    EXPECT_TRUE(peer.lastRequest().header("Content-Type").startsWith("application/json"));

    OsmPlace hit;
    hit.osmId = QStringLiteral("node/1");
    hit.name = QStringLiteral("Café ");
    hit.address = QStringLiteral(" Rue 1 ");
    hit.latitude = -18.91;
    hit.longitude = 47.52;
    runTask(service()->saveOsm(hit));
    EXPECT_EQ(peer.lastRequest().body,
              R"({"name":"Café","address":"Rue 1","latitude":-18.91,"longitude":47.52,"osmId":"node/1"})");

    // The answer still says "Shop" although "Boutique" was sent: the returned place is read from
    // the server's reply.
    EXPECT_EQ(runTask(service()->rename(7, QStringLiteral("  Boutique "))).name, "Shop");
    EXPECT_EQ(peer.lastRequest().method, "PATCH");
    EXPECT_EQ(peer.lastRequest().body, R"({"name":"Boutique"})");

    runTask(service()->deletePlace(7));
    runTask(service()->deletePlace(7));
    // Two saves, one rename and two deletes.
    EXPECT_EQ(peer.requests().size(), 5);

    // A position that JSON cannot carry is refused before anything goes out.
    EXPECT_TRUE(failureOf<AppException>(service()->save(QStringLiteral("x"), std::nullopt, qQNaN(), 47.5)));
    EXPECT_EQ(peer.requests().size(), 5);
}

TEST_F(PlaceServiceTest, AnswersThatDoNotReadFailOrGiveTheEmptyValue)
{
    // One readable place beside one whose id is not a whole number.
    peer.on("GET", "/places", HttpPeer::json(200, R"([{"id": 1}, {"id": "1.5"}])"));
    peer.on("GET", "/places/search", HttpPeer::json(200, R"({"osmId": "n1"})"));
    peer.on("GET", "/places/nearby", HttpPeer::json(200, R"(["x"])"));
    peer.on("GET", "/places/reverse", HttpPeer::json(200, R"(["Rue 1"])"));
    peer.on("POST", "/places", HttpPeer::json(201, "[]"));
    peer.on("PATCH", "/places/7", HttpPeer::json(200, R"({"name": "no id"})"));
    peer.on("DELETE", "/places/7", HttpPeer::json(404, R"({"message": "Place not found"})"));

    // A place that does not read is left out.
    const QList<Place> mine = runTask(service()->mine());
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine.first().id, 1);
    // A search answer has to be a list; a single object fails the call and is not taken as one
    // hit.
    EXPECT_TRUE(failureOf<AppException>(service()->search(QStringLiteral("ab"))));
    const NearbyPlaces nearby = runTask(service()->nearby(1, 2));
    // Here a list stands where an object is expected. Unlike a search, nearby gives two empty
    // lists, and reverse below gives no address.
    EXPECT_TRUE(nearby.mine.isEmpty() && nearby.around.isEmpty());
    EXPECT_FALSE(runTask(service()->reverse(1, 2)).address);
    const auto unreadSave = failureOf<AppException>(service()->save(QStringLiteral("x"), std::nullopt, 1, 2));
    ASSERT_TRUE(unreadSave);
    // The server answered 201, so this is an unreadable answer and not an error status. Callers
    // can tell the two apart by the exception type.
    EXPECT_FALSE(dynamic_cast<const HttpError*>(&*unreadSave));
    EXPECT_TRUE(failureOf<AppException>(service()->rename(7, QStringLiteral("x"))));
    const auto missing = failureOf<HttpError>(service()->deletePlace(7));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->statusCode(), 404);
}

TEST_F(PlaceServiceTest, TheServiceFollowsTheSharedClient)
{
    const auto first = service();
    EXPECT_EQ(service(), first);
    // The service depends on the shared client, so dropping the client makes the container build a
    // new service. The first one is still held here, so the new one cannot get the same address
    // and make the comparison misleading.
    ProviderContainer::current().invalidate(dioProvider);
    EXPECT_NE(service(), first);
}

TEST(PlaceServiceFlow, SavedPlacesAndLookupsOnTheStandIn)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    pointAt(server.baseUrl());
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    const auto platform = TestPlatform::install();
    platform->secureStorage->values.insert(QStringLiteral("access_token"), server.tokenFor(1));
    // The reference takes no share in the service, so the container must keep it for the whole
    // test. The same object is used on when the user changes below.
    PlaceService& places = *ProviderContainer::current().read(placeServiceProvider);

    // Map data near the default centre: search, nearby and reverse.
    const QList<OsmPlace> bakeries = runTask(places.search(QStringLiteral("boulangerie"), -18.9142, 47.5198));
    ASSERT_EQ(bakeries.size(), 1);
    EXPECT_EQ(bakeries[0].kind, "bakery");
    EXPECT_EQ(bakeries[0].distance, 0);
    // A single letter finds nothing, although the bakery's name starts with it.
    EXPECT_TRUE(runTask(places.search(QStringLiteral("b"))).isEmpty());
    EXPECT_EQ(runTask(places.search(QStringLiteral("epicerie"))).size(), 1);
    const ReverseAddress there = runTask(places.reverse(-18.9142, 47.5198));
    EXPECT_EQ(there.name, "Boulangerie du Lac");
    EXPECT_EQ(there.address, "Route du Lac, Anosy");
    // A point far from the map data gives no address, which is a normal answer and not a failure.
    EXPECT_FALSE(runTask(places.reverse(10, 10)).address);

    // Saving a hit twice keeps one place; a place of the map picker has no map id.
    const Place bakery = runTask(places.saveOsm(bakeries[0]));
    EXPECT_EQ(bakery.osmId, "node/4100002");
    EXPECT_EQ(bakery.categoryId, 1);
    EXPECT_EQ(bakery.useCount, 0);
    ASSERT_TRUE(bakery.dateCreation);
    // The second save returns the place already stored under that map id. That is why the list
    // below has two places after three saves.
    EXPECT_EQ(runTask(places.saveOsm(bakeries[0])).id, bakery.id);
    const Place home = runTask(places.save(QStringLiteral(" Maison "), QStringLiteral(" "), -18.95, 47.55));
    EXPECT_EQ(home.name, "Maison");
    EXPECT_FALSE(home.address || home.osmId);

    EXPECT_EQ(runTask(places.mine()).size(), 2);
    // The text is matched without regard to case: "LAC" finds "Boulangerie du Lac".
    const QList<Place> found = runTask(places.mine(QStringLiteral("LAC")));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id, bakery.id);
    const QList<Place> byDistance = runTask(places.mine(std::nullopt, -18.95, 47.55));
    ASSERT_EQ(byDistance.size(), 2);
    // With a position the list is sorted by distance, so the home comes before the bakery saved
    // earlier.
    EXPECT_EQ(byDistance[0].id, home.id);
    EXPECT_EQ(byDistance[0].distance, 0);
    const NearbyPlaces nearby = runTask(places.nearby(-18.9142, 47.5198));
    // The home, about 5 km away, is not near enough to be listed.
    ASSERT_EQ(nearby.mine.size(), 1);
    EXPECT_EQ(nearby.mine[0].id, bakery.id);
    EXPECT_FALSE(nearby.around.isEmpty());
    // The bakery is also among the map data around, although it is saved: nearby does not take the
    // twin out.
    EXPECT_EQ(nearby.around[0].name, "Boulangerie du Lac");

    EXPECT_EQ(runTask(places.rename(home.id, QStringLiteral(" Chez moi "))).name, "Chez moi");

    // Expenses that carry a place count as its uses, the newest one as its last use.
    for (const char* day : {"2026-03-01T09:00:00.000Z", "2026-03-10T18:30:00.000Z"}) {
        // Expenses are posted straight to the server with the place's id. The place itself is not
        // touched, so its new counts come from the expenses.
        const ServerReply expense = server.call("POST", QStringLiteral("/transaction"),
                                                {{"typeId", 1},
                                                 {"montant", 2500},
                                                 {"dateTransaction", day},
                                                 {"walletId", 1},
                                                 {"placeId", bakery.id}},
                                                server.tokenFor(1));
        ASSERT_EQ(expense.status, 201) << expense.body.toStdString();
    }
    // value(0) gives a default place when the list is empty, so a missing hit shows as a failed
    // check and not as an access past the end.
    const Place used = runTask(places.mine(QStringLiteral("lac"))).value(0);
    EXPECT_EQ(used.useCount, 2);
    EXPECT_EQ(used.lastUsedAt, QDateTime(QDate(2026, 3, 10), QTime(18, 30), Qt::UTC));
    // Without a position the bakery, used twice, comes ahead of the home, which has no uses.
    EXPECT_EQ(runTask(places.mine()).first().id, bakery.id);

    // Another user sees none of it and cannot touch it.
    platform->secureStorage->values.insert(QStringLiteral("access_token"), server.tokenFor(2));
    EXPECT_TRUE(runTask(places.mine()).isEmpty());
    // The answer is 404 and not 403, so another user does not even learn that the place exists.
    EXPECT_EQ(failureOf<HttpError>(places.rename(home.id, QStringLiteral("x")))->statusCode(), 404);
    EXPECT_EQ(failureOf<HttpError>(places.deletePlace(home.id))->statusCode(), 404);

    platform->secureStorage->values.insert(QStringLiteral("access_token"), server.tokenFor(1));
    // This script changes the status of a successful delete and nothing else: the place is really
    // gone from the list below. A script with "status" and "body" replaces the answer instead.
    server.script(
        {{"method", "DELETE"}, {"path", QStringLiteral("/places/%1").arg(home.id)}, {"successStatus", 204}});
    runTask(places.deletePlace(home.id));
    const QList<Place> left = runTask(places.mine());
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].id, bakery.id);
}

TEST(PlaceServiceFlow, TheStandInTakesTheUserFromTheTokenAndScriptsAnswers)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    const QString token = server.tokenFor(1);
    // No token gives 401. A valid token with another user's id, in the query or in the body, gives
    // 403.
    EXPECT_EQ(server.call("GET", QStringLiteral("/places")).status, 401);
    EXPECT_EQ(server.call("GET", QStringLiteral("/places?userId=2"), {}, token).status, 403);
    EXPECT_EQ(server
                  .call("POST", QStringLiteral("/places"),
                        {{"userId", 2}, {"name", "x"}, {"latitude", 1}, {"longitude", 2}}, token)
                  .status,
              403);
    // Latitudes end at 90, so 91 is refused with 400. The two calls after it get the same status
    // for a missing longitude and a missing search text.
    EXPECT_EQ(server
                  .call("POST", QStringLiteral("/places"),
                        {{"name", "x"}, {"latitude", 91}, {"longitude", 2}}, token)
                  .status,
              400);
    EXPECT_EQ(server.call("GET", QStringLiteral("/places/nearby?lat=1"), {}, token).status, 400);
    EXPECT_EQ(server.call("GET", QStringLiteral("/places/search"), {}, token).status, 400);

    // From here on the requests go through the app's service, to show how it reads the scripted
    // answers.
    pointAt(server.baseUrl());
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    const auto platform = TestPlatform::install();
    platform->secureStorage->values.insert(QStringLiteral("access_token"), token);
    PlaceService& places = *ProviderContainer::current().read(placeServiceProvider);
    // A list in which some places read keeps those, and an empty list is fine, but a list with
    // entries of which none reads fails.
    server.script(
        {{"method", "GET"}, {"path", "/places"}, {"status", 200}, {"body", R"([{"name": "no id"}])"}});
    EXPECT_TRUE(failureOf<AppException>(places.mine())) << "a list of which no place reads";
    server.script({{"method", "GET"}, {"path", "/places/search"}, {"status", 503}, {"body", "{}"}});
    // The scripted status reaches the caller unchanged, as an HttpError.
    EXPECT_EQ(failureOf<HttpError>(places.search(QStringLiteral("café")))->statusCode(), 503);
}
