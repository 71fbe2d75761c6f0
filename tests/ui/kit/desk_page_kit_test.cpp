/*
 * Drives the parts a desktop page is made of as a person would, with clicks and keys on live
 * widgets, and reads back their geometry, state and requests. The segmented control and the switch
 * only ask for a change, so their tests collect the requests and play the owner who decides. Page
 * tests run against both a counting navigator and the real router. Geometry is read only after the
 * widget has been shown or resized and, where a layout is involved, after its events have run.
 */
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_halves.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_section.h"
#include "ui/kit/desk_segmented.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/kit/desk_switch.h"
#include "ui/kit/figure_fit.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_view.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_switch.h"
#include "ui/widgets/page_navigator.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// A stack of pages that counts how it was asked to go back.
class FakeNavigator : public QWidget, public PageNavigator {
  public:
    // Building the layout with `this` installs it on the widget, which is how show() finds it
    // again through layout().
    explicit FakeNavigator(int pages) : m_pages(pages) { new QVBoxLayout(this); }
    bool canPop() const override { return m_pages > 1; }
    // Ends in pop() like a direct request, so `pops` counts a step back whichever of the two the
    // page calls. With one page left it refuses and the count stays as it was.
    bool maybePop(const QVariant& result = {}) override
    {
        if (!canPop())
            return false;
        pop(result);
        return true;
    }
    // Lowers the number of pages but leaves the page widget in the layout, so a page whose button
    // was just clicked is still alive when its handler returns.
    void pop(const QVariant&) override
    {
        --m_pages;
        ++pops;
    }
    // Adding the page to the layout makes the navigator its parent, so the page is destroyed with
    // it. This overload hides QWidget::show() inside the class, hence the qualified call.
    void show(QWidget* page)
    {
        layout()->addWidget(page);
        QWidget::show();
    }
    int pops = 0;

  private:
    int m_pages;
};

} // namespace

TEST(DeskPage, BackButtonOnlyWhenTheNavigatorCanGoBack)
{
    for (const int pages : {1, 2}) {
        FakeNavigator navigator(pages);
        auto* page = new DeskPage({.title = QStringLiteral("Modèles")});
        navigator.show(page);
        // isVisible() is true only when the ancestors are shown too, so this can be read only
        // after navigator.show(). The page was built without a parent and meets its navigator
        // there.
        EXPECT_EQ(page->backButton()->isVisible(), pages == 2);
        EXPECT_EQ(page->backButton()->toolTip(), QStringLiteral("Retour"));
        if (pages == 2) {
            QTest::mouseClick(page->backButton(), Qt::LeftButton);
            EXPECT_EQ(navigator.pops, 1);
        }
    }
}

TEST(DeskPage, PushedOnTheRouterItsBackButtonPopsIt)
{
    const auto page = [](const QString& path, const QString& name) {
        RouteDefinition route;
        route.path = path;
        route.name = name;
        // The name is captured by value because the builder runs after this helper has returned
        // and its parameters are gone.
        route.builder = [name](const RouteMatch&, Router&) { return new DeskPage({.title = name}); };
        return route;
    };
    auto router = std::make_shared<Router>(
        QList<RouteDefinition>{page(QStringLiteral("/splash"), QStringLiteral("splash")),
                               page(QStringLiteral("/"), QStringLiteral("home")),
                               page(QStringLiteral("/templates"), QStringLiteral("templates"))});
    // The router stands on the home route before the view is built, so the view's first page is
    // home with nothing beneath it, and its back button stays hidden.
    router->go(QStringLiteral("/"));
    RouterView view(router);
    view.resize(900, 600);
    view.show();
    auto* home = qobject_cast<DeskPage*>(view.currentPage());
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->backButton()->isVisible());
    auto pushed = router->push(QStringLiteral("/templates"));
    // Gives the view a turn of the event loop to put the pushed page in place before currentPage()
    // is read again.
    QApplication::processEvents();
    auto* templates = qobject_cast<DeskPage*>(view.currentPage());
    ASSERT_NE(templates, home);
    ASSERT_TRUE(templates->backButton()->isVisible());
    QTest::mouseClick(templates->backButton(), Qt::LeftButton);
    // The router itself is asked, not the view: the click must have changed the route stack, with
    // home on top again.
    EXPECT_EQ(router->topRouteName(), QStringLiteral("home"));
}

