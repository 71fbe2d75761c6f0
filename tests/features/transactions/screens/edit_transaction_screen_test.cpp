/*
 * Opens the edit page on a transaction stored by a scripted server and checks what the page shows,
 * the body it would send and what happens when it is saved or refused. The usual path is to add a
 * record, fetch it as the lists would, open the page over a blank one, change fields, and then
 * either read updateBody or press the submit button. The page's answer arrives through a detached
 * coroutine that waits for the page to close, so tests wait for it. Success and error notices are
 * recorded in a log for comparison.
 */
#include "core/platform/crash_hooks.h"
#include "core/services/operation_notices.h"
#include "features/transactions/screens/desktop_form_columns.h"
#include "features/transactions/screens/desktop_form_submit.h"
#include "features/transactions/screens/edit_transaction_screen.h"
#include "features/transactions/screens/entry_form_hooks.h"
#include "features/transactions/screens/entry_selector.h"
#include "features/transactions/utils/category_visuals.h"
#include "history_session.h"
#include "support/keyboard_probe.h"
#include "support/qt_printers.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/category_icon.h"
#include "ui/widgets/wallet_icon.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>

namespace {
// Keeps the notices in the order they were shown. The title is logged before the body, the reverse
// of the parameter order.
struct RecordingNotices : OperationNotices {
    void showTransactionSuccessNotification(const QString& body, const QString& title) override
    {
        log << QStringLiteral("ok: ") + title + QStringLiteral(" / ") + body;
    }
    void showTransactionErrorNotification(const QString& body, const QString& title) override
    {
        log << QStringLiteral("error: ") + title + QStringLiteral(" / ") + body;
    }
    QStringList log;
};

// A history session that also opens the edit page, holds its answer and records the notices.
struct EditSession : HistorySession {
    std::shared_ptr<RecordingNotices> notices = std::make_shared<RecordingNotices>();
    // Belongs to the view and is set again by each open, so a pointer kept from an earlier page
    // must not be used.
    EditTransactionScreen* page = nullptr;
    // Shared with the waiter: a page still open when the test ends answers after it.
    std::shared_ptr<std::optional<bool>> answer = std::make_shared<std::optional<bool>>();
    // Empty while no opened page has answered; after that, true when something was saved and false
    // when not.
    std::optional<bool> result() const { return *answer; }

    EditSession() { OperationNotices::install(notices); }
    // Notices are installed for the whole process, so they are taken out again before the next
    // test.
    ~EditSession() { OperationNotices::install(nullptr); }

    // Reads the record through the same service as the application, so it carries what the server
    // embeds. An unknown id marks the test as failed but does not stop it, and an empty
    // transaction is returned.
    Transaction fetch(qint64 id)
    {
        TransactionApiService service;
        for (const Transaction& t : runTask(service.getUserTransactions(1)))
            if (t.id == id)
                return t;
        ADD_FAILURE() << "no row " << id;
        return {};
    }

    // Opens the edit page over a blank first page, the way the lists do.
    void open(const Transaction& transaction)
    {
        QWidget* base = show<QWidget>([] { return new QWidget; });
        // The lambda object is gone before the page closes, so everything the coroutine needs
        // after its wait is passed as a parameter and lives in its frame; captures would dangle.
        startDetached([](std::shared_ptr<std::optional<bool>> answer, QWidget* context,
                         Transaction t) -> QCoro::Task<void> {
            *answer = co_await openEditTransactionScreen(context, std::move(t));
        }(answer, base, transaction));
        // The push happens in the detached coroutine, so the route must be on top before the
        // current page is read.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return router->topRouteName() == QStringLiteral("edit-transaction"); }, 5000));
        page = qobject_cast<EditTransactionScreen*>(view->currentPage());
        ASSERT_NE(page, nullptr);
        // Until loading has ended the labels and the request body do not yet reflect the
        // transaction.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->isLoaded(); }, 10000));
    }
};
} // namespace

