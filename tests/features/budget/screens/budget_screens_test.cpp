#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/services/auth_storage_service.h"
#include "features/budget/screens/budget_detail_screen.h"
#include "features/budget/screens/budget_history_screen.h"
#include "features/budget/screens/create_budget_screen.h"
#include "features/budget/screens/widgets/budget_pickers.h"
#include "features/budget/screens/widgets/budget_transactions_section.h"
#include "features/budget/services/budget_notices.h"
#include "features/budget/services/budget_transactions_links.h"
#include "features/tutorial/tours/planning_tours.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "support/budget_samples.h"
#include "support/http_peer.h"
#include "support/keyboard_probe.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_switch.h"
#include "ui/widgets/calendar_picker_dialog.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/modal_layer.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Keeps each notice as one "kind|title|body" string, so a test can compare kind, wording and count
// together. The parameters arrive body first, but the log puts the title first.
class RecordingNotices : public BudgetNotices {
  public:
    void showBudgetSuccessNotification(const QString& body, const QString& title) override
    {
        log.append(QStringLiteral("success|") + title + u'|' + body);
    }
    void showBudgetErrorNotification(const QString& body, const QString& title) override
    {
        log.append(QStringLiteral("error|") + title + u'|' + body);
    }
    QStringList log;
};

// The user id is fixed to 1, the same user that signIn stores, so these wallets belong to the
// signed-in user.
Wallet wallet(qint64 id, const QString& name, const QString& devise, double montant, bool savings = false)
{
    Wallet w;
    w.id = id;
    w.userId = 1;
    w.name = name;
    w.devise = devise;
    w.montant = montant;
    w.status = QStringLiteral("active");
    w.isEpargne = savings;
    return w;
}

// A shown window with the screens' state: a user of the given server signed in,
// the wallets loaded as home keeps them, and the notices recorded.
class BudgetScreens : public testing::Test {
  protected:
    // Runs before each test body. The container is made current before a screen can exist, and the
    // window has to be exposed, because the tests rely on focus, real sizes and grabbed pixels.
    void SetUp() override
    {
        Motion::setReduced(true);
        QLocale::setDefault(QLocale(QLocale::French));
        ProviderContainer::setCurrent(container);
        // The lambda holds its own shared pointer to the same recorder the fixture keeps, so
        // whatever a screen sends through the provider can be read in notices->log.
        container->overrideWith(
            budgetNoticesProvider,
            [notices = notices](Ref&) -> std::shared_ptr<BudgetNotices> { return notices; });
        window.resize(1200, 860);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Undoes the process-wide settings and destroys the hosted screens while their container is
    // still the current one. The window is a member and would otherwise delete its children only
    // after the container had been replaced.
    void TearDown() override
    {
        // Only direct children are listed, since deleting a widget deletes its descendants too.
        // The returned list is separate from the window's own, so deleting inside the loop does
        // not disturb the iteration.
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            delete child;
        // A new empty container drops this test's overrides and wallets, so the next test cannot
        // see them.
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        Motion::setReduced(false);
    }

    void signIn(const QString& baseUrl, const QString& token)
    {
        pointAt(baseUrl);
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("1"));
        runTask(AuthStorageService().saveAccessToken(token));
        // The tests count on this exact mix: 1 and 2 share a currency, 3 is savings and must not
        // be offered, 6 is in euros and gets locked by an MGA choice. There is no wallet 7, which
        // the detail test uses as an unknown one.
        container->notifier(walletsProvider)
            ->setWallets({wallet(1, QStringLiteral("Espèces"), QStringLiteral("MGA"), 150000),
                          wallet(2, QStringLiteral("Mobile Money"), QStringLiteral("MGA"), 42500.5),
                          wallet(3, QStringLiteral("Épargne"), QStringLiteral("MGA"), 500000, true),
                          wallet(6, QStringLiteral("Euros"), QStringLiteral("EUR"), 80)});
    }

    // Makes the window's layout on first use and reuses it later. Adding the screen to it hands
    // ownership to the window, so callers keep only a plain pointer and TearDown does the
    // deleting.
    template <typename T> T* host(T* screen)
    {
        auto* layout = window.layout() ? window.layout() : new QVBoxLayout(&window);
        layout->addWidget(screen);
        return screen;
    }

    // Waits until a sheet whose content is a T is open on the window and returns that content. It
    // gives null if none appears before the wait ends, so callers assert on the result before
    // using it.
    template <typename T> T* sheet()
    {
        T* found = nullptr;
        waitFor([&] {
            for (ModalLayer* layer : ModalLayer::openOn(&window)) {
                // The check on found keeps the first match when several sheets are open.
                if (auto* s = qobject_cast<ZelkSheet*>(layer); s && !found)
                    found = qobject_cast<T*>(s->content());
            }
            return found != nullptr;
        });
        return found;
    }

    // Looks once, without waiting, and only at the last layer. Null means either that no layer is
    // open or that the last one is not a confirm dialog, so a test can poll it for a question or
    // use it to prove there is none.
    ConfirmDialog* dialog()
    {
        const QList<ModalLayer*> layers = ModalLayer::openOn(&window);
        return layers.isEmpty() ? nullptr : qobject_cast<ConfirmDialog*>(layers.last()->panel());
    }

    // The budgets of user 1 on the server.
    QJsonArray serverBudgets(const QString& token) const
    {
        // Asks the server directly instead of reading a screen, so the checks see what was really
        // stored.
        return StandInServer::shared().call("GET", QStringLiteral("/budget"), {}, token).json().array();
    }