TEST(DeskPage, TitleAloneOrWithSubtitleAndActionsEightPixelsApart)
{
    auto* a = new DeskButton({.label = QStringLiteral("Exporter")});
    auto* b = new DeskButton({.label = QStringLiteral("Filtrer")});
    auto* c = new DeskButton({.label = QStringLiteral("Ajouter"), .primary = true});
    DeskPage page({.title = QStringLiteral("Modèles"), .actions = {a, b, c}});
    // 1200 px is wider than the column's limit of 1100, so the width checked below comes from that
    // limit and not from the window.
    page.resize(1200, 600);
    page.show();
    QApplication::processEvents();
    EXPECT_FALSE(page.subtitleLabel()->isVisible());
    EXPECT_EQ(b->x() - (a->x() + a->width()), 8);
    EXPECT_EQ(c->x() - (b->x() + b->width()), 8);
    // The title block takes the rest of the row, right up to the first action.
    EXPECT_EQ(page.titleLabel()->mapTo(&page, QPoint(page.titleLabel()->width(), 0)).x(),
              a->mapTo(&page, QPoint()).x());
    // The column is 1100 wide at most and centred.
    EXPECT_EQ(page.column()->width(), 1100);
    // A subtitle set after the page is shown must appear by itself: the label exists from the
    // start and was only hidden while it had no text.
    page.setSubtitle(QStringLiteral("Vos opérations favorites"));
    EXPECT_TRUE(page.subtitleLabel()->isVisible());
}

TEST(DeskSegmented, ShowsOnlyWhatItsValueSaysAndAsksOnEveryClick)
{
    QList<QVariant> asked;
    DeskSegmented control({{QStringLiteral("week"), QStringLiteral("Semaine")},
                           {QStringLiteral("month"), QStringLiteral("Mois")},
                           {QStringLiteral("year"), QStringLiteral("Année")}},
                          QStringLiteral("decade"), [&](const QVariant& key) { asked.append(key); });
    control.show();
    // The starting value, "decade", is the key of no segment, so nothing is selected and the index
    // is -1 rather than a fallback to the first.
    EXPECT_EQ(control.selectedIndex(), -1);
    control.setValue(QStringLiteral("month"));
    EXPECT_EQ(control.selectedIndex(), 1);
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(1).center());
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(2).center());
    // The control does not select by itself.
    EXPECT_EQ(control.selectedIndex(), 1);
    // Keyboard: the arrows ask for the neighbour of the shown value.
    control.setFocus();
    QTest::keyClick(&control, Qt::Key_Right);
    QTest::keyClick(&control, Qt::Key_Left);
    QTest::keyClick(&control, Qt::Key_End);
    // Nobody answers the requests with setValue(), so the shown value stays "month" throughout.
    // The two clicks ask for month, although it is already shown, and year. Right then asks for
    // year, and Left for week, not month, because it too starts from the shown value. End asks for
    // the last key, year.
    EXPECT_EQ(asked, (QList<QVariant>{QStringLiteral("month"), QStringLiteral("year"), QStringLiteral("year"),
                                      QStringLiteral("week"), QStringLiteral("year")}));
    EXPECT_EQ(control.height(), 32);
}