TEST(EditTransactionScreen, SavingSendsTheChangedFieldsAndAClearedDescription)
{
    EditSession s;
    const qint64 id = s.add(2500, "2026-03-14T08:00:00", 1, 2, "Taxi");
    s.open(s.fetch(id));
    EXPECT_EQ(s.page->typeLabel(), QStringLiteral("Dépense"));
    EXPECT_EQ(s.page->categoryLabel(), QStringLiteral("Transport"));
    EXPECT_EQ(s.page->sourceLabel(), QStringLiteral("Espèces"));
    EXPECT_EQ(s.page->amountField()->text(), QStringLiteral("2 500"));
    EXPECT_TRUE(s.page->submitButton()->isEnabled());

    // Selected first, so that the typed digits replace the old amount and are not added to it.
    s.page->amountField()->selectAll();
    QTest::keyClicks(s.page->amountField(), "7500");
    EXPECT_EQ(s.page->amountField()->text(), QStringLiteral("7 500"));
    s.page->descriptionField()->clear();
    const QJsonObject body = s.page->updateBody();
    EXPECT_EQ(body.value("montant").toDouble(), 7500);
    // The default "absent" tells a missing key from an empty string: only a description that is
    // really sent empty passes.
    EXPECT_EQ(body.value("description").toString("absent"), QString())
        << "a cleared description is sent empty";
    EXPECT_FALSE(body.contains("dateTransaction")) << "the date was not touched";
    EXPECT_FALSE(body.contains("fee"));
    EXPECT_FALSE(body.contains("placeId"));
    // A missing key would be undefined and not null, so this also proves that the field is sent.
    EXPECT_TRUE(body.value("walletReceiverId").isNull());
    EXPECT_FALSE(body.value("isFeeInternal").toBool());

    QTest::mouseClick(s.page->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.result().has_value(); }, 10000));
    EXPECT_TRUE(*s.result());
    // Read back from the server, to show that the body had its effect and not only that it was
    // well formed.
    const QJsonObject stored = s.stored(id);
    EXPECT_EQ(stored.value("montant").toDouble(), 7500);
    EXPECT_EQ(stored.value("description").toString("absent"), QString());
    EXPECT_EQ(
        s.notices->log,
        QStringList{"ok: Transaction mise à jour avec succès / Dépense de 7 500 MGA modifiée avec succès"});
}

TEST(EditTransactionScreen, AnUntouchedDescriptionIsNotSentAndTheDateOnlyWhenChanged)
{
    EditSession s;
    // Added without a description, so the field is empty from the start, unlike in the test above
    // where it was cleared.
    const qint64 id = s.add(2500, "2026-03-14T08:00:00", 1, 2);
    s.open(s.fetch(id));
    QJsonObject body = s.page->updateBody();
    EXPECT_FALSE(body.contains("description"));
    s.page->setDateTime(QDateTime(QDate(2026, 3, 12), QTime(7, 15)));
    body = s.page->updateBody();
    // The time is sent in UTC: 07:15 in the local zone, three hours ahead, becomes 04:15.
    EXPECT_EQ(body.value("dateTransaction").toString(), QStringLiteral("2026-03-12T04:15:00.000Z"));
}

TEST(EditTransactionScreen, TheTransactionsOwnWalletStaysWhenTheListLacksIt)
{
    EditSession s;
    // Wallet 4 is a rewards wallet: the wallet list leaves it out.
    const qint64 id = s.add(120, "2026-03-14T08:00:00", 4, 1, "Points");
    s.open(s.fetch(id));
    EXPECT_EQ(s.page->sourceLabel(), QStringLiteral("Points fidélité"));
    // The wallet missing from the list is still the one sent, so saving another change does not
    // move the transaction.
    EXPECT_EQ(s.page->updateBody().value("walletId").toInteger(), 4);
    EXPECT_EQ(s.page->updateBody().value("typeId").toInteger(), 1);
    EXPECT_EQ(s.page->updateBody().value("categorieId").toInteger(), 1);
}

