// The keyboard rule on a small form of plain controls: Enter and Ctrl+Enter
// press the main action only while it is enabled, a field may keep its own
// Enter, a layer's fields never press the page's action, a choice list moves
// with the arrows and letters, a removal never leaves the focus on a
// destructive control, the ring follows the keyboard only, Tab stays in the
// top layer, and a list drawn anew keeps its focused row.
#include "support/keyboard_probe.h"
#include "ui/kit/desk_bare_input.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
struct Form {
    QWidget window;
    QLineEdit* field = new QLineEdit;
    QPlainTextEdit* note = new QPlainTextEdit;
    QPushButton* submit = new QPushButton(QStringLiteral("Save"));
    QVBoxLayout* column = new QVBoxLayout(&window);

    Form()
    {
        DeskKeyboard::markScope(&window, true);
        DeskKeyboard::markMainAction(submit);
        column->addWidget(field);
        column->addWidget(note);
        column->addWidget(submit);
        window.resize(400, 400);
    }
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

QPushButton* row(const QString& text, QLayout* into)
{
    auto* button = new QPushButton(text);
    into->addWidget(button);
    return button;
}
} // namespace

TEST(DeskKeyboard, OpeningGivesTheFocusToTheFirstFieldThatTakesTyping)
{
    Form form;
    ASSERT_TRUE(form.show());
    KeyboardProbe keys(&form.window);
    EXPECT_TRUE(keys.waitFocusOn(form.field));
}