TEST(DeskSwitch, AsksForTheOtherStateAndMovesOnlyWhenItsOwnerSetsIt)
{
    // Starts on, so the first request must be for off.
    DeskSwitch control(true, {.size = {41, 25}});
    QList<bool> asked;
    QObject::connect(&control, &DeskSwitch::changeRequested, [&](bool on) { asked.append(on); });
    control.show();
    EXPECT_EQ(control.size(), QSize(41, 25));
    EXPECT_EQ(control.accessibleDescription(), QStringLiteral("on"));
    QTest::mouseClick(&control, Qt::LeftButton);
    EXPECT_TRUE(control.isOn());
    control.setOn(false);
    EXPECT_EQ(control.accessibleDescription(), QStringLiteral("off"));
    // Space asks as a click does; Tab reaches the switch, a click does not take the focus.
    EXPECT_EQ(control.focusPolicy(), Qt::TabFocus);
    control.setFocus();
    QTest::keyClick(&control, Qt::Key_Space);
    // Still off: Space has asked for on, but nobody called setOn(true).
    EXPECT_FALSE(control.isOn());
    control.setEnabled(false);
    QTest::mouseClick(&control, Qt::LeftButton);
    // The click while on asked for false and Space while off asked for true. setOn(false) adds no
    // request of its own, and neither does the click on the disabled switch.
    EXPECT_EQ(asked, (QList<bool>{false, true}));
}

TEST(DeskButton, LooksAndClicksByItsFlags)
{
    // The white fill and the light danger colour expected below depend on the theme, so it is set
    // here rather than taken from whatever ran before.
    ThemeSwitch::apply(AppTheme::lightTheme());
    int presses = 0;
    // No callback is given, and that alone makes the button disabled.
    DeskButton disabled({.label = QStringLiteral("Enregistrer")});
    disabled.show();
    QTest::mouseClick(&disabled, Qt::LeftButton);
    EXPECT_FALSE(disabled.isEnabled());
    DeskButton redFilled({.label = QStringLiteral("Supprimer"),
                          .onPressed = [&] { ++presses; },
                          .primary = true,
                          .danger = true});
    // Danger without primary: the red moves from the fill to the label, and the fill stays white.
    DeskButton redOutlined(
        {.label = QStringLiteral("Supprimer"), .onPressed = [&] { ++presses; }, .danger = true});
    redFilled.show();
    redOutlined.show();
    EXPECT_EQ(redFilled.fillColor(), DeskPalette::dangerFill());
    EXPECT_EQ(redFilled.labelColor(), QColor(Qt::white));
    EXPECT_EQ(redOutlined.fillColor(), QColor(Qt::white));
    EXPECT_EQ(redOutlined.labelColor(), DeskPalette::danger(false));
    QTest::mouseClick(&redFilled, Qt::LeftButton);
    redOutlined.setFocus();
    QTest::keyClick(&redOutlined, Qt::Key_Space);
    // One press from the mouse on the filled button and one from Space on the outlined one, both
    // counted by the same variable.
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(redFilled.height(), 32);
    // A busy screen takes the callback away.
    redFilled.setOnPressed({});
    // With its callback emptied the button must swallow the click, so the count stays at 2.
    QTest::mouseClick(&redFilled, Qt::LeftButton);
    EXPECT_EQ(presses, 2);
}

TEST(DeskEmpty, ShowsOnlyWhatItIsGiven)
{
    DeskEmpty bare({.icon = QStringLiteral("inbox"), .title = QStringLiteral("Aucun modèle")});
    EXPECT_EQ(bare.hintLabel(), nullptr);
    EXPECT_EQ(bare.action(), nullptr);
    // findChildren() also finds hidden widgets, so a count of one means that no empty hint label
    // was built and merely hidden.
    EXPECT_EQ(bare.findChildren<DeskLabel*>().size(), 1);
    EXPECT_EQ(bare.padding(), QMargins(24, 44, 24, 44));
    auto* add = new DeskButton({.label = QStringLiteral("Ajouter"), .onPressed = [] {}, .primary = true});
    DeskEmpty full({.icon = QStringLiteral("inbox"),
                    .title = QStringLiteral("Aucun modèle"),
                    .hint = QStringLiteral("Créez-en un pour gagner du temps."),
                    .action = add});
    EXPECT_EQ(full.hintLabel()->text(), QStringLiteral("Créez-en un pour gagner du temps."));
    // The action is created without a parent; the empty state must adopt it, which also settles
    // who deletes it.
    EXPECT_TRUE(full.isAncestorOf(add));
}

