/*
 * Drives the screen that lists, renames and deletes saved places, and checks both what it shows
 * and what the server stores afterwards. The host resets the shared local server, points the app's
 * configuration at it and signs a user in. A test then saves places by direct calls before it
 * opens the screen, because the screen loads its list on opening. From there it acts through rows,
 * menus, dialogs or the screen's own coroutines, and waits for a visible result, as requests
 * finish only while the event loop runs. Only the test of the usage and count texts needs no host.
 */
#include "core/config/app_config.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "features/places/screens/manage_places_screen.h"
#include "features/places/widgets/place_mini_map.h"
#include "features/places/widgets/place_rename_dialog.h"
#include "support/layer_host.h"
#include "support/qt_printers.h"
#include "support/stand_in_server.h"
#include "ui/kit/desk_cell_text.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_row.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QJsonArray>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
// Runs the event loop until the condition holds, so replies and dialogs can arrive meanwhile. The
// fifteen seconds are a ceiling that only a failing wait uses up.
bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 15000);
}

// One signed-in user on an emptied server. Build it before any screen, since it installs the
// container, the configuration and the token a screen works with.
struct PlacesHost : LayerHost {
    const StandInServer& server = StandInServer::shared();
    QString token;

    PlacesHost()
    {
        // The server is shared by the whole process; places left by an earlier test would upset
        // the exact counts and names expected here.
        server.reset();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        AppConfig config;
        config.set(QStringLiteral("API_URL"), server.baseUrl());
        config.set(QStringLiteral("MAP_TILE_URL"),
                   server.baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png"));
        AppConfig::setCurrent(config);
        token = server.tokenFor(1);
        // The app and the helpers below use the same token, so places saved by direct call are the
        // ones the screen lists.
        platform->secureStorage->values.insert(QStringLiteral("access_token"), token);
        // Wide enough for the details panel beside the table; at 800 the panel goes away.
        window.resize(1100, 800);
    }
    // Runs before LayerHost's own destructor, so the container is let go while the window and the
    // platform still exist.
    ~PlacesHost() { ProviderContainer::setCurrent(nullptr); }

    // Stores a place without going through the screen. The result is read from the server's
    // answer, so it carries the real id; an answer without a readable id throws.
    Place save(const QString& name, const QString& address = {}) const
    {
        QJsonObject body{{"name", name}, {"latitude", -18.9}, {"longitude", 47.5}};
        if (!address.isEmpty())
            body["address"] = address;
        return Place::fromJson(server.call("POST", QStringLiteral("/places"), body, token).json().object());
    }
    // Asks the server and not the screen, which shows what was really stored. Sorting makes the
    // comparison independent of the server's order.
    QStringList storedNames() const
    {
        QStringList names;
        for (const QJsonValue& v : server.call("GET", QStringLiteral("/places"), {}, token).json().array())
            names.append(v.toObject().value("name").toString());
        names.sort();
        return names;
    }
    ManagePlacesScreen* open()
    {
        // The window owns the screen as its parent, so a test needs to delete it only to get rid
        // of it early.
        auto* screen = new ManagePlacesScreen(&window);
        screen->setGeometry(window.rect());
        screen->show();
        // Loading also ends when it fails, so the caller has to check what is shown. EXPECT is
        // used because ASSERT can't return from a function that gives a value.
        EXPECT_TRUE(waitFor([&] { return !screen->isLoading(); }));
        return screen;
    }
};

// The first cell wraps its text in other widgets and has to be searched; the second cell is itself
// the text.
QString title(DeskRow* row)
{
    return row->cell(0)->findChild<DeskCellText*>()->spec().text;
}

// Empty when no message is showing, which lets the tests check for silence as well as for a text.
QString snack(QWidget* window)
{
    ZelkSnackBar* bar = ZelkSnackBar::current(window);
    return bar ? bar->text() : QString();
}
} // namespace

