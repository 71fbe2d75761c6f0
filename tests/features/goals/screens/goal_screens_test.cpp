// The goal screens against the stand-in server: creating a goal with a first
// reservation, the allocation sheet's limits, editing, the detail page's
// cards and actions, the goals list and the home strip.
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/goals/providers/goals_providers.h"
#include "features/goals/screens/goal_detail_screen.h"
#include "features/goals/screens/goal_form_screen.h"
#include "features/goals/screens/goals_screen.h"
#include "features/goals/utils/goal_format.h"
#include "features/goals/widgets/goal_allocation_sheet.h"
#include "features/goals/widgets/goal_amount_field.h"
#include "features/goals/widgets/goal_widgets.h"
#include "features/goals/widgets/home_goals_strip.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/routed_window.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "support/widget_queries.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/motion.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/page_navigator.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class GoalScreens : public testing::Test, protected RoutedWindow {
  protected:
    void SetUp() override
    {
        // A setting of the whole process, not of this window, so TearDown has to put it back for
        // the tests that follow.
        Motion::setReduced(true);
        QLocale::setDefault(QLocale(QLocale::French));
        // Signing in comes before the container and the window, so the first page already loads
        // for this user. The token serves the tests' own calls to the server.
        token = signInToStandIn();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        ASSERT_TRUE(showRouter());
    }
    void TearDown() override
    {
        // The window goes first: its screens read from the container that the next line takes
        // away.
        window.reset();
        ProviderContainer::setCurrent(nullptr);
        Motion::setReduced(false);
    }

    QJsonArray serverGoals() const
    {
        // Asks the server and not the providers, so that a check proves what was stored and not
        // what the app believes.
        return server.call("GET", QStringLiteral("/goals"), {}, token).json().array();
    }
    QJsonObject serverGoal(qint64 id) const
    {
        // An unknown id gives an empty object, whose fields read as 0 or as an empty text.
        for (const QJsonValue& goal : serverGoals()) {
            if (goal[QStringLiteral("id")].toInteger() == id)
                return goal.toObject();
        }
        return {};
    }
    qint64 createOnServer(const QString& name, double target, const QString& devise = QStringLiteral("MGA"),
                          const QString& kind = QStringLiteral("purchase"), const QJsonValue& deadline = {})
    {
        QJsonObject body{
            {"name", name}, {"icon", "car"}, {"kind", kind}, {"targetAmount", target}, {"devise", devise}};
        // A deadline that is left out is a null value, not an undefined one, so it goes into the
        // body as null. Only a value that is explicitly undefined leaves the key out.
        if (!deadline.isUndefined())
            body.insert(QStringLiteral("deadline"), deadline);
        const ServerReply reply = server.call("POST", QStringLiteral("/goals"), body, token);
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns an id.
        EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
        return reply.json()[QStringLiteral("id")].toInteger();
    }
    void allocateOnServer(qint64 goal, int wallet, double amount)
    {
        const ServerReply reply = server.call("POST", QStringLiteral("/goals/%1/allocations").arg(goal),
                                              {{"walletId", wallet}, {"amount", amount}}, token);
        EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
    }
    // A wallet in euros of the signed-in user, created on the server; gives its id.
    int eurWallet()
    {
        const ServerReply reply =
            server.call("POST", QStringLiteral("/wallet"),
                        {{"type", 3}, {"name", "Compte EUR"}, {"devise", "EUR"}, {"montant", 800}}, token);
        EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
        return reply.json()[QStringLiteral("id")].toInt();
    }
    // refresh() and not ensureLoaded(), which would skip the fetch while the list is young and so
    // miss a goal just created on the server.
    void loadGoals() { runTask(ProviderContainer::current().notifier(goalsProvider)->refresh()); }
    void openDetail(qint64 id)
    {
        // The goal was created behind the app's back, so the list is fetched before its page
        // opens.
        loadGoals();
        router->go(QStringLiteral("/goals/%1").arg(id));
        // A failure here leaves this helper only; the test that called it goes on.
        ASSERT_TRUE(waitFor([&] { return qobject_cast<GoalDetailScreen*>(page()) != nullptr; }));
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    const StandInServer& server = StandInServer::shared();
    QString token;
};
} // namespace

