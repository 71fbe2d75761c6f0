// The operation notices: each kind shows under its fixed identifier on its
// channel, so that a newer notice replaces the older one of its kind; the
// wallet's name goes into every "{walletName}" of the body.
#include "core/services/notification_service.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

// Each row holds a call and the key, channel and importance its notice must have. Only the notice
// for a deleted wallet is not of high importance.
TEST(NotificationService, EachKindShowsUnderItsFixedIdentifierAndChannel)
{
    const std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    // The service is shared by the whole process while each test installs a new platform, so with
    // both tests in one process its notices must go to the platform installed last.
    NotificationService& service = *NotificationService::instance();
    using Show = std::function<void()>;
    // The wallet calls take the title before the body, the other calls the body before the title.
    // The distinct texts "t" and "b" reveal a swap in the checks below.
    struct Case {
        Show show;
        const char* key;
        const char* channel;
        bool high;
    } cases[] = {
        {[&] { service.showWalletCreatedNotification("t", "b", "Cash"); }, "notice:0", "wallet_channel",
         true},
        {[&] { service.showWalletDeletedNotification("t", "b"); }, "notice:2", "wallet_channel", false},
        {[&] { service.showTransactionSuccessNotification("b", "t"); }, "notice:3", "transaction_channel",
         true},
        {[&] { service.showTransactionErrorNotification("b", "t"); }, "notice:4", "transaction_channel",
         true},
        {[&] { service.showBudgetSuccessNotification("b", "t"); }, "notice:5", "budget_channel", true},
        {[&] { service.showBudgetErrorNotification("b", "t"); }, "notice:6", "budget_channel", true},
        {[&] { service.showTemplateSuccessNotification("b", "t"); }, "notice:7", "template_channel", true},
        {[&] { service.showTemplateErrorNotification("b", "t"); }, "notice:8", "template_channel", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Emptied for each row, so that the count of two covers this kind alone.
        platform->notifications->shown.clear();
        // Twice: the second notice takes the place of the first.
        c.show();
        c.show();
        // The test platform lists both notices instead of replacing one. That they share a key is
        // what lets the second take the first one's place on a desktop.
        ASSERT_EQ(platform->notifications->shown.size(), 2);
        for (const DesktopNotice& notice : platform->notifications->shown) {
            EXPECT_EQ(notice.key, QString::fromLatin1(c.key));
            EXPECT_EQ(notice.channel, QString::fromLatin1(c.channel));
            EXPECT_EQ(notice.highImportance, c.high);
            EXPECT_EQ(notice.title, QStringLiteral("t"));
            EXPECT_EQ(notice.body, QStringLiteral("b"));
            EXPECT_TRUE(notice.payload.isEmpty()) << "a tap opens nothing";
        }
    }
}

TEST(NotificationService, TheWalletsNameFillsEveryPlaceholderOfTheBody)
{
    const std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    NotificationService& service = *NotificationService::instance();
    // The row with two placeholders would fail if only the first were filled; the one without any
    // must come through unchanged.
    struct Case {
        const char* body;
        const char* shown;
    } cases[] = {
        {"Votre portefeuille \"{walletName}\" a été créé avec succès !",
         "Votre portefeuille \"Épargne\" a été créé avec succès !"},
        {"{walletName} / {walletName}", "Épargne / Épargne"},
        {"Sans nom", "Sans nom"},
    };
    for (const Case& c : cases) {
        // The bodies hold accented letters in UTF-8, which fromLatin1 would garble.
        service.showWalletCreatedNotification(QStringLiteral("Portefeuille Créé"), QString::fromUtf8(c.body),
                                              QStringLiteral("Épargne"));
        ASSERT_FALSE(platform->notifications->shown.isEmpty());
        // The list is not emptied between rows, so the newest notice is the last one.
        EXPECT_EQ(platform->notifications->shown.last().body, QString::fromUtf8(c.shown));
    }
}