TEST(EditTransactionScreen, TransfersSendTheirKindAndFeeAndTypeChangesClearTheCategory)
{
    EditSession s;
    // An internal transfer from wallet 1 to wallet 2 with a fee of 50 and no category.
    const qint64 id = s.add(1000, "2026-03-14T08:00:00", 1, std::nullopt, "Vers MVola", 3,
                            {{"walletReceiverId", 2}, {"isFeeInternal", true}, {"fee", 50}});
    s.open(s.fetch(id));
    EXPECT_EQ(s.page->transferKind(), QStringLiteral("internal"));
    EXPECT_EQ(s.page->receiverLabel(), QStringLiteral("Mobile Money"));
    EXPECT_EQ(s.page->feeField()->text(), QStringLiteral("50"));
    QJsonObject body = s.page->updateBody();
    EXPECT_EQ(body.value("walletReceiverId").toInteger(), 2);
    EXPECT_TRUE(body.value("isFeeInternal").toBool());
    EXPECT_EQ(body.value("fee").toDouble(), 50);

    s.page->feeField()->clear();
    // The default of -1 tells a missing fee from a fee of 0. If the field were left out, the
    // server would not learn that the fee was removed.
    EXPECT_EQ(s.page->updateBody().value("fee").toDouble(-1), 0) << "a cleared fee goes out as 0";

    s.page->chooseTransferKind(QStringLiteral("external"));
    body = s.page->updateBody();
    // An external transfer has no receiving wallet of the user's, so the earlier choice is sent as
    // null and not kept.
    EXPECT_TRUE(body.value("walletReceiverId").isNull());
    EXPECT_TRUE(body.value("isFeeExternal").toBool());

    // Becoming an expense: no transfer fields, and a category must be chosen again.
    s.page->chooseType(s.page->types().first());
    // The change of type has dropped the category, and without one an expense cannot be saved.
    EXPECT_FALSE(s.page->canProceed());
    EXPECT_FALSE(s.page->submitButton()->isEnabled());
    s.page->chooseCategory(s.page->categories().first());
    body = s.page->updateBody();
    EXPECT_FALSE(body.value("isFeeInternal").toBool());
    EXPECT_FALSE(body.value("isFeeExternal").toBool());
    EXPECT_TRUE(body.value("walletReceiverId").isNull());
    EXPECT_TRUE(s.page->submitButton()->isEnabled());
}

TEST(EditTransactionScreen, ARefusalKeepsThePageOpenWithItsMessage)
{
    EditSession s;
    const qint64 id = s.add(2500, "2026-03-14T08:00:00", 1, 2, "Taxi");
    s.open(s.fetch(id));
    // The server answers in English; the notice and the snack bar must show the message in the
    // application's own words.
    s.server.script({{"method", "PATCH"},
                     {"path", QStringLiteral("/transaction/%1").arg(id)},
                     {"status", 400},
                     {"body", "{\"message\":\"Insufficient balance; balance is zero\"}"}});
    QTest::mouseClick(s.page->submitButton(), Qt::LeftButton);
    // Waits for the notice and not for the result, which does not come while the page stays open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.notices->log.isEmpty(); }, 10000));
    EXPECT_EQ(s.notices->log,
              QStringList{"error: Erreur lors de la mise à jour de la transaction / Solde insuffisant"});
    EXPECT_EQ(ZelkSnackBar::current(s.page)->text(), QStringLiteral("Solde insuffisant"));
    EXPECT_FALSE(s.page->isBusy());
    EXPECT_TRUE(s.page->submitButton()->isEnabled());
    // No answer yet: the opener is still waiting, and the user can correct the entry and submit
    // again.
    EXPECT_FALSE(s.result().has_value());
    EXPECT_EQ(s.router->topRouteName(), QStringLiteral("edit-transaction"));
}

// The page's opener waits on the push alone: once the router's owners let it
// go, the router goes and the opener learns that nothing was saved.
TEST(EditTransactionScreen, ARouterLetGoWhileThePageIsOpenGoesAndAnswersNothingSaved)
{
    EditSession s;
    const qint64 id = s.add(2500, "2026-03-14T08:00:00", 1, 2, "Taxi");
    s.open(s.fetch(id));
    // A weak pointer watches the router without keeping it alive.
    const std::weak_ptr<Router> held = s.router;
    // The view goes first, and the session's pointer is cleared in the same step so that nothing
    // uses or deletes it again.
    delete std::exchange(s.view, nullptr);
    s.router.reset();
    // Replacing the container drops whatever it still held of the router.
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    // The waiting coroutine is still there at this point, so this shows that it does not own the
    // router.
    EXPECT_TRUE(held.expired());
    QCoreApplication::sendPostedEvents(); // the opener wakes through a queued call
    EXPECT_EQ(s.result(), std::optional<bool>(false));
}

namespace {
// A saved place of user 1 on the stand-in; gives its id.
qint64 savePlace(const EditSession& s, const QString& name)
{
    const ServerReply reply = s.server.call(
        "POST", QStringLiteral("/places"),
        {{"name", name}, {"address", "Analakely"}, {"latitude", -18.9052}, {"longitude", 47.5253}}, s.token);
    // A refusal marks the test as failed but lets it go on; the id is then read from whatever came
    // back, and is 0 if there is none.
    EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
    return reply.json().object().value(QStringLiteral("id")).toInteger();
}
} // namespace