TEST_F(GoalScreens, ANewGoalWithAFirstReservationReachesTheServerAndTheList)
{
    router->go(QStringLiteral("/goals"));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(page(), QStringLiteral("goalsEmpty")) != nullptr; }));
    EXPECT_TRUE(shows(page(), QStringLiteral("Mettez de côté pour ce qui compte")));

    // The add button carries the tour's name only on the screen that owns the tour keys. Where
    // there is none, the button of the empty page is used, which opens the same form.
    click(find<QWidget>(page(), QStringLiteral("tuto-goals-add"))
              ? find<QWidget>(page(), QStringLiteral("tuto-goals-add"))
              : find<QWidget>(page(), QStringLiteral("createFirstGoal")));
    ASSERT_TRUE(waitFor([&] { return sheet<GoalFormScreen>() != nullptr; }));
    GoalFormScreen* form = sheet<GoalFormScreen>();
    EXPECT_FALSE(form->mainButton()->isVisible()); // choosing a kind moves on by itself
    // "MGA" first, then the wallets' currencies (none loaded here), then the server's active ones.
    EXPECT_TRUE(waitFor([&] { return form->currencyChoices() == QStringList{"MGA", "EUR", "USD"}; }));

    // Picking a kind moves the form on without next(), hence the wait for step 1 in place of a
    // direct check.
    form->pickKind(GoalKind::Project);
    ASSERT_TRUE(waitFor([&] { return form->step() == 1; }));
    EXPECT_FALSE(form->canContinue());
    // The spaces around the name are typed to see them go: the server is expected to hold "Voyage"
    // without them.
    QTest::keyClicks(form->nameField(), QStringLiteral("  Voyage  "));
    EXPECT_TRUE(form->canContinue());
    form->next();
    ASSERT_EQ(form->step(), 2);
    // Only digits are typed; the field puts in the space between the thousands by itself.
    QTest::keyClicks(form->targetField(), QStringLiteral("300000"));
    EXPECT_EQ(form->targetField()->text(), QStringLiteral("300 000"));
    form->next();
    ASSERT_EQ(form->step(), 3);
    // The third quick choice is the same day a year on; GoalDeadlines below pins down the whole
    // list.
    const QDate inAYear = GoalFormScreen::quickDeadlines(QDate::currentDate()).at(2);
    form->setDeadline(inAYear);
    form->next();
    ASSERT_EQ(form->step(), 4);

    // Free money in MGA, the most first: Épargne, Espèces, Mobile Money; the EUR account is not offered.
    eurWallet();
    // The free amounts come from the server after the step has opened, so the offer fills in late
    // and has to be waited for.
    ASSERT_TRUE(waitFor([&] { return form->offeredWallets().size() == 3; }));
    EXPECT_EQ(form->offeredWallets().at(0).walletName, QStringLiteral("Épargne"));
    // Wallet 3 has 500 000 free, more than the target of 300 000, so the chip offers the whole
    // amount. With less free than the target it reads "Tout le disponible", as in the next test.
    form->chooseFirstWallet(3);
    ASSERT_TRUE(waitFor([&] { return !form->firstReservationChipLabel().isEmpty(); }));
    EXPECT_EQ(form->firstReservationChipLabel(), QStringLiteral("Le montant entier"));
    form->useFirstReservationChip();
    EXPECT_EQ(form->firstAmountField()->text(), QStringLiteral("300 000"));
    EXPECT_FALSE(form->firstAmountTooMuch());

    // On the last step next() no longer moves on: it creates the goal, makes the reservation and
    // leaves the form for the new goal's page.
    form->next();
    ASSERT_TRUE(waitFor([&] { return qobject_cast<GoalDetailScreen*>(page()) != nullptr; }));
    EXPECT_EQ(snack(), QStringLiteral("Objectif « Voyage » créé."));

    const QJsonArray goals = serverGoals();
    ASSERT_EQ(goals.size(), 1);
    const QJsonObject created = goals.first().toObject();
    EXPECT_EQ(created[QStringLiteral("name")].toString(), QStringLiteral("Voyage"));
    // No icon was picked in the form; this one came with the project kind.
    EXPECT_EQ(created[QStringLiteral("icon")].toString(), QStringLiteral("rocket"));
    EXPECT_EQ(created[QStringLiteral("kind")].toString(), QStringLiteral("project"));
    EXPECT_EQ(created[QStringLiteral("deadline")].toString(), inAYear.toString(Qt::ISODate));
    EXPECT_EQ(created[QStringLiteral("allocated")].toDouble(), 300000);
    EXPECT_EQ(created[QStringLiteral("allocations")].toArray().first()[QStringLiteral("walletId")].toInt(),
              3);

    // The detail page shows it achieved; back on the list it is under "Atteints".
    ASSERT_TRUE(waitFor([&] { return shows(page(), QStringLiteral("Objectif atteint !")); }));
    router->pop();
    ASSERT_TRUE(waitFor([&] {
        // The card is named after the tour's target on the screen that owns the tour keys, so both
        // names are tried.
        auto* card = find<GoalCard>(page(), QStringLiteral("tuto-goals-card"));
        card = card ? card : find<GoalCard>(page(), QStringLiteral("goalCard"));
        return card && card->goal().name == QStringLiteral("Voyage");
    }));
    EXPECT_TRUE(shows(page(), QStringLiteral("Atteints")));
    EXPECT_TRUE(shows(page(), QStringLiteral("1 atteint")));
}

TEST_F(GoalScreens, AFailedFirstReservationStillCreatesTheGoalAndSaysWhy)
{
    router->go(QStringLiteral("/goals"));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(page(), QStringLiteral("goalsEmpty")) != nullptr; }));
    // The task is not awaited, as the test has to go on working while the form is open.
    startDetached(GoalFormScreen::open(page(), std::nullopt));
    ASSERT_TRUE(waitFor([&] { return sheet<GoalFormScreen>() != nullptr; }));
    GoalFormScreen* form = sheet<GoalFormScreen>();
    form->pickKind(GoalKind::Purchase);
    ASSERT_TRUE(waitFor([&] { return form->step() == 1; }));
    // The suggestion fills in the name, without which the form would not leave this step.
    form->pickSuggestion(QStringLiteral("Nouveau téléphone"));
    form->next();
    QTest::keyClicks(form->targetField(), QStringLiteral("5000000"));
    form->next();
    // Passes the deadline step without setting one: a goal does not need a deadline.
    form->next();
    ASSERT_TRUE(waitFor([&] { return form->offeredWallets().size() == 3; }));
    form->chooseFirstWallet(1);
    ASSERT_TRUE(waitFor([&] { return !form->firstReservationChipLabel().isEmpty(); }));
    // Wallet 1 has 150 000 free against a target of 5 000 000, so the chip offers all that is free
    // and not the whole amount.
    EXPECT_EQ(form->firstReservationChipLabel(), QStringLiteral("Tout le disponible"));
    // One hundredth above the 150 000 that are free is enough for the warning.
    QTest::keyClicks(form->firstAmountField(), QStringLiteral("150000.01"));
    EXPECT_TRUE(form->firstAmountTooMuch());
    EXPECT_EQ(form->firstReservationWarning(),
              QStringLiteral("Seulement 150 000 MGA de libre dans Espèces."));

    form->next(); // the warning does not block: the server decides
    ASSERT_TRUE(waitFor([&] { return qobject_cast<GoalDetailScreen*>(page()) != nullptr; }));
    // Creating the goal and reserving are two requests. The first has succeeded and is not undone
    // when the second is refused, so the page opens all the same and the message gives the
    // server's reason.
    EXPECT_EQ(snack(),
              QStringLiteral("Objectif créé, mais la réservation a échoué : Pas assez d'argent libre dans ce "
                             "portefeuille : une partie est déjà réservée pour d'autres objectifs."));
    const QJsonArray goals = serverGoals();
    ASSERT_EQ(goals.size(), 1);
    EXPECT_EQ(goals.first()[QStringLiteral("icon")].toString(), QStringLiteral("shopping"));
    EXPECT_EQ(goals.first()[QStringLiteral("allocated")].toDouble(), 0);
}