TEST(DeskMenu, ChoosingRunsTheEntryOnceAndDismissingRunsNothing)
{
    int edits = 0;
    int deletes = 0;
    QWidget window;
    // The third value of an entry marks it as a danger entry; left out, the entry is an ordinary
    // one.
    auto* menu = new DeskMenu({{QStringLiteral("Modifier"), [&] { ++edits; }},
                               {QStringLiteral("Supprimer"), [&] { ++deletes; }, true}},
                              &window);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Pointer: open, click the danger entry.
    QTest::mouseClick(menu, Qt::LeftButton);
    DeskMenuPopup* popup = menu->popup();
    ASSERT_NE(popup, nullptr);
    // The popup's position is in screen coordinates, so the bottom of the menu button is mapped to
    // the screen before the two are compared.
    EXPECT_GE(popup->y(), menu->mapToGlobal(QPoint(0, menu->height())).y());
    EXPECT_EQ(popup->entryRect(1).height(), 34);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->entryRect(1).center());
    EXPECT_EQ(deletes, 1);
    // The popup may go only on a later turn of the event loop, so the test waits for popup() to
    // become null before it opens the menu again. The old pointer must not be used after this.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->popup(); }));

    // Escape: nothing runs.
    popup = menu->openMenu();
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->popup(); }));

    // Keyboard: Down to the first entry, Enter.
    popup = menu->openMenu();
    QTest::keyClick(popup, Qt::Key_Down);
    // The first Down lands on entry 0, not on entry 1: opening the menu does not count as having
    // moved to the first entry.
    EXPECT_EQ(popup->activeIndex(), 0);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(edits, 1);
    // Still the one delete from the pointer part: neither Escape nor choosing the other entry ran
    // it again.
    EXPECT_EQ(deletes, 1);
}

TEST(DeskSection, SpacingAboveAndBelow)
{
    DeskSection first(QStringLiteral("Catégories"));
    DeskSection later(QStringLiteral("Personnalisées"), new DeskLabel(QStringLiteral("Intégrées"), {12}),
                      DeskSection::kLaterSpacing);
    EXPECT_EQ(first.layout()->contentsMargins(), QMargins(2, 0, 2, 10));
    // Margins read left, top, right, bottom, so kLaterSpacing changes the top alone, from 0 to 22,
    // and the 10 px below stay.
    EXPECT_EQ(later.layout()->contentsMargins(), QMargins(2, 22, 2, 10));
    EXPECT_NE(later.trailing(), nullptr);
}

TEST(DeskPage, ContentTallerThanTheWindowScrollsInsteadOfShrinking)
{
    // Children that may shrink to 10 px but ask for 200 px each.
    struct Tall : QWidget {
        QSize sizeHint() const override { return {300, 200}; }
        QSize minimumSizeHint() const override { return {0, 10}; }
    };
    QList<QWidget*> children;
    // Six children at 200 px need 1200 px in a page 500 px high, while at their 10 px minimum they
    // would take 60 px and fit. A layout that squeezed them would therefore show no scroll bar,
    // and both checks below would fail.
    for (int i = 0; i < 6; ++i)
        children.append(new Tall);
    DeskPage page({.title = QStringLiteral("Abonnements"), .children = children});
    page.resize(800, 500);
    page.show();
    QApplication::processEvents();
    for (QWidget* child : children)
        EXPECT_GE(child->height(), 200);
    EXPECT_GT(page.scrollArea()->verticalScrollBar()->maximum(), 0);
}

