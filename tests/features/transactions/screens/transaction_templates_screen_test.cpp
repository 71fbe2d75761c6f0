/*
 * Runs the template library, its creation sheet and the template picker against the shared test
 * server, and checks both what the widgets show and what the server has stored. TemplatesHost
 * signs in, installs a new provider container and swaps in notices that are recorded instead of
 * shown; it undoes both installations at the end. Tests seed templates through the API before they
 * open a screen, then wait on the event loop for the loads. Dialogs and sheets are driven while
 * the task that opened them is still pending, and that task is run to its end afterwards.
 */
#include "core/providers/provider_container.h"
#include "features/transactions/providers/transaction_template_providers.h"
#include "features/transactions/screens/transaction_templates_screen.h"
#include "features/transactions/screens/widgets/create_template_sheet.h"
#include "features/transactions/screens/widgets/desktop_template_picker.h"
#include "features/transactions/screens/widgets/filled_text_field.h"
#include "features/transactions/services/template_notices.h"
#include "features/transactions/services/transaction_api_service.h"
#include "support/layer_host.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_cell_text.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_row.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/zelk_sheet.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
struct Notice {
    bool success;
    QString message;
    QString title;
};

// Stands in for the real notices. A QCoro task starts running when it is called, so the entry is
// recorded at once, even if the caller never awaits the task.
class RecordingNotices : public TemplateNotices {
  public:
    QCoro::Task<void> showTemplateSuccessNotification(QString message, QString title) override
    {
        notices.append({true, message, title});
        co_return;
    }
    QCoro::Task<void> showTemplateErrorNotification(QString message, QString title) override
    {
        notices.append({false, message, title});
        co_return;
    }
    QList<Notice> notices;
};

// Tests count the whole stored list, so the signed-in user has to start without templates. The
// host keeps its own pointer to the notices, which lets a test read them after they are installed
// globally.
struct TemplatesHost : LayerHost {
    const StandInServer& server = StandInServer::shared();
    std::shared_ptr<RecordingNotices> notices = std::make_shared<RecordingNotices>();
    QString token;

    TemplatesHost()
    {
        token = signInToStandIn();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // These caches are reached through a static call and do not belong to the container, so
        // replacing the container alone would leave data from an earlier test in place.
        TransactionApiService::clearMemoryCaches();
        TemplateNotices::install(notices);
    }
    // This body runs before the members and the LayerHost base are destroyed, so the globals are
    // reset while the window still exists.
    ~TemplatesHost()
    {
        TemplateNotices::install(nullptr);
        ProviderContainer::setCurrent(nullptr);
    }

    // Asks the server directly, so a check does not depend on what the screen has loaded or
    // cached.
    QJsonArray stored() const
    {
        return server.call("GET", QStringLiteral("/transaction-template?userId=1"), {}, token).json().array();
    }
    // Without an amount the field is left out of the request, which makes a template of variable
    // amount. The returned id is text, ready for use in a path; an answer without an id would give
    // "0".
    QString seed(const QString& name, int typeId, std::optional<double> montant, int uses,
                 const QString& description = {}) const
    {
        QJsonObject body{{"name", name}, {"typeId", typeId}};
        if (montant)
            body["montant"] = *montant;
        if (!description.isEmpty())
            body["description"] = description;
        const QString id =
            QString::number(server.call("POST", QStringLiteral("/transaction-template?userId=1"), body, token)
                                .json()
                                .object()
                                .value("id")
                                .toInt());
        // The use count is built up by marking the template as used once per use: 3 sends three
        // requests and later shows as "3 fois".
        for (int i = 0; i < uses; ++i)
            server.call("PATCH", QStringLiteral("/transaction-template/%1/mark-as-used?userId=1").arg(id), {},
                        token);
        return id;
    }
    // Finds the first open sheet whose content has the requested type, passing over other layers.
    // The null result is also how a test sees that a sheet has closed.
    template <typename Content> Content* sheet() const
    {
        for (ModalLayer* layer : ModalLayer::openOn(&window)) {
            if (auto* s = qobject_cast<ZelkSheet*>(layer))
                if (auto* content = qobject_cast<Content*>(s->content()))
                    return content;
        }
        return nullptr;
    }
    // The window is the parent and so owns the screen. A child added by hand gets no layout, hence
    // the explicit geometry and show.
    TransactionTemplatesScreen* library()
    {
        auto* screen = new TransactionTemplatesScreen({}, std::nullopt, &window);
        screen->setGeometry(window.rect());
        screen->show();
        return screen;
    }
};