TEST_F(GoalScreens, TheAllocationSheetKeepsToItsLimitsAndReportsTheServer)
{
    const qint64 id = createOnServer(QStringLiteral("Moto"), 1000000);
    openDetail(id);
    auto* detail = qobject_cast<GoalDetailScreen*>(page());
    auto* release = find<DeskButton>(detail, QStringLiteral("releaseButton"));
    ASSERT_NE(release, nullptr);
    // The flag chooses the direction: false opens the sheet to reserve, true the one to release.
    detail->allocate(false);
    // The sheet alone is not enough to go on: its wallets load later, and the amount typed below
    // is checked against the selected one.
    ASSERT_TRUE(waitFor([&] {
        return sheet<GoalAllocationSheet>() && !sheet<GoalAllocationSheet>()->shownWalletIds().isEmpty();
    }));
    GoalAllocationSheet* reserve = sheet<GoalAllocationSheet>();
    EXPECT_EQ(reserve->frame()->titleLabel()->text(), QStringLiteral("Réserver pour « Moto »"));
    // The wallet with the most free money comes first and is selected from the start.
    EXPECT_EQ(reserve->shownWalletIds(), (QList<qint64>{3, 1, 2}));
    EXPECT_EQ(reserve->selectedWalletId(), 3);
    EXPECT_EQ(reserve->chipLabels(), (QStringList{"10 %", "25 %", "Le reste", "Tout le disponible"}));
    EXPECT_TRUE(
        shows(reserve, QStringLiteral("Il reste 1 000 000 MGA à réserver pour atteindre l'objectif.")));

    // Over the free money: refused here, nothing sent.
    QTest::keyClicks(reserve->amountField(), QStringLiteral("500000.01"));
    EXPECT_TRUE(reserve->amountField()->isAlarmed());
    reserve->submit();
    EXPECT_EQ(reserve->errorText(), QStringLiteral("Seulement 500 000 MGA de libre dans ce portefeuille."));
    EXPECT_EQ(serverGoal(id)[QStringLiteral("allocated")].toDouble(), 0);

    // A refusal of the server shows its own text and keeps the sheet open.
    reserve->useChip(QStringLiteral("10 %"));
    // The share is one of the target, 10 % of 1 000 000; of the 500 000 that are free it would be
    // 50 000. Using a chip also takes away the error of the attempt before.
    EXPECT_EQ(reserve->amountField()->text(), QStringLiteral("100 000"));
    EXPECT_TRUE(reserve->errorText().isEmpty());
    // The scripted refusal serves one request only. That is why the same submit() goes through the
    // second time, with no change to the sheet.
    server.script({{"method", "POST"},
                   {"path", QStringLiteral("/goals/%1/allocations").arg(id)},
                   {"status", 400},
                   {"body", QJsonObject{{"statusCode", 400}, {"message", "GOAL_INSUFFICIENT_AVAILABLE"}}}});
    reserve->submit();
    // The sheet stays open after a refusal, so the end of the request shows only in isBusy().
    ASSERT_TRUE(waitFor([&] { return !reserve->isBusy(); }));
    EXPECT_EQ(reserve->errorText(),
              QStringLiteral("Pas assez d'argent libre dans ce portefeuille : une partie est déjà "
                             "réservée pour d'autres objectifs."));
    // The amount is kept, so the user can try again without typing it anew.
    EXPECT_EQ(reserve->amountField()->text(), QStringLiteral("100 000"));

    reserve->submit();
    ASSERT_TRUE(waitFor([&] { return sheet<GoalAllocationSheet>() == nullptr; }));
    ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("100 000 MGA réservés pour « Moto »."));
    EXPECT_EQ(serverGoal(id)[QStringLiteral("allocated")].toDouble(), 100000);

    // Release: at most what this wallet holds for the goal.
    ASSERT_TRUE(
        waitFor([&] { return find<DeskButton>(page(), QStringLiteral("releaseButton")) != nullptr; }));
    detail->allocate(true);
    ASSERT_TRUE(waitFor([&] {
        return sheet<GoalAllocationSheet>() && !sheet<GoalAllocationSheet>()->shownWalletIds().isEmpty();
    }));
    GoalAllocationSheet* free = sheet<GoalAllocationSheet>();
    EXPECT_EQ(free->frame()->titleLabel()->text(), QStringLiteral("Libérer de l'argent"));
    // A release is bounded by what the wallet holds for this goal, so the chips offer shares of
    // that and neither the rest of the target nor the free money.
    EXPECT_EQ(free->chipLabels(), (QStringList{"25 %", "50 %", "Tout"}));
    EXPECT_TRUE(shows(free, QStringLiteral("Réservé ici : 100 000 MGA")));
    QTest::keyClicks(free->amountField(), QStringLiteral("100000.01"));
    free->submit();
    EXPECT_EQ(free->errorText(), QStringLiteral("Au plus 100 000 MGA réservés dans ce portefeuille."));
    // An empty field is refused with a text of its own, before any limit comes into play.
    free->amountField()->setAmountText(QString());
    free->submit();
    EXPECT_EQ(free->errorText(), QStringLiteral("Indiquez un montant."));
    free->useChip(QStringLiteral("Tout"));
    EXPECT_EQ(free->submitButton()->label(), QStringLiteral("Libérer 100 000 MGA"));
    free->submit();
    ASSERT_TRUE(waitFor([&] { return sheet<GoalAllocationSheet>() == nullptr; }));
    // Waits for a word of the new message, since the one about the reservation may still be
    // showing.
    ASSERT_TRUE(waitFor([&] { return snack().contains(QStringLiteral("libérés")); }));
    EXPECT_EQ(snack(), QStringLiteral("100 000 MGA libérés : de nouveau disponibles."));
    EXPECT_EQ(serverGoal(id)[QStringLiteral("allocated")].toDouble(), 0);
}

