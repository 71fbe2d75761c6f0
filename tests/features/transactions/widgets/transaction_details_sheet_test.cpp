/*
 * Checks what the transaction details sheet shows for each kind of transaction and what its
 * buttons and the keyboard do. The content tests build the sheet directly from base() with a few
 * fields changed, then read its texts and rows. The action tests open it with
 * showTransactionDetailsSheet and hold the returned task, which ends once the sheet and any
 * question after it are closed; the callbacks' counters are read after that. SheetHost gives each
 * test a fresh provider container and finds the open sheet among the modal layers.
 */
#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/provider_container.h"
#include "features/transactions/widgets/attachment_tile.h"
#include "features/transactions/widgets/transaction_details_sheet.h"
#include "support/keyboard_probe.h"
#include "support/layer_host.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/zelk_sheet.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Amounts use the real minus sign U+2212, so comparing with an ASCII hyphen would fail.
const QString kMinus = QString(QChar(0x2212));

// Both languages are filled in, so a sheet that ignored its language code could show the English
// name and fail the French expectations.
TransactionCategory category(const QString& type, const QString& fr, const QString& en)
{
    TransactionCategory c;
    c.id = 5;
    c.type = type;
    c.value = {{QStringLiteral("fr"), fr}, {QStringLiteral("en"), en}};
    return c;
}

Wallet wallet(qint64 id, const QString& name)
{
    Wallet w;
    w.id = id;
    w.name = name;
    w.devise = QStringLiteral("MGA");
    return w;
}

// The plainest transaction: no category, description, fee, place or transfer type. Its id is
// positive and its files are known to be none, so a test sets only the fields it is about.
Transaction base()
{
    Transaction t;
    t.id = 10;
    t.montant = 12500;
    t.dateTransaction = QDateTime(QDate(2026, 3, 14), QTime(9, 5));
    t.wallet = wallet(1, QStringLiteral("Espèces"));
    t.files = QList<TransactionFile>{};
    return t;
}

TransactionType transferType()
{
    TransactionType type;
    type.isTransfer = true;
    return type;
}

TransactionDetailsSheet::Spec spec(const Transaction& t)
{
    return {.transaction = t,
            .languageCode = QStringLiteral("fr"),
            .formatAmount = TransactionDetailsSheet::zelkAmount};
}

// Keeps the order of the rows, so comparing the result checks their sequence as well as their
// presence.
QStringList labels(const TransactionDetailsSheet& sheet)
{
    QStringList result;
    for (const auto& row : sheet.detailRows())
        result.append(row.first);
    return result;
}

struct SheetHost : LayerHost {
    SheetHost() { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    ~SheetHost() { ProviderContainer::setCurrent(nullptr); }
    // Null means that no sheet is open, or that the first one found holds something else; the
    // action tests use it to check that the details have closed.
    TransactionDetailsSheet* sheet() const
    {
        for (ModalLayer* layer : ModalLayer::openOn(&window)) {
            if (auto* s = qobject_cast<ZelkSheet*>(layer))
                return qobject_cast<TransactionDetailsSheet*>(s->content());
        }
        return nullptr;
    }
};
} // namespace

