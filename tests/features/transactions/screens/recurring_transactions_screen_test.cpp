#include "core/providers/provider_container.h"
#include "features/transactions/providers/recurring_transaction_providers.h"
#include "features/transactions/screens/recurring_transactions_screen.h"
#include "features/transactions/screens/widgets/edit_recurring_sheet.h"
#include "features/transactions/screens/widgets/filled_text_field.h"
#include "features/transactions/screens/widgets/recurring_rule_row.h"
#include "features/transactions/services/recurring_transaction_service.h"
#include "support/http_peer.h"
#include "support/layer_host.h"
#include "support/recurring_samples.h"
#include "support/run_task.h"
#include "support/scoped_time_zone.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_cell_text.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_row.h"
#include "ui/kit/desk_switch.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
// Carried explicitly by the start date given to the service, so that 08:30 there is a wall time in
// this zone whatever the process default is.
const QTimeZone kTana("Indian/Antananarivo");

// A host window with a new provider container, so that nothing held by one test's providers
// reaches the next. The destructor body runs before the base class is destroyed, so the container
// is cleared while the window and the screens on it still exist.
struct ScreenHost : LayerHost {
    ScopedTimeZone zone{"Indian/Antananarivo"};
    ScreenHost() { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    ~ScreenHost() { ProviderContainer::setCurrent(nullptr); }

    // The window is the screen's parent and deletes it, so a test can open a second screen beside
    // the first. The load is still running on return: wait for a content state before reading
    // rows.
    RecurringTransactionsScreen* open(bool plannedOnly)
    {
        auto* screen = new RecurringTransactionsScreen(plannedOnly, &window);
        screen->setGeometry(window.rect());
        screen->show();
        return screen;
    }
    // Finds the first open sheet whose content is of the type asked for; layers that are no sheet,
    // or hold something else, fail the casts and are passed over. The result is null when none
    // matches, so assert on it before use.
    template <typename Content> Content* sheet() const
    {
        for (ModalLayer* layer : ModalLayer::openOn(&window)) {
            if (auto* s = qobject_cast<ZelkSheet*>(layer))
                if (auto* content = qobject_cast<Content*>(s->content()))
                    return content;
        }
        return nullptr;
    }
};

// Turns the event loop until the condition holds, for 15 seconds at most. A timeout gives false
// and stops nothing by itself, hence the ASSERT_TRUE around the calls.
bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 15000);
}

using RecurringSamples::type;
using RecurringSamples::wallet;

// The fields common to the canned rules: 1 500 at 07:05, offset +03:00, with the wallet given by
// its id alone. Description, category, wallet object and next run are left out; a test adds the
// ones it needs, and the missing ones make the row use its fallback texts.
QJsonObject rule(qint64 id, qint64 typeId, const QString& frequency, const QString& status)
{
    return {{"id", id},
            {"montant", 1500},
            {"typeId", typeId},
            {"type", type(typeId)},
            {"walletId", 1},
            {"frequency", frequency},
            {"interval", 1},
            {"time", "07:05"},
            {"timezone", "+03:00"},
            {"startDate", "2026-03-01T00:00:00.000Z"},
            {"status", status}};
}

// Answers 200 with the rules as one JSON array, in the order given, which is also the order in
// which the tests read the rows.
HttpPeer::Reply list(const QList<QJsonObject>& rules)
{
    QJsonArray array;
    for (const QJsonObject& r : rules)
        array.append(r);
    return HttpPeer::json(200, QJsonDocument(array).toJson(QJsonDocument::Compact));
}
} // namespace

