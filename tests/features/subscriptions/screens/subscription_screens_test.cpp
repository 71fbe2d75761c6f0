// The subscription screens against an in-process HTTP peer that serves the
// expense history, the categories and the currencies: the list's states, the
// two sheets, the detail page and the home strip.
#include "core/localization/localization_notifier.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/subscriptions/providers/subscriptions_providers.h"
#include "features/subscriptions/screens/subscription_detail_screen.h"
#include "features/subscriptions/screens/subscription_navigation.h"
#include "features/subscriptions/screens/subscriptions_screen.h"
#include "features/subscriptions/services/subscription_reminder_service.h"
#include "features/subscriptions/services/subscription_store.h"
#include "features/subscriptions/utils/subscriptions_tutorial_keys.h"
#include "features/subscriptions/widgets/home_subscriptions_strip.h"
#include "features/subscriptions/widgets/reference_price_sheet.h"
#include "features/subscriptions/widgets/subscription_widgets.h"
#include "features/subscriptions/widgets/track_categories_sheet.h"
#include "features/transactions/models/expense_prefill.h"
#include "features/transactions/services/transaction_api_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/recording_subscription_reminders.h"
#include "support/routed_window.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/widget_queries.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/theme/motion.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/zelk_sheet.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A missing label gives an empty string instead of a crash, so a check on a label that is not
// there fails with a readable difference. A label without text looks the same; tests that must
// know the widget exists use find.
QString labelOf(const QWidget* root, const QString& name)
{
    const DeskLabel* label = find<DeskLabel>(root, name);
    return label ? label->text() : QString();
}

// Collects the texts of the descendants with this name in the order findChildren returns them, and
// tests compare that order too. A null root gives an empty list, which lets calls such as the one
// on statsRow nest a lookup that may fail.
QStringList labelsOf(const QWidget* root, const QString& name)
{
    QStringList texts;
    if (root) {
        for (const DeskLabel* label : root->findChildren<DeskLabel*>(name))
            texts.append(label->text());
    }
    return texts;
}

// One expense of the served history. The two defaults keep the common case short: an MGA payment
// without a description, so a row spells out its currency when it differs, as the 9.99 EUR one
// does.
struct Row {
    qint64 id;
    qint64 categoryId;
    QString categoryName;
    QDate day;
    double amount;
    QString devise = QStringLiteral("MGA");
    QString description = {};
};

