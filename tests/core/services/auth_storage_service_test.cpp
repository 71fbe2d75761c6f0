/*
 * Checks the stored login session from end to end: what a save writes to secure storage, how it is
 * read back, and what a sign-out wipes from secure storage, the preferences and the attachment
 * folder on disk. The fixture installs a test platform whose maps the tests read and edit
 * directly, so an entry can be planted or inspected without going through the service. Each
 * coroutine is run to its end by runTask before the result is checked. Storage errors are planted
 * per key, to show which of them a caller sees and which one empties the store.
 */
#include "core/services/auth_storage_service.h"
#include "core/services/secure_storage_keys.h"
#include "core/utils/private_directory.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {
using Kind = SecureStorageError::Kind;

class AuthStorageServiceTest : public testing::Test {
  protected:
    // The attachment folder is on the real disk, not in the test platform, so one left by an
    // earlier test would still be there.
    void SetUp() override { PrivateDirectory::remove(PrivateDirectory::transactionFiles()); }

    // Has to stay declared before the two references, which bind to maps inside it. Members are
    // initialised in declaration order.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    QHash<QString, QString>& secure = platform->secureStorage->values;
    QHash<QString, QVariant>& prefs = platform->preferences->values;
    AuthStorageService store;
};

// ASSERT_TRUE leaves only this helper when the file cannot be opened; the calling test records the
// failure but goes on.
void writeFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("receipt");
}
} // namespace

TEST_F(AuthStorageServiceTest, SessionRoundTripAndEmptyTokenSignsOut)
{
    runTask(store.saveUserSession(QStringLiteral("ana@example.com"), QStringLiteral("Ana"), 42,
                                  QStringLiteral("tok-1")));
    EXPECT_EQ(runTask(store.getAccessToken()), QStringLiteral("tok-1"));
    EXPECT_EQ(runTask(store.getUserId()), 42);
    EXPECT_EQ(runTask(store.getUserEmail()), QStringLiteral("ana@example.com"));
    EXPECT_EQ(runTask(store.getUserFirstName()), QStringLiteral("Ana"));
    // Nothing in the call above asks for this flag: saving a session sets it, as the text "true".
    EXPECT_EQ(secure.value(QStringLiteral("is_remembered")), QStringLiteral("true"));
    EXPECT_TRUE(runTask(store.isAuthenticated()));

    // Another instance sees the same entries.
    EXPECT_EQ(runTask(AuthStorageService().getAccessToken()), QStringLiteral("tok-1"));

    // Here an empty token deletes the entry. saveUserSession differs: it stores an empty token as
    // an empty string.
    runTask(store.saveAccessToken(QString()));
    EXPECT_FALSE(secure.contains(QStringLiteral("access_token")));
    EXPECT_FALSE(runTask(store.isAuthenticated()));
}

TEST_F(AuthStorageServiceTest, SessionSavedWithoutFirstNameOrTokenKeepsTheStoredOnes)
{
    runTask(store.saveUserSession(QStringLiteral("a@x.io"), QStringLiteral("Ana"), 1, QStringLiteral("tok")));
    runTask(store.saveUserSession(QStringLiteral("b@x.io"), std::nullopt, 2));
    EXPECT_EQ(runTask(store.getUserFirstName()), QStringLiteral("Ana"));
    EXPECT_EQ(runTask(store.getAccessToken()), QStringLiteral("tok"));
    EXPECT_EQ(runTask(store.getUserEmail()), QStringLiteral("b@x.io"));
    EXPECT_EQ(runTask(store.getUserId()), 2);

    // A given empty token is written as it comes, and means signed out.
    runTask(store.saveUserSession(QStringLiteral("b@x.io"), QString(), 2, QString()));
    // The "absent" default tells a stored empty string from a missing key, which would otherwise
    // both read as empty.
    EXPECT_EQ(secure.value(QStringLiteral("access_token"), QStringLiteral("absent")), QString());
    EXPECT_EQ(secure.value(QStringLiteral("user_first_name"), QStringLiteral("absent")), QString());
    EXPECT_FALSE(runTask(store.isAuthenticated()));
}