TEST_F(GoalScreens, TheAnalysisReadsAReservationMadeAMomentAgo)
{
    // Three years of history: the plan measures a pace.
    server.call("POST", QStringLiteral("/__test/seed-transactions"), {{"userId", 1}, {"count", 600}});
    const qint64 id =
        createOnServer(QStringLiteral("Moto"), 1000000, QStringLiteral("MGA"), QStringLiteral("purchase"),
                       QJsonValue(QDate::currentDate().addYears(2).toString(Qt::ISODate)));
    openDetail(id);
    // Looks the line up on each call, because the card may be drawn again in between, and gives an
    // empty text while there is none, so that it can be polled.
    const auto paceLine = [&] {
        auto* line = find<QWidget>(page(), QStringLiteral("paceLine"));
        auto* text = line ? find<DeskLabel>(line, QStringLiteral("lineText")) : nullptr;
        return text ? text->text() : QString();
    };
    // The plan and the movements both have to be loaded, and seen without a reservation, before
    // one is made. Otherwise the checks at the end could pass on a first load and would not show
    // that the analyses are fetched again.
    ASSERT_TRUE(waitFor([&] { return paceLine().startsWith(QStringLiteral("Aucune réservation")); }));
    ASSERT_TRUE(waitFor([&] { return shows(page(), QStringLiteral("Aucun mouvement pour l'instant.")); }));

    qobject_cast<GoalDetailScreen*>(page())->allocate(false);
    ASSERT_TRUE(waitFor([&] {
        return sheet<GoalAllocationSheet>() && !sheet<GoalAllocationSheet>()->shownWalletIds().isEmpty();
    }));
    GoalAllocationSheet* reserve = sheet<GoalAllocationSheet>();
    QTest::keyClicks(reserve->amountField(), QStringLiteral("90000"));
    reserve->submit();
    ASSERT_TRUE(waitFor([&] { return sheet<GoalAllocationSheet>() == nullptr; }));

    // 90 000 over the last 3 months: 30 000 a month, the 910 000 left in 31 months.
    const QString reached = monthYear(QDate::currentDate().addMonths(31), QStringLiteral("fr"));
    // 910 000 / 30 000 is 30.33, so the target is reached only in the 31st month. A plan kept from
    // before the reservation would still say that there is none.
    EXPECT_TRUE(waitFor([&] {
        return paceLine() == QStringLiteral("À votre rythme (30 000 MGA/mois) : ") + reached + u'.';
    })) << paceLine().toStdString();
    EXPECT_TRUE(
        waitFor([&] { return page()->findChildren<QWidget*>(QStringLiteral("movementRow")).size() == 1; }));
}

TEST_F(GoalScreens, AReservationThatReachesTheTargetCelebrates)
{
    const qint64 id = createOnServer(QStringLiteral("Casque"), 50000);
    openDetail(id);
    auto* detail = qobject_cast<GoalDetailScreen*>(page());
    detail->allocate(false);
    ASSERT_TRUE(waitFor([&] {
        return sheet<GoalAllocationSheet>() && !sheet<GoalAllocationSheet>()->shownWalletIds().isEmpty();
    }));
    GoalAllocationSheet* reserve = sheet<GoalAllocationSheet>();
    // Nothing is reserved yet, so the rest is the whole target.
    reserve->useChip(QStringLiteral("Le reste"));
    EXPECT_EQ(reserve->amountField()->text(), QStringLiteral("50 000"));
    reserve->submit();
    // Reaching the target replaces the usual message about the amount reserved.
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("Objectif atteint ! Bravo."); }));
    ASSERT_TRUE(waitFor([&] { return shows(page(), QStringLiteral("Objectif atteint !")); }));
    // Achieved: the third figure is the 100 %, and no plan card is placed.
    EXPECT_TRUE(shows(page(), QStringLiteral("Atteint")));
    EXPECT_TRUE(shows(page(), QStringLiteral("100 %")));
    EXPECT_EQ(find<QWidget>(page(), QStringLiteral("goalPlanCard")), nullptr);
    EXPECT_NE(find<QWidget>(page(), QStringLiteral("recordPurchase")), nullptr);

    // Recording the purchase opens the expense form over the page; the goal stays as it is.
    qobject_cast<GoalDetailScreen*>(page())->recordPurchase();
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/add-expense"); }));
    EXPECT_EQ(serverGoal(id)[QStringLiteral("status")].toString(), QStringLiteral("achieved"));
}

TEST_F(GoalScreens, EditingSendsOnlyWhatChangedAndNeverTheRoundedTarget)
{
    // The target has a fraction that roundDownFor() would cut to 1234 for this currency, so a
    // rounded value sent along with another change would show up in the stored goal.
    const qint64 id = createOnServer(QStringLiteral("Ordinateur"), 1234.56);
    openDetail(id);
    auto* detail = qobject_cast<GoalDetailScreen*>(page());

    detail->edit();
    ASSERT_TRUE(waitFor([&] { return sheet<GoalFormScreen>() != nullptr; }));
    GoalFormScreen* form = sheet<GoalFormScreen>();
    EXPECT_TRUE(form->isEditing());
    EXPECT_EQ(form->targetField()->text(), QStringLiteral("1 234.56"));
    // A goal that is edited already has its kind, so the first step shows the main button, unlike
    // the form for a new goal.
    EXPECT_TRUE(form->mainButton()->isVisible());
    // The steps run from 0 to 4, so four calls lead from the first to the last without saving.
    for (int step = 0; step < 4; ++step)
        form->next();
    ASSERT_EQ(form->step(), 4);
    // Closing from outside goes back a step instead, and keeps the form.
    EXPECT_FALSE(PageNavigator::of(form)->maybePop());
    EXPECT_EQ(form->step(), 3);
    form->next();
    EXPECT_EQ(form->mainButton()->label(), QStringLiteral("Enregistrer"));
    QTest::keyClicks(form->noteField(), QStringLiteral("Pour le travail"));
    form->next();
    ASSERT_TRUE(waitFor([&] { return sheet<GoalFormScreen>() == nullptr; }));
    QJsonObject stored = serverGoal(id);
    // Only the note was touched, so the target still has its fraction.
    EXPECT_EQ(stored[QStringLiteral("targetAmount")].toDouble(), 1234.56);
    EXPECT_EQ(stored[QStringLiteral("note")].toString(), QStringLiteral("Pour le travail"));
    EXPECT_EQ(stored[QStringLiteral("name")].toString(), QStringLiteral("Ordinateur"));
    ASSERT_TRUE(waitFor([&] { return shows(page(), QStringLiteral("Pour le travail")); }));

    // A target the user typed again is sent; the emptied note goes as "".
    detail->edit();
    ASSERT_TRUE(waitFor([&] { return sheet<GoalFormScreen>() != nullptr; }));
    form = sheet<GoalFormScreen>();
    // The field is emptied first, as the typed digits would otherwise be added to the amount
    // already there.
    form->targetField()->setAmountText(QString());
    QTest::keyClicks(form->targetField(), QStringLiteral("2000"));
    form->noteField()->clear();
    // Four calls to reach the last step and a fifth to save.
    for (int step = 0; step < 5; ++step)
        form->next();
    ASSERT_TRUE(waitFor([&] { return sheet<GoalFormScreen>() == nullptr; }));
    stored = serverGoal(id);
    EXPECT_EQ(stored[QStringLiteral("targetAmount")].toDouble(), 2000);
    // The empty text sent by the form is what clears the note: the server then holds null, where
    // leaving the field out would have kept the old text.
    EXPECT_TRUE(stored[QStringLiteral("note")].isNull());
}