// Builds the body of the history reply as a bare array. User 5, type 1 and wallet 3 are the same
// in each row, so expectations on MVola or on wallet 3 come from here.
QByteArray rowsJson(const QList<Row>& rows)
{
    QJsonArray array;
    for (const Row& row : rows) {
        // Both languages carry the same name, so a category reads alike whichever of the two is
        // set.
        QJsonObject category{{"id", row.categoryId},
                             {"value", QJsonObject{{"fr", row.categoryName}, {"en", row.categoryName}}},
                             {"type", "expense"},
                             {"status", "active"},
                             {"isGlobal", false}};
        // The currency travels in the wallet, not in the expense itself. A EUR row therefore keeps
        // wallet id 3 but with another devise.
        QJsonObject wallet{{"id", 3},         {"type", 1},
                           {"name", "MVola"}, {"dateCreation", "2025-01-01T00:00:00"},
                           {"userId", 5},     {"devise", row.devise},
                           {"montant", 0},    {"status", "active"}};
        array.append(QJsonObject{{"id", row.id},
                                 {"userId", 5},
                                 {"typeId", 1},
                                 {"montant", row.amount},
                                 {"description", row.description},
                                 {"dateTransaction", QDateTime(row.day, QTime(10, 0)).toString(Qt::ISODate)},
                                 {"dateCreation", QDateTime(row.day, QTime(10, 0)).toString(Qt::ISODate)},
                                 {"walletId", 3},
                                 {"categorieId", row.categoryId},
                                 {"categorie", category},
                                 {"wallet", wallet}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Builds the body of a categories reply from pairs of id and name. Both matter to the tracking
// test, because the settings store ids while the sheet lists names.
QByteArray categoriesJson(const QList<QPair<qint64, QString>>& categories)
{
    QJsonArray array;
    for (const auto& [id, name] : categories)
        array.append(QJsonObject{{"id", id},
                                 {"value", QJsonObject{{"fr", name}, {"en", name}}},
                                 {"type", "expense"},
                                 {"status", "active"},
                                 {"isGlobal", true}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Gives each test a signed-in user 5, a fake platform with its own clock, an HTTP peer, a
// recording reminder scheduler and a routed window. Waits go through waitFor because fetches,
// storage and page changes finish later. The platform is installed by a member initialiser, so it
// is in place before SetUp runs.
class SubscriptionScreens : public testing::Test, protected RoutedWindow {
  protected:
    void SetUp() override
    {
        Motion::setReduced(true);
        signInAt(peer.baseUrl(), QStringLiteral("tok"), QStringLiteral("5"));
        // These caches are static and outlive a test; without this, a history fetched by an
        // earlier test could stand in for the one served here.
        TransactionApiService::clearMemoryCaches();
        SubscriptionReminderNotifications::install(reminders);
        // A container of its own keeps provider state from carrying over between tests. It has to
        // be current before the language is set and before the router builds pages that read it.
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // The texts expected below are French, so the language is set before the window is shown.
        runTask(
            ProviderContainer::current().notifier(localizationProvider)->setLanguage(AppLanguage::french));
        ASSERT_TRUE(showRouter());
    }
    void TearDown() override
    {
        // The widgets go first, while the container they read is still there. The reminders are
        // then cancelled while the recording scheduler is still installed, and the scheduler and
        // the container are taken away after that.
        window.reset();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        TransactionApiService::clearMemoryCaches();
        runTask(SubscriptionReminderService::cancelAll());
        SubscriptionReminderNotifications::install(nullptr);
        ProviderContainer::setCurrent(nullptr);
        Motion::setReduced(false);
    }

    // Days are counted from the test clock, not from the machine's date. With months the order of
    // steps matters: day(-5).addMonths(-1) goes back five days first, and addMonths falls back to
    // the last day of a month that is too short.
    QDate day(int offset) const { return platform->clock->current.date().addDays(offset); }
    // Returns a copy as of the call, which is why the waits call it again inside their condition.
    SubscriptionsState state() const { return ProviderContainer::current().read(subscriptionsProvider); }
    // Finds a widget of type T in the open sheets, starting from the last layer, first among the
    // content's descendants and then as the content itself. Layers that are not a ZelkSheet are
    // passed over. Null means no such sheet is open, and tests wait for null to know that a sheet
    // has closed.
    template <typename T> T* sheetWidget() const
    {
        const QList<ModalLayer*> layers = ModalLayer::openOn(window.get());
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            if (auto* zelk = qobject_cast<ZelkSheet*>(*it)) {
                if (auto* found = zelk->content()->findChild<T*>())
                    return found;
                if (auto* self = qobject_cast<T*>(zelk->content()))
                    return self;
            }
        }
        return nullptr;
    }
    // The summary carries the tour's name while the screen holds the tour targets.
    QWidget* summary() const
    {
        if (QWidget* plain = find<QWidget>(page(), QStringLiteral("subscriptionsSummary")))
            return plain;
        return find<QWidget>(page(), SubscriptionsTutorialKeys::header);
    }
    // Pushes the detail route and waits until the page has something to check: the next payment
    // card for a tracked key, or the gone notice for an untracked one. Waiting for the page type
    // alone could return before either is built. A timeout gives null, so callers assert on the
    // result before using it.
    SubscriptionDetailScreen* openDetail(const QString& key)
    {
        pushSubscriptionDetailPage(key);
        SubscriptionDetailScreen* detail = nullptr;
        const bool ready = waitFor([&] {
            detail = qobject_cast<SubscriptionDetailScreen*>(page());
            return detail && detail->isVisible() &&
                   (find<QWidget>(detail, QStringLiteral("nextPaymentCard")) ||
                    find<QWidget>(detail, QStringLiteral("subscriptionGone")));
        });
        return ready ? detail : nullptr;
    }
    // Sets the reply for the history of user 5, the id signed in by SetUp. Call it before anything
    // that fetches.
    void serveHistory(const QList<Row>& rows)
    {
        peer.on("GET", "/transaction/user/5", HttpPeer::json(200, rowsJson(rows)));
    }
    // ASSERT_TRUE needs a function that returns void, so the screen is not handed back and callers
    // look it up through page(). It waits for the page, not for its data, which leaves the loading
    // state open to checks.
    void openList()
    {
        router->go(QStringLiteral("/subscriptions"));
        ASSERT_TRUE(waitFor([&] { return qobject_cast<SubscriptionsScreen*>(page()) != nullptr; }));
    }
    // A due-today, a late, an upcoming (in EUR) and an inactive subscription.
    QList<Row> fourStatuses() const
    {
        // With today as T and a monthly cycle: category 7 was last paid at T minus one month, so
        // it falls due on T; category 8 was due at T-4 and is late; category 9 comes due at T+6;
        // category 10 was last paid 160 days ago and is inactive. Changing an offset can move a
        // subscription into another section.
        return {
            {1, 7, QStringLiteral("Abonnement Spotify"), day(-28).addMonths(-1), 15000},
            {2, 7, QStringLiteral("Abonnement Spotify"), day(0).addMonths(-1), 15000},
            {3, 8, QStringLiteral("VPS"), day(-4).addMonths(-2), 30000},
            {4, 8, QStringLiteral("VPS"), day(-4).addMonths(-1), 30000},
            {5, 9, QStringLiteral("Streaming"), day(6).addMonths(-1), 9.99, QStringLiteral("EUR")},
            {6, 10, QStringLiteral("Cloud"), day(-160), 5000},
        };
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<RecordingSubscriptionReminders> reminders =
        std::make_shared<RecordingSubscriptionReminders>();
    HttpPeer peer;
};
} // namespace

TEST_F(SubscriptionScreens, AFailedFirstLoadShowsTheErrorWithARetryThatBringsTheList)
{
    // The two replies are served in turn: the first load gets the 500 and the retry gets the
    // history. The 400 ms delay holds the failure back long enough for the placeholders to be
    // seen.
    HttpPeer::Reply failure = HttpPeer::json(500, "{}");
    failure.delayMs = 400;
    peer.on("GET", "/transaction/user/5", {failure, HttpPeer::json(200, rowsJson(fourStatuses()))});
    openList();
    // Nothing known yet: placeholders while the history is fetched, never the empty view.
    EXPECT_NE(find<QWidget>(page(), QStringLiteral("subscriptionsLoading")), nullptr);
    ASSERT_TRUE(
        waitFor([&] { return find<QWidget>(page(), QStringLiteral("subscriptionsError")) != nullptr; }));
    // A failed fetch says nothing about the history, so it must not read as having no
    // subscriptions.
    EXPECT_EQ(find<QWidget>(page(), QStringLiteral("subscriptionsEmpty")), nullptr);
    EXPECT_FALSE(labelOf(page(), QStringLiteral("subscriptionsErrorText")).isEmpty());

    find<DeskButton>(page(), QStringLiteral("subscriptionsRetry"))->click();
    ASSERT_TRUE(waitFor([&] { return summary() != nullptr; }));
    EXPECT_EQ(find<QWidget>(page(), QStringLiteral("subscriptionsError")), nullptr);
}

TEST_F(SubscriptionScreens, AnEmptyHistoryShowsTheEmptyViewWhoseButtonOpensTheExpenseForm)
{
    serveHistory({});
    openList();
    ASSERT_TRUE(
        waitFor([&] { return find<QWidget>(page(), QStringLiteral("subscriptionsEmpty")) != nullptr; }));
    EXPECT_TRUE(shows(page(), QStringLiteral("Aucun abonnement suivi")));
    find<DeskButton>(page(), QStringLiteral("recordPaymentButton"))->click();
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/add-expense"); }));
    // An expense started from here carries no prefill, unlike one started from a detail page,
    // since there is no subscription to copy from.
    EXPECT_FALSE(router->pages().last().match.extra.isValid());
}

TEST_F(SubscriptionScreens, TheListSumsMonthlyCostsAndGroupsCardsByStatus)
{
    serveHistory(fourStatuses());
    openList();
    ASSERT_TRUE(waitFor([&] { return summary() != nullptr; }));
    // 15 000 for category 7 plus 30 000 for category 8 make 45 000. The 9.99 EUR is not converted
    // but gets a line of its own, and the inactive 5 000 is left out, as it is from the count of
    // 3.
    EXPECT_EQ(labelOf(page(), QStringLiteral("summaryAmount")), QStringLiteral("≈ 45 000 MGA"));
    EXPECT_EQ(labelsOf(page(), QStringLiteral("summaryOtherCurrency")),
              QStringList{QStringLiteral("+ 9.99 EUR")});
    EXPECT_EQ(labelOf(page(), QStringLiteral("summaryCount")), QStringLiteral("3 actifs"));
    // Only the due-today MGA one counts: the late one and the EUR one do not.
    EXPECT_EQ(labelOf(page(), QStringLiteral("summarySoon")), QStringLiteral("15 000 MGA sur 30 j"));
    // The four subscriptions each have a different status, so four sections appear with one card
    // each, and the card names checked below follow the same order.
    EXPECT_EQ(labelsOf(page(), QStringLiteral("sectionTitle")),
              (QStringList{QStringLiteral("Aujourd'hui"), QStringLiteral("En retard"),
                           QStringLiteral("À venir · 30 jours"), QStringLiteral("Inactifs (anciens)")}));
    EXPECT_EQ(labelsOf(page(), QStringLiteral("sectionHint")).size(), 2);
    // Cards are never squeezed: every section is as tall as its title and cards need.
    EXPECT_TRUE(waitFor([&] {
        const QList<QWidget*> sections =
            page()->findChildren<QWidget*>(QStringLiteral("subscriptionSection"));
        // A layout short of room can shrink a widget below its size hint, which would cut the
        // cards. all_of is also true for an empty list, but the titles checked above show that the
        // sections exist.
        return std::all_of(sections.begin(), sections.end(), [](const QWidget* section) {
            return section->height() >= section->sizeHint().height();
        });
    }));
    QStringList names;
    for (const SubscriptionCard* card : page()->findChildren<SubscriptionCard*>())
        names.append(card->nameText());
    EXPECT_EQ(names, (QStringList{QStringLiteral("Abonnement Spotify"), QStringLiteral("VPS"),
                                  QStringLiteral("Streaming"), QStringLiteral("Cloud")}));

    // Hiding replaces the figures but keeps the approximation sign, the plus and the period, and
    // leaves the count alone.
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    ASSERT_TRUE(waitFor(
        [&] { return labelOf(page(), QStringLiteral("summaryAmount")) == QStringLiteral("≈ ••••••"); }));
    EXPECT_EQ(labelsOf(page(), QStringLiteral("summaryOtherCurrency")),
              QStringList{QStringLiteral("+ ••••••")});
    EXPECT_EQ(labelOf(page(), QStringLiteral("summarySoon")), QStringLiteral("•••••• sur 30 j"));
    EXPECT_EQ(labelOf(page(), QStringLiteral("summaryCount")), QStringLiteral("3 actifs"));

    // The reminders switch is stored with the settings.
    auto* toggle = find<DeskSwitch>(page(), QStringLiteral("remindersSwitch"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isChecked());
    toggle->click();
    // The state in memory and the stored copy are waited for separately. The second wait reads the
    // settings of user 5 back from the store, as a later run would.
    ASSERT_TRUE(waitFor([&] { return !state().settings.remindersEnabled; }));
    ASSERT_TRUE(waitFor([&] { return !SubscriptionStore::loadSettings(5).remindersEnabled; }));
}

TEST_F(SubscriptionScreens, TrackingCategoriesIsAppliedAndStoredAtOnce)
{
    serveHistory({});
    // The first request for the user's own categories fails and the second succeeds, which drives
    // the retry. The other endpoint keeps answering 500, so the rows listed after the retry come
    // from this one alone: one failing source does not spoil the load.
    peer.on("GET", "/transaction/categories/me",
            {HttpPeer::json(500, "{}"),
             HttpPeer::json(200, categoriesJson({{7, QStringLiteral("Abonnements")},
                                                 {11, QStringLiteral("Divers")},
                                                 {12, QStringLiteral("Électricité")}}))});
    peer.on("GET", "/transaction/categories", HttpPeer::json(500, "{}"));
    openList();
    ASSERT_TRUE(
        waitFor([&] { return find<QWidget>(page(), QStringLiteral("subscriptionsEmpty")) != nullptr; }));
    qobject_cast<SubscriptionsScreen*>(page())->openTrackCategories();
    ASSERT_TRUE(waitFor([&] { return sheetWidget<TrackCategoriesSheet>() != nullptr; }));
    TrackCategoriesSheet* tracks = sheetWidget<TrackCategoriesSheet>();
    // A failed load offers a retry; the next load lists the categories.
    ASSERT_TRUE(waitFor([&] { return tracks->showsRetry(); }));
    tracks->retry();
    ASSERT_TRUE(waitFor([&] { return !tracks->rowNames().isEmpty(); }));
    EXPECT_EQ(tracks->rowNames(), (QStringList{QStringLiteral("Abonnements"), QStringLiteral("Divers"),
                                               QStringLiteral("Électricité")}));
    // Category 7 starts switched on though nothing has been toggled yet, so being tracked does not
    // rest on the user's choice alone. That is why the settings hold two lists, one of ids turned
    // on and one of ids turned off.
    EXPECT_EQ(tracks->rowStates(), (QList<bool>{true, false, false}));

    ASSERT_TRUE(tracks->toggle(QStringLiteral("Électricité")));
    ASSERT_TRUE(waitFor([&] { return state().settings.trackedCategoryIds.contains(12); }));
    // Tracked rows are listed before untracked ones, so Électricité moves above Divers once it is
    // on.
    EXPECT_EQ(tracks->rowNames(), (QStringList{QStringLiteral("Abonnements"), QStringLiteral("Électricité"),
                                               QStringLiteral("Divers")}));
    ASSERT_TRUE(tracks->toggle(QStringLiteral("Abonnements")));
    // Turning off a category that was on by default records it as ignored. It must not also sit
    // among the tracked ids, hence the next check. The one row still on is Électricité, now at the
    // top.
    ASSERT_TRUE(waitFor([&] { return state().settings.ignoredCategoryIds.contains(7); }));
    EXPECT_FALSE(state().settings.trackedCategoryIds.contains(7));
    EXPECT_EQ(tracks->rowStates(), (QList<bool>{true, false, false}));
    ASSERT_TRUE(waitFor([&] {
        // Both changes are looked for in one loaded copy, so a second write that dropped the first
        // would not pass.
        const SubscriptionSettings stored = SubscriptionStore::loadSettings(5);
        return stored.trackedCategoryIds.contains(12) && stored.ignoredCategoryIds.contains(7);
    }));

    // Capitals without accents find the accented name; blanks list everything.
    tracks->searchField()->setText(QStringLiteral(" ELECTR "));
    EXPECT_EQ(tracks->rowNames(), QStringList{QStringLiteral("Électricité")});
    tracks->searchField()->setText(QStringLiteral("   "));
    EXPECT_EQ(tracks->rowNames().size(), 3);
    tracks->searchField()->setText(QStringLiteral("zzz"));
    EXPECT_TRUE(tracks->showsNothingFound());
}

TEST_F(SubscriptionScreens, TheDetailPageShowsFiguresTrendAndEveryPayment)
{
    // One payment a month gives a monthly cycle. The amounts feed the figures below: 10 000 + 12
    // 000 + 12 000 = 34 000.
    serveHistory({
        {1, 7, QStringLiteral("Abonnement Spotify"), day(-5).addMonths(-2), 10000},
        {2, 7, QStringLiteral("Abonnement Spotify"), day(-5).addMonths(-1), 12000},
        {3, 7, QStringLiteral("Abonnement Spotify"), day(-5), 12000},
    });
    openList();
    ASSERT_TRUE(waitFor([&] { return !state().subscriptions.isEmpty(); }));
    SubscriptionDetailScreen* detail = openDetail(QStringLiteral("c7"));
    ASSERT_NE(detail, nullptr);

    EXPECT_EQ(detail->page()->titleLabel()->text(), QStringLiteral("Abonnement Spotify"));
    // The last payment was five days ago and the next falls one month after it: with a month of 31
    // days, 31 - 5 = 26. The text therefore depends on the date of the test clock.
    EXPECT_EQ(detail->page()->subtitleLabel()->text(), QStringLiteral("Mensuel · À venir · Dans 26 j"));
    EXPECT_EQ(labelOf(detail, QStringLiteral("nextHeading")), QStringLiteral("Prochain paiement"));
    // 34 000 / 3 = 11 333.3, shown without decimals. The range labels give the lowest and the
    // highest payment.
    EXPECT_EQ(labelOf(detail, QStringLiteral("nextAmount")), QStringLiteral("≈ 11 333 MGA"));
    EXPECT_EQ(labelOf(detail, QStringLiteral("rangeFrom")), QStringLiteral("de 10 000 MGA"));
    EXPECT_EQ(labelOf(detail, QStringLiteral("rangeTo")), QStringLiteral("à 12 000 MGA"));
    // The search starts at statsRow, so a label of the same name elsewhere on the page does not
    // count. The third value is the number of payments.
    EXPECT_EQ(labelsOf(find<QWidget>(detail, QStringLiteral("statsRow")), QStringLiteral("statValue")),
              (QStringList{QStringLiteral("34 000 MGA"), QStringLiteral("34 000 MGA"), QStringLiteral("3")}));
    // 12 000 after 12 000: no change, in the secondary colour.
    EXPECT_EQ(labelOf(detail, QStringLiteral("trendChange")), QStringLiteral("0,0 % vs précédent"));
    EXPECT_EQ(labelOf(detail, QStringLiteral("referenceValue")), QStringLiteral("Non défini"));
    // Newest first: the two payments of 12 000 come before the older one of 10 000.
    EXPECT_EQ(labelsOf(detail, QStringLiteral("historyAmount")),
              (QStringList{QStringLiteral("12 000 MGA"), QStringLiteral("12 000 MGA"),
                           QStringLiteral("10 000 MGA")}));
    EXPECT_EQ(labelsOf(detail, QStringLiteral("historyUnder")),
              (QStringList{QStringLiteral("MVola"), QStringLiteral("MVola"), QStringLiteral("MVola")}));

    // An expense still being sent shows at the top of the history at once.
    Transaction pending;
    // The negative id sets this expense apart from the served rows, whose ids are positive.
    // Category 7 ties it to this subscription, and today's date puts it above the payment of five
    // days ago.
    pending.id = -4;
    pending.userId = 5;
    pending.typeId = 1;
    pending.montant = 12500;
    pending.dateTransaction = QDateTime(day(0), QTime(9, 0));
    pending.dateCreation = pending.dateTransaction;
    pending.walletId = 3;
    pending.categorieId = 7;
    pending.categorie = state().subscriptions.first().category;
    // Goes straight into the service's recent transactions, with no new reply set on the peer, so
    // the page has to pick it up from there. The history then has 3 + 1 = 4 rows.
    TransactionApiService::upsertRecentTransaction(5, pending);
    ASSERT_TRUE(waitFor([&] { return labelsOf(detail, QStringLiteral("historyAmount")).size() == 4; }));
    EXPECT_EQ(labelsOf(detail, QStringLiteral("historyUnder")).first(), QStringLiteral("Envoi en cours…"));

    // Hidden amounts mask the money but not the count.
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    ASSERT_TRUE(
        waitFor([&] { return labelOf(detail, QStringLiteral("nextAmount")) == QStringLiteral("≈ ••••••"); }));
    EXPECT_EQ(labelsOf(find<QWidget>(detail, QStringLiteral("statsRow")), QStringLiteral("statValue")),
              (QStringList{kAmountMask, kAmountMask, QStringLiteral("4")}));
}

TEST_F(SubscriptionScreens, TheDetailColumnsStackBelow860AndPaidOpensThePrefilledExpense)
{
    // A single payment leaves nothing to compare, so there is no trend card. The uneven amount
    // serves the rounding check further down.
    serveHistory({{1, 7, QStringLiteral("Abonnement Spotify"), day(-5), 14999.6}});
    openList();
    ASSERT_TRUE(waitFor([&] { return !state().subscriptions.isEmpty(); }));
    SubscriptionDetailScreen* detail = openDetail(QStringLiteral("c7"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(find<QWidget>(detail, QStringLiteral("trendCard")), nullptr); // a single amount
    auto* body = find<QWidget>(detail, QStringLiteral("subscriptionDetailBody"));
    // Walks the window's width until the body has exactly `target` (a scroll bar may come and go).
    const auto bodyWidth = [&](int target) {
        for (int i = 0; i < 8 && body->width() != target; ++i) {
            const int before = body->width();
            window->resize(window->width() + target - before, 860);
            (void)QTest::qWaitFor([&] { return body->width() != before; }, 500);
        }
        return body->width() == target;
    };
    // The limit is tested from both sides: 859 stacks the columns, 860 already sets them side by
    // side.
    ASSERT_TRUE(bodyWidth(859));
    EXPECT_FALSE(detail->columnsSideBySide());
    ASSERT_TRUE(bodyWidth(860));
    EXPECT_TRUE(detail->columnsSideBySide());

    detail->recordPayment();
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/add-expense"); }));
    const ExpensePrefill prefill = router->pages().last().match.extra.value<ExpensePrefill>();
    // MGA amounts are prefilled in whole units, so 14999.6 becomes 15000. The wallet is that of
    // the payment in the history, and the description is the category name because no custom name
    // is set.
    EXPECT_EQ(prefill.amount, 15000);
    EXPECT_EQ(prefill.categoryId, std::optional<qint64>(7));
    EXPECT_EQ(prefill.walletId, std::optional<qint64>(3));
    EXPECT_EQ(prefill.description, QStringLiteral("Abonnement Spotify"));

    // This is an edited copy, so the provider's state stays as it was, and prefillFor is static
    // and needs no page. EUR keeps two decimals, 5.994 giving 5.99, and a custom name takes the
    // place of the category name.
    DetectedSubscription euro = state().subscriptions.first();
    euro.devise = QStringLiteral("EUR");
    euro.estimate = 5.994;
    euro.customName = QStringLiteral("Netflix");
    const ExpensePrefill rounded = SubscriptionDetailScreen::prefillFor(euro, QStringLiteral("en"));
    EXPECT_DOUBLE_EQ(rounded.amount, 5.99);
    EXPECT_EQ(rounded.description, QStringLiteral("Netflix"));
}

TEST_F(SubscriptionScreens, AReferencePriceIsSetShownAsARateAndReset)
{
    serveHistory({
        {1, 7, QStringLiteral("Abonnement Spotify"), day(-5).addMonths(-1), 80000},
        {2, 7, QStringLiteral("Abonnement Spotify"), day(-5), 82000},
    });
    peer.on("GET", "/wallet/devises/all",
            HttpPeer::json(
                200,
                R"([{"id":1,"symbole":"MGA","status":"active"},{"id":2,"symbole":"EUR","status":"active"},)"
                R"({"id":3,"symbole":"USD","status":"active"},{"id":4,"symbole":"BTC","status":"active"}])"));
    openList();
    ASSERT_TRUE(waitFor([&] { return !state().subscriptions.isEmpty(); }));
    SubscriptionDetailScreen* detail = openDetail(QStringLiteral("c7"));
    ASSERT_NE(detail, nullptr);

    detail->openReferencePrice();
    ASSERT_TRUE(waitFor([&] { return sheetWidget<ReferencePriceSheet>() != nullptr; }));
    ReferencePriceSheet* price = sheetWidget<ReferencePriceSheet>();
    EXPECT_EQ(price->currency(), QStringLiteral("EUR"));
    EXPECT_FALSE(price->showsSameCurrencyNote());
    EXPECT_FALSE(price->showsReset());
    // Auto names the detected cycle, monthly here because the two payments are one month apart.
    EXPECT_EQ(price->cycleChips().first(), QStringLiteral("Auto (mensuel)"));
    // The currencies come over HTTP, so the full set of chips is waited for before one is picked.
    ASSERT_TRUE(waitFor([&] { return price->currencyChips().contains(QStringLiteral("Autre…")); }));
    // A price in the currency of the payments gives no exchange rate, and the note appears. The
    // test goes back to EUR before saving.
    price->chooseCurrency(QStringLiteral("MGA"));
    EXPECT_TRUE(price->showsSameCurrencyNote());
    price->chooseCurrency(QStringLiteral("EUR"));

    // Zero is refused and the sheet stays.
    price->amountField()->setText(QStringLiteral("0"));
    price->save();
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("Prix invalide"); }));
    // The pointer is the same as before, so the sheet was not closed and opened again.
    EXPECT_EQ(sheetWidget<ReferencePriceSheet>(), price);
    EXPECT_TRUE(state().settings.referencePrices.isEmpty());

    // A decimal comma is accepted and stored as 15.99; the reopened sheet further down shows it
    // with a point.
    price->amountField()->setText(QStringLiteral("15,99"));
    price->chooseCycle(SubscriptionCycle::yearly);
    price->save();
    ASSERT_TRUE(waitFor([&] { return sheetWidget<ReferencePriceSheet>() == nullptr; }));
    // The price and the cycle sit in separate maps under the same subscription key, and one save
    // fills both.
    EXPECT_EQ(state().settings.referencePrices.value(QStringLiteral("c7")),
              (ReferencePrice{15.99, QStringLiteral("EUR")}));
    EXPECT_EQ(state().settings.cycleOverrides.value(QStringLiteral("c7")), SubscriptionCycle::yearly);
    ASSERT_TRUE(waitFor([&] {
        return labelOf(detail, QStringLiteral("referenceValue")) == QStringLiteral("15.99 EUR / an");
    }));
    // 82 000 / 15.99 = 5 128.2, shown as 5 128; the older payment gives 80 000 / 15.99 = 5 003.1.
    // The change is 82 000 / 80 000 = 1.025, hence +2,5 %.
    EXPECT_EQ(labelOf(detail, QStringLiteral("referenceLine")),
              QStringLiteral("Dernier taux : 1 € = 5 128 MGA"));
    EXPECT_EQ(labelOf(detail, QStringLiteral("referenceChange")), QStringLiteral("+2,5 %"));
    EXPECT_EQ(labelsOf(detail, QStringLiteral("historyRate")),
              (QStringList{QStringLiteral("1 € = 5 128 MGA"), QStringLiteral("1 € = 5 003 MGA")}));

    detail->openReferencePrice();
    ASSERT_TRUE(waitFor([&] { return sheetWidget<ReferencePriceSheet>() != nullptr; }));
    // The first sheet has closed, so its pointer is no longer valid and the new one is looked up.
    price = sheetWidget<ReferencePriceSheet>();
    EXPECT_EQ(price->amountField()->text(), QStringLiteral("15.99"));
    EXPECT_EQ(price->selectedCurrencyChip(), QStringLiteral("EUR"));
    EXPECT_EQ(price->selectedCycleChip(), QStringLiteral("Annuel"));
    ASSERT_TRUE(price->showsReset());
    // With true, save clears instead of storing: the field still holds 15.99, yet the price and
    // the cycle override are both removed. The rates in the history go too, since they are worked
    // out from the reference price.
    price->save(true);
    ASSERT_TRUE(waitFor([&] { return sheetWidget<ReferencePriceSheet>() == nullptr; }));
    EXPECT_TRUE(state().settings.referencePrices.isEmpty());
    EXPECT_TRUE(state().settings.cycleOverrides.isEmpty());
    ASSERT_TRUE(waitFor(
        [&] { return labelOf(detail, QStringLiteral("referenceValue")) == QStringLiteral("Non défini"); }));
    EXPECT_TRUE(labelsOf(detail, QStringLiteral("historyRate")).isEmpty());
}

TEST_F(SubscriptionScreens, StoppingTrackingAsksFirstThenLeavesTheListAndThePage)
{
    serveHistory(fourStatuses());
    openList();
    ASSERT_TRUE(waitFor([&] { return state().byKey(QStringLiteral("c8")).has_value(); }));
    SubscriptionDetailScreen* detail = openDetail(QStringLiteral("c8"));
    ASSERT_NE(detail, nullptr);

    detail->confirmStopTracking();
    ASSERT_TRUE(waitFor([&] { return confirmation() != nullptr; }));
    EXPECT_EQ(confirmation()->titleLabel()->text(), QStringLiteral("Ne plus suivre VPS ?"));
    confirmation()->cancelButton()->click();
    // Waits for isStopping to clear as well as for the dialog to go, so that the second request
    // does not start while the first is still ending.
    ASSERT_TRUE(waitFor([&] { return confirmation() == nullptr && !detail->isStopping(); }));
    EXPECT_TRUE(state().byKey(QStringLiteral("c8")).has_value());

    detail->confirmStopTracking();
    ASSERT_TRUE(waitFor([&] { return confirmation() != nullptr; }));
    confirmation()->confirmButton()->click();
    // Confirming leaves the detail page for the list, so the detail pointer is not used from here
    // on.
    ASSERT_TRUE(waitFor([&] { return qobject_cast<SubscriptionsScreen*>(page()) != nullptr; }));
    EXPECT_FALSE(state().byKey(QStringLiteral("c8")).has_value());
    // The served history still holds the VPS payments; the ignored id is what keeps them from
    // bringing the subscription back.
    EXPECT_TRUE(state().settings.ignoredCategoryIds.contains(8));

    // A page opened for a key no longer tracked says so.
    ASSERT_NE(openDetail(QStringLiteral("c8")), nullptr);
    EXPECT_NE(find<QWidget>(page(), QStringLiteral("subscriptionGone")), nullptr);
    EXPECT_TRUE(shows(page(), QStringLiteral("Cet abonnement n'est plus suivi.")));
}

TEST_F(SubscriptionScreens, TheHomeStripShowsOnlyWhatIsDueTodayOrLate)
{
    serveHistory(fourStatuses());
    // Passing true makes the cards hide their amounts, as the loop below checks, without touching
    // the hide-amounts setting.
    auto* strip = new HomeSubscriptionsStrip(true);
    window->layout()->addWidget(strip);
    // Before there is data the strip asks for no space, so the page around it shows no gap.
    EXPECT_TRUE(strip->showsNothing());
    EXPECT_EQ(strip->sizeHint(), QSize(0, 0));
    // The strip loads the stored payments; the history arrives with a refresh elsewhere.
    runTask(ProviderContainer::current().notifier(subscriptionsProvider)->refresh());
    ASSERT_TRUE(waitFor([&] { return !strip->cardNames().isEmpty(); }));
    // Streaming, due in six days, and the inactive Cloud are left out. The card due today comes
    // before the late one.
    EXPECT_EQ(strip->cardNames(), (QStringList{QStringLiteral("Abonnement Spotify"), QStringLiteral("VPS")}));
    for (const SubscriptionCard* card : strip->findChildren<SubscriptionCard*>()) {
        EXPECT_EQ(card->amountText(), kAmountMask);
        EXPECT_EQ(card->bars(), nullptr);
    }
    EXPECT_TRUE(shows(strip, QStringLiteral("Abonnements")));

    strip->openAll();
    EXPECT_EQ(ProviderContainer::current().read(planningSegmentProvider), 2);

    // Untracking both leaves nothing: the strip takes no room again.
    const std::shared_ptr<SubscriptionsNotifier> notifier =
        ProviderContainer::current().notifier(subscriptionsProvider);
    // byKey returns an optional, read here without a check because the card names above show that
    // both are still tracked.
    runTask(notifier->stopTracking(*state().byKey(QStringLiteral("c7"))));
    runTask(notifier->stopTracking(*state().byKey(QStringLiteral("c8"))));
    ASSERT_TRUE(waitFor([&] { return strip->showsNothing(); }));
    // The strip can report that it is empty before the layout has shrunk it, hence a second wait.
    ASSERT_TRUE(waitFor([&] { return strip->height() == 0; }));
}

// Home opened after a restart, the subscriptions page never opened: the strip
// loads by itself, shows what is due, and the due-day reminders are set again.
TEST_F(SubscriptionScreens, TheHomeStripLoadsByItselfOnAFreshStartAndSyncsTheReminders)
{
    // An earlier run detected the subscriptions and stored their payments.
    serveHistory(fourStatuses());
    runTask(ProviderContainer::current().notifier(subscriptionsProvider)->refresh());
    // The fresh start below relies on the stored payments, so the test waits until they are
    // written before it drops the container.
    ASSERT_TRUE(waitFor([&] { return !SubscriptionStore::loadPayments(5).isEmpty(); }));

    // A fresh start: nothing in memory, no reminder scheduled.
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    TransactionApiService::clearMemoryCaches();
    // cancelAll also forgets which content was last scheduled. Without it the same list would
    // count as already scheduled and no reminder would appear.
    runTask(SubscriptionReminderService::cancelAll());
    ASSERT_TRUE(reminders->pending.isEmpty());
    // Taken as the baseline: an equal count at the end shows that the strip made no request of its
    // own.
    const qsizetype fetches = peer.requests().size();

    auto* home = new QWidget;
    auto* column = new QVBoxLayout(home);
    auto* strip = new HomeSubscriptionsStrip(false);
    column->addWidget(strip);
    // The stretch takes the spare height, so the strip's height comes from its own content.
    column->addStretch(1);
    window->layout()->addWidget(home);
    ASSERT_TRUE(waitFor([&] { return !strip->cardNames().isEmpty(); }));
    EXPECT_EQ(strip->cardNames(), (QStringList{QStringLiteral("Abonnement Spotify"), QStringLiteral("VPS")}));
    EXPECT_TRUE(waitFor([&] { return strip->height() > 0; }));
    // Streaming is due in six days and gets a reminder whatever the time of day, so this does not
    // depend on the clock being before nine.
    ASSERT_TRUE(waitFor([&] { return !reminders->pending.isEmpty(); }));
    EXPECT_EQ(peer.requests().size(), fetches) << "the history is not fetched for the strip";
}
