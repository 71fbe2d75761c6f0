// While amounts are hidden, every masked amount of the transaction lists, the
// goals, the assistant's recap, the wallet's details and the sidebar reads
// "Montant masqué" / "Amount hidden" to a screen reader, in the views that
// paint their rows or lines too, and no figure of an amount is shown or spoken.
#include "app/desktop/desktop_frame.h"
#include "app/desktop/sidebar_item.h"
#include "core/localization/localization_notifier.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/ask_zelk/widgets/recap_card.h"
#include "features/goals/providers/goals_providers.h"
#include "features/goals/screens/goals_screen.h"
#include "features/transactions/screens/desktop_transactions_screen.h"
#include "features/transactions/screens/history_session.h"
#include "features/transactions/screens/transaction_list_screen.h"
#include "features/transactions/widgets/history_table.h"
#include "features/transactions/widgets/transaction_entries_model.h"
#include "features/wallets/widgets/wallet_details_sheet.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/spoken_amount.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QJsonDocument>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// What a screen reader is given under `node`: the names of the shown nodes.
void collectSpoken(QAccessibleInterface* node, QStringList& spoken)
{
    // An invisible node ends the walk for its whole subtree, so shown children of a hidden parent
    // are not counted. The null check also covers a root without an interface and children that
    // come back null.
    if (!node || node->state().invisible)
        return;
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty())
        spoken.append(name);
    for (int i = 0; i < node->childCount(); ++i)
        collectSpoken(node->child(i), spoken);
}

// The names under `root`, and every line of the item models that its views paint.
QStringList spokenUnder(QWidget* root)
{
    // Rows that a view paints have no widgets of their own, so the models are asked for their
    // accessible text as well. The whole model is read, rows scrolled out of sight included. A
    // line may be met both in the tree and in its model, which is why counts are compared as
    // minimums.
    QStringList spoken;
    collectSpoken(QAccessible::queryAccessibleInterface(root), spoken);
    QList<QAbstractItemModel*> models;
    for (auto* view : root->findChildren<QAbstractItemView*>())
        models.append(view->model());
    for (auto* table : root->findChildren<HistoryTable*>())
        models.append(table->model());
    for (QAbstractItemModel* model : models) {
        // A view without a model gives null, which the loop condition skips. Only top-level rows
        // and their first column are read, so a row has to put its full spoken line there.
        for (int row = 0; model && row < model->rowCount(); ++row) {
            const QString line = model->index(row, 0).data(Qt::AccessibleTextRole).toString();
            if (!line.isEmpty())
                spoken.append(line);
        }
    }
    return spoken;
}

QStringList shownUnder(QWidget* root)
{
    // Visibility is taken relative to the root, so a label counts even if a window above the root
    // is not shown. Text painted by other widgets is not seen here.
    QStringList shown;
    for (auto* label : root->findChildren<DeskLabel*>())
        if (label->isVisibleTo(root))
            shown.append(label->text());
    for (auto* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root))
            shown.append(label->text());
    return shown;
}

// A number written next to a currency: an amount that should have been masked.
bool holdsFigure(const QString& text)
{
    // Built once. "12 000 MGA" matches from its first digit, through spaces (no-break ones too),
    // to the currency; "MGA 5" matches the second branch. "08:00" has no currency, and the word
    // boundary keeps "3 Articles" from passing for an amount in "Ar".
    static const QRegularExpression figure(
        QStringLiteral("\\d[\\d\\s\u00A0\u202F.,]*\\s?(MGA|EUR|Ar)\\b|(MGA|EUR)\\s?\\d"));
    return text.contains(figure);
}

QJsonObject recapData()
{
    // The figures agree with each other: 150000 in less 250000 out gives the net of -100000, and
    // the single category holds the full 100 percent. Each is an amount the card has to mask.
    return QJsonDocument::fromJson(R"({"v":1,"devise":"MGA","title":{"fr":"Mars","en":"March"},
        "totals":{"expense":250000,"income":150000,"transfer":0,"net":-100000,"count":3},
        "expenseCategories":[{"name":{"fr":"Repas","en":"Meals"},"amount":250000,"share":100}],
        "biggestExpense":{"amount":250000,"description":"Marché","date":"2026-03-05T10:00:00Z"},
        "kind":"month"})")
        .object();
}