TEST(ManagePlacesScreen, UsageAndCountTextsInBothLanguages)
{
    struct Case {
        QLocale::Language language;
        qint64 uses;
        const char* usage;
        int count;
        const char* subtitle;
    };
    // French takes the singular for zero, "0 lieu", where English takes the plural, "0 places". A
    // negative count reads as not used.
    const Case cases[] = {
        {QLocale::French, 0, "Pas encore utilisé", 0, "0 lieu enregistré avec vos dépenses"},
        {QLocale::French, 1, "Utilisé 1 fois", 1, "1 lieu enregistré avec vos dépenses"},
        {QLocale::French, 5, "Utilisé 5 fois", 3, "3 lieux enregistrés avec vos dépenses"},
        {QLocale::English, -1, "Not used yet", 1, "1 place saved with your expenses"},
        {QLocale::English, 1, "Used once", 0, "0 places saved with your expenses"},
        {QLocale::English, 5, "Used 5 times", 3, "3 places saved with your expenses"},
    };
    // A default-built QLocale is a copy of the current default. It is put back at the end because
    // the setting holds for the process and the other tests expect French texts.
    const QLocale before;
    for (const Case& c : cases) {
        QLocale::setDefault(QLocale(c.language));
        Place place;
        place.useCount = c.uses;
        EXPECT_EQ(ManagePlacesScreen::usageText(place), QString::fromUtf8(c.usage));
        EXPECT_EQ(ManagePlacesScreen::countText(c.count), QString::fromUtf8(c.subtitle));
    }
    QLocale::setDefault(before);
}

TEST(ManagePlacesScreen, ListsSelectsAndShowsDetailsOnlyWhenWide)
{
    PlacesHost host;
    host.save(QStringLiteral("Maison"));
    host.save(QStringLiteral("Bureau"), QStringLiteral("Rue Rainitovo"));
    host.save(QStringLiteral("Marché"));
    ManagePlacesScreen* screen = host.open();
    ASSERT_EQ(screen->rows().size(), 3);
    EXPECT_EQ(screen->page()->subtitleLabel()->text(), "3 lieux enregistrés avec vos dépenses");
    EXPECT_EQ(qobject_cast<DeskCellText*>(screen->rows()[0]->cell(1))->spec().text, "Pas encore utilisé");

    // At first the first place is selected and its details show.
    const QString first = title(screen->rows()[0]);
    ASSERT_TRUE(screen->detailsPanel());
    EXPECT_EQ(screen->detailsPanel()->findChild<DeskLabel*>("placeDetailsName")->text(), first);
    EXPECT_TRUE(screen->rows()[0]->cell(0)->findChild<DeskCellText*>()->spec().strong);
    // The mini map's object name carries the place's id, so finding it shows that the panel's map
    // belongs to the selected place.
    const qint64 firstId = screen->selectedPlace()->id;
    EXPECT_TRUE(
        screen->detailsPanel()->findChild<PlaceMiniMap*>(QStringLiteral("placeMiniMap_%1").arg(firstId)));

    // A click on another row selects it.
    DeskRow* second = screen->rows()[1];
    // Read before the click, so the check doesn't rely on this row once the selection has changed.
    const QString secondTitle = title(second);
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(60, second->height() / 2));
    // The panel is fetched anew at each try and may be null, so no pointer to an older panel is
    // kept.
    ASSERT_TRUE(waitFor([&] {
        return screen->detailsPanel() &&
               screen->detailsPanel()->findChild<DeskLabel*>("placeDetailsName")->text() == secondTitle;
    }));
    EXPECT_EQ(screen->selectedPlace()->name, secondTitle);
    EXPECT_TRUE(screen->detailsPanel()->findChild<PlaceMiniMap*>(
        QStringLiteral("placeMiniMap_%1").arg(screen->selectedPlace()->id)));

    // Narrow: the table stands alone; wide again: the selected place's panel.
    screen->resize(800, 800);
    ASSERT_TRUE(waitFor([&] { return screen->detailsPanel() == nullptr && screen->rows().size() == 3; }));
    screen->resize(1100, 800);
    ASSERT_TRUE(waitFor([&] { return screen->detailsPanel() != nullptr; }));
    // The selection outlives the narrow layout: the second place comes back, not the first.
    EXPECT_EQ(screen->detailsPanel()->findChild<DeskLabel*>("placeDetailsName")->text(), secondTitle);
}