TEST(DeskKeyboard, EnterPressesTheMainActionOnlyWhileItIsEnabled)
{
    struct Case {
        const char* name;
        bool enabled;
        bool fromNote;
        Qt::KeyboardModifiers modifiers;
        int presses;
    };
    const Case cases[] = {
        {"Enter in the field", true, false, Qt::NoModifier, 1},
        {"Enter on the keypad", true, false, Qt::KeypadModifier, 1},
        {"Enter with the action disabled", false, false, Qt::NoModifier, 0},
        {"Ctrl+Enter in the note", true, true, Qt::ControlModifier, 1},
        {"Enter in the note is a new line", true, true, Qt::NoModifier, 0},
        {"Ctrl+Enter with the action disabled", false, true, Qt::ControlModifier, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        ASSERT_TRUE(form.show());
        KeyboardProbe keys(&form.window);
        form.submit->setEnabled(c.enabled);
        QSignalSpy pressed(form.submit, &QPushButton::clicked);
        QWidget* into = c.fromNote ? static_cast<QWidget*>(form.note) : form.field;
        into->setFocus();
        keys.press(Qt::Key_Return, c.modifiers);
        EXPECT_EQ(pressed.size(), c.presses);
        if (c.fromNote && c.modifiers == Qt::NoModifier) {
            EXPECT_EQ(form.note->toPlainText(), QStringLiteral("\n"));
        }
    }
}

TEST(DeskKeyboard, CtrlEnterFromAnyControlPressesTheMainActionOnlyWhileItIsEnabled)
{
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        Form form;
        QPushButton* selector = row(QStringLiteral("Category"), form.column);
        ASSERT_TRUE(form.show());
        KeyboardProbe keys(&form.window);
        form.submit->setEnabled(enabled);
        QSignalSpy submitted(form.submit, &QPushButton::clicked);
        QSignalSpy opened(selector, &QPushButton::clicked);
        selector->setFocus(Qt::TabFocusReason);
        keys.press(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(submitted.size(), enabled ? 1 : 0);
        EXPECT_EQ(opened.size(), 0);
    }
}

TEST(DeskKeyboard, AFieldThatKeepsItsOwnEnterMovesOnInstead)
{
    Form form;
    auto* password = new QLineEdit;
    form.column->insertWidget(1, password);
    DeskKeyboard::keepOwnEnter(form.field);
    QObject::connect(form.field, &QLineEdit::returnPressed, password, [password] { password->setFocus(); });
    ASSERT_TRUE(form.show());
    KeyboardProbe keys(&form.window);
    QSignalSpy pressed(form.submit, &QPushButton::clicked);
    ASSERT_TRUE(keys.waitFocusOn(form.field));
    keys.press(Qt::Key_Return);
    EXPECT_EQ(pressed.size(), 0);
    EXPECT_EQ(KeyboardProbe::focus(), password);
    keys.press(Qt::Key_Return);
    EXPECT_EQ(pressed.size(), 1);
}

TEST(DeskKeyboard, AFieldOfALayerNeverPressesTheActionOfThePageBelow)
{
    Form form;
    auto* layer = new QWidget(&form.window);
    DeskKeyboard::markLayer(layer);
    auto* search = new QLineEdit(layer);
    layer->setGeometry(0, 0, 200, 60);
    ASSERT_TRUE(form.show());
    KeyboardProbe keys(&form.window);
    QSignalSpy pressed(form.submit, &QPushButton::clicked);
    search->setFocus();
    keys.press(Qt::Key_Return);
    EXPECT_EQ(pressed.size(), 0);
}

TEST(DeskKeyboard, AChoiceListMovesWithArrowsHomeEndAndLettersAndPicksWithEnterOrSpace)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* search = new QLineEdit;
    column->addWidget(search);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    const QStringList names{"Allemagne", "Belgique", "Bénin", "Canada", "France"};
    QList<QPushButton*> buttons;
    for (const QString& name : names)
        buttons.append(row(name, rows));
    DeskKeyboard::markChoiceList(list, true);
    DeskKeyboard::markScope(&window, true);
    column->addWidget(list);
    window.resize(300, 400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    KeyboardProbe keys(&window);
    ASSERT_TRUE(keys.waitFocusOn(search));

    keys.press(Qt::Key_Down); // from the search field into the list
    EXPECT_EQ(KeyboardProbe::focus(), buttons[0]);
    keys.press(Qt::Key_Down);
    keys.press(Qt::Key_Down);
    EXPECT_EQ(KeyboardProbe::focus(), buttons[2]);
    keys.press(Qt::Key_Up);
    EXPECT_EQ(KeyboardProbe::focus(), buttons[1]);
    keys.press(Qt::Key_End);
    EXPECT_EQ(KeyboardProbe::focus(), buttons[4]);
    keys.press(Qt::Key_Down); // the last row stays
    EXPECT_EQ(KeyboardProbe::focus(), buttons[4]);
    keys.press(Qt::Key_Home);
    EXPECT_EQ(KeyboardProbe::focus(), buttons[0]);
    keys.type(QStringLiteral("b"));
    EXPECT_EQ(KeyboardProbe::focus(), buttons[1]);
    keys.type(QStringLiteral("b")); // "Bénin" matches "b" without its accent
    EXPECT_EQ(KeyboardProbe::focus(), buttons[2]);
    keys.type(QStringLiteral("f"));
    EXPECT_EQ(KeyboardProbe::focus(), buttons[4]);
    EXPECT_TRUE(DeskFocusRing::shows(buttons[4]));

    QSignalSpy france(buttons[4], &QPushButton::clicked);
    keys.press(Qt::Key_Return);
    keys.press(Qt::Key_Space);
    EXPECT_EQ(france.size(), 2);
}

TEST(DeskKeyboard, ARemovalNeverLeavesTheFocusOnADestructiveControl)
{
    Form form;
    auto* removeAttachment = new QPushButton(QStringLiteral("×"));
    auto* deleteOperation = new QPushButton(QStringLiteral("Supprimer"));
    DeskKeyboard::markDestructive(deleteOperation);
    form.column->addWidget(removeAttachment);
    form.column->addWidget(deleteOperation);
    ASSERT_TRUE(form.show());
    KeyboardProbe keys(&form.window);
    QObject::connect(removeAttachment, &QPushButton::clicked, removeAttachment, &QWidget::hide);
    removeAttachment->setFocus(Qt::TabFocusReason);
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(removeAttachment->isHidden());
    ASSERT_TRUE(waitFor([&] { return KeyboardProbe::focus() && KeyboardProbe::focus() != deleteOperation; }));
    EXPECT_FALSE(DeskKeyboard::isDestructive(KeyboardProbe::focus()));

    // Tab still reaches it: the person chose to go there.
    form.submit->setFocus();
    keys.press(Qt::Key_Tab);
    QTest::qWait(20);
    EXPECT_EQ(KeyboardProbe::focus(), deleteOperation);
}

TEST(DeskKeyboard, TheRingFollowsTheKeyboardAndAScrollAreaIsNoStopOfItsOwn)
{
    Form form;
    auto* area = new QScrollArea;
    auto* inside = new QWidget;
    auto* rows = new QVBoxLayout(inside);
    QPushButton* far = nullptr;
    for (int i = 0; i < 30; ++i)
        far = row(QStringLiteral("Row %1").arg(i), rows);
    area->setWidget(inside);
    area->setFixedHeight(120);
    form.column->addWidget(area);
    ASSERT_TRUE(form.show());
    KeyboardProbe keys(&form.window);
    ASSERT_TRUE(keys.waitFocusOn(form.field));

    const KeyboardProbe::Walk walk = keys.walkTabs(&form.window, 40);
    EXPECT_EQ(walk.report(), "");
    EXPECT_FALSE(walk.stops.contains(area));
    EXPECT_TRUE(walk.stops.contains(far));
    QTest::mouseClick(form.submit, Qt::LeftButton);
    EXPECT_FALSE(DeskFocusRing::shows(form.submit)) << "a click shows no ring";
    keys.press(Qt::Key_Tab);
    EXPECT_TRUE(DeskFocusRing::shows(KeyboardProbe::focus()));
}

// Enter on the row already chosen, or on a selector holding its value, goes on
// with the form's main action while it is enabled; otherwise it picks the row
// or opens the selector.
TEST(DeskKeyboard, EnterOnTheChosenRowOrOnASelectorPressesTheEnabledMainAction)
{
    Form form;
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    QPushButton* chosen = row(QStringLiteral("Madagascar"), rows);
    QPushButton* other = row(QStringLiteral("France"), rows);
    DeskKeyboard::markChoiceList(list, false);
    DeskKeyboard::markSelectedChoice(chosen, true);
    auto* selector = new QPushButton(QStringLiteral("Pays"));
    DeskKeyboard::markField(selector);
    form.column->addWidget(list);
    form.column->addWidget(selector);
    ASSERT_TRUE(form.show());
    KeyboardProbe keys(&form.window);
    QSignalSpy submitted(form.submit, &QPushButton::clicked);
    QSignalSpy picked(chosen, &QPushButton::clicked);
    QSignalSpy pickedOther(other, &QPushButton::clicked);
    QSignalSpy opened(selector, &QPushButton::clicked);
    QSignalSpy* const spies[] = {&submitted, &picked, &pickedOther, &opened};
    const auto counts = [&] {
        QList<qsizetype> all;
        for (const QSignalSpy* spy : spies)
            all.append(spy->size());
        return all;
    };

    const struct {
        const char* name;
        QPushButton* at;
        bool enabled;
        int pressed; // among the spies
    } cases[] = {
        {"another row picks it", other, true, 2},
        {"the chosen row goes on", chosen, true, 0},
        {"the chosen row, nothing to go on with: picks it again", chosen, false, 1},
        {"the selector goes on", selector, true, 0},
        {"the selector, nothing to go on with: opens", selector, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.submit->setEnabled(c.enabled);
        c.at->setFocus(Qt::TabFocusReason);
        QList<qsizetype> expected = counts();
        expected[c.pressed] += 1;
        keys.press(Qt::Key_Return);
        EXPECT_EQ(counts(), expected);
    }
}

// A bar of actions built before the page's content stays after it in the Tab
// order, also after controls added later.
TEST(DeskKeyboard, ABarPlacedLastStaysAfterControlsAddedLater)
{
    Form form;
    auto* bar = new QWidget;
    auto* barRow = new QHBoxLayout(bar);
    QPushButton* skip = row(QStringLiteral("Skip"), barRow);
    QPushButton* next = row(QStringLiteral("Next"), barRow);
    form.column->addWidget(bar);
    ASSERT_TRUE(form.show());
    auto* added = new QPushButton(QStringLiteral("Added later"));
    form.column->insertWidget(0, added);
    added->show();
    DeskKeyboard::placeLastInTabOrder(bar);
    const QList<QWidget*> stops = DeskKeyboard::stopsIn(&form.window);
    ASSERT_GE(stops.size(), 3);
    EXPECT_EQ(stops.mid(stops.size() - 2), (QList<QWidget*>{skip, next}));
    EXPECT_TRUE(stops.contains(added));
}

// The ring takes the colour set on the nearest surface around the control, else the theme's accent.
TEST(DeskKeyboard, TheRingTakesTheColourOfTheNearestSurfaceThatSetsOne)
{
    QWidget window;
    auto* blue = new QWidget(&window);
    auto* white = new QWidget(blue);
    auto* onWhite = new QPushButton(white);
    auto* onBlue = new QPushButton(blue);
    auto* plain = new QPushButton(&window);
    DeskFocusRing::setColorWithin(blue, Qt::white);
    DeskFocusRing::setColorWithin(white, DeskFocusRing::color(false));
    EXPECT_EQ(DeskFocusRing::colorOn(onBlue), QColor(Qt::white));
    EXPECT_EQ(DeskFocusRing::colorOn(onWhite), DeskFocusRing::color(false));
    EXPECT_EQ(DeskFocusRing::colorOn(plain), DeskFocusRing::color(AppTheme::isDark(plain)));
    DeskFocusRing::setColorWithin(blue, QColor());
    EXPECT_EQ(DeskFocusRing::colorOn(onBlue), DeskFocusRing::color(AppTheme::isDark(onBlue)));
}

// A list drawn anew under the focus (a row ticked with Space redraws every
// row, the ticked ones first) keeps the focus on the same row wherever it
// went; a row that left gives it to the row now at its place.
TEST(DeskKeyboard, AChoiceListDrawnAnewKeepsTheFocusOnTheSameRow)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    DeskKeyboard::markChoiceList(list, false, true);
    column->addWidget(list);
    QStringList names{"Espèces", "Mobile Money", "Banque"};
    QStringList ticked;
    std::function<void()> draw = [&] {
        clearLayout(rows);
        QStringList order = ticked;
        for (const QString& name : names)
            if (!ticked.contains(name))
                order.append(name);
        for (const QString& name : order) {
            QPushButton* button = row(name, rows);
            button->setCheckable(true);
            button->setChecked(ticked.contains(name));
            QObject::connect(button, &QPushButton::clicked, list, [&, name] {
                ticked.contains(name) ? void(ticked.removeAll(name)) : ticked.append(name);
                draw();
            });
        }
    };
    draw();
    window.resize(300, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    KeyboardProbe keys(&window);
    const auto focused = [] {
        auto* button = qobject_cast<QPushButton*>(KeyboardProbe::focus());
        return button ? button->text() + (button->isChecked() ? QStringLiteral(" ✓") : QString()) : QString();
    };
    list->findChildren<QPushButton*>().at(1)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), QStringLiteral("Mobile Money"));
    keys.press(Qt::Key_Space); // ticked, it moves to the top
    EXPECT_TRUE(waitFor([&] { return focused() == QStringLiteral("Mobile Money ✓"); }))
        << focused().toStdString();
    keys.press(Qt::Key_End);
    keys.press(Qt::Key_Space);
    EXPECT_TRUE(waitFor([&] { return focused() == QStringLiteral("Banque ✓"); })) << focused().toStdString();
    EXPECT_EQ(ticked, (QStringList{"Mobile Money", "Banque"}));

    names.removeAll(QStringLiteral("Banque"));
    keys.press(Qt::Key_Space); // unticked, and gone from the new list
    EXPECT_TRUE(waitFor([&] { return focused() == QStringLiteral("Espèces"); })) << focused().toStdString();
}

