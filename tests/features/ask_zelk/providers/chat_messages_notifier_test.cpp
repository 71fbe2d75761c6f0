/*
 * Tests the chat's message list together with its cache, its socket channel and the HTTP calls
 * behind it, with a local peer as the server. Events are injected by calling the socket's
 * callbacks or the notifier's methods directly, and the result is read from the providers and the
 * stored preferences. Cache writes and loads run as coroutines, so their effects are polled for.
 * The last tests end the session at awkward moments, to show that old state neither writes nor
 * listens any more.
 */
#include "core/platform/platform_registry.h"
#include "core/services/in_app_notification_refresh.h"
#include "core/services/session_generation.h"
#include "core/services/session_resets.h"
#include "core/utils/app_exception.h"
#include "features/ask_zelk/assistant_test_session.h"
#include "features/ask_zelk/providers/ask_zelk_providers.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/task_failure.h"

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// Ends in 7, the user that startAssistantSession signs in.
const QString kCacheKey = QStringLiteral("ask_zelk_messages_cache_7");

// Writes down the calls in order instead of refreshing anything, so a test can check both their
// number and their sequence.
class RecordingRefresh : public InAppNotificationRefresh {
  public:
    QCoro::Task<void> refresh(qint64 userId) override
    {
        calls << QStringLiteral("refresh %1").arg(userId);
        co_return;
    }
    void invalidateUnreadNotifications(qint64 userId) override
    {
        calls << QStringLiteral("unread list %1").arg(userId);
    }
    void invalidateUnreadCount() override { calls << QStringLiteral("unread count"); }
    QStringList calls;
};

// The minute sets the creation time, which lets a test choose the order of messages apart from
// their ids.
ZelkMessage message(qint64 id, const QString& sender, int minute, const QString& content = "texte")
{
    ZelkMessage m;
    m.id = id;
    m.conversationId = 12;
    m.senderId = sender;
    m.content = content;
    m.createdAt = QDateTime(QDate(2026, 3, 1), QTime(10, minute), Qt::UTC);
    return m;
}

// The server's answer for a page: a bare JSON array of messages in the order given.
QByteArray page(const QList<ZelkMessage>& messages)
{
    QJsonArray array;
    for (const ZelkMessage& m : messages)
        array.append(m.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<qint64> ids(const QList<ZelkMessage>& messages)
{
    QList<qint64> result;
    for (const ZelkMessage& m : messages)
        result << m.id;
    return result;
}

class ChatMessagesNotifierTest : public testing::Test {
  protected:
    void SetUp() override
    {
        startAssistantSession(*platform, peer.baseUrl());
        // Must follow startAssistantSession, which installs a new container; an override made
        // before it would be lost with the old one.
        ProviderContainer::current().overrideWith(inAppNotificationRefreshProvider,
                                                  [this](Ref&) { return refresh; });
    }
    void TearDown() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }

    std::shared_ptr<ChatMessagesNotifier> notifier()
    {
        return ProviderContainer::current().notifier(chatMessagesProvider);
    }
    // Reads through the container each time, so it shows the current notifier's list even after
    // the provider was rebuilt.
    QList<ZelkMessage> list() { return ProviderContainer::current().read(chatMessagesProvider); }
    bool typing() { return ProviderContainer::current().read(zelkTypingProvider); }
    std::shared_ptr<AskZelkSocketService> socket()
    {
        return ProviderContainer::current().read(askZelkSocketServiceProvider);
    }
    // The cache is a list of strings, one JSON text per message. A missing key reads as an empty
    // list here.
    QList<qint64> cachedIds() const
    {
        QList<qint64> result;
        for (const QString& text : platform->preferences->getStringList(kCacheKey).value_or(QStringList()))
            result << QJsonDocument::fromJson(text.toUtf8()).object().value("id").toInteger();
        return result;
    }
    // Compares ids in order, so it also fails when the right messages are stored in the wrong
    // sequence.
    bool waitForCache(const QList<qint64>& expected) const
    {
        return QTest::qWaitFor([&] { return cachedIds() == expected; }, 5000);
    }

    HttpPeer peer;
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<RecordingRefresh> refresh = std::make_shared<RecordingRefresh>();
};
} // namespace

