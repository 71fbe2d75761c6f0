// Screens of recurring operations and templates: the recurring-rules page,
// the repeat picker and its custom sheet over a page, the rule edit sheet,
// the upcoming card and the new-template sheet.
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "features/transactions/providers/recurring_transaction_providers.h"
#include "features/transactions/screens/recurring_transactions_screen.h"
#include "features/transactions/screens/widgets/create_template_sheet.h"
#include "features/transactions/screens/widgets/custom_recurrence_sheet.h"
#include "features/transactions/screens/widgets/edit_recurring_sheet.h"
#include "features/transactions/screens/widgets/recurrence_picker_sheet.h"
#include "features/transactions/screens/widgets/recurring_rule_row.h"
#include "features/transactions/screens/widgets/upcoming_transactions_card.h"
#include "features/transactions/widgets/recurrence_field.h"
#include "screenshots/screenshot_registry.h"
#include "support/recurring_samples.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desktop_backdrop.h"
#include "ui/widgets/zelk_sheet.h"

#include <QJsonArray>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Picks the text in the variant's language. The literals hold accented letters, so they are
// decoded as UTF-8.
QString tr2(const ScreenshotVariant& v, const char* french, const char* english)
{
    return QString::fromUtf8(v.french ? french : english);
}

// Builds a rule from JSON through fromJson(), so the samples pass through the model's own parsing.
// The weekdays, the day of the month and the time are the same for each rule, whatever its
// frequency; a rule that needs more is changed by the caller afterwards.
RecurringTransaction sampleRule(qint64 id, qint64 type, const char* frequency, const char* description,
                                double amount, const char* next, const char* status = "active")
{
    QJsonObject json{{"id", id},
                     {"montant", amount},
                     {"typeId", type},
                     {"type", RecurringSamples::type(type)},
                     {"walletId", 1},
                     {"wallet", RecurringSamples::wallet(1, "Mvola", "MGA")},
                     {"frequency", frequency},
                     {"interval", 1},
                     {"daysOfWeek", QJsonArray{1, 4}},
                     {"dayOfMonth", 5},
                     {"time", "08:30"},
                     {"timezone", "+03:00"},
                     {"startDate", "2026-03-01T00:00:00.000Z"},
                     {"status", status}};
    // A null description or next run leaves the key out of the JSON altogether, which differs from
    // sending an empty text.
    if (description)
        json["description"] = QString::fromUtf8(description);
    if (next)
        json["nextRunAt"] = next;
    return RecurringTransaction::fromJson(json);
}

// Seven rules covering the three types, four frequencies and three statuses. Rules 1, 2, 3, 4 and
// 6 are active, 5 is paused and 7 has ended, which gives the "5 of 7" that the page's check
// expects. The edit sheet uses the first one, so the order matters too.
QList<RecurringTransaction> sampleRules()
{
    RecurringTransaction transfer =
        sampleRule(4, 3, "monthly", "Épargne du mois", 100000, "2026-04-05T05:30:00.000Z");
    // The receiving wallet is set after parsing because sampleRule() has no argument for it. The
    // id and the wallet object must name the same wallet.
    transfer.walletReceiverId = 2;
    transfer.walletReceiver = Wallet::fromJson(RecurringSamples::wallet(2, "Épargne", "MGA"));
    RecurringTransaction paused = sampleRule(5, 1, "daily", "Taxi", 6000, nullptr, "paused");
    paused.pausedReason = QStringLiteral("WALLET_INACTIVE");
    return {sampleRule(1, 1, "monthly", "Loyer", 450000, "2026-04-05T05:30:00.000Z"),
            sampleRule(2, 2, "monthly", "Salaire", 2500000, "2026-04-05T05:30:00.000Z"),
            sampleRule(3, 1, "once", "Anniversaire de Hery", 80000, "2026-03-15T05:30:00.000Z"),
            transfer,
            paused,
            sampleRule(6, 1, "weekly", "Marché", 35000.5, "2026-03-14T05:30:00.000Z"),
            sampleRule(7, 1, "daily", "Ancien abonnement", 15000, nullptr, "ended")};
}

// Replaces the provider of the rules with the samples, so no server is needed. It has to be called
// before creating the widget that reads the provider, as both callers do.
void serveRules()
{
    ProviderContainer::current().overrideWith(
        recurringTransactionsProvider,
        [](Ref&) -> QCoro::Task<QList<RecurringTransaction>> { co_return sampleRules(); });
}

// A plain expense page that serves as the background under the sheets, or holds the given children
// as its content.
DesktopBackdrop* page(const ScreenshotVariant& v, QList<QWidget*> children = {})
{
    auto* root = new DesktopBackdrop;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 24, 0, 0);
    column->addWidget(
        new DeskPage({.title = tr2(v, "Nouvelle dépense", "New expense"), .children = children}));
    return root;
}

// Goes through the open layers from the last to the first and skips sheets whose content is of
// another type. With two sheets stacked, each can thus be found by its type; null means that none
// matches.
template <typename T> T* sheetContent(QWidget* root)
{
    const QList<ModalLayer*> layers = ModalLayer::openOn(root);
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (auto* sheet = qobject_cast<ZelkSheet*>(*it))
            if (auto* content = qobject_cast<T*>(sheet->content()))
                return content;
    }
    return nullptr;
}