// Tab and Shift+Tab go round the controls of the top layer; the window
// behind it is never reached, also from a focus left outside the layers.
TEST(DeskKeyboard, TabCyclesInsideTheTopLayer)
{
    Form form;
    auto* sheet = new QWidget(&form.window);
    DeskKeyboard::markLayer(sheet);
    auto* sheetRows = new QVBoxLayout(sheet);
    auto* name = new QLineEdit;
    sheetRows->addWidget(name);
    QPushButton* skip = row(QStringLiteral("Skip"), sheetRows);
    QPushButton* next = row(QStringLiteral("Next"), sheetRows);
    sheet->setGeometry(0, 0, 300, 200);
    auto* dialog = new QWidget(&form.window);
    auto* dialogRows = new QVBoxLayout(dialog);
    QPushButton* keep = row(QStringLiteral("Keep editing"), dialogRows);
    QPushButton* leave = row(QStringLiteral("Leave"), dialogRows);
    DeskKeyboard::markLayer(dialog);
    dialog->setGeometry(50, 50, 200, 120);
    dialog->hide();
    ASSERT_TRUE(form.show());
    KeyboardProbe keys(&form.window);
    name->setFocus();

    const auto walk = [&](int key, int presses) {
        QList<QWidget*> stops;
        for (int i = 0; i < presses; ++i) {
            keys.press(key);
            stops.append(KeyboardProbe::focus());
        }
        return stops;
    };
    EXPECT_EQ(walk(Qt::Key_Tab, 4), (QList<QWidget*>{skip, next, name, skip}));
    EXPECT_EQ(walk(Qt::Key_Backtab, 3), (QList<QWidget*>{name, next, skip}));
    EXPECT_TRUE(DeskFocusRing::shows(skip));

    form.field->setFocus(); // left behind by a closed control
    EXPECT_EQ(walk(Qt::Key_Tab, 1), QList<QWidget*>{name});

    // A dialog over the sheet: Tab stays in the dialog; unmarked on its way out, it lets go.
    dialog->show();
    dialog->raise();
    keep->setFocus();
    EXPECT_EQ(walk(Qt::Key_Tab, 2), (QList<QWidget*>{leave, keep}));
    DeskKeyboard::markLayer(dialog, false);
    name->setFocus();
    EXPECT_EQ(walk(Qt::Key_Tab, 1), QList<QWidget*>{skip});
}