TEST_F(GoalScreens, TheDetailHeaderShowsItsAmountsWholeInAnyWindow)
{
    // A target of ten digits with a fraction, and an allocation with cents, make the figures long
    // enough to be cut if there were too little room.
    const qint64 id = createOnServer(QStringLiteral("Maison"), 2345678901.5);
    allocateOnServer(id, 1, 1000.25);
    openDetail(id);
    for (const QSize size : {QSize(1280, 820), QSize(960, 640)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        // The page may draw its body again meanwhile: its labels are looked up anew each time.
        const auto cut = [&] {
            QStringList out;
            // A label that had to shorten its text shows something other than its full text. An
            // empty result means that nothing is cut.
            for (const DeskLabel* value : page()->findChildren<DeskLabel*>(QStringLiteral("figureValue")))
                if (value->shownText() != value->text())
                    out.append(value->shownText());
            return out;
        };
        EXPECT_TRUE(waitFor([&] {
            // The number of labels is checked too: a page in the middle of being drawn again has
            // none, and would pass as uncut.
            return page()->findChildren<DeskLabel*>(QStringLiteral("figureValue")).size() == 3 &&
                   cut().isEmpty();
        })) << cut().join(QStringLiteral(" | ")).toStdString();
    }
}

TEST_F(GoalScreens, TheDetailCardsShowWalletsHistoryAndPlan)
{
    const qint64 id =
        createOnServer(QStringLiteral("Mariage"), 9000000, QStringLiteral("MGA"), QStringLiteral("project"),
                       QJsonValue(QDate::currentDate().addYears(2).toString(Qt::ISODate)));
    allocateOnServer(id, 3, 400000);
    allocateOnServer(id, 1, 100000);
    // Wallet 1 ends up with 100 000 + 5 × 1 000 = 105 000, and the total is 505 000. With the two
    // reservations above this makes seven movements, one more than the history shows at first.
    for (int i = 0; i < 5; ++i)
        allocateOnServer(id, 1, 1000);
    openDetail(id);
    QWidget* detail = page();

    // Wallets: largest first, each bar its share of the total.
    ASSERT_TRUE(
        waitFor([&] { return detail->findChildren<QWidget*>(QStringLiteral("allocationRow")).size() == 2; }));
    const QList<DeskLabel*> amounts = detail->findChildren<DeskLabel*>(QStringLiteral("allocationAmount"));
    ASSERT_EQ(amounts.size(), 2);
    EXPECT_EQ(amounts[0]->text(), QStringLiteral("400 000 MGA"));
    EXPECT_EQ(amounts[1]->text(), QStringLiteral("105 000 MGA"));
    const QList<GoalProgressBar*> shares =
        detail->findChildren<GoalProgressBar*>(QStringLiteral("allocationShare"));
    ASSERT_EQ(shares.size(), 2);
    // The bar is measured against the 505 000 reserved, not against the target of 9 000 000.
    EXPECT_NEAR(shares[0]->progress(), 400000.0 / 505000.0, 1e-9);

    // History: 7 movements, 6 shown until "Tout voir (7)".
    ASSERT_TRUE(
        waitFor([&] { return detail->findChildren<QWidget*>(QStringLiteral("movementRow")).size() == 6; }));
    auto* toggle = find<DeskLabel>(detail, QStringLiteral("movementsToggle"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->text(), QStringLiteral("Tout voir (7)"));
    const QList<DeskLabel*> movementAmounts =
        detail->findChildren<DeskLabel*>(QStringLiteral("movementAmount"));
    // The newest movement comes first, one of the five small ones.
    EXPECT_EQ(movementAmounts.first()->text(), QStringLiteral("+1 000 MGA"));
    click(toggle);
    ASSERT_TRUE(
        waitFor([&] { return detail->findChildren<QWidget*>(QStringLiteral("movementRow")).size() == 7; }));
    // The label is looked up again and not read from `toggle`, because the click may have had the
    // card drawn anew.
    EXPECT_EQ(find<DeskLabel>(detail, QStringLiteral("movementsToggle"))->text(), QStringLiteral("Réduire"));

    // Hero and plan: the server's monthly need until the deadline.
    EXPECT_TRUE(shows(detail, QStringLiteral("505 000 MGA")));
    // What is missing: 9 000 000 - 505 000.
    EXPECT_TRUE(shows(detail, QStringLiteral("8 495 000 MGA")));
    ASSERT_TRUE(waitFor([&] { return find<DeskLabel>(detail, QStringLiteral("planHeadline")) != nullptr; }));
    // Only the beginning is compared, as the monthly amount depends on the time left from today to
    // the deadline.
    EXPECT_TRUE(find<DeskLabel>(detail, QStringLiteral("planHeadline"))
                    ->text()
                    .startsWith(QStringLiteral("Réservez ")));
    EXPECT_TRUE(
        shows(detail, QStringLiteral("Pas encore assez d'historique pour mesurer ce que vous mettez de côté "
                                     "chaque mois.")));

    // Hidden amounts: every amount masked, the sign of movements kept.
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    // Looks on page() and not on `detail`, so the wait also holds if the change of setting draws
    // the page again.
    ASSERT_TRUE(waitFor([&] {
        auto* first = find<DeskLabel>(page(), QStringLiteral("allocationAmount"));
        return first && first->text() == kAmountMask;
    }));
    EXPECT_EQ(page()->findChildren<DeskLabel*>(QStringLiteral("movementAmount")).first()->text(),
              QStringLiteral("+") + kAmountMask);
    // Searches the texts of the whole page, so an amount left open outside the rows checked above
    // is found as well.
    EXPECT_FALSE(labelTexts(page()).join(u'|').contains(QStringLiteral("400 000")));
}

TEST_F(GoalScreens, ArchivingAndDeletingGoThroughAConfirmation)
{
    const qint64 id =
        createOnServer(QStringLiteral("Fête"), 200000, QStringLiteral("MGA"), QStringLiteral("other"));
    allocateOnServer(id, 1, 20000);
    router->go(QStringLiteral("/goals"));
    loadGoals();
    ASSERT_TRUE(waitFor([&] { return !page()->findChildren<GoalCard*>().isEmpty(); }));
    page()->findChildren<GoalCard*>().first()->setFocus();
    qobject_cast<GoalsScreen*>(page())->openGoal(id);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<GoalDetailScreen*>(page()) != nullptr; }));
    auto* detail = qobject_cast<GoalDetailScreen*>(page());
    // The menu follows the status: an active goal can be edited and archived, an archived one only
    // reactivated or deleted.
    EXPECT_EQ(detail->menuLabels(), (QStringList{"Modifier", "Archiver", "Supprimer"}));

    detail->archive();
    ASSERT_TRUE(waitFor([&] { return confirmation() != nullptr; }));
    EXPECT_EQ(confirmation()->titleLabel()->text(), QStringLiteral("Archiver « Fête » ?"));
    click(confirmation()->confirmButton());
    ASSERT_TRUE(waitFor([&] {
        return snack() == QStringLiteral("Objectif archivé : l'argent réservé est de nouveau disponible.");
    }));
    EXPECT_EQ(serverGoal(id)[QStringLiteral("status")].toString(), QStringLiteral("archived"));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(page(), QStringLiteral("archivedBanner")) != nullptr; }));
    detail = qobject_cast<GoalDetailScreen*>(page());
    EXPECT_EQ(detail->menuLabels(), (QStringList{"Réactiver", "Supprimer"}));
    // An archived goal holds no reserved money and has no pace to analyse, so both the release
    // button and the plan card are gone.
    EXPECT_EQ(find<QWidget>(detail, QStringLiteral("releaseButton")), nullptr);
    EXPECT_EQ(find<QWidget>(detail, QStringLiteral("goalPlanCard")), nullptr);

    // Reactivating twice in a row sends one request; the page follows the goal.
    server.script({{"method", "PATCH"}, {"path", QStringLiteral("/goals/%1").arg(id)}, {"delayMs", 300}});
    // The scripted delay of 300 ms keeps the first request under way, so the second call meets a
    // page that is busy.
    detail->reactivate();
    detail->reactivate();
    EXPECT_TRUE(detail->isBusy());
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("Objectif réactivé."); }));
    // The release button was absent while the goal was archived, so its return shows that the page
    // has followed the new status.
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(page(), QStringLiteral("releaseButton")) != nullptr; }));
    EXPECT_EQ(serverGoal(id)[QStringLiteral("status")].toString(), QStringLiteral("active"));

    // A cancelled deletion does nothing; a confirmed one goes back to the list.
    detail->remove();
    ASSERT_TRUE(waitFor([&] { return confirmation() != nullptr; }));
    click(confirmation()->cancelButton());
    // The cancelled dialog has to be gone before the next deletion starts, or the wait for a new
    // confirmation would find the old one.
    ASSERT_TRUE(waitFor([&] { return confirmation() == nullptr; }));
    EXPECT_EQ(serverGoals().size(), 1);
    detail->remove();
    ASSERT_TRUE(waitFor([&] { return confirmation() != nullptr; }));
    click(confirmation()->confirmButton());
    // The page of a deleted goal has nothing left to show, so it gives way to the list by itself.
    ASSERT_TRUE(waitFor([&] { return qobject_cast<GoalsScreen*>(page()) != nullptr; }));
    EXPECT_EQ(serverGoals().size(), 0);
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(page(), QStringLiteral("goalsEmpty")) != nullptr; }));
}