TEST(DeskLabel, AWrappedLabelNarrowerThanItsLayoutGetsAllItsLines)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* label = new DeskLabel(QStringLiteral("Vos comptes n'ont pas pu être lus. Réessayez, ou "
                                               "reconnectez-vous si le problème persiste."),
                                {14});
    label->setWrap(true);
    // The limit sits on the label, not on the layout, which still has 900 px to offer. That
    // difference is what the test is about.
    label->setMaximumWidth(200);
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addStretch(1);
    host.resize(900, 400);
    host.show();
    QApplication::processEvents();
    EXPECT_EQ(label->width(), 200);
    // About 560 px of text in 200 px: three lines at least, not the one a 900 px width would give.
    EXPECT_GE(label->height(), 3 * label->sizeHint().height());
}

TEST(DeskLabel, AnAmountThatShrinksToFitReadsWholeWhereAPlainLabelIsCut)
{
    const QString amount = QStringLiteral("2 507 803.50 MGA");
    DeskLabel plain(amount, {22, 600});
    DeskLabel fitting(amount, {22, 600});
    fitting.setShrinkToFit(13);
    // Both labels get the same text, style and box, so setShrinkToFit() is the only thing that can
    // make their shown texts differ.
    for (DeskLabel* label : {&plain, &fitting})
        label->resize(150, 30);
    EXPECT_NE(plain.shownText(), amount);
    EXPECT_EQ(fitting.shownText(), amount);
    // Below its smallest size it is cut after all.
    fitting.resize(40, 30);
    EXPECT_NE(fitting.shownText(), amount);
}

// Too long for its width even at its smallest size, a figure puts its code under its number, and is cut
// only when its number does not fit; in running text an amount keeps its digits and its code together.
TEST(DeskLabel, AFigureWrapsOutsideItsNumberAndRunningTextKeepsItsAmountsWhole)
{
    QFont font = QApplication::font();
    font.setPixelSize(20);
    QFont floor = font;
    floor.setPixelSize(13);
    const QString amount = QStringLiteral("47 105 083.25 MGA");
    // Width of the number without its code at the smallest allowed size, the measure on which both
    // cases below turn.
    const qreal number = QFontMetricsF(floor).horizontalAdvance(QStringLiteral("47 105 083.25"));

    // Rounded up plus one pixel: the number fits at 13 px, but a space and "MGA" after it do not,
    // so the code has to go to a second line.
    const FigureFit wrapped = FigureLayout::fit(amount, font, 13, std::ceil(number) + 1);
    EXPECT_EQ(wrapped.lines, (QStringList{"47 105 083.25", "MGA"}));
    EXPECT_FALSE(wrapped.cut);
    EXPECT_EQ(wrapped.font.pixelSize(), 13);

    // Ten pixels less than the number needs at its smallest size, so moving the code down no
    // longer helps and the figure is cut.
    const FigureFit cut = FigureLayout::fit(amount, font, 13, number - 10);
    EXPECT_TRUE(cut.cut);

    EXPECT_EQ(FigureLayout::keepAmountsWhole(QStringLiteral("Il reste 1 000 000 EUR à réserver.")),
              QStringLiteral("Il reste 1\u00A0000\u00A0000\u00A0EUR à réserver."));
}

// A half that shows a value (a wallet's name): it asks for the value's width, and needs 80 px at least.
struct ValueHalf : QWidget {
    // Changing this does not tell the layout anything; updateGeometry() has to follow.
    int valueWidth = 120;
    QSize sizeHint() const override { return {valueWidth, 40}; }
    QSize minimumSizeHint() const override { return {80, 40}; }
};