// Among several choices Space ticks the row and Enter goes on with the main
// action; with nothing to go on with, Enter ticks the row.
TEST(DeskKeyboard, InAMultiChoiceListSpaceTicksAndEnterGoesOn)
{
    const struct {
        const char* name;
        int key;
        bool enabled;
        int ticks;
        int submits;
    } cases[] = {
        {"Space ticks", Qt::Key_Space, true, 1, 0},
        {"Enter goes on", Qt::Key_Return, true, 0, 1},
        {"Enter, nothing to go on with, ticks", Qt::Key_Return, false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        QPushButton* mobileMoney = row(QStringLiteral("Mobile Money"), rows);
        row(QStringLiteral("Banque"), rows);
        DeskKeyboard::markChoiceList(list, false, true);
        form.column->insertWidget(0, list);
        ASSERT_TRUE(form.show());
        KeyboardProbe keys(&form.window);
        form.submit->setEnabled(c.enabled);
        QSignalSpy ticked(mobileMoney, &QPushButton::clicked);
        QSignalSpy submitted(form.submit, &QPushButton::clicked);
        mobileMoney->setFocus(Qt::TabFocusReason);
        keys.press(c.key);
        EXPECT_EQ(ticked.size(), c.ticks);
        EXPECT_EQ(submitted.size(), c.submits);
    }
}

// A field whose Enter goes on moves to the next field of its form, past the
// controls between them; the last field has none to go to.
TEST(DeskKeyboard, FocusNextFieldSkipsToTheNextFieldThatTakesTyping)
{
    Form form;
    auto* chip = new QPushButton(QStringLiteral("MGA"));
    auto* last = new QLineEdit;
    form.column->addWidget(chip);
    form.column->addWidget(last);
    ASSERT_TRUE(form.show());
    form.note->setReadOnly(true);
    EXPECT_TRUE(DeskKeyboard::focusNextField(form.field));
    EXPECT_EQ(QApplication::focusWidget(), last) << "past a read-only note, the button and the chip";
    EXPECT_FALSE(DeskKeyboard::focusNextField(last));
    EXPECT_EQ(QApplication::focusWidget(), last);
}

// The first page of all shows its first focus before any key, also after a click elsewhere.
TEST(DeskKeyboard, APageMarkedSoShowsItsFirstFocusBeforeAnyKey)
{
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked);
        QWidget elsewhere;
        elsewhere.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
        KeyboardProbe keys(&elsewhere);
        QTest::mouseClick(&elsewhere, Qt::LeftButton); // the pointer leads
        Form form;
        if (marked)
            DeskKeyboard::markFirstFocusShown(&form.window);
        ASSERT_TRUE(form.show());
        ASSERT_TRUE(keys.waitFocusOn(form.field));
        QTest::qWait(20);
        EXPECT_EQ(DeskFocusRing::shows(form.field), marked);
    }
}

