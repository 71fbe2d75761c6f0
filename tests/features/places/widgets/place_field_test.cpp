// The place line of the expense form as the application wires it, against the
// stand-in server: a click opens the place picker and the chosen place shows
// in a new line with a clear button, which takes the place off again.
#include "app/feature_links.h"
#include "core/providers/provider_container.h"
#include "features/places/models/place.h"
#include "features/places/screens/place_picker_screen.h"
#include "features/places/widgets/place_field.h"
#include "features/places/widgets/place_picker_row.h"
#include "features/transactions/screens/expense_form.h"
#include "support/keyboard_probe.h"
#include "support/layer_host.h"
#include "support/qt_printers.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/zelk_sheet.h"

#include <QPlainTextEdit>
#include <QScrollArea>
#include <gtest/gtest.h>

namespace {
// Looks the line up anew at each call, because the form draws a new one when its place changes and
// an older pointer could be stale. It is null while no line is visible, so callers wait for it.
PlaceField* shownField(const ExpenseForm& form)
{
    for (PlaceField* field : form.placeRow()->findChildren<PlaceField*>())
        if (field->isVisible())
            return field;
    return nullptr;
}

// A click where the user would click, once the form is laid out and scrolled to show `widget`.
void press(QWidget* widget)
{
    // Lets pending layout finish first, so the scroll works from final positions.
    QCoreApplication::processEvents();
    // Goes through all the ancestors, since a scroll area can itself sit in another one.
    for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(above))
            area->ensureWidgetVisible(widget);
    // Applies the scroll before the click, which falls on the centre of the widget.
    QCoreApplication::processEvents();
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Finds the picker through the modal layers open on the window. Null means that no picker is open,
// which serves both to wait for one and to check that none came.
PlacePickerScreen* picker(QWidget& window)
{
    for (ModalLayer* layer : ModalLayer::openOn(&window))
        if (auto* sheet = qobject_cast<ZelkSheet*>(layer))
            if (auto* content = qobject_cast<PlacePickerScreen*>(sheet->content()))
                return content;
    return nullptr;
}
} // namespace

TEST(PlaceFieldInTheExpenseForm, APlaceIsAddedFromThePickerAndClearedByItsButton)
{
    LayerHost host;
    const QString token = signInToStandIn();
    // The container comes before the links, which are installed into it, and both come before the
    // form that uses them.
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    FeatureLinks::install(ProviderContainer::current());
    // The place is created on the server under the signed-in user's token, so the picker can list
    // it. Its id is kept to compare with the form's choice.
    const Place home = Place::fromJson(StandInServer::shared()
                                           .call("POST", QStringLiteral("/places"),
                                                 {{"name", "Maison"},
                                                  {"address", "Lot II A 12, Analakely"},
                                                  {"latitude", -18.95},
                                                  {"longitude", 47.55}},
                                                 token)
                                           .json()
                                           .object());
    auto form = std::make_unique<ExpenseForm>(std::nullopt, &host.window);
    form->resize(900, 760);
    form->show();

    ASSERT_TRUE(waitFor([&] { return shownField(*form) != nullptr; }));
    EXPECT_EQ(shownField(*form)->nameText(), QStringLiteral("Ajouter un lieu (facultatif)"));
    EXPECT_EQ(shownField(*form)->clearButton(), nullptr);

    press(shownField(*form));
    PlacePickerScreen* screen = nullptr;
    ASSERT_TRUE(waitFor([&] { return (screen = picker(host.window)) != nullptr; }));
    PlacePickerRow* chosen = nullptr;
    // The row counts only once no placeholder is left, so the click falls on a list that has
    // finished loading.
    ASSERT_TRUE(waitFor([&] {
        for (PlacePickerRow* row : screen->rows())
            if (row->spec().title == QStringLiteral("Maison"))
                chosen = row;
        return chosen != nullptr && screen->placeholderRows() == 0;
    }));
    chosen->click();
    ASSERT_TRUE(waitFor([&] { return form->place().has_value(); }));
    // The id shows that the stored place was taken, not just one with the same title.
    EXPECT_EQ(form->place()->id, home.id);
    // The form's value and its redrawn line are awaited apart, as the value can be set before the
    // new line is visible.
    ASSERT_TRUE(waitFor([&] { return shownField(*form) && shownField(*form)->clearButton(); }));
    EXPECT_EQ(shownField(*form)->nameText(), QStringLiteral("Maison"));
    EXPECT_EQ(shownField(*form)->addressText(), QStringLiteral("Lot II A 12, Analakely"));

    press(shownField(*form)->clearButton());
    // The value must be gone as soon as the click returns; only the redrawn line is waited for.
    EXPECT_FALSE(form->place().has_value());
    ASSERT_TRUE(waitFor([&] { return shownField(*form) && !shownField(*form)->clearButton(); }));
    EXPECT_EQ(shownField(*form)->nameText(), QStringLiteral("Ajouter un lieu (facultatif)"));
    EXPECT_EQ(picker(host.window), nullptr) << "clearing opens no picker";

    // The form is destroyed while the container it was built with is still current.
    form.reset();
    ProviderContainer::setCurrent(nullptr);
}