    // Members are built in this order: the platform doubles come first, then the container and the
    // recorder, and the window last. Destruction runs the other way, so the window goes before the
    // things its screens use.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<ProviderContainer> container = std::make_shared<ProviderContainer>();
    std::shared_ptr<RecordingNotices> notices = std::make_shared<RecordingNotices>();
    QWidget window;
};

} // namespace

// Adds two helpers to the fixture: one reads the progress bar from its drawn pixels, the other
// completes the wizard's first step.
class BudgetWizard : public BudgetScreens {
  public:
    // How many segments of the progress bar are drawn in the accent, as they show.
    static int litSegments(CreateBudgetScreen* wizard)
    {
        // The tour's owner names the bar after the tour's anchor.
        auto* progress = wizard->findChild<QWidget*>(QStringLiteral("budgetProgress"));
        if (!progress)
            progress = wizard->findChild<QWidget*>(CreateBudgetTutorialKeys::progress);
        // -1 cannot be mistaken for a count of 0 to 3, so a missing bar fails the comparison
        // instead of passing as unlit.
        if (!progress)
            return -1;
        // Grabbing the painted widget tests what the style sheet really produced, which a property
        // of the step would not show.
        const QImage bar = progress->grab().toImage();
        int lit = 0;
        // Samples the middle of each third: a bar 600 pixels wide is read at x = 100, 300 and 500.
        // The width comes from the image and not from the widget, so the points stay right when
        // the grab is scaled. Each comparison adds 1 or 0.
        for (int i = 0; i < 3; ++i)
            lit += bar.pixelColor(bar.width() * (2 * i + 1) / 6, bar.height() / 2) == QColor(0xFF0A66C2);
        return lit;
    }
    // Expects an untouched first step and the wallets from signIn. It leaves 150000 as the amount,
    // wallet 1, the category Alimentation and the given name, and proves on the way that the step
    // cannot be left early. The fatal assertions only return from this function, so a caller wraps
    // it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void fill(CreateBudgetScreen* wizard, const QString& name)
    {
        // Typed key by key, so the grouping of digits is tested as it happens during input.
        QTest::keyClicks(wizard->amountInput(), QStringLiteral("150000"));
        EXPECT_EQ(wizard->amountInput()->text(), QStringLiteral("150 000"));
        EXPECT_FALSE(wizard->canProceed());

        // The picker's task stays pending while its sheet is open, so it is started without
        // waiting and the test then works the sheet itself.
        startDetached(wizard->showWalletPicker());
        auto* picker = sheet<BudgetWalletPicker>();
        ASSERT_NE(picker, nullptr);
        // Savings are never offered; a ticked MGA wallet locks the other currencies.
        EXPECT_FALSE(picker->findChild<QWidget*>(QStringLiteral("walletRow3")));
        EXPECT_FALSE(picker->canConfirm());
        picker->toggle(1);
        EXPECT_FALSE(picker->isEnabled(6));
        EXPECT_EQ(picker->subtitle(6), QStringLiteral("Autre devise (EUR)"));
        // Toggling the locked euro wallet must leave the draft at {1}. Ticking 2 makes it {1, 2}
        // and the button shows the count; unticking 2 returns to {1}, where the button carries no
        // number.
        picker->toggle(6);
        EXPECT_EQ(picker->draft(), QList<qint64>{1});
        picker->toggle(2);
        EXPECT_EQ(picker->confirmLabel(), QStringLiteral("Valider (2 portefeuilles)"));
        picker->toggle(2);
        EXPECT_EQ(picker->confirmLabel(), QStringLiteral("Valider"));
        picker->confirm();
        // The choice reaches the wizard only when the picker's task resumes, so it is waited for
        // and not read straight after confirm.
        ASSERT_TRUE(waitFor([&] { return wizard->selectedWallets().size() == 1; }));
        EXPECT_EQ(wizard->walletChipText(), QStringLiteral("Espèces · 150 000 MGA"));

        QTest::keyClicks(wizard->nameInput(), name);
        startDetached(wizard->showCategoryPicker());
        auto* categories = sheet<BudgetCategoryPicker>();
        ASSERT_NE(categories, nullptr);
        // pick takes a position, so the category is looked up by name. indexOf gives -1 when the
        // name is absent, which the next check stops before it can be used as an index.
        const int food = int(categories->names().indexOf(QStringLiteral("Alimentation")));
        ASSERT_GE(food, 0);
        categories->pick(food);
        ASSERT_TRUE(waitFor([&] { return wizard->selectedCategory().has_value(); }));
        EXPECT_EQ(wizard->categoryChipText(), QStringLiteral("Alimentation"));
        EXPECT_TRUE(wizard->canProceed());
    }
};