// A list of several choices (a grid of tiles) is one Tab stop: Tab goes from
// any of its rows to the control after it, and enters it, from either side,
// on its first row.
TEST(DeskKeyboard, AMultiChoiceListIsOneTabStop)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* search = new QLineEdit;
    column->addWidget(search);
    auto* grid = new QWidget;
    auto* tiles = new QVBoxLayout(grid);
    column->addWidget(grid);
    QList<QPushButton*> rows;
    for (const char* name : {"BNI", "BOA", "BFV", "BMOI"})
        rows.append(row(QString::fromLatin1(name), tiles));
    DeskKeyboard::markChoiceList(grid, false, true);
    QPushButton* next = row(QStringLiteral("Continuer"), column);
    window.resize(300, 400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    KeyboardProbe keys(&window);

    search->setFocus(Qt::TabFocusReason);
    keys.press(Qt::Key_Tab);
    EXPECT_EQ(KeyboardProbe::focus(), rows[0]) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Down);
    keys.press(Qt::Key_Down);
    ASSERT_EQ(KeyboardProbe::focus(), rows[2]);
    keys.press(Qt::Key_Tab);
    EXPECT_EQ(KeyboardProbe::focus(), next) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Backtab);
    EXPECT_EQ(KeyboardProbe::focus(), rows[0]) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Backtab);
    EXPECT_EQ(KeyboardProbe::focus(), search) << KeyboardProbe::focusName();
}