TEST(DeskHalves, TheHalvesFollowTheWidthTheyAreGivenNotTheValueAHalfShows)
{
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    // Without margins the halves get the form's full width, which the 150 px checks at the end
    // rely on.
    column->setContentsMargins(0, 0, 0, 0);
    auto* first = new ValueHalf;
    auto* second = new ValueHalf;
    auto* halves = new DeskHalves(first, second, 10);
    halves->setReadableHalf(200);
    column->addWidget(halves);
    // Split evenly, 500 px less the gap of 10 leaves 245 px for each half, above the 200 given to
    // setReadableHalf(), so they start side by side.
    form.resize(500, 100);
    form.show();
    QApplication::processEvents();
    ASSERT_FALSE(halves->isStacked());
    const QRect secondBefore = second->geometry();

    // A long value picked in the first half moves nothing.
    first->valueWidth = 600;
    // Makes the layouts ask for the size hint again, now 600 px and wider than the whole form.
    // Without this call nothing would be laid out anew and the checks below would prove nothing.
    first->updateGeometry();
    QApplication::processEvents();
    EXPECT_FALSE(halves->isStacked());
    EXPECT_EQ(second->geometry(), secondBefore);

    // A form narrower than both halves need side by side gets them stacked, each as wide as the form.
    form.resize(150, 100);
    QApplication::processEvents();
    // Side by side the halves need at least 80 + 10 + 80 = 170 px, more than the 150 the form now
    // has.
    EXPECT_TRUE(halves->isStacked());
    EXPECT_EQ(halves->width(), 150);
    EXPECT_EQ(second->width(), 150);
}

TEST(DeskMenu, AMenuAtTheWindowsRightEdgeOpensInsideTheWindow)
{
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    auto* menu = new DeskMenu(
        {{QStringLiteral("Modifier"), [] {}}, {QStringLiteral("Supprimer"), [] {}, true}}, &window);
    // Leaves 4 px between the button and the window's right edge, so a popup wider than the button
    // and aligned to its left side would run out of the window.
    menu->move(600 - menu->sizeHint().width() - 4, 10);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    DeskMenuPopup* popup = menu->openMenu();
    ASSERT_NE(popup, nullptr);
    // The popup's geometry is in screen coordinates, so the window's area is taken to the screen
    // as well.
    const QRect inWindow(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_TRUE(inWindow.contains(popup->geometry())) << popup->geometry().x() << "," << popup->width();
    // QRect::right() is the last pixel inside the rectangle, hence width() - 1: the popup lines up
    // with the button's right side and grows to the left.
    EXPECT_EQ(popup->geometry().right(), menu->mapToGlobal(QPoint(menu->width() - 1, 0)).x());
    popup->close();
}

// A part shown before it is in the row would open, for an instant, as a window
// of its own and take the keys from the application.
TEST(DeskSettingsRow, BuildingARowOpensNoWindowOfItsOwn)
{
    struct WindowShows : QObject {
        QStringList shown;
        // Records widgets shown as windows of their own and returns false, so that each event
        // still reaches its receiver.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (auto* w = qobject_cast<QWidget*>(watched);
                w && w->isWindow() && event->type() == QEvent::Show)
                shown.append(QString::fromLatin1(w->metaObject()->className()));
            return false;
        }
    } shows;
    // Installed on the application, the filter sees the events of widgets that do not exist yet,
    // such as the parts the row creates in its constructor. The row itself is never shown, as its
    // own window would be recorded too.
    qApp->installEventFilter(&shows);
    DeskSettingsRow row({.icon = QStringLiteral("timer"),
                         .title = QStringLiteral("Verrouiller après"),
                         .subtitle = QStringLiteral("Raccourci"),
                         .value = QStringLiteral("Immédiatement"),
                         .onTap = [] {}});
    qApp->removeEventFilter(&shows);
    // Joined into one string so that a failure names the classes that opened a window.
    EXPECT_EQ(shows.shown.join(QLatin1Char(',')).toStdString(), "");
    // In a row that is not shown isVisible() would be false in any case; isHidden() tells whether
    // the subtitle will appear along with its row.
    EXPECT_FALSE(row.subtitleLabel()->isHidden());
}