TEST_F(ChatMessagesNotifierTest, StartsFromTheUsersCacheAndWritesEveryChangeBack)
{
    platform->preferences->setValue(kCacheKey,
                                    QStringList{QString::fromUtf8(message(1, "7", 0).toJsonText()),
                                                QString::fromUtf8(message(2, "zelk", 1).toJsonText())});
    // Building the notifier is what starts the cache read, so the stored messages have to be in
    // place before.
    notifier();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list().size() == 2; }, 5000));

    notifier()->onMessageReceived(message(3, "7", 2));
    EXPECT_TRUE(waitForCache({1, 2, 3}));
    // An initial page replaces the list instead of being merged: the three earlier messages leave
    // both the list and the cache.
    notifier()->loadInitialMessages({message(5, "7", 5)});
    EXPECT_EQ(ids(list()), QList<qint64>{5});
    EXPECT_TRUE(waitForCache({5}));
}

TEST_F(ChatMessagesNotifierTest, AnUnreadableCacheStartsEmptyAndAPageIsNotOverwrittenByTheCache)
{
    // The first entry is valid and the second has a text as its id. One bad entry discards the
    // whole cache, not just itself.
    platform->preferences->setValue(
        kCacheKey, QStringList{QString::fromUtf8(message(1, "7", 0).toJsonText()), R"({"id":"two"})"});
    auto chat = notifier();
    // Nothing is expected to change, so there is no condition to wait for, just time for a wrong
    // result to show.
    QTest::qWait(50);
    EXPECT_TRUE(list().isEmpty());

    // A page that arrives before the cache read ends is newer than the cache.
    ProviderContainer::current().invalidate(chatMessagesProvider);
    platform->preferences->setValue(kCacheKey,
                                    QStringList{QString::fromUtf8(message(1, "7", 0).toJsonText())});
    // The page is handed over right after the rebuild, before the event loop runs again. Message 1
    // from the cache must not replace it or join it.
    notifier()->loadInitialMessages({message(8, "7", 8)});
    QTest::qWait(50);
    EXPECT_EQ(ids(list()), QList<qint64>{8});
}

TEST_F(ChatMessagesNotifierTest, ANewAssistantMessageStopsTypingAndRefreshesNotificationsOnce)
{
    // The notifier has to exist first, as it is what sets the callbacks on the socket.
    auto chat = notifier();
    socket()->onZelkTyping(true);
    EXPECT_TRUE(typing());

    chat->onMessageReceived(message(1, "7", 0));
    // The user's own message does not end the assistant's typing, and the call count below shows
    // that it refreshes nothing either.
    EXPECT_TRUE(typing());
    chat->onMessageReceived(message(2, "zelk", 1, "Réponse"));
    EXPECT_FALSE(typing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return refresh->calls.size() == 3; }, 5000));
    EXPECT_EQ(refresh->calls, (QStringList{"refresh 7", "unread list 7", "unread count"}));

    // The same id again changes nothing, even with other content.
    chat->onMessageReceived(message(2, "zelk", 1, "Autre"));
    QTest::qWait(50);
    EXPECT_EQ(ids(list()), (QList<qint64>{1, 2}));
    // A repeated id is dropped, not treated as an edit; new content arrives through a page from
    // the server instead, as in the reconnection test.
    EXPECT_EQ(list().last().content, QStringLiteral("Réponse"));
    EXPECT_EQ(refresh->calls.size(), 3);
}