TEST(TransactionDetailsSheet, ShowsWhatTheTransactionIs)
{
    SheetHost host;
    Transaction courses = base();
    courses.description = QStringLiteral("Courses");
    courses.categorie =
        category(QStringLiteral("expense"), QStringLiteral("Alimentation"), QStringLiteral("Food"));
    Transaction income = base();
    income.categorie =
        category(QStringLiteral("income"), QStringLiteral("Salaire"), QStringLiteral("Salary"));
    Transaction internal = base();
    internal.type = transferType();
    // This case sets both the flag and the receiving wallet; the external transfer below sets
    // neither and so has no "Vers" row.
    internal.isFeeInternal = true;
    internal.walletReceiver = wallet(2, QStringLiteral("MVola"));
    Transaction external = base();
    external.type = transferType();
    Transaction bare = base();
    // The headline is the description, with the category as subtitle; without a description the
    // category moves up and the subtitle is empty, and without either it reads "Transaction". The
    // sign follows the kind: 12500 gets a plus as income, none as an internal transfer, and a
    // minus otherwise, even with no category. The "Catégorie" row is there in every case.
    const struct {
        const char* name;
        Transaction transaction;
        QString headline, subtitle, amount;
        bool green;
        QStringList rows;
    } cases[] = {
        {"expense",
         courses,
         "Courses",
         "Alimentation",
         kMinus + "12 500",
         false,
         {"Catégorie", "Portefeuille"}},
        {"income", income, "Salaire", "", "+12 500", true, {"Catégorie", "Portefeuille"}},
        {"internal transfer",
         internal,
         "Transfert interne",
         "",
         "12 500",
         false,
         {"Catégorie", "Depuis", "Vers"}},
        {"external transfer",
         external,
         "Transfert externe",
         "",
         kMinus + "12 500",
         false,
         {"Catégorie", "Depuis"}},
        {"no category", bare, "Transaction", "", kMinus + "12 500", false, {"Catégorie", "Portefeuille"}},
    };
    for (const auto& c : cases) {
        TransactionDetailsSheet sheet(spec(c.transaction));
        EXPECT_EQ(sheet.headline(), c.headline) << c.name;
        EXPECT_EQ(sheet.subtitle(), c.subtitle) << c.name;
        EXPECT_EQ(sheet.amountText(), c.amount) << c.name;
        EXPECT_EQ(sheet.currency(), QStringLiteral("MGA")) << c.name;
        // Comparing the two booleans checks both directions: income must have this green and the
        // other cases must not.
        EXPECT_EQ(sheet.amountColor(false) == QColor(0xFF15803D), c.green) << c.name;
        EXPECT_EQ(labels(sheet), c.rows) << c.name;
    }
    TransactionDetailsSheet dated(spec(courses));
    // The language code also governs the date: day and month names are French, and 9:05 is padded
    // to 09:05.
    EXPECT_EQ(dated.dateLine(), QStringLiteral("Samedi 14 mars 2026 à 09:05"));
}

TEST(TransactionDetailsSheet, NoteFeeRepeatAndPlaceRowsFollowTheirConditions)
{
    SheetHost host;
    Transaction t = base();
    // 28 characters is the longest description without a "Note" row, and 29 the shortest with one.
    // A fee of 0 is treated as no fee.
    t.description = QString(28, u'a');
    t.fee = 0;
    EXPECT_FALSE(labels(TransactionDetailsSheet(spec(t))).contains(QStringLiteral("Note")));
    EXPECT_FALSE(labels(TransactionDetailsSheet(spec(t))).contains(QStringLiteral("Frais")));
    t.description = QString(29, u'a');
    t.fee = 500;
    t.recurringId = 3;
    Place place;
    place.name = QStringLiteral("Analakely");
    t.place = place;
    TransactionDetailsSheet sheet(spec(t));
    // The place adds no row here; it has its own card. "Frais" comes third, hence index 2 below.
    EXPECT_EQ(labels(sheet), (QStringList{"Catégorie", "Portefeuille", "Frais", "Récurrente", "Note"}));
    EXPECT_EQ(sheet.detailRows()[2].second, QStringLiteral("500 MGA"));
    ASSERT_NE(sheet.placeCard(), nullptr);
    // The place has a name only, so its card leaves the address label out instead of showing an
    // empty one.
    EXPECT_EQ(sheet.placeCard()->findChild<DeskLabel*>(QStringLiteral("placeAddress")), nullptr);

    // Hiding amounts while the sheet is open masks the amount, sign included, and the fee.
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    EXPECT_EQ(sheet.amountText(), QStringLiteral("••••••"));
    EXPECT_EQ(sheet.detailRows()[2].second, QStringLiteral("•••••• MGA"));
    EXPECT_EQ(sheet.currency(), QStringLiteral("MGA"));
    // A pending entry has no attachments part.
    t.id = -4;
    EXPECT_EQ(TransactionDetailsSheet(spec(t)).attachments(), nullptr);
}