TEST_F(BudgetWizard, ACreatedBudgetReachesTheServerWithTheMonthAndTheNotice)
{
    const StandInServer& server = StandInServer::shared();
    // The server is shared by the tests and keeps its budgets between them. Without the reset, the
    // check for exactly one stored budget would also count those of earlier tests.
    server.reset();
    const QString token = server.tokenFor(1);
    signIn(server.baseUrl(), token);
    // Under the app's style sheet, as the progress bar is drawn in the app.
    ThemeSwitch::apply(AppTheme::lightTheme());
    // The style sheet belongs to the whole application. The guard clears it on each way out,
    // including the early return of a failed assertion.
    const auto plain = qScopeGuard([] { qApp->setStyleSheet({}); });
    auto* wizard = host(new CreateBudgetScreen);
    bool saved = false;
    QObject::connect(wizard, &CreateBudgetScreen::finished, [&](bool s) { saved = s; });
    EXPECT_EQ(wizard->modeText(), QStringLiteral("Nouveau Budget"));
    EXPECT_EQ(wizard->stepPill(), QStringLiteral("1 / 3"));
    ASSERT_TRUE(waitFor([&] { return wizard->bodyState() == 2; }));
    ASSERT_NO_FATAL_FAILURE(fill(wizard, QStringLiteral("Courses")));
    EXPECT_EQ(litSegments(wizard), 1);

    wizard->nextStep();
    EXPECT_EQ(wizard->stepTitle(), QStringLiteral("Période du budget"));
    EXPECT_EQ(litSegments(wizard), 2);
    // Monthly is the choice before any card is touched, and with the clock at 14 March it covers 1
    // to 31 March.
    EXPECT_EQ(wizard->periode(), BudgetPeriode::monthly);
    // The custom card keeps the month's dates.
    wizard->choosePeriodCard(3);
    EXPECT_TRUE(wizard->customDates());
    EXPECT_EQ(wizard->startDate().date(), QDate(2026, 3, 1));
    wizard->nextStep();
    EXPECT_EQ(wizard->mainButton()->label(), QStringLiteral("Créer un Budget"));
    EXPECT_EQ(litSegments(wizard), 3);
    // A theme switch polishes the bar anew: it keeps the step's colours.
    ThemeSwitch::apply(AppTheme::darkTheme());
    EXPECT_EQ(litSegments(wizard), 3);
    // The slider moves by fives, and the badge colour follows.
    wizard->alertSlider()->setValue(14);
    // One slider position is worth five percent, so 14 gives 70 % and 18 gives 90 %. The first
    // lies in the amber range and the second in the red one.
    EXPECT_EQ(wizard->alertBadgeText(), QStringLiteral("70%"));
    EXPECT_EQ(wizard->alertColor(), QColor(0xFFF59E0B));
    wizard->alertSlider()->setValue(18);
    EXPECT_EQ(wizard->alertColor(), QColor(0xFFEF4444));
    // On the third step nextStep saves instead of moving on. The finished signal carries true once
    // the save has gone through.
    wizard->nextStep();
    ASSERT_TRUE(waitFor([&] { return saved; }));

    const QJsonArray budgets = serverBudgets(token);
    ASSERT_EQ(budgets.size(), 1);
    const QJsonObject b = budgets.first().toObject();
    EXPECT_EQ(b["name"].toString(), QStringLiteral("Courses"));
    EXPECT_EQ(b["montant"].toDouble(), 150000);
    EXPECT_EQ(b["walletId"].toInt(), 1);
    EXPECT_EQ(b["walletIds"].toArray(), QJsonArray{1});
    EXPECT_EQ(b["categoryId"].toInt(), 1);
    // Choosing the custom card did not change the period itself, so the budget is still sent as
    // monthly.
    EXPECT_EQ(b["periode"].toString(), QStringLiteral("monthly"));
    EXPECT_EQ(b["dateDebut"].toString(), QStringLiteral("2026-03-01T00:00:00.000Z"));
    // The end is the last day of the month itself, not the first day of the next one.
    EXPECT_EQ(b["dateFin"].toString(), QStringLiteral("2026-03-31T00:00:00.000Z"));
    // The 90 comes from the slider's last position, 18 × 5.
    EXPECT_EQ(b["alertePercentage"].toInt(), 90);
    // Comparing the whole list also proves that a single notice was raised and no error came
    // before it.
    EXPECT_EQ(notices->log, QStringList{QStringLiteral("success|Budget créé avec succès|Budget \"Courses\" "
                                                       "de 150 000 MGA (mensuel) créé avec succès")});
}