// Six rules, each covering another case of the row's texts, are loaded once in full and then
// through the planned-only screen. Rules 1, 5 and 6 are active, which gives "3 actives sur 6".
TEST(RecurringTransactionsScreen, ShowsEachRuleAsItsStatusKindAndWalletSay)
{
    ScreenHost host;
    HttpPeer peer;
    pointAt(peer.baseUrl());
    host.platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("token-1"));

    QJsonObject today = rule(1, 1, "once", "active");
    today["description"] = "Loyer";
    today["nextRunAt"] = "2026-03-14T04:05:00.000Z"; // 07:05 in Antananarivo
    // The empty currency is deliberate input: the amount of this row must still end in MGA.
    today["wallet"] = wallet(1, "Espèces", "");
    QJsonObject walletOff = rule(2, 2, "weekly", "paused");
    walletOff["daysOfWeek"] = QJsonArray{1};
    // With this reason the row names the disabled wallet, in red; rule 3 is paused without a
    // reason and reads a muted "En pause".
    walletOff["pausedReason"] = "WALLET_INACTIVE";
    walletOff["wallet"] = wallet(1, "Banque", "EUR");
    QJsonObject paused = rule(3, 1, "daily", "paused");
    QJsonObject ended = rule(4, 1, "monthly", "ended");
    ended["dayOfMonth"] = 5;
    QJsonObject transfer = rule(5, 3, "daily", "active");
    // Only the receiving wallet comes as an object, so the row has no name to put before the arrow
    // and its second line starts with " → ".
    transfer["walletReceiverId"] = 9;
    transfer["walletReceiver"] = wallet(9, "Épargne", "MGA");
    transfer["montant"] = 1234567.891;
    QJsonObject yesterday = rule(6, 1, "daily", "active");
    // 04:05 UTC is 07:05 in Antananarivo, on the day before the test's today, so the row gives a
    // weekday and a date in place of "Aujourd'hui".
    yesterday["nextRunAt"] = "2026-03-13T04:05:00.000Z";
    yesterday["categorie"] = QJsonObject{{"id", 4},
                                         {"value", QJsonObject{{"fr", "Santé"}, {"en", "Health"}}},
                                         {"type", "expense"},
                                         {"status", "active"}};
    peer.on("GET", QStringLiteral("/recurring-transaction"),
            list({today, walletOff, paused, ended, transfer, yesterday}));

    RecurringTransactionsScreen* screen = host.open(false);
    // Read before the event loop has turned, so the answer cannot have been handled yet.
    EXPECT_EQ(screen->content(), RecurringTransactionsScreen::Content::loading);
    ASSERT_TRUE(waitFor([&] { return screen->content() == RecurringTransactionsScreen::Content::table; }));
    EXPECT_EQ(screen->titleText(), QStringLiteral("Opérations récurrentes"));
    EXPECT_EQ(screen->subtitleText(), QStringLiteral("3 actives sur 6"));
    const QList<RecurringRuleRow*> rows = screen->rows();
    // A fatal check, because the lines below index the rows up to 5.
    ASSERT_EQ(rows.size(), 6);

    EXPECT_EQ(rows[0]->operationCell()->spec().text, QStringLiteral("Loyer"));
    EXPECT_EQ(rows[0]->operationCell()->spec().secondary, QStringLiteral("Espèces"));
    EXPECT_EQ(rows[0]->repeatCell()->spec().text, QStringLiteral("Une seule fois à 07:05"));
    EXPECT_EQ(rows[0]->nextCell()->spec().text, QStringLiteral("Aujourd'hui à 07:05"));
    EXPECT_EQ(rows[0]->amountCell()->spec().text, QStringLiteral("-1 500 MGA"))
        << "a wallet without currency";

    EXPECT_EQ(rows[1]->nextCell()->spec().text, QStringLiteral("En pause : portefeuille désactivé"));
    EXPECT_EQ(rows[1]->nextCell()->spec().color, QColor(0xFFEF4444));
    // Type 2 puts a plus before the amount where type 1 puts a minus; the transfer of type 3
    // further down has no sign.
    EXPECT_EQ(rows[1]->amountCell()->spec().text, QStringLiteral("+1 500 EUR"));
    // With neither description nor category the row falls back to the name of its type, here
    // "Revenu" and for rule 3 "Dépense".
    EXPECT_EQ(rows[1]->operationCell()->spec().text, QStringLiteral("Revenu"));
    EXPECT_FALSE(rows[1]->activeSwitch()->isOn());

    EXPECT_EQ(rows[2]->nextCell()->spec().text, QStringLiteral("En pause"));
    EXPECT_TRUE(rows[2]->nextCell()->spec().muted);
    EXPECT_EQ(rows[2]->operationCell()->spec().text, QStringLiteral("Dépense"));
    EXPECT_TRUE(rows[2]->operationCell()->spec().secondary.isEmpty());

    // An ended rule cannot be switched on again, so its switch is disabled as well as off; a
    // paused one is merely off.
    EXPECT_EQ(rows[3]->nextCell()->spec().text, QStringLiteral("Terminée"));
    EXPECT_FALSE(rows[3]->activeSwitch()->isOn());
    EXPECT_FALSE(rows[3]->activeSwitch()->isEnabled());

    EXPECT_EQ(rows[4]->operationCell()->spec().secondary, QStringLiteral(" → Épargne"));
    EXPECT_EQ(rows[4]->amountCell()->spec().text, QStringLiteral("1 234 567.891 MGA"));
    // Rule 5 is active but came without a next run, which shows as a dash.
    EXPECT_EQ(rows[4]->nextCell()->spec().text, QStringLiteral("—"));

    // The category's name stands in for a missing description, ahead of the type's name.
    EXPECT_EQ(rows[5]->operationCell()->spec().text, QStringLiteral("Santé"));
    EXPECT_EQ(rows[5]->nextCell()->spec().text, QStringLiteral("ven. 13 mars à 07:05"));

    // The rules tour lights the first rule's row, switch and menu, and those only.
    EXPECT_EQ(rows[0]->deskRow()->objectName(), QStringLiteral("tuto-recurring-card"));
    EXPECT_EQ(rows[0]->activeSwitch()->objectName(), QStringLiteral("tuto-recurring-toggle"));
    EXPECT_EQ(rows[0]->menu()->objectName(), QStringLiteral("tuto-recurring-delete"));
    // The name must be unique on the screen, or a lookup by name could light another row.
    EXPECT_EQ(screen->findChildren<QWidget*>(QStringLiteral("tuto-recurring-card")).size(), 1);
    EXPECT_EQ(screen->findChildren<QWidget*>(QStringLiteral("tuto-recurring-delete")).size(), 1);

    // Changing the default locale alone tells no widget about it. The event is sent, not posted,
    // so the texts are already rebuilt when the next lines read them.
    QLocale::setDefault(QLocale(QLocale::English));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(screen, &change);
    for (RecurringRuleRow* row : rows)
        QCoreApplication::sendEvent(row, &change);
    EXPECT_EQ(screen->subtitleText(), QStringLiteral("3 of 6 active"));
    EXPECT_EQ(rows[0]->nextCell()->spec().text, QStringLiteral("Today at 07:05"));
    EXPECT_EQ(rows[1]->nextCell()->spec().text, QStringLiteral("Paused: wallet disabled"));
    // The default locale belongs to the whole process; the planned screen below, and later tests,
    // expect French.
    QLocale::setDefault(QLocale(QLocale::French));

    // Planned only: the active one-time rule with a next run, alone; singular words.
    RecurringTransactionsScreen* planned = host.open(true);
    ASSERT_TRUE(waitFor([&] { return planned->content() == RecurringTransactionsScreen::Content::table; }));
    EXPECT_EQ(planned->titleText(), QStringLiteral("Opérations à venir"));
    EXPECT_EQ(planned->subtitleText(), QStringLiteral("1 prévue, enregistrée le jour venu"));
    ASSERT_EQ(planned->rows().size(), 1);
    // Rules 5 and 6 are active too but repeat daily, so they do not count as planned; rule 5 has
    // no next run either.
    EXPECT_EQ(planned->rows()[0]->rule().id, 1);
    EXPECT_TRUE(planned->findChildren<QWidget*>(QStringLiteral("tuto-recurring-card")).isEmpty());
}