TEST_F(GoalScreens, TheListSumsTheMainCurrencyAndFoldsFinishedGoals)
{
    const qint64 trip = createOnServer(QStringLiteral("Voyage"), 1000000);
    allocateOnServer(trip, 3, 250000);
    const qint64 euros = createOnServer(QStringLiteral("Vélo"), 400, QStringLiteral("EUR"));
    allocateOnServer(euros, eurWallet(), 40);
    // Reserving the full target makes this goal achieved, so the list has each of the three
    // statuses, with two goals in progress in different currencies.
    const qint64 done = createOnServer(QStringLiteral("Casque"), 10000);
    allocateOnServer(done, 1, 10000);
    const qint64 old = createOnServer(QStringLiteral("Ancien"), 10000);
    ASSERT_EQ(
        server.call("PATCH", QStringLiteral("/goals/%1").arg(old), {{"status", "archived"}}, token).status,
        200);

    router->go(QStringLiteral("/goals"));
    // The screen that owns the tour keys names its summary after the tour's target.
    ASSERT_TRUE(
        waitFor([&] { return find<QWidget>(page(), QStringLiteral("tuto-goals-header")) != nullptr; }));
    // Three cards for four goals: the archived one is folded away and has no card yet.
    ASSERT_TRUE(waitFor([&] { return page()->findChildren<GoalCard*>().size() == 3; }));
    QWidget* list = page();
    // 250 000 for Voyage and 10 000 for Casque: achieved goals still hold their money. The euros
    // are not converted but listed on a line of their own.
    EXPECT_EQ(find<DeskLabel>(list, QStringLiteral("summaryAmount"))->text(), QStringLiteral("260 000 MGA"));
    EXPECT_EQ(find<DeskLabel>(list, QStringLiteral("summaryOtherCurrency"))->text(),
              QStringLiteral("+ 40 EUR"));
    // The figure is that of Voyage, the one goal in the main currency still in progress: 250 000 /
    // 1 000 000.
    EXPECT_EQ(find<DeskLabel>(list, QStringLiteral("summaryPercent"))->text(),
              QStringLiteral("25 % de vos objectifs en cours"));
    EXPECT_TRUE(shows(list, QStringLiteral("2 en cours")));
    EXPECT_TRUE(shows(list, QStringLiteral("1 atteint")));
    // In progress and achieved shown; archived folded until its header is clicked.
    QStringList names;
    for (const GoalCard* card : list->findChildren<GoalCard*>())
        names.append(card->goal().name);
    // Neither active goal has a deadline, so progress decides: Voyage with 25 % stands before Vélo
    // with 10 %. The achieved goal follows after both.
    EXPECT_EQ(names, (QStringList{"Voyage", "Vélo", "Casque"}));
    EXPECT_EQ(list->findChildren<GoalCard*>().first()->amountLine(),
              QStringLiteral("250 000 / 1 000 000 MGA"));
    GoalSectionHeader* archived = nullptr;
    // The sections share one widget type, so the title is what tells them apart.
    for (GoalSectionHeader* header : list->findChildren<GoalSectionHeader*>()) {
        if (header->title() == QStringLiteral("Archivés"))
            archived = header;
    }
    ASSERT_NE(archived, nullptr);
    click(archived);
    ASSERT_TRUE(waitFor([&] { return page()->findChildren<GoalCard*>().size() == 4; }));

    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    ASSERT_TRUE(waitFor([&] {
        auto* amount = find<DeskLabel>(page(), QStringLiteral("summaryAmount"));
        return amount && amount->text() == kAmountMask;
    }));
    EXPECT_EQ(page()->findChildren<GoalCard*>().first()->amountLine(),
              kAmountMask + QStringLiteral(" / ") + kAmountMask);
    // Hiding amounts masks the money only; a percentage gives no sum away and stays.
    EXPECT_EQ(page()->findChildren<GoalCard*>().first()->percentText(), QStringLiteral("25 %"));
}