TEST(ManagePlacesScreen, RenamesOnlyARealChange)
{
    PlacesHost host;
    const Place home = host.save(QStringLiteral("Maison"));
    ManagePlacesScreen* screen = host.open();
    ASSERT_EQ(screen->rows().size(), 1);

    // The row menu offers rename then a red delete.
    auto* menu = qobject_cast<DeskMenu*>(screen->rows()[0]->trailing());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items().size(), 2);
    EXPECT_EQ(menu->items()[0].label, "Renommer");
    EXPECT_EQ(menu->items()[1].label, "Supprimer");
    EXPECT_TRUE(menu->items()[1].danger);

    struct Step {
        QString typed;
        bool save;
    };
    // Cancelled, then the same name with blanks: nothing is sent.
    for (const Step& step :
         {Step{QStringLiteral("Autre"), false}, Step{QStringLiteral("  Maison  "), true}}) {
        // Calls the entry's action directly, without opening the popup.
        menu->items()[0].onTap();
        // The condition below also stores the dialog it finds, so the pointer is set once the wait
        // has succeeded.
        PlaceRenameDialog* dialog = nullptr;
        ASSERT_TRUE(waitFor([&] { return (dialog = host.top<PlaceRenameDialog>()) != nullptr; }));
        // The field starts from the stored name each time; "Autre", typed and cancelled in the
        // first step, leaves no trace in the second.
        EXPECT_EQ(dialog->field()->text(), "Maison");
        EXPECT_EQ(dialog->field()->maxLength(), 120);
        dialog->field()->setText(step.typed);
        (step.save ? dialog->saveButton() : dialog->cancelButton())->click();
        ASSERT_TRUE(waitFor([&] { return host.top<PlaceRenameDialog>() == nullptr; }));
        // Nothing signals that no request was sent, so a stray one gets a moment to reach the
        // server before the names are read.
        QTest::qWait(100);
        EXPECT_EQ(host.storedNames(), QStringList({"Maison"}));
        EXPECT_TRUE(snack(&host.window).isEmpty());
    }

    // A new name: sent trimmed, the row takes the server's name.
    menu->items()[0].onTap();
    PlaceRenameDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = host.top<PlaceRenameDialog>()) != nullptr; }));
    dialog->field()->setText(QStringLiteral(" Chez moi "));
    // The Return key saves just as the button does.
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return snack(&host.window) == "Lieu renommé"; }));
    EXPECT_EQ(title(screen->rows()[0]), "Chez moi");
    EXPECT_EQ(host.storedNames(), QStringList({"Chez moi"}));
    // Renaming keeps the same record, and keeps it selected.
    EXPECT_EQ(screen->selectedPlace()->id, home.id);
}

TEST(ManagePlacesScreen, DeletesAfterConfirmingAndReportsFailures)
{
    PlacesHost host;
    host.save(QStringLiteral("Maison"));
    host.save(QStringLiteral("Bureau"));
    ManagePlacesScreen* screen = host.open();
    ASSERT_EQ(screen->rows().size(), 2);
    // A copy, because the deletion changes what selectedPlace() gives and the old id is still
    // needed afterwards.
    const Place selected = *screen->selectedPlace();

    // Answers the dialog that deletePlace() waits on, so start the deletion first; otherwise the
    // wait runs out and fails. Cancelling and confirming share the same checks of the texts.
    const auto answerDelete = [&](bool confirm) {
        ConfirmDialog* dialog = nullptr;
        EXPECT_TRUE(waitFor([&] { return (dialog = host.top<ConfirmDialog>()) != nullptr; }));
        if (!dialog)
            return;
        EXPECT_EQ(dialog->titleLabel()->text(), "Supprimer ce lieu ?");
        EXPECT_EQ(dialog->messageLabel()->text(),
                  "Les dépenses déjà faites ici restent enregistrées, sans lieu.");
        (confirm ? dialog->confirmButton() : dialog->cancelButton())->click();
    };

    // Cancelled: nothing sent.
    startDetached(screen->deletePlace(selected));
    answerDelete(false);
    ASSERT_TRUE(waitFor([&] { return host.top<ConfirmDialog>() == nullptr; }));
    QTest::qWait(100);
    EXPECT_EQ(host.storedNames().size(), 2);

    // The server refuses: the list stays, the mapped error shows.
    host.server.script({{"method", "DELETE"},
                        {"path", QStringLiteral("/places/%1").arg(selected.id)},
                        {"status", 500},
                        {"body", "{}"}});
    // The scripted 500 is used up by this attempt: the same deletion succeeds further down without
    // anything being reset.
    startDetached(screen->deletePlace(selected));
    answerDelete(true);
    ASSERT_TRUE(waitFor([&] { return !snack(&host.window).isEmpty(); }));
    // The wording of the error isn't fixed here, only that a message shows and that it isn't the
    // one for success.
    EXPECT_NE(snack(&host.window), "Lieu supprimé");
    EXPECT_EQ(screen->rows().size(), 2);

    // Deleting the selected place selects the first remaining one.
    startDetached(screen->deletePlace(selected));
    answerDelete(true);
    // Waits for this exact text, as the message of the failed attempt may still be showing.
    ASSERT_TRUE(waitFor([&] { return snack(&host.window) == "Lieu supprimé"; }));
    ASSERT_EQ(screen->rows().size(), 1);
    EXPECT_NE(screen->selectedPlace()->id, selected.id);
    EXPECT_EQ(screen->page()->subtitleLabel()->text(), "1 lieu enregistré avec vos dépenses");

    // The last one: the empty panel.
    startDetached(screen->deletePlace(*screen->selectedPlace()));
    answerDelete(true);
    ASSERT_TRUE(waitFor([&] { return screen->emptyPanel() != nullptr; }));
    EXPECT_EQ(screen->emptyPanel()->titleLabel()->text(),
              "Aucun lieu pour le moment. Ajoutez un lieu à une dépense pour le retrouver ici.");
    EXPECT_TRUE(host.storedNames().isEmpty());
}