// A first answer of 500 must end in the error panel, and its retry in the empty one, since both
// rules of the second answer repeat and the planned-only screen drops them.
TEST(RecurringTransactionsScreen, PlannedOnlyWithOnlyRepeatsSaysNothingPlannedAndAFailedLoadOffersRetry)
{
    ScreenHost host;
    HttpPeer peer;
    pointAt(peer.baseUrl());
    // The replies are served in order: the first to the load on opening, the second to the retry.
    peer.on("GET", QStringLiteral("/recurring-transaction"),
            QList<HttpPeer::Reply>{HttpPeer::json(500, R"({"message":"boom"})"),
                                   list({rule(1, 1, "daily", "active"), rule(2, 1, "daily", "active")})});
    RecurringTransactionsScreen* screen = host.open(true);
    ASSERT_TRUE(waitFor([&] { return screen->content() == RecurringTransactionsScreen::Content::error; }));
    ASSERT_NE(screen->emptyPanel(), nullptr);
    EXPECT_EQ(screen->emptyPanel()->titleLabel()->text(),
              QStringLiteral("Impossible de charger les opérations récurrentes."));
    // No count is shown after a failure, where "0 prévue" would claim that the list had been read.
    EXPECT_TRUE(screen->subtitleText().isEmpty());

    QTest::mouseClick(screen->emptyPanel()->action(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return screen->content() == RecurringTransactionsScreen::Content::empty; }));
    EXPECT_EQ(screen->emptyPanel()->titleLabel()->text(), QStringLiteral("Aucune opération prévue"));
    EXPECT_EQ(screen->subtitleText(), QStringLiteral("0 prévue, enregistrée le jour venu"));
}