TEST(PlaceField, ALongNameIsCutWithItsTooltipAndAClickOnItStillOpensThePicker)
{
    int taps = 0;
    Place place;
    place.name = QStringLiteral("Pharmacie de garde Ambohijatovo, en face du jardin");
    // The field stands alone here: its first callback counts the taps and its second does nothing.
    PlaceField field(
        place, [&] { ++taps; }, [] {});
    // A width of 220 is too narrow for the name's 50 characters, which forces the cut.
    field.resize(220, field.sizeHint().height());
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    auto* name = field.findChild<DeskLabel*>(QStringLiteral("placeFieldName"));
    ASSERT_NE(name, nullptr);
    QCoreApplication::processEvents();
    EXPECT_NE(name->shownText(), place.name);
    EXPECT_EQ(name->toolTip(), place.name);
    // The click goes to the label, not to the field around it: a label that kept the mouse event
    // for itself would leave the count at 0.
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    EXPECT_EQ(taps, 1);
}

// The place line drawn anew keeps its place in the Tab order, after the
// description; a place picked from the keyboard gives the focus back to it.
TEST(PlaceFieldInTheExpenseForm, TheLineDrawnAnewKeepsItsTabPlaceAndGetsTheFocusBackAfterAPick)
{
    LayerHost host;
    const QString token = signInToStandIn();
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    FeatureLinks::install(ProviderContainer::current());
    StandInServer::shared().call("POST", QStringLiteral("/places"),
                                 {{"name", "Bureau"}, {"latitude", -18.91}, {"longitude", 47.52}}, token);
    auto form = std::make_unique<ExpenseForm>(std::nullopt, &host.window);
    form->resize(900, 760);
    form->show();
    KeyboardProbe keys(&host.window);
    // Keys go to the focus widget of the active window, so nothing below works unless the window
    // is active.
    ASSERT_TRUE(keys.activate());
    ASSERT_TRUE(waitFor([&] { return shownField(*form) != nullptr; }));
    QTest::qWait(1);

    // Starting from the description, a single Tab must reach the place line, with no other stop
    // between them.
    form->descriptionField()->setFocus(Qt::TabFocusReason);
    keys.press(Qt::Key_Tab);
    ASSERT_EQ(KeyboardProbe::focus(), shownField(*form)) << KeyboardProbe::focusName();

    keys.press(Qt::Key_Return);
    PlacePickerScreen* screen = nullptr;
    ASSERT_TRUE(waitFor([&] { return (screen = picker(host.window)) != nullptr; }));
    // Typed keys go to whatever holds the focus, so the search field must have it first.
    ASSERT_TRUE(keys.waitFocusOn(screen->searchField()));
    keys.type(QStringLiteral("Bureau"));
    // Return takes the first result, so the search must be over, with no placeholder left, before
    // it is pressed.
    ASSERT_TRUE(waitFor([&] {
        for (PlacePickerRow* row : screen->rows())
            if (row->spec().title == QStringLiteral("Bureau"))
                return screen->placeholderRows() == 0;
        return false;
    }));
    keys.press(Qt::Key_Return); // the first place found
    ASSERT_TRUE(waitFor([&] { return form->place().has_value(); }));
    ASSERT_TRUE(waitFor([&] { return shownField(*form) && shownField(*form)->clearButton(); }));
    // The focus must land on the new line, as the one that opened the picker has been replaced.
    EXPECT_TRUE(keys.waitFocusOn(shownField(*form))) << KeyboardProbe::focusName();

    // Qt puts a new widget at the end of the Tab order, so the order is checked again on the
    // redrawn line.
    form->descriptionField()->setFocus(Qt::TabFocusReason);
    keys.press(Qt::Key_Tab);
    EXPECT_EQ(KeyboardProbe::focus(), shownField(*form)) << KeyboardProbe::focusName();

    form.reset();
    ProviderContainer::setCurrent(nullptr);
}