// Keeps the event loop running while it waits, which network replies and reloads need in order to
// arrive. It returns as soon as the condition holds, or false after 15 seconds.
bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 15000);
}

// A cell is either the text widget itself or a container with the text inside, as in the name
// column. A cell without text gives an empty string; the index must be one the row has.
QString cell(DeskRow* row, int index)
{
    QWidget* widget = row->cell(index);
    auto* text = qobject_cast<DeskCellText*>(widget);
    if (!text)
        text = widget->findChild<DeskCellText*>();
    return text ? text->spec().text : QString();
}
} // namespace

TEST(TransactionTemplatesScreen, CreatesOnceWhateverTheClicksRefusesAnUnreadableAmountAndDeletes)
{
    TemplatesHost host;
    TransactionTemplatesScreen* screen = host.library();
    // The placeholder and the disabled button are checked before the first wait, while the loads
    // cannot yet have been handled.
    EXPECT_EQ(screen->content(), TransactionTemplatesScreen::Content::placeholder);
    EXPECT_FALSE(screen->newButton()->isEnabled()) << "types and categories still load";
    ASSERT_TRUE(waitFor([&] { return screen->content() == TransactionTemplatesScreen::Content::empty; }));
    EXPECT_TRUE(screen->newButton()->isEnabled());
    EXPECT_EQ(screen->emptyPanel()->titleLabel()->text(), QStringLiteral("Aucun modèle"));
    EXPECT_EQ(screen->subtitleText(),
              QStringLiteral("0 modèle · à charger depuis un formulaire d\u2019opération"));

    QTest::mouseClick(screen->newButton(), Qt::LeftButton);
    auto* sheet = host.sheet<CreateTemplateSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->chosenType(), 1);
    EXPECT_EQ(sheet->amountField()->caption(), QStringLiteral("Montant (Facultatif)"));

    // Nothing without a name.
    runTask(sheet->save());
    EXPECT_EQ(host.stored().size(), 0);
    // The spaces around the name are there to be trimmed: the stored name is "Courses". The comma
    // in "12,5 Ar" is accepted further down, so it is the trailing unit that makes this amount
    // invalid.
    sheet->nameField()->input()->setText(QStringLiteral("  Courses  "));
    sheet->amountField()->input()->setText(QStringLiteral("12,5 Ar"));
    runTask(sheet->save());
    EXPECT_EQ(sheet->amountField()->errorText(), QStringLiteral("Montant invalide"));
    EXPECT_EQ(host.stored().size(), 0);

    // An income type drops the expense category; another expense type keeps it; a transfer offers none.
    sheet->chooseCategory(4);
    sheet->chooseType(2);
    EXPECT_FALSE(sheet->chosenCategory().has_value());
    sheet->chooseType(1);
    sheet->chooseCategory(4);
    // Type 1 is already chosen here, and choosing it again must not clear category 4.
    sheet->chooseType(1);
    EXPECT_EQ(sheet->chosenCategory(), 4);
    sheet->chooseType(3);
    EXPECT_TRUE(sheet->offeredCategories().isEmpty());
    // isVisibleTo asks whether the box would show if the sheet did, so the answer does not depend
    // on the sheet being on screen.
    EXPECT_FALSE(sheet->categoryBox()->isVisibleTo(sheet));
    sheet->chooseType(1);
    sheet->chooseCategory(4);

    sheet->amountField()->input()->setText(QStringLiteral("12,5"));
    // Two clicks and a direct call all come in before the first save has finished. The save must
    // therefore mark itself as running before it first waits, or a second POST would store a
    // duplicate.
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    runTask(sheet->save()); // a third try while the first runs
    ASSERT_TRUE(waitFor([&] { return host.sheet<CreateTemplateSheet>() == nullptr; }));
    const QJsonArray stored = host.stored();
    ASSERT_EQ(stored.size(), 1) << "one template whatever the clicks";
    EXPECT_EQ(stored[0]["name"].toString(), QStringLiteral("Courses"));
    // The server gives the amount back as text with two decimals: "12,5" typed becomes "12.50".
    EXPECT_EQ(stored[0]["montant"].toString(), QStringLiteral("12.50"));
    EXPECT_EQ(stored[0]["categorieId"].toInt(), 4);
    // A single notice also shows that the two refused saves, without a name and with a bad amount,
    // raised none.
    ASSERT_EQ(host.notices->notices.size(), 1);
    EXPECT_TRUE(host.notices->notices[0].success);
    EXPECT_EQ(host.notices->notices[0].message, QStringLiteral("Modèle enregistré avec succès"));
    EXPECT_EQ(host.notices->notices[0].title, QStringLiteral("Success"));

    ASSERT_TRUE(waitFor([&] { return screen->rows().size() == 1; }));
    EXPECT_EQ(screen->subtitleText(),
              QStringLiteral("1 modèle · à charger depuis un formulaire d\u2019opération"));
    DeskRow* row = screen->rows()[0];
    EXPECT_EQ(cell(row, 0), QStringLiteral("Courses"));
    EXPECT_EQ(cell(row, 1), QStringLiteral("Dépense"));
    EXPECT_EQ(cell(row, 2), QStringLiteral("Santé"));
    EXPECT_EQ(cell(row, 3), QStringLiteral("Jamais"));
    EXPECT_EQ(cell(row, 4), QStringLiteral("12.50"));
    EXPECT_EQ(row->cell(0)->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) != nullptr, true);

    // Cancel deletes nothing; confirm deletes and tells.
    const QString id = QString::number(stored[0]["id"].toInt());
    // The task has already run as far as its dialog when the call returns, so the dialog can be
    // looked up at once. It must be answered before runTask, which would otherwise wait for a
    // choice that nobody makes.
    auto cancelled = screen->deleteTemplate(id);
    auto* dialog = host.top<ConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Confirm Delete"));
    EXPECT_EQ(dialog->messageLabel()->text(),
              QStringLiteral("Êtes-vous sûr de vouloir supprimer ce modèle ?"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    runTask(std::move(cancelled));
    EXPECT_EQ(host.stored().size(), 1);
    EXPECT_EQ(host.notices->notices.size(), 1);
    auto deleting = screen->deleteTemplate(id);
    dialog = host.top<ConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    runTask(std::move(deleting));
    EXPECT_EQ(host.stored().size(), 0);
    ASSERT_EQ(host.notices->notices.size(), 2);
    EXPECT_EQ(host.notices->notices[1].message, QStringLiteral("Modèle supprimé"));
    ASSERT_TRUE(waitFor([&] { return screen->content() == TransactionTemplatesScreen::Content::empty; }));
}

TEST(TransactionTemplatesScreen, ShowsTypesCategoriesUsesAndAFailedLoadWithRetry)
{
    TemplatesHost host;
    // The three templates cover the three kinds. Salaire has a description and three uses, while
    // Taxi has no amount and no use, for the fallback texts.
    host.seed(QStringLiteral("Salaire"), 2, 250000, 3, QStringLiteral("Fin du mois"));
    host.seed(QStringLiteral("Taxi"), 1, std::nullopt, 0);
    host.seed(QStringLiteral("Vers épargne"), 3, 1000, 1);
    // The first read of the shared list loads once, and the screen reloads once more.
    host.server.script({{"method", "GET"},
                        {"path", "/transaction-template"},
                        {"status", 500},
                        {"body", "{}"},
                        {"times", 2}});
    TransactionTemplatesScreen* screen = host.library();
    ASSERT_TRUE(waitFor([&] { return screen->content() == TransactionTemplatesScreen::Content::error; }));
    EXPECT_EQ(screen->emptyPanel()->titleLabel()->text(),
              QStringLiteral("Impossible de charger les modèles."));
    // The two scripted failures are used up by now, so this retry reaches the real list.
    QTest::mouseClick(screen->emptyPanel()->action(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        return screen->content() == TransactionTemplatesScreen::Content::table &&
               !screen->isLoadingMetadata();
    }));
    // Rows can appear before the types are applied and then read "Inconnu", so the table state
    // alone is not enough. The size is tested first to keep rows()[0] in range.
    ASSERT_TRUE(waitFor([&] {
        return screen->rows().size() == 3 && cell(screen->rows()[0], 1) != QStringLiteral("Inconnu");
    }));
    EXPECT_EQ(screen->subtitleText(),
              QStringLiteral("3 modèles · à charger depuis un formulaire d\u2019opération"));
    // Rows are looked up by name because this test does not depend on their order. Duplicate or
    // blank names would merge in the map and fail the size check below.
    QMap<QString, DeskRow*> byName;
    for (DeskRow* row : screen->rows())
        byName.insert(cell(row, 0), row);
    ASSERT_EQ(byName.size(), 3);
    EXPECT_EQ(cell(byName["Salaire"], 1), QStringLiteral("Revenu"));
    EXPECT_EQ(cell(byName["Salaire"], 3), QStringLiteral("3 fois"));
    EXPECT_EQ(cell(byName["Salaire"], 4), QStringLiteral("250 000"));
    EXPECT_EQ(byName["Salaire"]->cell(0)->findChild<DeskCellText*>()->spec().secondary,
              QStringLiteral("Fin du mois"));
    EXPECT_EQ(cell(byName["Taxi"], 2), QStringLiteral("\u2014"));
    EXPECT_EQ(cell(byName["Taxi"], 3), QStringLiteral("Jamais"));
    EXPECT_EQ(cell(byName["Taxi"], 4), QStringLiteral("Variable"));
    EXPECT_EQ(cell(byName["Vers épargne"], 1), QStringLiteral("Transfert"));
    EXPECT_EQ(screen->resolveTypeKind(1), QStringLiteral("expense"));
    EXPECT_EQ(screen->resolveTypeKind(2), QStringLiteral("income"));
    EXPECT_EQ(screen->resolveTypeKind(3), QStringLiteral("transfer"));
    // An id that matches no type falls back to expense.
    EXPECT_EQ(screen->resolveTypeKind(99), QStringLiteral("expense"));
    // Searches all descendants of the name cell for the first one carrying a "tileColor" property.
    // With none, the invalid colour returned makes the comparison fail.
    auto tileColor = [](DeskRow* row) {
        for (QWidget* child : row->cell(0)->findChildren<QWidget*>()) {
            if (child->property("tileColor").isValid())
                return child->property("tileColor").value<QColor>();
        }
        return QColor();
    };
    EXPECT_EQ(tileColor(byName["Taxi"]), QColor(0xFFEF4444));
    EXPECT_EQ(tileColor(byName["Salaire"]), QColor(0xFF22C55E));
    EXPECT_EQ(tileColor(byName["Vers épargne"]), QColor(0xFF3B82F6));
}