// Two wallets and a category with the keyboard alone: Tab reaches each chip
// where it shows; the wallet sheet opens on its first wallet, Space ticks one
// and the focus stays on it as the rows are drawn anew, Enter confirms; the
// category sheet opens on its first row; each chip drawn anew keeps the focus.
TEST_F(BudgetWizard, TheWalletAndCategorySheetsAnswerTheKeyboardAlone)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    signIn(server.baseUrl(), server.tokenFor(1));
    auto* wizard = host(new CreateBudgetScreen);
    ASSERT_TRUE(waitFor([&] { return wizard->bodyState() == 2; }));
    KeyboardProbe keys(&window);
    ASSERT_TRUE(keys.activate());
    // Looked up by name at each use. The chip is replaced when its choice changes, so a stored
    // pointer could refer to a deleted widget.
    const auto chip = [&](const QString& name) { return wizard->findChild<QWidget*>(name); };
    // The focus is given back some time after the redraw, so both the chip's existence and its
    // focus are polled.
    const auto focusOnChip = [&](const QString& name) {
        return waitFor([&] { return chip(name) && KeyboardProbe::focus() == chip(name); });
    };
    wizard->amountInput()->setFocus();
    keys.type(QStringLiteral("150000"));
    keys.press(Qt::Key_Tab);
    ASSERT_TRUE(focusOnChip(QStringLiteral("walletChip")))
        << "after the amount: " << KeyboardProbe::focusName();
    keys.press(Qt::Key_Return);
    auto* picker = sheet<BudgetWalletPicker>();
    ASSERT_NE(picker, nullptr);
    // As with the chips, a row is found afresh each time because ticking a wallet draws the rows
    // anew.
    const auto row = [&](int id) {
        return picker->findChild<QWidget*>(QStringLiteral("walletRow%1").arg(id));
    };
    const auto focusOn = [&](int id) {
        return waitFor([&] { return row(id) && KeyboardProbe::focus() == row(id); });
    };
    ASSERT_TRUE(focusOn(1)) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(focusOn(1)) << "the ticked wallet keeps the focus: " << KeyboardProbe::focusName();
    EXPECT_EQ(picker->draft(), QList<qint64>{1});
    keys.press(Qt::Key_Down);
    ASSERT_TRUE(focusOn(2)) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(focusOn(2)) << KeyboardProbe::focusName();
    EXPECT_EQ(picker->draft(), (QList<qint64>{1, 2}));
    // Return is pressed while wallet 2 has the focus and must confirm the whole draft, not just
    // act on that row.
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return wizard->selectedWallets().size() == 2; }));
    ASSERT_TRUE(focusOnChip(QStringLiteral("walletChip")))
        << "the chip drawn anew keeps the focus: " << KeyboardProbe::focusName();

    keys.press(Qt::Key_Tab);
    // Compared at once, without a wait: this Tab goes to a plain input that was not redrawn.
    ASSERT_EQ(KeyboardProbe::focus(), wizard->nameInput()) << KeyboardProbe::focusName();
    keys.type(QStringLiteral("Courses"));
    keys.press(Qt::Key_Tab);
    ASSERT_TRUE(focusOnChip(QStringLiteral("categoryChip"))) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Return);
    auto* categories = sheet<BudgetCategoryPicker>();
    ASSERT_NE(categories, nullptr);
    ASSERT_TRUE(keys.waitFocusInside(categories)) << KeyboardProbe::focusName();
    // The sheet opens on its first row, so one press of Down lands on index 1. The name is read
    // before Return, because confirming ends the sheet.
    const QString second = categories->names().value(1);
    keys.press(Qt::Key_Down);
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return wizard->selectedCategory().has_value(); }));
    EXPECT_EQ(wizard->categoryChipText(), second);
    EXPECT_TRUE(focusOnChip(QStringLiteral("categoryChip"))) << KeyboardProbe::focusName();
    EXPECT_TRUE(wizard->canProceed());
}

TEST_F(BudgetWizard, OpensInASheetAtMost620WideAndLeavingFromTheFirstStepGivesNoSave)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    signIn(server.baseUrl(), server.tokenFor(1));
    // A plain page is enough here: the wizard opens in a sheet above it and is not placed in the
    // window's layout.
    auto* page = host(new QWidget);
    // The task is kept and not detached, because its result, whether something was saved, is
    // checked at the end.
    auto opened = openCreateBudgetScreen(page);
    CreateBudgetScreen* wizard = sheet<CreateBudgetScreen>();
    ASSERT_NE(wizard, nullptr);
    // The window is 1200 wide, so the limit comes from the sheet and not from lack of room. The
    // lower bound catches a sheet that has collapsed to its content.
    EXPECT_LE(wizard->width(), 620);
    EXPECT_GT(wizard->width(), 400);
    EXPECT_EQ(wizard->modeText(), QStringLiteral("Nouveau Budget"));
    // There is no step before the first, so going back closes the sheet and the task ends with
    // false.
    wizard->previousStep();
    EXPECT_FALSE(runTask(std::move(opened)));
    EXPECT_TRUE(waitFor([&] { return ModalLayer::openOn(&window).isEmpty(); }));
}