TEST_F(GoalScreens, TheListShowsAFailedFirstLoadWithRetry)
{
    server.script(
        {{"method", "GET"}, {"path", "/goals"}, {"status", 500}, {"body", QJsonObject{{"message", "boom"}}}});
    router->go(QStringLiteral("/goals"));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(page(), QStringLiteral("goalsError")) != nullptr; }));
    // Created after the failure, so a card can only come from a new fetch. The scripted error was
    // used up by the first request, and the retry gets the server's real answer.
    createOnServer(QStringLiteral("Voyage"), 1000);
    click(find<QWidget>(page(), QStringLiteral("goalsRetry")));
    ASSERT_TRUE(waitFor([&] { return page()->findChildren<GoalCard*>().size() == 1; }));
}

TEST_F(GoalScreens, TheHomeStripFollowsTheGoalsState)
{
    // The argument says whether amounts are hidden: false here, true for the second strip below.
    auto strip = std::make_unique<HomeGoalsStrip>(false);
    strip->resize(800, 200);
    // An empty list that has not been loaded yet says nothing about the user's goals, so the strip
    // does not offer to create a first one until the load is done.
    EXPECT_TRUE(strip->showsNothing()); // not loaded yet
    strip->show();
    ASSERT_TRUE(waitFor([&] { return strip->showsCreateEntry(); }));

    const qint64 first = createOnServer(QStringLiteral("Moto"), 100000);
    allocateOnServer(first, 1, 100000);
    createOnServer(QStringLiteral("Voyage"), 500000, QStringLiteral("MGA"), QStringLiteral("project"),
                   QJsonValue(QDate::currentDate().addYears(1).toString(Qt::ISODate)));
    createOnServer(QStringLiteral("Ancien"), 500);
    loadGoals();
    ASSERT_TRUE(waitFor([&] { return strip->cardNames().size() == 3; }));
    // The order of current(): Voyage has a deadline and comes first, Ancien is active without one,
    // and Moto, achieved, is last.
    EXPECT_EQ(strip->cardNames(), (QStringList{"Voyage", "Ancien", "Moto"}));
    // Moto has its full target reserved, which is what brings the celebration into its card.
    EXPECT_NE(strip->findChild<QWidget*>(QStringLiteral("miniCelebration")), nullptr);

    auto hidden = std::make_unique<HomeGoalsStrip>(true);
    // This strip is built after the goals are loaded and is not shown, so its cards come from the
    // state that is already there.
    ASSERT_TRUE(waitFor([&] { return hidden->cardNames().size() == 3; }));
    // The currency stays readable; only the figure is masked.
    EXPECT_EQ(hidden->findChildren<DeskLabel*>(QStringLiteral("miniAmount")).first()->text(),
              QStringLiteral("•••• MGA"));
}

TEST_F(GoalScreens, AFailedFirstLoadLeavesTheHomeStripEmpty)
{
    server.script(
        {{"method", "GET"}, {"path", "/goals"}, {"status", 500}, {"body", QJsonObject{{"message", "boom"}}}});
    auto strip = std::make_unique<HomeGoalsStrip>(false);
    strip->show();
    // hasLoaded becomes true after a failed attempt as well, so it marks the moment when the strip
    // could react.
    ASSERT_TRUE(waitFor([&] { return ProviderContainer::current().read(goalsProvider).hasLoaded; }));
    // The check that follows is for something that must not appear, so the strip first gets a
    // little time to draw it.
    QTest::qWait(50);
    EXPECT_TRUE(strip->showsNothing());
}

