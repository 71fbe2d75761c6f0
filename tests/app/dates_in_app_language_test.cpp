// Every date the app writes follows the app language, whatever area writes it
// and whatever the system's language: month and weekday names in French for a
// French user, in English for an English one.
#include "core/localization/app_locale.h"
#include "core/providers/provider_container.h"
#include "features/analytics/utils/analytics_format.h"
#include "features/ask_zelk/widgets/message_bubble.h"
#include "features/goals/utils/goal_format.h"
#include "features/home/utils/home_texts.h"
#include "features/security/utils/device_session_texts.h"
#include "features/subscriptions/utils/subscription_format.h"
#include "features/transactions/utils/desktop_history.h"
#include "features/transactions/utils/transaction_search.h"
#include "features/wallets/widgets/wallet_details_sheet.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "ui/widgets/ui_language.h"

#include <gtest/gtest.h>

namespace {
// A Thursday three days before kToday, in the same month; the weekday names expected below depend
// on it.
const QDate kDay(2026, 12, 17);
const QDate kToday(2026, 12, 20);

// For the writers that take a language code instead of the French flag.
QString code(bool french)
{
    return french ? QStringLiteral("fr") : QStringLiteral("en");
}

QString walletCreatedOn(bool french)
{
    Wallet wallet;
    wallet.id = 1;
    wallet.name = QStringLiteral("Banque");
    wallet.devise = QStringLiteral("MGA");
    wallet.dateCreation = QDateTime(kDay, QTime(12, 0));
    const WalletDetailsSheet sheet(wallet, 0, french);
    // The creation date is picked by its place, the third row, so a row added before it breaks
    // this case. If there are fewer rows, value() gives an empty text and the comparison fails
    // without reading out of range.
    return sheet.detailRows().value(2).second;
}

QString uiLanguageDate(bool french)
{
    // The root view keeps the default locale on the app language.
    const QLocale before;
    QLocale::setDefault(QLocale(french ? QLocale::French : QLocale::English));
    const QString text = UiLanguage::locale().toString(kDay, QStringLiteral("MMMM yyyy"));
    // Puts back the default that the test's loop has set; otherwise the cases after this one would
    // run under the app language and no longer show a leak from the system's.
    QLocale::setDefault(before);
    return text;
}
} // namespace

// Runs each writer in French and in English under both system languages: 11 cases, 44 comparisons.
// The wordings differ from area to area, such as the capital in "Jeudi" for the history but not
// for the search, so each case carries its own expected texts.
TEST(DatesInAppLanguage, EveryAreaWritesItsDatesInTheAppLanguage)
{
    auto platform = TestPlatform::install();
    // Made current before any writer runs and cleared at the end, so that it doesn't stay behind
    // for other tests.
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    // A system in the other language must not leak into any of them.
    const QLocale system;
    const struct {
        const char* where;
        std::function<QString(bool french)> write;
        QString french;
        QString english;
    } cases[] = {
        {"wallet details", walletCreatedOn, "17 décembre 2026", "17 December 2026"},
        {"history day", [](bool fr) { return historyDayLabel(kDay, kToday, fr); }, "Jeudi 17 décembre",
         "Thursday, December 17"},
        {"search day", [](bool fr) { return TransactionSearch::dayLabel(kDay, kToday, fr); },
         "jeudi 17 décembre", "Thursday 17 December"},
        {"goal month", [](bool fr) { return monthYear(kDay, code(fr)); }, "décembre 2026", "December 2026"},
        {"home summary", [](bool fr) { return HomeTexts::monthCaption(kDay, fr); }, "Bilan de décembre",
         "December summary"},
        {"device session", [](bool fr) { return DeviceSessionTexts::date(QDateTime(kDay, QTime(9, 0)), fr); },
         "17 déc. 2026", "Dec 17, 2026"},
        {"subscription due", [](bool fr) { return longDate(kDay, code(fr)); }, "jeudi 17 décembre",
         "Thursday, December 17"},
        {"analytics", [](bool fr) { return analyticsDate(kDay, QStringLiteral("d MMMM"), fr); },
         "17 décembre", "17 December"},
        {"assistant message",
         [](bool fr) {
             // The second date stands for now, passed in so that the result doesn't depend on the
             // day the test runs.
             return MessageBubble::formatTime(QDateTime(kDay, QTime(9, 0)), QDateTime(kToday, QTime(9, 0)),
                                              fr);
         },
         "17 déc.", "Dec 17"},
        {"pickers", uiLanguageDate, "décembre 2026", "December 2026"},
        {"the shared locale",
         [](bool fr) { return appLocale(fr).toString(kDay, QStringLiteral("dddd d MMMM")); },
         "jeudi 17 décembre", "Thursday 17 December"},
    };
    // Both languages are needed: a writer that wrongly followed the default locale would still
    // pass its French check under a French system, and only the English system would show it, and
    // the other way round.
    for (const QLocale::Language systemLanguage : {QLocale::English, QLocale::French}) {
        QLocale::setDefault(QLocale(systemLanguage));
        for (const auto& c : cases) {
            // Names the area and the system language in a failure, since the comparisons below are
            // the same lines for every case.
            SCOPED_TRACE(testing::Message() << c.where << ", system " << systemLanguage);
            EXPECT_EQ(c.write(true), c.french);
            EXPECT_EQ(c.write(false), c.english);
        }
    }
    // A failed EXPECT doesn't leave the test, so the default locale is restored even when a
    // comparison fails.
    QLocale::setDefault(system);
    ProviderContainer::setCurrent(nullptr);
}