TEST(TransactionDetailsSheet, ARecordWithOnlyThePlacesIdShowsThePlaceByName)
{
    SheetHost host;
    // The token is needed to save the place on the server before the sheet asks for it.
    const QString token = signInToStandIn();
    const ServerReply saved = StandInServer::shared().call(
        "POST", QStringLiteral("/places"),
        {{"name", "Épicerie Ambohijatovo"}, {"latitude", -18.91}, {"longitude", 47.52}}, token);
    ASSERT_EQ(saved.status, 201);
    Transaction t = base();
    // Only the id is set and `place` stays empty, so the name can only come from the server. That
    // is why the card is waited for and not expected at once.
    t.placeId = saved.json().object().value(QStringLiteral("id")).toInteger();
    TransactionDetailsSheet sheet(spec(t));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.placeCard() != nullptr; }, 10000));
    EXPECT_EQ(sheet.placeCard()->findChild<DeskLabel*>(QStringLiteral("placeName"))->text(),
              QStringLiteral("Épicerie Ambohijatovo"));
}

TEST(TransactionDetailsSheet, ActionsCloseTheSheetAndDeleteAsksFirst)
{
    SheetHost host;
    enum class Choice { close, edit, deleteThenCancel, deleteThenConfirm };
    // Each choice gets its own sheet and counters starting at zero, so a callback fired in one
    // round cannot hide a missing one in the next.
    for (Choice choice : {Choice::close, Choice::edit, Choice::deleteThenCancel, Choice::deleteThenConfirm}) {
        int edits = 0;
        int deletes = 0;
        // The task runs up to the open sheet before returning, so the sheet can be looked up right
        // away.
        auto task = showTransactionDetailsSheet(
            &host.window, spec(base()), [&] { ++deletes; }, [&] { ++edits; });
        TransactionDetailsSheet* sheet = host.sheet();
        ASSERT_NE(sheet, nullptr);
        switch (choice) {
        case Choice::close:
            QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
            break;
        case Choice::edit:
            QTest::mouseClick(sheet->editButton(), Qt::LeftButton);
            break;
        case Choice::deleteThenCancel:
        case Choice::deleteThenConfirm: {
            QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
            EXPECT_EQ(host.sheet(), nullptr) << "the sheet closes before the question";
            // The question opens only after the sheet has gone, so it is waited for instead of
            // being expected straight after the click.
            ASSERT_TRUE(QTest::qWaitFor([&] { return host.top<ConfirmDialog>() != nullptr; }, 5000));
            auto* dialog = host.top<ConfirmDialog>();
            EXPECT_EQ(dialog->messageLabel()->text(),
                      QStringLiteral("Voulez-vous supprimer cette transaction ?"));
            QTest::mouseClick(choice == Choice::deleteThenCancel ? dialog->cancelButton()
                                                                 : dialog->confirmButton(),
                              Qt::LeftButton);
            break;
        }
        }
        // The task has to finish before the counters are read, as a callback may run in its last
        // steps. Cancelling the question ends it too, with both counts for that round still at 0.
        runTask(std::move(task));
        EXPECT_EQ(host.sheet(), nullptr);
        EXPECT_EQ(edits, choice == Choice::edit ? 1 : 0);
        EXPECT_EQ(deletes, choice == Choice::deleteThenConfirm ? 1 : 0);
    }
}