TEST(GoalAmounts, RoundDownForKeepsWholeAriaryAndCents)
{
    // MGA keeps whole units and the other currencies here two decimals, whatever the case of the
    // code. The rest is cut and not rounded, so 10.456 gives 10.45 and a suggested amount does not
    // pass the limit it came from. A negative amount gives 0.
    const struct {
        const char* currency;
        double amount;
        double expected;
    } cases[] = {{"MGA", 12345.67, 12345}, {"mga", 5.5, 5}, {"EUR", 10.456, 10.45},
                 {"EUR", 100.009, 100},    {"USD", -3, 0},  {"EUR", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        EXPECT_DOUBLE_EQ(roundDownFor(QString::fromLatin1(c.currency), c.amount), c.expected);
    }
}

TEST(GoalDeadlines, QuickChoicesCarryOverShortMonthsAndTheEndOfTheYear)
{
    // Three months after 30 November would be 30 February. The days that month lacks carry over:
    // 2027 has 28, so the result is 2 March.
    EXPECT_EQ(GoalFormScreen::quickDeadlines(QDate(2026, 11, 30)),
              (QList<QDate>{QDate(2027, 3, 2), QDate(2027, 5, 30), QDate(2027, 11, 30), QDate(2028, 11, 30),
                            QDate(2026, 12, 31)}));
    // With one day left in the year, the last choice moves on to the end of the next one.
    EXPECT_EQ(GoalFormScreen::quickDeadlines(QDate(2026, 12, 30)).last(), QDate(2027, 12, 31));
    // In a leap year only one day is missing, which gives 1 March.
    EXPECT_EQ(GoalFormScreen::addMonthsCarrying(QDate(2027, 11, 30), 3), QDate(2028, 3, 1));
}

// The plan card says what the server's plan measures: a first reservation
// makes a pace at once (the last three months' reservations over three), while
// the saving and the date the pace leads to wait for three months of history;
// with that history the card shows the date and the saving too.
TEST_F(GoalScreens, ThePlanCardShowsThePaceAtOnceAndItsDateWhereTheHistoryMeasuresIt)
{
    // Finds a line of the plan card by its name on the page shown at that moment, and gives an
    // empty text while it is missing, so the waits below can poll it.
    const auto planLine = [&](const QString& name) {
        auto* row = find<QWidget>(page(), name);
        auto* text = row ? row->findChild<DeskLabel*>(QStringLiteral("lineText")) : nullptr;
        return text ? text->text() : QString();
    };
    const QJsonValue deadline(QDate::currentDate().addYears(2).toString(Qt::ISODate));
    const qint64 fresh = createOnServer(QStringLiteral("Moto"), 1000000, QStringLiteral("MGA"),
                                        QStringLiteral("purchase"), deadline);
    // A third of this is the pace expected below, 130 000 a month, even though it was all reserved
    // today.
    allocateOnServer(fresh, 3, 390000);
    openDetail(fresh);
    ASSERT_TRUE(waitFor([&] { return !planLine(QStringLiteral("paceLine")).isEmpty(); }));
    EXPECT_EQ(
        planLine(QStringLiteral("capacityLine")),
        QStringLiteral("Pas encore assez d'historique pour mesurer ce que vous mettez de côté chaque mois."));
    EXPECT_EQ(planLine(QStringLiteral("paceLine")),
              QStringLiteral("À votre rythme (130 000 MGA/mois) : la date d'arrivée se calcule après 3 mois "
                             "d'historique."));
    // Reads the same plan from the server directly, to show that the date and the saving are
    // missing there and not merely left out by the card.
    const QJsonObject young =
        server.call("GET", QStringLiteral("/goals/%1/plan").arg(fresh), {}, token).json().object();
    EXPECT_DOUBLE_EQ(young[QStringLiteral("paceMonthly")].toDouble(), 130000);
    EXPECT_TRUE(young[QStringLiteral("projectedDate")].isNull());
    EXPECT_TRUE(young[QStringLiteral("capacityMonthly")].isNull());
    // Nothing measured, no verdict: the chip says so, as the card does.
    EXPECT_EQ(young[QStringLiteral("feasibility")].toString(), QStringLiteral("unknown"));
    const auto chip = [&] {
        auto* shown = find<FeasibilityChip>(page(), QStringLiteral("feasibilityChip"));
        return shown ? shown->label() : QString();
    };
    ASSERT_TRUE(waitFor([&] { return !chip().isEmpty(); }));
    EXPECT_EQ(chip(), QStringLiteral("À analyser"));

    // Without any reservation, the card asks for a first one.
    const qint64 empty = createOnServer(QStringLiteral("Vélo"), 300000, QStringLiteral("MGA"),
                                        QStringLiteral("purchase"), deadline);
    openDetail(empty);
    // The page before this one was a goal page too, so openDetail() may return while that is still
    // showing. Waiting for the text of a goal without reservations makes sure that it is the right
    // one.
    ASSERT_TRUE(
        waitFor([&] { return planLine(QStringLiteral("paceLine")).startsWith(QStringLiteral("Aucune")); }));
    EXPECT_EQ(
        planLine(QStringLiteral("paceLine")),
        QStringLiteral("Aucune réservation ces 3 derniers mois : réservez une première somme pour lancer le "
                       "rythme."));

    // Three years of history, then a goal with the same first reservation.
    server.call("POST", QStringLiteral("/__test/seed-transactions"), {{"userId", 1}, {"count", 600}});
    const qint64 measured = createOnServer(QStringLiteral("Voyage"), 1000000, QStringLiteral("MGA"),
                                           QStringLiteral("project"), deadline);
    allocateOnServer(measured, 1, 100000);
    const QJsonObject plan =
        server.call("GET", QStringLiteral("/goals/%1/plan").arg(measured), {}, token).json().object();
    // 100 000 / 3 has no end in decimals, so the tolerance of 0.01 leaves room for a pace rounded
    // to cents.
    ASSERT_NEAR(plan[QStringLiteral("paceMonthly")].toDouble(), 100000.0 / 3, 0.01);
    const QDate projected = QDate::fromString(plan[QStringLiteral("projectedDate")].toString(), Qt::ISODate);
    ASSERT_TRUE(projected.isValid());
    // The seeded history decides this figure, which may have either sign. The texts expected below
    // are therefore built from the server's plan and not written out.
    const double capacity = plan[QStringLiteral("capacityMonthly")].toDouble();
    openDetail(measured);
    ASSERT_TRUE(
        waitFor([&] { return planLine(QStringLiteral("paceLine")).startsWith(QStringLiteral("À votre")); }));
    EXPECT_EQ(planLine(QStringLiteral("paceLine")),
              QStringLiteral("À votre rythme (") +
                  formatGoalAmount(plan[QStringLiteral("paceMonthly")].toDouble(), QStringLiteral("MGA")) +
                  QStringLiteral("/mois) : ") + monthYear(projected, "fr") + u'.');
    // The months it measures give the effort a verdict, which the goal's chip reads from the same plan.
    const double need = plan[QStringLiteral("monthlyNeeded")].toDouble();
    const double free = plan[QStringLiteral("availableCapacity")].toDouble();
    // Works out the verdict again from the plan's own figures. With 100 000 free a month, a need
    // of 110 000 is unrealistic, 90 000 is tight, being above 80 000, and 70 000 is on track.
    const GoalFeasibility verdict = need > free         ? GoalFeasibility::Unrealistic
                                    : need > 0.8 * free ? GoalFeasibility::Tight
                                                        : GoalFeasibility::OnTrack;
    EXPECT_EQ(goalFeasibilityFromApi(plan[QStringLiteral("feasibility")]), verdict);
    ASSERT_TRUE(waitFor([&] { return chip() == FeasibilityChip::labelFor(verdict, QStringLiteral("fr")); }))
        << chip().toStdString();
    // With a capacity of 0 or less the card speaks of spending beyond income. The sign is then
    // turned round, so -5 000 reads as 5 000 too much each month.
    EXPECT_EQ(planLine(QStringLiteral("capacityLine")),
              capacity > 0
                  ? QStringLiteral("Vous mettez de côté en moyenne ") +
                        formatGoalAmount(capacity, QStringLiteral("MGA")) +
                        QStringLiteral(" par mois (revenus − dépenses, 3 derniers mois).")
                  : QStringLiteral("Ces 3 derniers mois, vos dépenses ont dépassé vos revenus de ") +
                        formatGoalAmount(-capacity, QStringLiteral("MGA")) + QStringLiteral(" par mois."));
}