// Takes two stored rules through pause, failed resume, resume, edit and delete, in that order:
// each step starts from the state the one before left on the server.
TEST(RecurringTransactionsScreen, PausesResumesEditsAndDeletesAgainstTheServer)
{
    ScreenHost host;
    const StandInServer& server = StandInServer::shared();
    // The server is shared between tests, so rules left by an earlier one would upset the counts
    // of 2 and 1 below.
    server.reset();
    pointAt(server.baseUrl());
    host.platform->secureStorage->values.insert(QStringLiteral("access_token"), server.tokenFor(1));
    host.platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("1"));
    RecurringTransactionService service;
    RecurrenceConfig daily = RecurrenceConfig::initial(QDate(2026, 3, 20));
    const QDateTime start(QDate(2026, 3, 20), QTime(8, 30), kTana);
    // Created first, so it is expected as row 0, with the one-time rule as row 1; the ids are
    // asserted before either row is used.
    const RecurringTransaction loyer =
        runTask(service.create(QStringLiteral("Loyer"), daily, start, 1, 3, 250000, {})).value();
    const RecurringTransaction once =
        runTask(service.create(QStringLiteral("Cadeau"), RecurrenceConfig::once(QDate(2026, 3, 20)), start, 1,
                               3, 5000, {}))
            .value();

    RecurringTransactionsScreen* screen = host.open(false);
    ASSERT_TRUE(waitFor([&] { return screen->rows().size() == 2; }));
    EXPECT_EQ(screen->subtitleText(), QStringLiteral("2 actives sur 2"));

    // Pause: the switch turns once the reloaded list says so.
    RecurringRuleRow* first = screen->rows()[0];
    ASSERT_EQ(first->rule().id, loyer.id);
    QTest::mouseClick(first->activeSwitch(), Qt::LeftButton);
    // The click marks the row busy at once, before any answer. The later waits for "not busy"
    // depend on this, as they would otherwise pass before the request had started.
    EXPECT_TRUE(first->isBusy());
    EXPECT_TRUE(first->activeSwitch()->isOn()) << "the switch shows the stored state until the reload";
    ASSERT_TRUE(waitFor([&] { return !first->isBusy() && !first->activeSwitch()->isOn(); }));
    EXPECT_EQ(first->nextCell()->spec().text, QStringLiteral("En pause"));
    EXPECT_EQ(screen->subtitleText(), QStringLiteral("1 active sur 2"));
    // The test goes on using this pointer after each reload, which holds only because rows are
    // updated in place and not rebuilt.
    EXPECT_EQ(screen->rows()[0], first) << "the row is kept through the reload";

    // A failed resume: the message, the stored state, the busy flag off.
    server.script({{"method", "POST"},
                   {"path", QStringLiteral("/recurring-transaction/%1/resume").arg(loyer.id)},
                   {"status", 500},
                   {"body", "{}"}});
    QTest::mouseClick(first->activeSwitch(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !first->isBusy(); }));
    ASSERT_NE(ZelkSnackBar::current(&host.window), nullptr);
    EXPECT_EQ(ZelkSnackBar::current(&host.window)->tone(), ZelkSnackBar::Tone::Error);
    EXPECT_FALSE(first->activeSwitch()->isOn());
    QTest::mouseClick(first->activeSwitch(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return first->activeSwitch()->isOn() && !first->isBusy(); }));

    // Edit: the amount and the time change, the repeat stays.
    auto editing = first->openEditor();
    // The editor's task stays pending while its sheet is open; it is run to its end only after the
    // second save.
    auto* sheet = host.sheet<EditRecurringSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->amountField()->text(), QStringLiteral("250000"));
    // A point and a comma together are refused, while a single comma is read as the decimal mark,
    // so "1,5" below is stored as 1.5. The refused save leaves the sheet open for the next try.
    sheet->amountField()->input()->setText(QStringLiteral("1.234,5"));
    runTask(sheet->save());
    ASSERT_NE(ZelkSnackBar::current(&host.window), nullptr);
    EXPECT_EQ(ZelkSnackBar::current(&host.window)->text(), QStringLiteral("Montant invalide"));
    sheet->amountField()->input()->setText(QStringLiteral("1,5"));
    sheet->setTime(QTime(21, 15));
    runTask(sheet->save());
    runTask(std::move(editing));
    // value(0) gives a null pointer for an empty list, so the condition does not index a list that
    // has no rows. The exact comparison is fine because 1.5 has an exact binary form.
    ASSERT_TRUE(waitFor([&] { return screen->rows().value(0) && screen->rows()[0]->rule().montant == 1.5; }));
    // Asks the server itself, so the check does not rest on what the screen believes it saved.
    const QJsonObject stored =
        server.call("GET", QStringLiteral("/recurring-transaction"), {}, server.tokenFor(1))
            .json()
            .array()
            .at(0)
            .toObject();
    EXPECT_EQ(stored.value("montant").toDouble(), 1.5);
    EXPECT_EQ(stored.value("time").toString(), QStringLiteral("21:15"));
    EXPECT_EQ(stored.value("timezone").toString(), QStringLiteral("+03:00"));
    EXPECT_EQ(stored.value("frequency").toString(), QStringLiteral("daily"));
    EXPECT_EQ(screen->rows()[0]->repeatCell()->spec().text, QStringLiteral("Tous les jours à 21:15"));

    // Delete from the menu: a one-time rule asks the planned question.
    RecurringRuleRow* second = screen->rows()[1];
    ASSERT_EQ(second->rule().id, once.id);
    // The call returns with the question open and its task waiting for the answer; runTask
    // finishes it after the click.
    auto deleting = second->deleteRule();
    auto* confirm = host.top<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleLabel()->text(), QStringLiteral("Supprimer cette transaction prévue ?"));
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    runTask(std::move(deleting));
    ASSERT_TRUE(waitFor([&] { return screen->rows().size() == 1; }));
    EXPECT_EQ(server.call("GET", QStringLiteral("/recurring-transaction"), {}, server.tokenFor(1))
                  .json()
                  .array()
                  .size(),
              1);
}