TEST(EditTransactionScreen, ChangingOnlyTheAmountKeepsThePlace)
{
    // The record as the server answers it, and one that carries only the place's id.
    for (const bool embedded : {true, false}) {
        SCOPED_TRACE(embedded ? "place embedded" : "place id only");
        // A session of its own for each pass, so the second starts without the first one's
        // records.
        EditSession s;
        const qint64 placeId = savePlace(s, QStringLiteral("Boulangerie du Lac"));
        const qint64 id = s.add(3000, "2026-03-14T08:00:00", 1, 1, "Pain", 1, {{"placeId", placeId}});
        Transaction record = s.fetch(id);
        // Checked so that the two passes really differ: the second one takes away what is proved
        // here to be present.
        ASSERT_TRUE(record.place) << "the server embeds the place";
        if (!embedded)
            record.place = std::nullopt;
        s.open(record);
        // With the id alone the page has to find the place itself, and by the end of loading it
        // must have done so.
        ASSERT_TRUE(s.page->place());
        EXPECT_EQ(s.page->place()->name, QStringLiteral("Boulangerie du Lac"));

        s.page->amountField()->selectAll();
        QTest::keyClicks(s.page->amountField(), "4500");
        // Leaving the key out tells the server to keep the place; the stored record below confirms
        // it.
        EXPECT_FALSE(s.page->updateBody().contains("placeId")) << "the place was not touched";
        QTest::mouseClick(s.page->submitButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.result().has_value(); }, 10000));
        const QJsonObject stored = s.stored(id);
        EXPECT_EQ(stored.value("montant").toDouble(), 4500);
        EXPECT_EQ(stored.value("placeId").toInteger(), placeId);
        EXPECT_EQ(stored.value("place").toObject().value("name").toString(),
                  QStringLiteral("Boulangerie du Lac"));
    }
}