TEST(TemplatePicker, OffersTheKindMostUsedFirstSearchesMovesAndAppliesTheChoice)
{
    TemplatesHost host;
    // The expected order follows the use counts: Café 12, Marché 5, Taxi 0. Salaire with 20 and
    // Vers épargne with 30 would come first if the picker did not filter by kind.
    host.seed(QStringLiteral("Marché"), 1, 5000, 5);
    host.seed(QStringLiteral("Taxi"), 1, std::nullopt, 0, QStringLiteral("course en ville"));
    host.seed(QStringLiteral("Café"), 1, 3000, 12);
    host.seed(QStringLiteral("Salaire"), 2, 250000, 20);
    host.seed(QStringLiteral("Vers épargne"), 3, 1000, 30);

    auto picking = pickTransactionTemplate(&host.window, QStringLiteral("expense"));
    auto* screen = host.sheet<TransactionTemplatesScreen>();
    ASSERT_NE(screen, nullptr);
    DesktopTemplatePicker* picker = screen->picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->showsPlaceholder());
    ASSERT_TRUE(waitFor([&] { return !screen->isLoadingMetadata() && picker->rowWidgets().size() == 3; }));
    QStringList names;
    for (const TransactionTemplate& t : picker->visible())
        names << t.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Café"), QStringLiteral("Marché"), QStringLiteral("Taxi")}));
    EXPECT_EQ(picker->rowWidgets()[2]->findChild<DeskLabel*>(QStringLiteral("templateAmount"))->text(),
              QStringLiteral("Montant libre"));
    EXPECT_EQ(picker->rowWidgets()[0]->findChild<DeskLabel*>(QStringLiteral("templateAmount"))->text(),
              QStringLiteral("3 000 MGA"));

    // Arrows stop at both ends; typing goes back to the first row.
    QTest::keyClick(picker->searchField(), Qt::Key_Up);
    EXPECT_EQ(picker->highlighted(), 0);
    // Four presses over three rows: the highlight goes 0, 1, 2 and then stays at 2.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(picker->searchField(), Qt::Key_Down);
    EXPECT_EQ(picker->highlighted(), 2);
    // The word occurs only in Taxi's description, in lower case, so this covers both the searched
    // field and the ignored case. The highlight has to leave 2, which is out of range once one row
    // remains.
    QTest::keyClicks(picker->searchField(), QStringLiteral("VILLE"));
    EXPECT_EQ(picker->highlighted(), 0);
    ASSERT_EQ(picker->visible().size(), 1);
    EXPECT_EQ(picker->visible()[0].name, QStringLiteral("Taxi"));
    picker->setQuery(QStringLiteral("salaire"));
    EXPECT_TRUE(picker->visible().isEmpty()) << "an income template is not offered to an expense";
    ASSERT_NE(picker->emptyPanel(), nullptr);
    EXPECT_EQ(picker->emptyPanel()->titleLabel()->text(), QStringLiteral("Aucun résultat"));
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    EXPECT_NE(host.sheet<TransactionTemplatesScreen>(), nullptr) << "Enter with nothing offered does nothing";
    picker->setQuery(QStringLiteral("   "));
    EXPECT_EQ(picker->visible().size(), 3);

    // The blank query put the highlight back on the first row, so one Down reaches Marché, the
    // second most used.
    QTest::keyClick(picker->searchField(), Qt::Key_Down);
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    const std::optional<TransactionTemplate> chosen = runTask(std::move(picking));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->name, QStringLiteral("Marché"));
    EXPECT_EQ(chosen->montant, 5000);

    // Escape gives nothing back.
    auto dismissed = pickTransactionTemplate(&host.window, QStringLiteral("income"));
    auto* incomePicker = host.sheet<TransactionTemplatesScreen>()->picker();
    ASSERT_TRUE(waitFor([&] { return incomePicker->rowWidgets().size() == 1; }));
    EXPECT_EQ(incomePicker->visible()[0].name, QStringLiteral("Salaire"));
    // Escape ends the pending pick with an empty optional, which is how a caller tells a dismissal
    // from a choice.
    QTest::keyClick(incomePicker->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(runTask(std::move(dismissed)).has_value());
}