TEST_F(BudgetWizard, AnEditIsPrefilledAndAFailedSaveKeepsItOpenToSaveAgain)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    const QString token = server.tokenFor(1);
    signIn(server.baseUrl(), token);
    // The budget is made through the server first, so the edit has a real id to patch. The
    // threshold works out at 45, just under the 50 where the slider begins.
    const QJsonObject body{
        {"name", "Loisirs"},         {"walletId", "2"},         {"walletIds", QJsonArray{2}},
        {"categoryId", "5"},         {"montant", 20000},        {"periode", "weekly"},
        {"dateDebut", "2026-03-09"}, {"dateFin", "2026-03-16"}, {"alertePourcentage", 120 - 75}};
    const ServerReply created = server.call("POST", QStringLiteral("/budget"), body, token);
    ASSERT_EQ(created.status, 201) << created.body.toStdString();
    const Budget budget = Budget::fromJson(created.json().object());

    auto* wizard = host(new CreateBudgetScreen(budget));
    bool saved = false;
    QObject::connect(wizard, &CreateBudgetScreen::finished, [&](bool s) { saved = s; });
    EXPECT_EQ(wizard->modeText(), QStringLiteral("Modifier le budget"));
    EXPECT_EQ(wizard->amountInput()->text(), QStringLiteral("20 000"));
    EXPECT_EQ(wizard->nameInput()->text(), QStringLiteral("Loisirs"));
    // The amount and the name are there from the start, but the category can be shown only after
    // the list has loaded.
    ASSERT_TRUE(waitFor([&] { return wizard->selectedCategory().has_value(); }));
    EXPECT_EQ(wizard->selectedCategory()->id, 5);
    ASSERT_EQ(wizard->selectedWallets().size(), 1);
    EXPECT_EQ(wizard->selectedWallets().first().id, 2);
    EXPECT_EQ(wizard->periode(), BudgetPeriode::weekly);
    EXPECT_EQ(wizard->startDate().date(), QDate(2026, 3, 9));
    // A stored 45 shows at the slider's low end but goes back unchanged.
    EXPECT_EQ(wizard->alertSlider()->value(), 10);
    // Position 10 stands for 50 %, so the slider alone would round the stored value up. The wizard
    // keeps 45 apart from the slider, and the last checks show that it is also what gets saved.
    EXPECT_EQ(wizard->alertPercentage(), 45);

    wizard->nextStep();
    wizard->nextStep();
    EXPECT_EQ(wizard->mainButton()->label(), QStringLiteral("Créer un Budget"));
    EXPECT_EQ(litSegments(wizard), 3);
    // A theme switch polishes the bar anew: it keeps the step's colours.
    ThemeSwitch::apply(AppTheme::darkTheme());
    EXPECT_EQ(litSegments(wizard), 3);
    const QString path = QStringLiteral("/budget/%1").arg(budget.id);
    // Makes the server answer one PATCH of this budget with an error. The second save below goes
    // through without any further change to the script.
    server.script(QJsonObject{
        {"method", "PATCH"}, {"path", path}, {"status", 500}, {"body", QJsonObject{{"message", "Boom"}}}});
    wizard->nextStep();
    // Busy is set before nextStep returns, so the next line can safely wait for it to clear.
    EXPECT_TRUE(wizard->isBusy());
    ASSERT_TRUE(waitFor([&] { return !wizard->isBusy(); }));
    EXPECT_FALSE(saved);
    // Steps count from zero, so 2 is the last of the three: a failed save leaves the user where
    // the button was pressed.
    EXPECT_EQ(wizard->currentStep(), 2);
    EXPECT_FALSE(wizard->errorText().isEmpty());
    ASSERT_EQ(notices->log.size(), 1);
    EXPECT_TRUE(
        notices->log.first().startsWith(QStringLiteral("error|Erreur lors de la modification du budget|")));

    // The name field belongs to the first step but still takes a change from the last one, and the
    // second save must send it.
    wizard->nameInput()->setText(QStringLiteral("Sorties"));
    wizard->nextStep();
    ASSERT_TRUE(waitFor([&] { return saved; }));
    ASSERT_NE(ZelkSnackBar::current(&window), nullptr);
    EXPECT_EQ(ZelkSnackBar::current(&window)->text(), QStringLiteral("Budget mis à jour"));
    EXPECT_EQ(notices->log.size(), 1); // no system notice for an edit
    const QJsonObject stored = serverBudgets(token).first().toObject();
    EXPECT_EQ(stored["name"].toString(), QStringLiteral("Sorties"));
    EXPECT_EQ(stored["alertePercentage"].toInt(), 45);
    EXPECT_EQ(stored["dateFin"].toString(), QStringLiteral("2026-03-16T00:00:00.000Z"));
}

TEST_F(BudgetWizard, CustomDatesKeepTheEndAfterTheStart)
{
    const StandInServer& server = StandInServer::shared();
    // No reset is needed here: the test saves no budget and looks only at the wizard's dates.
    signIn(server.baseUrl(), server.tokenFor(1));
    auto* wizard = host(new CreateBudgetScreen);
    ASSERT_TRUE(waitFor([&] { return wizard->bodyState() == 2; }));
    wizard->choosePeriodCard(0);
    // Card 0 is the week: seven days from 14 March end on the 21st.
    EXPECT_EQ(wizard->endDate().date(), QDate(2026, 3, 21));
    wizard->choosePeriodCard(1);
    // Passing through the month card first shows that the custom card takes over whatever period
    // and dates were set before it.
    wizard->choosePeriodCard(3);
    EXPECT_EQ(wizard->periode(), BudgetPeriode::monthly);
    EXPECT_EQ(wizard->endDate().date(), QDate(2026, 3, 31));

    // Waits for a calendar to be the last open layer. found is worked out again on each pass, so
    // an earlier layer is never returned, and null means that no calendar came.
    const auto calendar = [&]() -> CalendarPickerDialog* {
        CalendarPickerDialog* found = nullptr;
        waitFor([&] {
            const QList<ModalLayer*> layers = ModalLayer::openOn(&window);
            found = layers.isEmpty() ? nullptr : qobject_cast<CalendarPickerDialog*>(layers.last()->panel());
            return found != nullptr;
        });
        return found;
    };
    // A start after the end moves the end 30 days after it.
    startDetached(wizard->selectDate(true));
    CalendarPickerDialog* start = calendar();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->titleText(), QStringLiteral("Début du budget"));
    // The calendar opens on the start's month, March, so it is moved forward once before a day in
    // April is chosen.
    start->changeMonth(1);
    start->select(QDate(2026, 4, 10));
    start->confirm();
    ASSERT_TRUE(waitFor([&] { return wizard->startDate().date() == QDate(2026, 4, 10); }));
    // The old end, 31 March, now lies before the start. Thirty days from 10 April give 10 May.
    EXPECT_EQ(wizard->endDate().date(), QDate(2026, 5, 10));
    // The first calendar has to be gone before the next one opens, or calendar() could return the
    // one that is still closing.
    ASSERT_TRUE(waitFor([&] { return ModalLayer::openOn(&window).isEmpty(); }));

    // The end cannot go before the start's month; dismissing changes nothing.
    startDetached(wizard->selectDate(false));
    CalendarPickerDialog* end = calendar();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->displayedMonth().month(), 5);
    // The end stands in May, so one step back reaches April, the month of the start, and there
    // going back must stop.
    end->changeMonth(-1);
    EXPECT_FALSE(end->canGoBack());
    end->cancelButton()->click();
    ASSERT_TRUE(waitFor([&] { return ModalLayer::openOn(&window).isEmpty(); }));
    EXPECT_EQ(wizard->endDate().date(), QDate(2026, 5, 10));
}