TEST(EditTransactionScreen, ClearingThePlaceOrTurningIntoAnIncomeSendsNoPlace)
{
    // Both ways of losing a place must give the same request: the user clears it, or the second
    // type, an income, is chosen.
    const std::pair<const char*, std::function<void(EditTransactionScreen*)>> cases[] = {
        {"place cleared", [](EditTransactionScreen* page) { page->clearPlace(); }},
        {"now an income", [](EditTransactionScreen* page) { page->chooseType(page->types()[1]); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        EditSession s;
        const qint64 placeId = savePlace(s, QStringLiteral("Marché"));
        const qint64 id = s.add(3000, "2026-03-14T08:00:00", 1, 1, "Légumes", 1, {{"placeId", placeId}});
        Transaction record = s.fetch(id);
        record.place = std::nullopt;
        s.open(record);
        change(s.page);
        const QJsonObject body = s.page->updateBody();
        // A missing key would mean "unchanged", as when only the amount is edited, so the key must
        // be there and hold null for the place to be removed.
        ASSERT_TRUE(body.contains("placeId"));
        EXPECT_TRUE(body.value("placeId").isNull());
    }
}

TEST(EditTransactionScreen, ItIsBuiltAsTheEntryFormsWithTheChoicesOwnIcons)
{
    EditSession s;
    const qint64 id = s.add(2500, "2026-03-14T08:00:00", 1, 2, "Taxi");
    s.open(s.fetch(id));
    auto* columns = s.page->findChild<DesktopFormColumns*>();
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(columns->amountLabel()->text(), QStringLiteral("Montant"));
    EXPECT_EQ(s.page->findChild<DeskLabel*>(QStringLiteral("formDetailsLabel"))->text(),
              QStringLiteral("Détails (facultatif)"));
    EXPECT_TRUE(columns->isAncestorOf(s.page->amountField()));

    auto* typeGlyph = qobject_cast<DeskGlyph*>(s.page->typeSelector()->leading());
    ASSERT_NE(typeGlyph, nullptr);
    EXPECT_NE(typeGlyph->name(), QStringLiteral("swap_horiz"))
        << "an expense does not wear the transfer's icon";
    auto* categoryIcon = qobject_cast<CategoryIcon*>(s.page->categorySelector()->leading());
    ASSERT_NE(categoryIcon, nullptr);
    // Compared with the visual worked out from the record's category, so the test does not depend
    // on a particular icon name.
    EXPECT_EQ(categoryIcon->visual().icon, categoryVisualFor(s.fetch(id).categorie).icon);
    ASSERT_NE(s.page->walletSelector()->leading(), nullptr);
    EXPECT_NE(s.page->walletSelector()->leading()->findChild<WalletIcon*>(), nullptr);

    // A transfer shows its kind chips, the receiver and the fee; the category goes.
    const auto transferType = std::find_if(s.page->types().begin(), s.page->types().end(),
                                           [](const TransactionType& t) { return t.isTransfer; });
    // The iterator is dereferenced next, so a list without a transfer type has to stop the test
    // here.
    ASSERT_NE(transferType, s.page->types().end());
    s.page->chooseType(*transferType);
    QWidget* internal = s.page->findChild<QWidget*>(QStringLiteral("internalChip"));
    ASSERT_NE(internal, nullptr);
    EXPECT_TRUE(internal->isVisible());
    // The selector is hidden, not removed, which is why it can still be asked.
    EXPECT_FALSE(s.page->categorySelector()->isVisible());
    QTest::mouseClick(internal, Qt::LeftButton);
    EXPECT_EQ(s.page->transferKind(), QStringLiteral("internal"));
    // Choosing a kind reveals more fields, and this must not take away the chip just pressed.
    EXPECT_TRUE(internal->isVisible()) << "the chip clicked stays in place";
    EXPECT_TRUE(s.page->receiverSelector()->isVisible());
    EXPECT_TRUE(s.page->feeField()->isVisible());
}

// An income on "Mobile Money": with room the wallet and the type stand side by
// side; in a narrow window they go one above the other, and the name stays whole.
TEST(EditTransactionScreen, TheWalletsNameIsReadWholeInANarrowWindow)
{
    EditSession s;
    const qint64 id = s.add(850000, "2026-03-14T08:00:00", 2, 6, {}, 2);
    s.open(s.fetch(id));
    auto* name = s.page->walletSelector()->findChild<DeskLabel*>(QStringLiteral("entrySelectorText"));
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->text(), QStringLiteral("Mobile Money"));
    const struct {
        int width;
        // True when both selectors share the same top edge. Width 1200 comes twice, to show that
        // the row also turns back after having been narrow.
        bool sideBySide;
    } cases[] = {{1200, true}, {720, false}, {1200, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        s.host.window.resize(c.width, 800);
        // Both helpers map to the page, because the selectors' own positions are relative to their
        // parents.
        const auto top = [&](QWidget* w) { return w->mapTo(s.page, QPoint(0, 0)).y(); };
        const auto box = [&](QWidget* w) { return QRect(w->mapTo(s.page, QPoint(0, 0)), w->size()); };
        // The row's new height reaches its parent one layout pass after the turn.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The order must be the expected one and the boxes must not overlap: halfway
                // through the relayout the tops may already differ while one still covers the
                // other.
                return (top(s.page->walletSelector()) == top(s.page->typeSelector())) == c.sideBySide &&
                       !box(s.page->walletSelector()).intersects(box(s.page->typeSelector()));
            },
            3000));
        // The text as drawn equals the full name, so nothing was cut off.
        EXPECT_EQ(name->shownText(), name->text());
    }
}

TEST(EditTransactionScreen, SavingShowsTheRingAndRefusesPresses)
{
    EditSession s;
    const qint64 id = s.add(2500, "2026-03-14T08:00:00", 1, 2, "Taxi");
    s.open(s.fetch(id));
    // The reply is held for 600 ms so that the busy state lasts long enough to be checked.
    s.server.script(
        {{"method", "PATCH"}, {"path", QStringLiteral("/transaction/%1").arg(id)}, {"delayMs", 600}});
    QTest::mouseClick(s.page->submitButton(), Qt::LeftButton);
    // Read right after the click, without waiting: the page must refuse a second press from the
    // very first moment.
    EXPECT_TRUE(s.page->isBusy());
    EXPECT_TRUE(s.page->submitBar()->showsSpinner());
    EXPECT_FALSE(s.page->submitButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.result().has_value(); }, 10000));
    EXPECT_TRUE(*s.result());
}