// A Thursday, so it falls on one of the weekdays {1, 4} used by the weekly rules below.
const QDateTime kDate(QDate(2026, 3, 19), QTime(8, 30));
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("recurring-rules-page"),
    [](const ScreenshotVariant&) -> QWidget* {
        // The samples come first, since the screen created below reads its rules from the
        // provider.
        serveRules();
        auto* root = new DesktopBackdrop;
        auto* column = new QVBoxLayout(root);
        column->setContentsMargins(0, 24, 0, 0);
        column->addWidget(new RecurringTransactionsScreen(false));
        return root;
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* screen = root->findChild<RecurringTransactionsScreen*>();
        ASSERT_NE(screen, nullptr);
        // Paused and ended rules are listed as well, while the subtitle counts the active ones
        // apart.
        EXPECT_EQ(screen->rows().size(), 7);
        EXPECT_EQ(screen->subtitleText(), tr2(v, "5 actives sur 7", "5 of 7 active"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("recurring-upcoming-card"),
    [](const ScreenshotVariant&) -> QWidget* {
        serveRules();
        auto* card = new UpcomingTransactionsCard(std::nullopt);
        auto* root = new DesktopBackdrop;
        auto* column = new QVBoxLayout(root);
        // The wide right margin keeps the card to a narrow column, and the stretch below takes the
        // spare height so that the card is not pulled down the page.
        column->setContentsMargins(40, 40, 600, 40);
        column->addWidget(card);
        column->addStretch();
        return root;
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* card = root->findChild<UpcomingTransactionsCard*>();
        ASSERT_NE(card, nullptr);
        // The badge is not the number of rules: seven are served and it still shows 1.
        EXPECT_EQ(card->badgeCount(), 1);
    });

ZELK_SCREENSHOT(
    QStringLiteral("recurring-repeat-picker"),
    [](const ScreenshotVariant& v) -> QWidget* {
        // Two weekdays and an end date make a rule that the picker must tick as custom instead of
        // as one of its simple presets.
        RecurrenceConfig rule;
        rule.frequency = RecurrenceFrequency::weekly;
        rule.daysOfWeek = {1, 4};
        rule.endDate = QDate(2026, 12, 31);
        auto* field = new RecurrenceField(kDate, rule, true);
        QWidget* root = page(v, {field});
        // openPicker() is a coroutine, so it is started detached and the builder does not wait for
        // a choice. The timer lets the page be returned first, and having the field as context
        // cancels the call if the field is gone.
        QTimer::singleShot(0, field, [field] { startDetached(field->openPicker()); });
        return root;
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* picker = sheetContent<RecurrencePickerSheet>(root);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->tickedPreset(), RecurrencePreset::custom);
    });

ZELK_SCREENSHOT(
    QStringLiteral("recurring-custom-sheet"),
    [](const ScreenshotVariant& v) -> QWidget* {
        QWidget* root = page(v);
        // The rule is made inside the callback because that runs after this builder has returned;
        // a local captured by reference would no longer exist.
        QTimer::singleShot(0, root, [root] {
            RecurrenceConfig rule;
            rule.frequency = RecurrenceFrequency::weekly;
            rule.interval = 2;
            rule.daysOfWeek = {1, 4};
            ZelkSheet::open(new CustomRecurrenceSheet(kDate, rule), root);
        });
        return root;
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* sheet = sheetContent<CustomRecurrenceSheet>(root);
        ASSERT_NE(sheet, nullptr);
        // An interval of 2 becomes "Every 2 weeks", and days 1 and 4 are read as Monday and
        // Thursday, so weekday numbers start at Monday.
        EXPECT_EQ(sheet->summaryText(),
                  tr2(v, "Toutes les 2 semaines : lundi et jeudi", "Every 2 weeks on Monday and Thursday"));
    });

ZELK_SCREENSHOT(QStringLiteral("recurring-edit-sheet"), [](const ScreenshotVariant& v) -> QWidget* {
    QWidget* root = page(v);
    // The sheet is handed its rule directly, the monthly rent, so the provider does not have to be
    // replaced. This entry has no check after the picture.
    QTimer::singleShot(0, root, [root] { ZelkSheet::open(new EditRecurringSheet(sampleRules()[0]), root); });
    return root;
});

ZELK_SCREENSHOT(QStringLiteral("template-create-sheet"), [](const ScreenshotVariant& v) -> QWidget* {
    QWidget* root = page(v);
    QTimer::singleShot(0, root, [root] {
        // Everything the sheet offers is built in the callback and passed in: three types, one
        // category and the function that tells their kinds apart.
        QList<TransactionType> types;
        for (qint64 id : {1, 2, 3})
            types.append(TransactionType::fromJson(RecurringSamples::type(id)));
        TransactionCategory food;
        food.id = 1;
        food.value = {{QStringLiteral("fr"), QStringLiteral("Alimentation")},
                      {QStringLiteral("en"), QStringLiteral("Food")}};
        // Matches what kindOf gives for type 1, so the category belongs with the expense type.
        food.type = QStringLiteral("expense");
        ZelkSheet::open(new CreateTemplateSheet({.types = types,
                                                 .categories = {food},
                                                 .kindOf =
                                                     [](qint64 id) {
                                                         // Type 2 is income and type 3 a transfer; any other
                                                         // id, 1 included, counts as an expense.
                                                         return id == 2   ? QStringLiteral("income")
                                                                : id == 3 ? QStringLiteral("transfer")
                                                                          : QStringLiteral("expense");
                                                     }}),
                        root);
    });
    return root;
});