// One row of the test's table. The test calls open once, polls ready until it holds, then reads
// the widget; name only labels failures.
struct AmountsPlace {
    const char* name;
    // Builds the place in the session's window; gives the widget to read.
    std::function<QWidget*(HistorySession&)> open;
    // Whether it shows its amounts (loaded, laid out).
    std::function<bool(QWidget*)> ready;
    int spokenMasks; // how many lines at least say the amount is hidden
};

int countSpoken(const QStringList& spoken, const QString& label)
{
    // Counts lines that contain the label, since a row may speak its amount within a longer
    // sentence. A line with two hidden amounts still counts once.
    return int(
        std::count_if(spoken.begin(), spoken.end(), [&](const QString& s) { return s.contains(label); }));
}

int historyRows(QWidget* root)
{
    // Zero while the table does not exist yet, so it can be polled from the moment the screen
    // opens.
    const auto* table = root->findChild<HistoryTable*>();
    return table ? table->model()->rowCount() : 0;
}
} // namespace

TEST(MaskedAmounts, EveryPlaceSaysTheAmountIsHiddenAndShowsOrSpeaksNoFigure)
{
    // Widgets built here by hand take the session's window as parent, so they go with the session
    // and the loop deletes nothing.
    const AmountsPlace places[] = {
        {"sidebar",
         [](HistorySession& s) -> QWidget* {
             auto* frame = new DesktopFrame(new QLabel, &s.host.window);
             frame->resize(1280, 820);
             frame->showLocation(QUrl(QStringLiteral("/")));
             frame->show();
             return frame;
         },
         [](QWidget* root) {
             return root->findChild<SidebarItem*>(QStringLiteral("sidebarWallet-1")) != nullptr;
         },
         3},
        {"history",
         [](HistorySession& s) -> QWidget* {
             return s.show<DesktopTransactionsScreen>([] { return new DesktopTransactionsScreen; });
         },
         [](QWidget* root) { return historyRows(root) >= 4; }, 4},
        {"wallet's list",
         [](HistorySession& s) -> QWidget* {
             return s.show<TransactionListScreen>([] { return new TransactionListScreen(1); });
         },
         [](QWidget* root) { return !qobject_cast<TransactionListScreen*>(root)->isListLoading(); }, 4},
        {"goals",
         [](HistorySession& s) -> QWidget* {
             // The goal has to exist first, as its id from the reply goes into the allocation's
             // path. The refresh comes after both calls so that the provider holds the goal with
             // its 300000 of 900000 before the screen is built.
             const ServerReply goal = s.server.call("POST", QStringLiteral("/goals"),
                                                    {{"name", "Moto"},
                                                     {"icon", "car"},
                                                     {"kind", "purchase"},
                                                     {"targetAmount", 900000},
                                                     {"devise", "MGA"}},
                                                    s.token);
             s.server.call(
                 "POST",
                 QStringLiteral("/goals/%1/allocations").arg(goal.json()[QStringLiteral("id")].toInteger()),
                 {{"walletId", 1}, {"amount", 300000}}, s.token);
             runTask(ProviderContainer::current().notifier(goalsProvider)->refresh());
             return s.show<GoalsScreen>([] { return new GoalsScreen; });
         },
         [](QWidget* root) { return root->findChild<QWidget*>(QStringLiteral("goalCard")) != nullptr; }, 2},
        {"assistant's recap",
         [](HistorySession& s) -> QWidget* {
             // The card receives its data directly, so there is no loading to wait for and ready
             // is simply true. Its language comes from the default locale, which the loop sets
             // before open is called.
             auto* card = new RecapCard(recapData(), QLocale().language() == QLocale::French, &s.host.window);
             card->resize(420, 600);
             card->show();
             return card;
         },
         [](QWidget*) { return true; }, 3},
        {"wallet's details",
         [](HistorySession& s) -> QWidget* {
             Wallet wallet;
             wallet.id = 1;
             wallet.name = QStringLiteral("Espèces");
             wallet.devise = QStringLiteral("MGA");
             // Both this balance and the 300000 passed below would match holdsFigure if the sheet
             // wrote them with their currency.
             wallet.montant = 500000;
             auto* sheet = new WalletDetailsSheet(wallet, 300000, QLocale().language() == QLocale::French,
                                                  {true, true, true}, &s.host.window);
             sheet->resize(420, 700);
             sheet->show();
             return sheet;
         },
         [](QWidget*) { return true; }, 2},
    };

    // Six places in two languages make twelve rounds, each with a new session, so no data or
    // widget carries over.
    for (const bool french : {true, false}) {
        for (const AmountsPlace& place : places) {
            SCOPED_TRACE(std::string(place.name) + (french ? " (fr)" : " (en)"));
            HistorySession s;
            // The language is set twice because it is read in two ways: some places above take it
            // from the default locale, while others may follow the localization provider.
            QLocale::setDefault(QLocale(french ? QLocale::French : QLocale::English));
            ProviderContainer& container = ProviderContainer::current();
            runTask(container.notifier(localizationProvider)
                        ->setLanguage(french ? AppLanguage::french : AppLanguage::english));
            // Hidden before any place is built, so the masks checked are those of the first
            // display, not of a later switch.
            runTask(container.notifier(hideAmountsProvider)->set(true));
            s.loadWallets();
            s.add(5000, QStringLiteral("2026-03-14T08:00:00"), 1, 1, QStringLiteral("Café"));
            s.add(20000, QStringLiteral("2026-03-13T09:00:00"), 1, 6);

            QWidget* root = place.open(s);
            ASSERT_NE(root, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return place.ready(root); }, 10000));
            // Handles events still queued once ready holds, so that pending updates are in before
            // the texts are read.
            QCoreApplication::processEvents();

            const QStringList spoken = spokenUnder(root);
            // The label is the one for this round's language, so a mask spoken in the other
            // language does not count.
            EXPECT_GE(countSpoken(spoken, hiddenAmountLabel(french)), place.spokenMasks)
                << spoken.join(u'|').toStdString();
            for (const QString& line : spoken) {
                EXPECT_FALSE(holdsMask(line)) << "bullets read out: " << line.toStdString();
                EXPECT_FALSE(holdsFigure(line)) << "an amount read out: " << line.toStdString();
            }
            // Shown text may keep its bullets, so only figures are refused here; the spoken lines
            // above may hold neither.
            for (const QString& text : shownUnder(root))
                EXPECT_FALSE(holdsFigure(text)) << "an amount shown: " << text.toStdString();
        }
    }
}

// A masked amount says so in the language the interface switches to.
TEST(MaskedAmounts, TheSpokenLabelFollowsTheLanguage)
{
    HistorySession s;
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    // The painted text keeps the bullets while the accessible name swaps them for words. Only the
    // mask is translated: the French words around it stay as given.
    DeskLabel line(QStringLiteral("Les ") + kAmountMask + QStringLiteral(" sont réservés"), DeskTextStyle());
    EXPECT_EQ(line.accessibleName(), QStringLiteral("Les Montant masqué sont réservés"));
    QLocale::setDefault(QLocale(QLocale::English));
    // Changing the default locale sends widgets nothing, so the label gets the event by hand. It
    // is delivered before sendEvent returns, and the name can be read at once.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&line, &change);
    EXPECT_EQ(line.accessibleName(), QStringLiteral("Les Amount hidden sont réservés"));
    // A lone bullet separates parts of a line; it is no mask.
    EXPECT_EQ(spokenText(QStringLiteral("Café • 08:00")), QStringLiteral("Café • 08:00"));
    // The default locale belongs to the whole process, so it is put back to French for the tests
    // that follow.
    QLocale::setDefault(QLocale(QLocale::French));
}