// Opened from the keyboard (Enter on a row of the history), the sheet gives
// the focus to editing, never to deleting, and Enter there edits.
TEST(TransactionDetailsSheet, TheKeyboardLandsOnEditAndEnterEdits)
{
    SheetHost host;
    // Keyboard focus belongs to the active window, so without this the focus checks below would
    // have nothing to find.
    host.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    KeyboardProbe keys(&host.window);
    int edits = 0;
    auto task = showTransactionDetailsSheet(
        &host.window, spec(base()), [] {}, [&] { ++edits; });
    TransactionDetailsSheet* sheet = host.sheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(keys.waitFocusOn(sheet->editButton())) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Return);
    runTask(std::move(task));
    EXPECT_EQ(edits, 1);
}

// The attachments' Add tile is a stop of the sheet's Tab order, with its ring,
// and Enter on it starts adding: the source sheet, then the file, which goes up.
TEST(TransactionDetailsSheet, TheKeyboardReachesTheAttachmentsAddTileAndAddsAFile)
{
    SheetHost host;
    host.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    KeyboardProbe keys(&host.window);
    QTemporaryDir folder;
    QFile pdf(folder.filePath(QStringLiteral("facture.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    // Closing writes the buffered bytes out, so the file is complete on disk before it is chosen.
    pdf.close();
    host.platform->fileDialogs->nextOpen = {pdf.fileName()};
    QStringList uploaded;
    TransactionDetailsSheet::Spec details = spec(base());
    // These two functions stand in for the server: the listing is empty, which leaves room for the
    // add tile, and the upload records the name it gets.
    details.attachments.list = [](qint64) -> QCoro::Task<QList<TransactionFile>> { co_return {}; };
    // `uploaded` is captured by reference, so it is declared before the task and outlives it. The
    // size of 9 matches the "%PDF-1.4" line with its line break.
    details.attachments.upload = [&uploaded](qint64, LocalAttachment file,
                                             std::function<void(double)>) -> QCoro::Task<TransactionFile> {
        uploaded.append(file.name);
        co_return TransactionFile::fromJson(
            {{"id", 3}, {"originalName", file.name}, {"mimeType", "application/pdf"}, {"size", 9}});
    };
    auto task = showTransactionDetailsSheet(
        &host.window, details, [] {}, [] {});
    TransactionDetailsSheet* sheet = host.sheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(keys.waitFocusOn(sheet->editButton())) << KeyboardProbe::focusName();
    AddAttachmentTile* add = nullptr;
    // The lambda assigns `add` at each poll and also asks for visibility, since a hidden tile
    // could not take the focus.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (add = sheet->findChild<AddAttachmentTile*>()) && add->isVisible(); }));

    const KeyboardProbe::Walk walk = keys.walkTabs(sheet);
    EXPECT_TRUE(walk.stops.contains(add)) << walk.path();
    EXPECT_EQ(walk.report(), "");
    // The walk may leave the focus anywhere, so Tab is pressed until it reaches the tile. The
    // limit of 20 keeps a tile that is never reached from looping for ever; the assertion after it
    // then fails.
    for (int i = 0; i < 20 && KeyboardProbe::focus() != add; ++i)
        keys.press(Qt::Key_Tab);
    ASSERT_EQ(KeyboardProbe::focus(), add) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Return);

    // The source sheet opens over the details with the focus on its first row: PDF is the third.
    ZelkSheet* sources = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QList<ModalLayer*> layers = ModalLayer::openOn(&host.window);
        // Two layers means the details with the source sheet on top. Until then `sources` is null
        // and the wait goes on.
        sources = layers.size() == 2 ? qobject_cast<ZelkSheet*>(layers.last()) : nullptr;
        return sources && keys.waitFocusInside(sources);
    }));
    // Counted from the focused first row: two steps down is the third.
    keys.pickWithArrows(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->attachments()->files().size() == 1; }))
        << KeyboardProbe::focusName();
    EXPECT_EQ(uploaded, QStringList{QStringLiteral("facture.pdf")});
    // The details are still open after the upload. Escape closes them, without which their task
    // would not end.
    keys.press(Qt::Key_Escape);
    runTask(std::move(task));
}