TEST_F(ChatMessagesNotifierTest, TheTypingFlagFallsBackAfterTheLastTrue)
{
    auto chat = notifier();
    // Shorter than the two waits together but longer than one. A timer that was not restarted by
    // the second true would have cleared the flag before the check.
    chat->typingTimeout = 1000ms;
    socket()->onZelkTyping(true);
    QTest::qWait(600);
    socket()->onZelkTyping(true);
    QTest::qWait(600);
    EXPECT_TRUE(typing()); // 1.2 s after the first true, 0.6 s after the second
    EXPECT_TRUE(QTest::qWaitFor([&] { return !typing(); }, 5000));
}

TEST_F(ChatMessagesNotifierTest, AReconnectionMergesTheNewestPageWithTheServerWinning)
{
    peer.on("GET", "/ask-zelk/conversation",
            HttpPeer::json(200, R"({"id":12,"userId":7,"createdAt":"2026-03-01T09:00:00Z"})"));
    ZelkMessage edited = message(2, "zelk", 2, "modifié");
    // The page is out of order, has a newer text for message 2 and lacks message 1. Messages 3 and
    // 4 share a minute and are expected in the order of their ids.
    peer.on("GET", "/ask-zelk/conversation/12/messages",
            HttpPeer::json(200, page({message(4, "7", 3), edited, message(3, "7", 3)})));
    // The conversation is loaded before the reconnection, whose page is requested under its id 12.
    runTask(ProviderContainer::current().future(conversationProvider));
    auto chat = notifier();
    chat->loadInitialMessages({message(1, "7", 1), message(2, "zelk", 2)});

    emit socket()->onReconnected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list().size() == 4; }, 5000));
    // Message 1 is kept although the page does not hold it: a merge adds and updates but does not
    // remove.
    EXPECT_EQ(ids(list()), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(list().at(1).content, QStringLiteral("modifié"));
    EXPECT_TRUE(waitForCache({1, 2, 3, 4}));
}

TEST_F(ChatMessagesNotifierTest, OlderPagesGoInFrontWithoutDuplicates)
{
    auto chat = notifier();
    chat->loadInitialMessages({message(5, "7", 5), message(6, "zelk", 6)});
    ASSERT_TRUE(waitForCache({5, 6}));
    int changes = 0;
    const Subscription counting = chat->listen([&](const auto&, const auto&) { ++changes; });

    // A page of known messages and an empty page bring nothing new, so listeners must not be told
    // of a change.
    chat->prependOlder({message(5, "7", 5), message(6, "zelk", 6)});
    chat->prependOlder({});
    EXPECT_EQ(changes, 0);
    // Message 5 is already in the list and is skipped in the middle of the page; 2 and 3 keep
    // their order in front of it.
    chat->prependOlder({message(2, "7", 2), message(5, "7", 5), message(3, "zelk", 3)});
    EXPECT_EQ(ids(list()), (QList<qint64>{2, 3, 5, 6}));
    EXPECT_TRUE(waitForCache({2, 3, 5, 6}));
}

TEST_F(ChatMessagesNotifierTest, ReactionEventsKeepEveryOtherFieldAndIgnoreBadPayloads)
{
    auto chat = notifier();
    // Type and data differ from their defaults, so an update that rebuilt the message from a few
    // fields would be noticed.
    ZelkMessage recap = message(1, "zelk", 1, "Récap");
    recap.type = "recap";
    recap.data = QJsonObject{{"period", "month"}};
    chat->loadInitialMessages({recap, message(2, "7", 2)});
    const QJsonObject reaction{{"id", 40},
                               {"messageId", 1},
                               {"reactorId", "7"},
                               {"emoji", "like"},
                               {"createdAt", "2026-03-01T10:05:00Z"}};

    chat->onReactionUpdated({{"messageId", 1}, {"reaction", reaction}});
    chat->onReactionUpdated({{"messageId", 1}, {"reaction", reaction}}); // same reaction id
    QJsonObject noEmoji = reaction;
    noEmoji.insert("emoji", QJsonValue::Null);
    chat->onReactionUpdated({{"messageId", 1}, {"reaction", noEmoji}});
    // The message id must be a number: the text "1" is ignored, not converted.
    chat->onReactionUpdated({{"messageId", "1"}, {"reaction", reaction}});
    // Four events and one reaction: the repeat, the null emoji and the text id add nothing.
    ASSERT_EQ(list().first().reactions.size(), 1);
    EXPECT_EQ(list().first().data, recap.data);
    EXPECT_EQ(list().first().type, "recap");

    chat->onReactionRemoved({{"messageId", 1}, {"emoji", "like"}, {"reactorId", 7}}); // a number
    // Removal compares the reactor id as text, so the number 7 matches nothing, although reading a
    // whole reaction would accept it.
    EXPECT_EQ(list().first().reactions.size(), 1);
    chat->onReactionRemoved({{"messageId", 1}, {"emoji", "love"}, {"reactorId", "7"}});
    // The emoji has to match as well as the reactor, otherwise removing one kind would take away
    // another.
    EXPECT_EQ(list().first().reactions.size(), 1);
    chat->onReactionRemoved({{"messageId", 1}, {"emoji", "like"}, {"reactorId", "7"}});
    EXPECT_TRUE(list().first().reactions.isEmpty());
    EXPECT_EQ(list().first().data, recap.data);
}