// While a rename or a deletion is on its way, the others open nothing and send nothing.
TEST(ManagePlacesScreen, OneChangeAtATime)
{
    PlacesHost host;
    const Place home = host.save(QStringLiteral("Maison"));
    const Place office = host.save(QStringLiteral("Bureau"));
    ManagePlacesScreen* screen = host.open();
    // Tries to rename and to delete the other place, and goes through with any dialog that opens.
    // If a change got past the busy state, "Deux" would appear among the stored names or "Bureau"
    // would vanish.
    const auto tryOthers = [&] {
        startDetached(screen->rename(office));
        if (auto* again = host.top<PlaceRenameDialog>()) {
            again->field()->setText(QStringLiteral("Deux"));
            again->saveButton()->click();
        }
        startDetached(screen->deletePlace(office));
        if (auto* confirm = host.top<ConfirmDialog>())
            confirm->confirmButton()->click();
    };

    // The 800 ms keep the request on its way while the others are tried.
    host.server.script(
        {{"method", "PATCH"}, {"path", QStringLiteral("/places/%1").arg(home.id)}, {"delayMs", 800}});
    startDetached(screen->rename(home));
    PlaceRenameDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = host.top<PlaceRenameDialog>()) != nullptr; }));
    dialog->field()->setText(QStringLiteral("Un"));
    dialog->saveButton()->click();
    // The first dialog must be gone as well: the helper looks for the top rename dialog and would
    // otherwise type "Deux" into this one.
    ASSERT_TRUE(waitFor([&] { return screen->isBusy() && host.top<PlaceRenameDialog>() == nullptr; }));
    tryOthers();
    ASSERT_TRUE(waitFor([&] { return snack(&host.window) == "Lieu renommé"; }));
    EXPECT_EQ(host.storedNames(), QStringList({"Bureau", "Un"}));

    host.server.script(
        {{"method", "DELETE"}, {"path", QStringLiteral("/places/%1").arg(home.id)}, {"delayMs", 800}});
    startDetached(screen->deletePlace(home));
    ConfirmDialog* confirm = nullptr;
    ASSERT_TRUE(waitFor([&] { return (confirm = host.top<ConfirmDialog>()) != nullptr; }));
    confirm->confirmButton()->click();
    // Likewise, a confirmation still open would be taken for the other place's and clicked a
    // second time.
    ASSERT_TRUE(waitFor([&] { return screen->isBusy() && host.top<ConfirmDialog>() == nullptr; }));
    tryOthers();
    ASSERT_TRUE(waitFor([&] { return snack(&host.window) == "Lieu supprimé"; }));
    EXPECT_EQ(host.storedNames(), QStringList({"Bureau"}));
}

TEST(ManagePlacesScreen, AFailedLoadShowsTheLoadError)
{
    // A refusal, an answer that is no list, and a list of which no place reads: never "no places yet".
    const struct {
        int status;
        const char* body;
    } answers[] = {{500, "{}"}, {200, "{}"}, {200, R"({"places": []})"}, {200, R"([{"name": "no id"}, 7])"}};
    PlacesHost host;
    // With one place stored, the 0 in the subtitle comes from the failed load and not from an
    // empty account.
    host.save(QStringLiteral("Maison"));
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.body);
        // Scripted before the screen opens, because its first request has to meet this answer.
        host.server.script(
            {{"method", "GET"}, {"path", "/places"}, {"status", answer.status}, {"body", answer.body}});
        ManagePlacesScreen* screen = host.open();
        ASSERT_TRUE(screen->emptyPanel());
        EXPECT_EQ(screen->emptyPanel()->titleLabel()->text(),
                  "Impossible de charger les lieux pour le moment.");
        EXPECT_EQ(screen->page()->subtitleLabel()->text(), "0 lieu enregistré avec vos dépenses");
        // Each round starts with a new screen; this one would otherwise stay in the window until
        // the host goes.
        delete screen;
    }
}