// Widgets that fill a layout drawn anew stand where the layout stands in the
// Tab order, not at the end of the window's.
TEST(DeskKeyboard, ALayoutDrawnAnewKeepsItsPlaceInTheTabOrder)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* description = new QLineEdit;
    column->addWidget(description);
    auto* slot = new QWidget;
    auto* slotColumn = new QVBoxLayout(slot);
    column->addWidget(slot);
    QPushButton* attachments = row(QStringLiteral("Ajouter"), column);
    window.resize(300, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    KeyboardProbe keys(&window);
    for (const char* label : {"Ajouter un lieu", "Maison"}) {
        SCOPED_TRACE(label);
        clearLayout(slotColumn);
        QPushButton* place = row(QString::fromLatin1(label), slotColumn);
        place->show();
        QTest::qWait(1);
        description->setFocus(Qt::TabFocusReason);
        keys.press(Qt::Key_Tab);
        EXPECT_EQ(KeyboardProbe::focus(), place) << KeyboardProbe::focusName();
        keys.press(Qt::Key_Tab);
        EXPECT_EQ(KeyboardProbe::focus(), attachments) << KeyboardProbe::focusName();
    }
}

// Enter in a field whose form cannot be sent yet says what is missing where
// the form explains it, and presses nothing.
TEST(DeskKeyboard, EnterOnAFormThatCannotBeSentAsksItToSayWhatIsMissing)
{
    Form form;
    int explained = 0;
    DeskKeyboard::explainRefusal(form.submit, [&] { ++explained; });
    ASSERT_TRUE(form.show());
    KeyboardProbe keys(&form.window);
    QSignalSpy pressed(form.submit, &QPushButton::clicked);
    form.field->setFocus();
    form.submit->setEnabled(false);
    keys.press(Qt::Key_Return);
    EXPECT_EQ(explained, 1);
    EXPECT_EQ(pressed.size(), 0);
    form.submit->setEnabled(true);
    keys.press(Qt::Key_Return);
    EXPECT_EQ(explained, 1);
    EXPECT_EQ(pressed.size(), 1);
}

// A search field without a frame of its own sits in a box that its parent draws: the keyboard's ring goes
// around the box, not inside it over the first letter.
TEST(DeskKeyboard, TheRingOfABareSearchFieldSurroundsItsBox)
{
    Form form;
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(10, 0, 6, 0);
    auto* search = new QLineEdit;
    deskBareInput(search, QStringLiteral("Rechercher"), TextStyle{14, 400, {}});
    line->addWidget(search);
    form.column->insertWidget(0, box);
    QWidget::setTabOrder(search, form.field);
    ASSERT_TRUE(form.show());
    KeyboardProbe keys(&form.window);
    ASSERT_TRUE(keys.waitFocusOn(form.field));
    keys.press(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), search);
    EXPECT_EQ(DeskFocusRing::ringed(), box);
    EXPECT_TRUE(DeskFocusRing::shows(search));
}