TEST(TransactionTemplatesScreen, ADeleteConfirmedAgainWhileOneRunsSendsNothingMore)
{
    TemplatesHost host;
    const QString id = host.seed(QStringLiteral("Courses"), 1, 12.5, 0);
    TransactionTemplatesScreen* screen = host.library();
    ASSERT_TRUE(waitFor([&] { return screen->rows().size() == 1; }));
    // The script sets a delay and no status, and the template is still deleted in the end. The 600
    // ms keep the first DELETE in flight while the second is asked for.
    host.server.script(
        {{"method", "DELETE"}, {"path", QStringLiteral("/transaction-template/") + id}, {"delayMs", 600}});

    auto first = screen->deleteTemplate(id);
    ASSERT_NE(host.top<ConfirmDialog>(), nullptr);
    QTest::mouseClick(host.top<ConfirmDialog>()->confirmButton(), Qt::LeftButton);
    // The first dialog must be gone before the second call, or the lookup below could find it and
    // click it again.
    ASSERT_TRUE(waitFor([&] { return host.top<ConfirmDialog>() == nullptr; }));
    auto second = screen->deleteTemplate(id);
    // The second call may ask again or return at once; both are accepted. If it does ask,
    // confirming must still send no further DELETE.
    if (auto* again = host.top<ConfirmDialog>())
        QTest::mouseClick(again->confirmButton(), Qt::LeftButton);
    runTask(std::move(second));
    runTask(std::move(first));
    EXPECT_EQ(host.stored().size(), 0);
    ASSERT_EQ(host.notices->notices.size(), 1) << "a second DELETE would have failed and said so";
    EXPECT_TRUE(host.notices->notices[0].success);
}