TEST_F(BudgetScreens, TheDetailShowsTheStatusFiguresAndDeletesOnce)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    const QString token = server.tokenFor(1);
    signIn(server.baseUrl(), token);
    const QJsonObject body{
        {"name", "Courses"},         {"walletId", "1"},        {"walletIds", QJsonArray{1, 7}},
        {"categoryId", "1"},         {"montant", 150000},      {"periode", "monthly"},
        {"dateDebut", "2026-03-01"}, {"dateFin", "2026-03-31"}};
    const ServerReply created = server.call("POST", QStringLiteral("/budget"), body, token);
    ASSERT_EQ(created.status, 201) << created.body.toStdString();
    // The figures agree with each other: 150 000 minus a rest of -1 250.40 makes 151 250.40 spent,
    // about 100.83 %. With the 5 000 still planned, the rest falls to -6 250.40.
    const BudgetStatus status =
        BudgetStatus::fromJson(BudgetSamples::status(created.json().object(), {{"pourcentageUtilise", 100.83},
                                                                               {"montantRestant", -1250.4},
                                                                               {"montantPrevu", 5000},
                                                                               {"nombrePrevus", 2},
                                                                               {"estEnAlerte", true},
                                                                               {"estDepasse", true}}));

    auto* detail = host(new BudgetDetailScreen(status));
    // French grouping uses a narrow no-break space and negative amounts use the true minus sign.
    // Both look like ordinary characters in a failure message, so they are built from their code
    // points.
    const QChar narrow(0x202F);
    const QString minus(QChar(0x2212));
    EXPECT_EQ(detail->subtitle(), QStringLiteral("Alimentation · Mensuel · 01/03/2026 – 31/03/2026"));
    EXPECT_EQ(detail->caption(), QStringLiteral("Dépassé de"));
    // The cents stay, as on every page.
    EXPECT_EQ(detail->headline(), QStringLiteral("1") + narrow + QStringLiteral("250,40 MGA"));
    EXPECT_EQ(detail->statusColor(), QColor(0xFFEF4444));
    EXPECT_EQ(detail->usageCaption(), QStringLiteral("101 % utilisé"));
    // The fill stops at the full width even though 100.83 % is used, while the text rounds to 101
    // %.
    EXPECT_DOUBLE_EQ(detail->frontFill(), 1.0);
    const QList<QPair<QString, QString>> usage{
        {QStringLiteral("Budget"), QStringLiteral("150") + narrow + QStringLiteral("000 MGA")},
        {QStringLiteral("Dépensé"), QStringLiteral("151") + narrow + QStringLiteral("250,40 MGA")},
        {QStringLiteral("Prévu (2 à venir)"), QStringLiteral("5") + narrow + QStringLiteral("000 MGA")},
        {QStringLiteral("Reste après les prévues"),
         minus + QStringLiteral("6") + narrow + QStringLiteral("250,40 MGA")}};
    EXPECT_EQ(detail->usageRows(), usage);
    // Wallet 7 is not loaded: only Espèces is named. No threshold: 80 %.
    EXPECT_EQ(detail->factRows().first().second, QStringLiteral("Espèces"));
    EXPECT_EQ(detail->factRows().last().second, QStringLiteral("80 %"));
    EXPECT_TRUE(waitFor([&] { return detail->isWide(); }));

    // Hidden amounts keep the sign and the currency.
    runTask(container->notifier(hideAmountsProvider)->set(true));
    EXPECT_EQ(detail->usageRows().last().second, minus + kAmountMask + QStringLiteral(" MGA"));

    // The transactions block loaded the budget's (empty) list.
    ASSERT_TRUE(waitFor(
        [&] { return detail->transactionsSection()->shown() == BudgetTransactionsSection::Shown::data; }));
    EXPECT_TRUE(detail->transactionsSection()->showsEmptyText());

    // Delete: cancelled first, then confirmed; clicks while it runs do nothing.
    bool deleted = false;
    QObject::connect(detail, &BudgetDetailScreen::deleted, [&] { deleted = true; });
    ConfirmDialog* first = nullptr;
    startDetached(detail->confirmDelete());
    ASSERT_TRUE(waitFor([&] { return (first = dialog()) != nullptr; }));
    EXPECT_EQ(first->titleLabel()->text(), QStringLiteral("Supprimer le budget"));
    first->cancelButton()->click();
    // Both conditions matter: while a deletion still counts as running, the next confirmDelete
    // would be ignored and the second dialog would not come.
    ASSERT_TRUE(waitFor([&] { return !detail->isDeleting() && ModalLayer::openOn(&window).isEmpty(); }));
    EXPECT_EQ(serverBudgets(token).size(), 1);

    // The delay keeps the request open for 600 ms, which leaves time to ask again while it runs.
    server.script(QJsonObject{{"method", "DELETE"},
                              {"path", QStringLiteral("/budget/%1").arg(status.budget.id)},
                              {"delayMs", 600}});
    ConfirmDialog* second = nullptr;
    startDetached(detail->confirmDelete());
    ASSERT_TRUE(waitFor([&] { return (second = dialog()) != nullptr; }));
    second->confirmButton()->click();
    // This is the moment the test needs: the question has been answered and has gone, but the
    // server has not replied yet.
    ASSERT_TRUE(waitFor([&] { return detail->isDeleting() && dialog() != second; }));
    startDetached(detail->confirmDelete()); // while the request runs
    // A wrongly opened dialog gets 50 ms to appear, well within the 600 ms of the running request.
    QTest::qWait(50);
    EXPECT_EQ(dialog(), nullptr); // no second question, no second request
    ASSERT_TRUE(waitFor([&] { return deleted; }));
    ASSERT_NE(ZelkSnackBar::current(&window), nullptr);
    EXPECT_EQ(ZelkSnackBar::current(&window)->text(), QStringLiteral("Budget supprimé"));
    EXPECT_TRUE(serverBudgets(token).isEmpty());
}