TEST_F(ChatMessagesNotifierTest, DeletionsAskTheServerFirst)
{
    // The delay keeps the first deletion of message 2 under way while the second one is asked for.
    HttpPeer::Reply slowOk = HttpPeer::json(200, "{}");
    slowOk.delayMs = 200;
    peer.on("DELETE", "/ask-zelk/message/2", slowOk);
    peer.on("DELETE", "/ask-zelk/message/3", HttpPeer::json(200, "{}"));
    peer.on("DELETE", "/ask-zelk/message/4", HttpPeer::json(500, "{}"));
    auto chat = notifier();
    ZelkMessage flagged = message(5, "7", 5);
    flagged.deletedForUser = true;
    chat->loadInitialMessages(
        {message(1, "7", 1), message(2, "zelk", 2), message(3, "7", 3), message(4, "7", 4), flagged});

    const auto refused = failureOf<AppException>(chat->deleteMessage(4, true));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), "Failed to delete message: 500");
    // The refused message is still there, which shows that the list is changed after the server's
    // answer and not before it.
    EXPECT_EQ(ids(list()), (QList<qint64>{1, 2, 3, 4, 5}));

    // A QCoro task starts running when it is created, so this request is already out before the
    // next call. Both tasks must finish without an error.
    QCoro::Task<void> repeated = chat->deleteMessage(2, true);
    runTask(chat->deleteMessage(2, true));
    runTask(std::move(repeated));
    // A deletion for everyone takes out message 2 alone; the flagged message 5 stays.
    EXPECT_EQ(ids(list()), (QList<qint64>{1, 3, 4, 5}));
    // For the user only: every message deleted for the user leaves too.
    runTask(chat->deleteMessage(3, false));
    // Message 5 goes together with 3 because it already carried the flag.
    EXPECT_EQ(ids(list()), (QList<qint64>{1, 4}));
    EXPECT_TRUE(waitForCache({1, 4}));
    // Two calls for the same message must share one request.
    int deletes = 0;
    for (const HttpPeer::Request& request : peer.requests())
        deletes += request.method == "DELETE" && request.path == u"/ask-zelk/message/2";
    EXPECT_EQ(deletes, 1);
}

TEST_F(ChatMessagesNotifierTest, WithoutATokenTheConversationFailsWithoutARequest)
{
    platform->secureStorage->values.insert("access_token", "");
    const auto failure = failureOf<AppException>(ProviderContainer::current().future(conversationProvider));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message(), "AUTH_REQUIRED");
    // The failure comes before the network: the peer has seen no call at all.
    EXPECT_TRUE(peer.requests().isEmpty());
}