// A one-time rule with an unreadable time is saved unchanged, to show which time and offset the
// sheet sends when it has to work them out.
TEST(EditRecurringSheet, TimeFallsBackAndTheOffsetIsTheOneInForceAtTheStart)
{
    // Paris is at +01:00 in March and at +02:00 in July, so the offset sent tells which date it
    // was taken for. ScreenHost is not used here, as it would set its own zone over this one.
    ScopedTimeZone paris("Europe/Paris");
    LayerHost host;
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    HttpPeer peer;
    pointAt(peer.baseUrl());
    RecurringTransaction r;
    r.id = 7;
    r.montant = 12.5;
    r.frequency = QStringLiteral("once");
    r.time = QStringLiteral("garbage");
    r.startDate = QDate(2026, 7, 1); // summer time, unlike today's March
    r.nextRunAt = QDateTime(QDate(2026, 7, 1), QTime(9, 45));
    // The unreadable time gives way to the wall time of the next run, 09:45; without a next run
    // midnight is left.
    EXPECT_EQ(EditRecurringSheet::initialTime(r), QTime(9, 45));
    RecurringTransaction none = r;
    none.nextRunAt.reset();
    EXPECT_EQ(EditRecurringSheet::initialTime(none), QTime(0, 0));

    QJsonObject answer = rule(7, 1, "once", "active");
    peer.on("PATCH", QStringLiteral("/recurring-transaction/7"),
            HttpPeer::json(200, QJsonDocument(answer).toJson()));
    auto* sheet = new EditRecurringSheet(r);
    ZelkSheet::open(sheet, &host.window);
    EXPECT_EQ(sheet->amountField()->text(), QStringLiteral("12.5"));
    runTask(sheet->save());
    const QJsonObject body = QJsonDocument::fromJson(peer.lastRequest().body).object();
    EXPECT_EQ(body.value("montant").toDouble(), 12.5);
    EXPECT_EQ(body.value("frequency").toString(), QStringLiteral("once"));
    // A missing key would read as undefined, not null, so this also proves that endDate is sent,
    // as an explicit null.
    EXPECT_TRUE(body.value("endDate").isNull());
    EXPECT_EQ(body.value("time").toString(), QStringLiteral("09:45"));
    EXPECT_EQ(body.value("timezone").toString(), QStringLiteral("+02:00"));
    EXPECT_FALSE(body.contains("startDate"));
    // LayerHost alone does not clear the container it was given here, so the test does it, as
    // ScreenHost does in its destructor.
    ProviderContainer::setCurrent(nullptr);
}

// The same kind of rule gets another question here than from the row's menu, which asks about a
// planned transaction; both wordings are pinned.
TEST(EditRecurringSheet, DeletingAOneTimeRuleFromTheSheetAsksTheRecurrenceQuestion)
{
    LayerHost host;
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    HttpPeer peer;
    pointAt(peer.baseUrl());
    // A 204 has no body, so the deletion must count as done without any JSON to read.
    peer.on("DELETE", QStringLiteral("/recurring-transaction/7"), HttpPeer::json(204, ""));
    RecurringTransaction once;
    once.id = 7;
    once.montant = 12.5;
    once.frequency = QStringLiteral("once");
    once.startDate = QDate(2026, 7, 1);
    auto* sheet = new EditRecurringSheet(once);
    ZelkSheet::open(sheet, &host.window);
    auto deleting = sheet->deleteRule();
    auto* confirm = host.top<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleLabel()->text(), QStringLiteral("Supprimer la récurrence ?"));
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    runTask(std::move(deleting));
    EXPECT_EQ(peer.lastRequest().method, QByteArray("DELETE"));
    ProviderContainer::setCurrent(nullptr);
}