TEST_F(BudgetScreens, HistoryGroupsByStartMonthAndFilters)
{
    HttpPeer peer;
    signIn(peer.baseUrl(), QStringLiteral("tok"));
    // Builds one entry whose rest follows from its percentage on an amount of 1000: 90 leaves 100,
    // and 140 leaves -400.
    const auto entry = [](int id, const char* name, const char* start, const char* end, double percent) {
        return BudgetSamples::status(
            BudgetSamples::budget({{"id", id}, {"name", name}, {"dateDebut", start}, {"dateFin", end}}),
            {{"pourcentageUtilise", percent}, {"montantRestant", 1000 - percent * 10}});
    };
    // Now is 14 March 2026 (the test clock).
    const QJsonArray list{entry(1, "Mars", "2026-03-01T00:00:00.000Z", "2026-03-31T00:00:00.000Z", 90),
                          entry(2, "Janvier", "2026-01-01T00:00:00.000Z", "2026-01-31T00:00:00.000Z", 140),
                          entry(3, "Mars bis", "2026-03-02T00:00:00.000Z", "2026-03-10T00:00:00.000Z", 100),
                          entry(4, "Vieux", "2024-06-01T00:00:00.000Z", "2024-06-30T00:00:00.000Z", 40),
                          entry(5, "Milieu", "2025-02-01T00:00:00.000Z", "2025-02-28T00:00:00.000Z", 10)};
    HttpPeer::Reply failed = HttpPeer::json(500, "{}");
    HttpPeer::Reply slow = HttpPeer::json(200, BudgetSamples::text(list));
    // The delay makes the state during the reload visible. With an instant reply, the error might
    // be gone before it could be checked.
    slow.delayMs = 300;
    // The replies are used in order: the first load fails and the reload gets the list.
    peer.on("GET", "/budget/status", QList<HttpPeer::Reply>{failed, slow});

    auto* history = host(new BudgetHistoryScreen);
    EXPECT_EQ(history->shown(), BudgetHistoryScreen::Shown::loading);
    ASSERT_TRUE(waitFor([&] { return history->shown() == BudgetHistoryScreen::Shown::error; }));
    EXPECT_FALSE(history->errorMessage().isEmpty());
    // Retry keeps the error until the list arrives.
    history->reload();
    EXPECT_EQ(history->shown(), BudgetHistoryScreen::Shown::error);
    ASSERT_TRUE(waitFor([&] { return history->shown() == BudgetHistoryScreen::Shown::content; }));
    EXPECT_EQ(peer.requests().last().query.value(QStringLiteral("includeExpired")), QStringLiteral("true"));

    // Sections appear in the order in which their month first occurs in the reply, so June 2024
    // stays ahead of February 2025. Mars bis is third in the list but joins the section that Mars
    // opened.
    EXPECT_EQ(history->sectionLabels(),
              (QStringList{"mars 2026", "janvier 2026", "juin 2024", "février 2025"}));
    EXPECT_EQ(history->cardNames(), (QStringList{"Mars", "Mars bis", "Janvier", "Vieux", "Milieu"}));
    // Mars runs to the 31st and is still active. Mars bis ended on the 10th at exactly 100 %,
    // which still counts as a success; only the 140 % of Janvier is exceeded.
    EXPECT_EQ(history->cardBadges(), (QStringList{"Actifs", "Réussi", "Dépassé", "Réussi", "Réussi"}));
    // Five budgets, four not exceeded, one exceeded: 4 / 5 = 80 %. The active one counts among the
    // four.
    EXPECT_EQ(history->statistics(), (QStringList{"5", "4", "1", "80%"}));
    EXPECT_EQ(BudgetHistoryScreen::usageColor(90), QColor(0xFF4CAF50));
    EXPECT_EQ(BudgetHistoryScreen::usageColor(100), QColor(0xFFFF9800));
    EXPECT_EQ(BudgetHistoryScreen::usageColor(140), QColor(0xFFF44336));
    ASSERT_NE(history->yearSelector(), nullptr);
    QStringList years;
    for (int i = 0; i < history->yearSelector()->count(); ++i)
        years.append(history->yearSelector()->itemText(i));
    // Each year is offered once, newest first, after the entry for all of them, although 2024
    // comes before 2025 in the reply.
    EXPECT_EQ(years, (QStringList{"Toutes", "2026", "2025", "2024"}));

    history->setStateFilter(BudgetHistoryScreen::StateFilter::expired);
    history->setYearFilter(QStringLiteral("2026"));
    EXPECT_EQ(history->cardNames(),
              (QStringList{"Janvier", "Mars bis"})); // the server's order decides the sections
    // The statistics follow the filters: of the two budgets left, one succeeded and one was
    // exceeded.
    EXPECT_EQ(history->statistics(), (QStringList{"2", "1", "1", "50%"}));
    // Exceeded by spent minus the amount (1400 − 1000).
    EXPECT_TRUE(history->cardAmounts().contains(QStringLiteral("400 MGA")));
    history->setStateFilter(BudgetHistoryScreen::StateFilter::active);
    history->setYearFilter(QStringLiteral("2024"));
    // No active budget starts in 2024. An empty result also clears the statistics instead of
    // showing zeros.
    EXPECT_TRUE(history->cardNames().isEmpty());
    EXPECT_TRUE(history->statistics().isEmpty());
    EXPECT_NE(history->stateSelector(), nullptr); // the filters stay

    const auto sante = BudgetStatus::fromJson(BudgetSamples::status(BudgetSamples::budget(
        {{"category",
          QJsonObject{{"id", 4}, {"value", QJsonObject{{"fr", "Santé"}}}, {"type", "expense"}}}})));
    const auto look = BudgetHistoryScreen::categoryLook(sante);
    EXPECT_EQ(look.first, QColor(0xFF06D6A0));
    EXPECT_EQ(look.second, QStringLiteral("favorite"));
}