TEST(MessageCacheService, UsesTheGuestKeyWithoutAUserAndClearsEveryAssistantCache)
{
    auto platform = TestPlatform::install();
    MessageCacheService cache;
    // No user id is stored in this test, so the messages go under the guest key.
    runTask(cache.saveMessages({message(1, "zelk", 1)}));
    EXPECT_TRUE(platform->preferences->contains("ask_zelk_messages_cache_guest"));
    // The user id is read once: a later sign-in does not move this cache.
    platform->secureStorage->values.insert("user_id", "7");
    runTask(cache.saveMessages({message(2, "zelk", 1)}));
    EXPECT_FALSE(platform->preferences->contains(kCacheKey));
    // The second save replaced the first, under the guest key the service settled on at the start.
    EXPECT_EQ(ids(runTask(cache.loadMessages())), QList<qint64>{2});

    // A new service reads the user id afresh and writes under user 7, so two caches exist when
    // they are cleared.
    runTask(MessageCacheService().saveMessages({message(3, "zelk", 1)}));
    // A setting that has nothing to do with the assistant, which must survive the clearing.
    platform->preferences->setValue("language_code", "en");
    MessageCacheService::clearAllCaches(platform->preferences.get());
    EXPECT_EQ(platform->preferences->keys(), QStringList{"language_code"});
}

TEST(MessageCacheService, DropsAWriteThatStartsAfterTheSessionChanged)
{
    auto platform = TestPlatform::install();
    platform->secureStorage->values.insert("user_id", "7");
    MessageCacheService cache;
    runTask(cache.saveMessages({message(1, "zelk", 1)}));
    // Moves to a new session while the service still belongs to the old one.
    SessionGeneration::bump();
    runTask(cache.saveMessages({message(1, "zelk", 1), message(2, "zelk", 2)}));
    // One message, not two: the later write was dropped, and what was stored before the change is
    // left alone.
    EXPECT_EQ(platform->preferences->getStringList(kCacheKey)->size(), 1);
}

// A keyring that answers after a while, as a real one may.
class SlowSecureStorage : public MemorySecureStorage {
  public:
    // Suspends before reading, so whoever needs the user id is left waiting while the test goes
    // on.
    QCoro::Task<std::optional<QString>> read(const QString& key) override
    {
        co_await QCoro::sleepFor(50ms);
        co_return co_await MemorySecureStorage::read(key);
    }
};

TEST_F(ChatMessagesNotifierTest, AWriteWaitingForTheUserEndsSafelyAfterASessionEnd)
{
    auto slow = std::make_shared<SlowSecureStorage>();
    // Takes over the stored sign-in, so the slow storage differs in timing alone.
    slow->values = platform->secureStorage->values;
    platform->secureStorage = slow;
    // The registry is built again so that code going through Platform gets the slow storage.
    Platform::install(platform->registry());
    // The first read of the user's id is still waited for when the write starts.
    notifier()->loadInitialMessages({message(1, "7", 1)});
    // Comes while the write is still suspended in the 50 ms read; the 200 ms wait that follows
    // lets it resume and finish.
    SessionResets::run();
    QTest::qWait(200);
    EXPECT_TRUE(cachedIds().isEmpty()) << "the write of the ended session is dropped";
}

TEST_F(ChatMessagesNotifierTest, ASessionEndClosesTheChannelAndRebuildsTheChatOnANewOne)
{
    auto chat = notifier();
    // Kept so that the old channel can still be examined once the container has let go of it.
    const std::shared_ptr<AskZelkSocketService> before = socket();
    chat->loadInitialMessages({message(1, "7", 1)});
    // Set to true so that the false expected afterwards can come just from the reset.
    ProviderContainer::current().notifier(zelkTypingProvider)->set(true);

    SessionResets::run();
    EXPECT_TRUE(before->isDisposed());
    // The callback is cleared, so a late event on the old channel cannot reach the chat state that
    // was set up with it.
    EXPECT_FALSE(before->onMessageReceived);
    EXPECT_NE(socket(), before);
    EXPECT_FALSE(typing());
    EXPECT_NE(notifier(), chat);
    EXPECT_TRUE(socket()->onMessageReceived); // the new chat state listens to the new channel
}