TEST_F(AuthStorageServiceTest, UserIdIsReadOnlyFromAWholeDecimalNumber)
{
    // The whole text has to be a number that fits qint64. "12a" has a trailing letter, " 7" a
    // leading space, "4.0" a fraction, and the last one exceeds the qint64 maximum of about
    // 9.2e18.
    const struct {
        const char* stored;
        std::optional<qint64> expected;
    } cases[] = {{"42", 42},           {"12a", std::nullopt}, {"", std::nullopt},
                 {" 7", std::nullopt}, {"4.0", std::nullopt}, {"99999999999999999999", std::nullopt}};
    for (const auto& c : cases) {
        secure.insert(QStringLiteral("user_id"), QString::fromLatin1(c.stored));
        EXPECT_EQ(runTask(store.getUserId()), c.expected) << c.stored;
    }
    // A missing entry reads the same as an unusable one: no id, and no exception.
    secure.remove(QStringLiteral("user_id"));
    EXPECT_EQ(runTask(store.getUserId()), std::nullopt);
}

TEST_F(AuthStorageServiceTest, ClearSessionWipesEveryUsersCachesAndKeepsTheRest)
{
    runTask(store.saveUserSession(QStringLiteral("a@x.io"), QStringLiteral("Ana"), 7, QStringLiteral("tok")));
    secure.insert(QStringLiteral("applock_hash"), QStringLiteral("abc"));
    // The signed-in user is 7, yet the entries of user 8 and of the guest must go too, so the wipe
    // cannot build its keys from the current id.
    const QStringList wiped = {"wallets_cache_7",
                               "wallets_cache_8",
                               "recent_transactions_cache_7",
                               "budget_status_cache_7",
                               "goals_cache_7",
                               "user_profile_cache_7",
                               "home_month_summary_7",
                               "ask_zelk_messages_cache_7",
                               "ask_zelk_messages_cache_guest"};
    // Near misses: "xwallets_cache_7" and "my_goals_cache_7" contain a wiped name without starting
    // with it, and "wallets_cach_7" is one letter short. A plain substring match would delete the
    // first two.
    const QStringList kept = {"theme_mode",       "language",         "hide_amounts",
                              "xwallets_cache_7", "my_goals_cache_7", "transaction_types_cache_7",
                              "wallets_cach_7"};
    for (const QString& key : wiped + kept)
        prefs.insert(key, QStringLiteral("[]"));
    const QString files = PrivateDirectory::ensure(PrivateDirectory::transactionFiles());
    writeFile(files + QStringLiteral("/12.pdf"));

    runTask(store.clearSession());

    for (const QString& key : SecureStorageKeys::session())
        EXPECT_FALSE(secure.contains(key)) << key.toStdString();
    // The app lock entry is in secure storage but is not one of the session keys, so it outlives a
    // sign-out.
    EXPECT_EQ(secure.value(QStringLiteral("applock_hash")), QStringLiteral("abc"));
    for (const QString& key : wiped)
        EXPECT_FALSE(prefs.contains(key)) << key.toStdString();
    for (const QString& key : kept)
        EXPECT_TRUE(prefs.contains(key)) << key.toStdString();
    EXPECT_FALSE(QFileInfo::exists(files));

    // Nothing left to remove is no error.
    runTask(store.clearSession());
}