TEST_F(BudgetScreens, TheTransactionsBlockRetriesAfterAFailure)
{
    HttpPeer peer;
    signIn(peer.baseUrl(), QStringLiteral("tok"));
    HttpPeer::Reply slow = HttpPeer::json(200, R"({"total":0,"transactions":[],"planned":[]})");
    // As in the history test, the delay keeps the error on show long enough to prove that a retry
    // does not go back to the loading state.
    slow.delayMs = 300;
    peer.on("GET", "/budget/9/transactions", QList<HttpPeer::Reply>{HttpPeer::json(500, "{}"), slow});
    auto* section = host(new BudgetTransactionsSection(9, QStringLiteral("MGA")));
    EXPECT_EQ(section->shown(), BudgetTransactionsSection::Shown::loading);
    ASSERT_TRUE(waitFor([&] { return section->shown() == BudgetTransactionsSection::Shown::error; }));
    section->retry();
    EXPECT_EQ(section->shown(), BudgetTransactionsSection::Shown::error);
    ASSERT_TRUE(waitFor([&] { return section->shown() == BudgetTransactionsSection::Shown::data; }));
    EXPECT_TRUE(section->showsEmptyText());
    // With no transactions the summary is left out altogether and does not show a count of zero.
    EXPECT_TRUE(section->summary().isEmpty());
}

TEST_F(BudgetScreens, TheTransactionsBlockGroupsByLocalDayAndReloadsAfterASavedEdit)
{
    HttpPeer peer;
    signIn(peer.baseUrl(), QStringLiteral("tok"));
    // 21:30 UTC on the 13th is past midnight on the 14th three hours east of UTC.
    const QJsonObject body{
        {"total", 68500},
        {"transactions",
         QJsonArray{BudgetSamples::expense(31, "Marché", 42000, "2026-03-13T21:30:00.000Z"),
                    BudgetSamples::expense(30, "", 6500, "2026-03-13T06:10:00.000Z"),
                    BudgetSamples::expense(29, "Supermarché", 20000, "2026-03-11T15:45:00.000Z")}}};
    peer.on("GET", "/budget/9/transactions", HttpPeer::json(200, QJsonDocument(body).toJson()));
    // Both variables are captured by reference, so the test can change the editor's answer between
    // two openings without installing it again.
    int edits = 0;
    bool saveEdit = false;
    BudgetTransactionsLinks::current().editTransaction = [&](QWidget*, Transaction) -> QCoro::Task<bool> {
        ++edits;
        co_return saveEdit;
    };
    auto* section = host(new BudgetTransactionsSection(9, QStringLiteral("MGA")));
    ASSERT_TRUE(waitFor([&] { return section->shown() == BudgetTransactionsSection::Shown::data; }));
    const QChar narrow(0x202F);
    const QString minus(QChar(0x2212));
    // Three transactions and their total: 42 000 + 6 500 + 20 000 = 68 500.
    EXPECT_EQ(section->summary(), QStringLiteral("3 · 68") + narrow + QStringLiteral("500 MGA"));
    // The first expense falls at 00:30 local time on the 14th, so it opens a day of its own.
    // Grouped by UTC date, it would share the 13th with the second one.
    EXPECT_EQ(section->dayLabels(),
              (QStringList{"Aujourd'hui, 14 mars", "Hier, 13 mars", "Mercredi 11 mars"}));
    EXPECT_EQ(section->dayTotals().first(),
              minus + QStringLiteral("42") + narrow + QStringLiteral("000 MGA"));
    // Without a description, the category's name, else the word for an expense.
    EXPECT_EQ(section->rowTitles(), (QStringList{"Marché", "Dépense", "Supermarché"}));
    EXPECT_FALSE(section->showsEmptyText());

    runTask(container->notifier(hideAmountsProvider)->set(true));
    // Only the amount is masked; the number of transactions stays readable.
    EXPECT_EQ(section->summary(), QStringLiteral("3 · ") + kAmountMask + QStringLiteral(" MGA"));
    EXPECT_EQ(section->rowAmounts().first(), minus + kAmountMask + QStringLiteral(" MGA"));

    // Counts all requests the peer has received. The block's first load is the only one so far, so
    // a reload shows up as 2.
    const auto loads = [&] { return int(peer.requests().size()); };
    section->openRow(0); // closed without saving: nothing reloads
    ASSERT_TRUE(waitFor([&] { return edits == 1; }));
    // Leaves time for an unwanted reload to reach the peer before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(loads(), 1);
    saveEdit = true;
    section->openRow(2);
    ASSERT_TRUE(waitFor([&] { return loads() == 2; }));
    // The rows stay on screen while the block reloads, and come back after it.
    EXPECT_EQ(section->rowTitles().size(), 3);
    // The link is shared beyond this test and its function refers to local variables here, so it
    // is cleared before they go out of scope.
    BudgetTransactionsLinks::current().editTransaction = {};
}