TEST(EditTransactionScreen, APickedPlaceFillsTheCategoryOnlyWhenNoneIsChosen)
{
    EditSession s;
    const qint64 id = s.add(2500, "2026-03-14T08:00:00", 1, 2, "Taxi");
    Place bakery;
    bakery.id = 9;
    bakery.name = QStringLiteral("Boulangerie");
    // The picker holds the bakery by reference, so the category set on it further down is part of
    // what a later pick returns.
    EntryFormHooks::setPlacePicker(
        [&bakery](QWidget*,
                  std::optional<Place>) -> QCoro::Task<std::optional<EntryFormHooks::PlaceSelection>> {
            co_return EntryFormHooks::PlaceSelection{bakery};
        });
    // The hook outlives the test while the bakery does not. The guard is declared after the bakery
    // and so takes the hook out before the bakery goes, also when an ASSERT ends the test early.
    const auto unset = qScopeGuard([] { EntryFormHooks::setPlacePicker({}); });
    s.open(s.fetch(id));
    // Any expense category but the transaction's own 2, so that a wrong overwrite would show. It
    // is dereferenced at once, so the list must hold one.
    const TransactionCategory other =
        *std::find_if(s.page->categories().begin(), s.page->categories().end(),
                      [](const TransactionCategory& c) { return c.type == u"expense" && c.id != 2; });
    bakery.categoryId = other.id;

    runTask(s.page->pickPlace());
    EXPECT_EQ(s.page->categoryLabel(), QStringLiteral("Transport")) << "a chosen category stays";

    // Choosing a type clears the category, which gives the second pick an empty one to fill.
    s.page->chooseType(s.page->types().first()); // the category is chosen again
    ASSERT_EQ(s.page->categoryLabel(), QStringLiteral("Catégorie"));
    runTask(s.page->pickPlace());
    EXPECT_EQ(s.page->categoryLabel(), other.getName(QStringLiteral("fr")));
    EXPECT_EQ(s.page->updateBody().value("categorieId").toInteger(), other.id);
}

TEST(EditTransactionScreen, OpensOnItsAmountWithEveryTabStopRingedAndEnterSaves)
{
    EditSession s;
    const qint64 id = s.add(2500, "2026-03-14T08:00:00", 1, 2, "Taxi");
    KeyboardProbe keys(nullptr); // the rule, as the application installs it before any page
    s.open(s.fetch(id));
    s.page->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.page->window()));
    // The page itself puts the focus on the amount; the test has not set it.
    ASSERT_TRUE(keys.waitFocusOn(s.page->amountField())) << KeyboardProbe::focusName();
    EXPECT_EQ(keys.walkTabs(s.page).report(), "");

    // The walk has moved the focus away, so it is put back before typing.
    s.page->amountField()->setFocus(Qt::TabFocusReason);
    s.page->amountField()->selectAll();
    keys.type(QStringLiteral("7500"));
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.result().has_value(); }, 10000));
    EXPECT_TRUE(*s.result());
    EXPECT_EQ(s.stored(id).value("montant").toDouble(), 7500);
}

// What the frame asks before leaving the page: a change of the user's, not
// what the page loaded, and not a change taken back.
TEST(EditTransactionScreen, ItHoldsUnsavedInputOnceTheUserChangedSomething)
{
    EditSession s;
    const qint64 id = s.add(2500, "2026-03-14T08:00:00", 1, 2, "Taxi");
    // No case saves, so the record stays the same and one session serves them all, with a new page
    // opened for each.
    const struct {
        const char* name;
        std::function<void(EditTransactionScreen*)> act;
        bool holds;
    } cases[] = {
        {"nothing", [](EditTransactionScreen*) {}, false},
        {"the amount",
         [](EditTransactionScreen* page) {
             page->amountField()->selectAll();
             QTest::keyClicks(page->amountField(), "7500");
         },
         true},
        {"the amount typed back",
         [](EditTransactionScreen* page) {
             page->amountField()->selectAll();
             // The same amount as loaded: the page compares values and does not merely remember
             // that a key was pressed.
             QTest::keyClicks(page->amountField(), "2500");
         },
         false},
        {"the description",
         [](EditTransactionScreen* page) { QTest::keyClicks(page->descriptionField(), "!"); }, true},
        {"the category",
         [](EditTransactionScreen* page) { page->chooseCategory(page->categories().first()); }, true},
        {"the date",
         [](EditTransactionScreen* page) { page->setDateTime(QDateTime(QDate(2026, 3, 12), QTime(7, 15))); },
         true},
        {"the place cleared", [](EditTransactionScreen* page) { page->clearPlace(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.open(s.fetch(id));
        // Loading fills the fields as well, and that must not count as the user's input.
        EXPECT_FALSE(s.page->holdsUnsavedInput());
        c.act(s.page);
        EXPECT_EQ(s.page->holdsUnsavedInput(), c.holds);
    }
}