TEST_F(AuthStorageServiceTest, FailingSecureDeleteStillWipesEverythingThenReportsTheFirstError)
{
    runTask(store.saveUserSession(QStringLiteral("a@x.io"), QStringLiteral("Ana"), 7, QStringLiteral("tok")));
    // Two deletes fail with different kinds, so the kind caught below shows which failure was
    // kept. Both are planted after the save, so that the session is stored first.
    platform->secureStorage->failing.insert(QStringLiteral("user_id"), Kind::Unavailable);
    platform->secureStorage->failing.insert(QStringLiteral("user_first_name"), Kind::Other);
    prefs.insert(QStringLiteral("wallets_cache_7"), QStringLiteral("[]"));
    const QString files = PrivateDirectory::ensure(PrivateDirectory::transactionFiles());
    writeFile(files + QStringLiteral("/3.jpg"));

    try {
        runTask(store.clearSession());
        // FAIL leaves the test at once, so the checks after the catch run only when the expected
        // error was thrown.
        FAIL() << "the failed delete must be reported";
    } catch (const SecureStorageError& e) {
        EXPECT_EQ(e.kind(), Kind::Unavailable);
    }
    for (const char* key : {"access_token", "user_email", "is_remembered"})
        EXPECT_FALSE(secure.contains(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(prefs.contains(QStringLiteral("wallets_cache_7")));
    EXPECT_FALSE(QFileInfo::exists(files));
}

TEST_F(AuthStorageServiceTest, WipeRemovesALinkedAttachmentFolderWithoutFollowingIt)
{
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath(QStringLiteral("keep.txt")));
    const QString files = PrivateDirectory::transactionFiles();
    // Only the parent is created: the link itself has to take the folder's place, and QFile::link
    // fails if something already exists there.
    QDir().mkpath(QFileInfo(files).path());
    ASSERT_TRUE(QFile::link(elsewhere.path(), files));
    // A link at the folder's path is refused, not used as if it were the folder.
    EXPECT_THROW(PrivateDirectory::ensure(files), std::runtime_error);

    runTask(store.clearSession());
    // isSymLink looks at the link itself, while an existence check would follow it to its target.
    // The kept file then shows that the removal stopped at the link.
    EXPECT_FALSE(QFileInfo(files).isSymLink());
    EXPECT_TRUE(QFile::exists(elsewhere.filePath(QStringLiteral("keep.txt"))));
}

// Runs without the fixture, so it removes the folder itself as its last step.
TEST(PrivateDirectory, IsCreatedForTheOwnerOnlyAndOutsideTheSharedTemporaryFolder)
{
    const QString files = PrivateDirectory::ensure(PrivateDirectory::transactionFiles());
    // In the user's own cache folder, wherever that lives (a clone under /tmp included),
    // never directly in the shared temporary folder.
    EXPECT_TRUE(files.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u'/'));
    EXPECT_NE(QFileInfo(files).absolutePath(), QDir(QDir::tempPath()).absolutePath());
    // 0x0077 covers Qt's permission bits for the group (0x0070) and for others (0x0007); none of
    // them may be set.
    EXPECT_EQ(QFile::permissions(files) & 0x0077, 0);
    EXPECT_TRUE(PrivateDirectory::remove(files));
}

TEST_F(AuthStorageServiceTest, OnlyAnUndecodableEntryEmptiesTheStore)
{
    const struct {
        Kind kind;
        bool emptied;
    } cases[] = {{Kind::CorruptEntry, true}, {Kind::Unavailable, false}, {Kind::Other, false}};
    for (const auto& c : cases) {
        secure.clear();
        for (const QString& key : SecureStorageKeys::all())
            secure.insert(key, QStringLiteral("v"));
        // Assigning a new map, instead of inserting, also drops the failure planted by the
        // previous case.
        platform->secureStorage->failing = {{QStringLiteral("access_token"), c.kind}};

        // A failed read of the token, whatever the kind, gives no value instead of an exception,
        // and so counts as signed out.
        EXPECT_EQ(runTask(store.getAccessToken()), std::nullopt);
        EXPECT_FALSE(runTask(store.isAuthenticated()));
        // The undecodable entry itself cannot be deleted here; everything else goes.
        EXPECT_EQ(secure.size(), c.emptied ? 1 : SecureStorageKeys::all().size()) << int(c.kind);
        // Emptying after a corrupt entry goes further than clearSession, which keeps applock_hash:
        // here it is deleted with the rest.
        EXPECT_EQ(secure.contains(QStringLiteral("applock_hash")), !c.emptied);
    }
}

TEST_F(AuthStorageServiceTest, AReadOutlivesTheServiceThatStartedIt)
{
    for (const QString& key : SecureStorageKeys::all())
        secure.insert(key, QStringLiteral("v"));
    platform->secureStorage->failing = {{QStringLiteral("access_token"), Kind::CorruptEntry}};
    platform->secureStorage->readDelayMs = 50;
    auto owner = std::make_unique<AuthStorageService>();
    // The coroutine starts at the call and is suspended in the 50 ms read when the service is
    // destroyed on the next line. Whatever it does after that must not touch the service object.
    QCoro::Task<std::optional<QString>> reading = owner->getAccessToken();
    owner.reset();
    EXPECT_EQ(runTask(std::move(reading)), std::nullopt);
    // The recovery ran all the same.
    EXPECT_EQ(secure.size(), 1);
}
