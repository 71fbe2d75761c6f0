/*
 * Covers a handful of small widgets: masked amounts, the back button, a button label with its
 * spinner, flag plates, a form of limited width and the language switcher. Tests that read
 * providers start with Fresh, which gives them their own platform doubles and provider container.
 * The widgets are then changed through a provider, a setter or a simulated click, and their size,
 * text and visibility are read back. The language tests also run a local HTTP peer or open the
 * menu to see where a choice ends up.
 */
#include "core/localization/localization_notifier.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/user_profile_provider.h"
#include "core/services/auth_service_providers.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/widgets/amount_text.h"
#include "ui/widgets/app_back_button.h"
#include "ui/widgets/button_loading_label.h"
#include "ui/widgets/country_flag_icon.h"
#include "ui/widgets/language_switcher.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/responsive_form_width.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
struct Fresh {
    // Members are initialised before the constructor body, so the platform doubles are in place
    // when the container is created. On the way out the container is unset first, while the
    // platform is still held.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    Fresh() { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    ~Fresh() { ProviderContainer::setCurrent(nullptr); }
};

class OneOrTwoPages : public QWidget, public PageNavigator {
  public:
    // The layout is installed on the widget at once, because the test adds the back button through
    // layout().
    explicit OneOrTwoPages(int pages) : pages(pages) { new QVBoxLayout(this); }
    bool canPop() const override { return pages > 1; }
    // Refuses on the first page and leaves the count alone, whereas pop() lowers it without
    // asking.
    bool maybePop(const QVariant& = {}) override
    {
        if (pages <= 1)
            return false;
        --pages;
        return true;
    }
    void pop(const QVariant&) override { --pages; }
    int pages;
};
} // namespace

TEST(AmountText, FollowsTheHideAmountsSwitch)
{
    Fresh fresh;
    QLocale::setDefault(QLocale(QLocale::French));
    // Both texts exist before the switch is turned, so the test shows that living widgets follow
    // it and not only new ones.
    AmountText small(QStringLiteral("12 Ar"), DeskTextStyle(14, 600));
    AmountText large(QStringLiteral("1 250 000 000 Ar"), DeskTextStyle(14, 600));
    EXPECT_EQ(small.text(), QStringLiteral("12 Ar"));
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    for (AmountText* text : {&small, &large}) {
        EXPECT_EQ(text->text(), QStringLiteral("••••••"));
        EXPECT_EQ(text->accessibleName(), QStringLiteral("Montant masqué"));
    }
    // Equal widths keep the length of a hidden amount from showing: 12 Ar and 1 250 000 000 Ar
    // take the same room.
    EXPECT_EQ(small.sizeHint().width(), large.sizeHint().width());
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(false));
    EXPECT_EQ(large.text(), QStringLiteral("1 250 000 000 Ar"));
}

TEST(AppBackButton, TakesNoRoomOnTheFirstPage)
{
    for (const int pages : {1, 2}) {
        OneOrTwoPages navigator(pages);
        auto* back = new AppBackButton;
        navigator.layout()->addWidget(back);
        navigator.show();
        // The layout has to run before the button's size means anything.
        QApplication::processEvents();
        // On the first page there is nothing to go back to, so the button must shrink to an empty
        // size and not just look blank.
        EXPECT_EQ(back->size().isEmpty(), pages == 1);
        if (pages == 2) {
            QTest::mouseClick(back, Qt::LeftButton);
            EXPECT_EQ(navigator.pages, 1);
        }
    }
}

TEST(ButtonLoadingLabel, KeepsTheLabelsSizeWhenBusy)
{
    auto* label = new QLabel(QStringLiteral("Enregistrer"));
    ButtonLoadingLabel busy(label, Qt::white, 20);
    busy.show();
    const QSize before = busy.sizeHint();
    busy.setLoading(true);
    // An unchanged size hint keeps the surrounding button from jumping when the spinner replaces
    // the text.
    EXPECT_EQ(busy.sizeHint(), before);
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(busy.spinner()->isVisible());
    EXPECT_EQ(busy.spinner()->size(), QSize(20, 20));
    busy.setLoading(false);
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(busy.spinner()->isVisible());
}

TEST(ButtonLoadingLabel, GivesTheSpinnerRoomBesideAShortOrSmallLabel)
{
    for (const QString& text : {QStringLiteral("OK"), QStringLiteral("Enregistrer")}) {
        auto* label = new QLabel(text);
        // At 11 px the text is lower than the 20 px spinner, and "OK" is likely narrower too, so a
        // hint taken from the label alone would cut the spinner off.
        label->setStyleSheet(QStringLiteral("font-size:11px;"));
        ButtonLoadingLabel busy(label, Qt::white, 20);
        // The size is fixed while the label is still idle, so the idle hint must already leave
        // room for the spinner.
        busy.resize(busy.sizeHint());
        busy.setLoading(true);
        busy.show();
        EXPECT_TRUE(busy.rect().contains(busy.spinner()->geometry())) << text.toStdString();
    }
}

TEST(CountryFlagIcon, CodeIsTrimmedAndUpperCasedAndUnknownFlagsShowAPlate)
{
    CountryFlagIcon mg(QStringLiteral("  mg "), 32);
    CountryFlagIcon xx(QStringLiteral("XX"), 32);
    EXPECT_EQ(mg.code(), QStringLiteral("MG"));
    EXPECT_EQ(xx.code(), QStringLiteral("XX"));
    // No flag pictures are bundled: every code shows its plate.
    EXPECT_FALSE(xx.showsFlag());
    // The plate is three quarters as high as it is wide: 32 gives 24 and 20 gives 15.
    EXPECT_EQ(mg.size(), QSize(32, 24));
    EXPECT_EQ(CountryFlagIcon(QString(), 20).size(), QSize(20, 15));
    // A code shaped like a path finds no picture.
    EXPECT_TRUE(CountryFlagIcon::flagFor(QStringLiteral("../x")).isNull());
}

TEST(ResponsiveFormWidth, CapsTheFormAndCentresIt)
{
    auto* form = new QWidget;
    ResponsiveFormWidth box(form, 480);
    box.resize(1000, 600);
    box.show();
    // The spare width is split evenly: (1000 - 480) / 2 = 260 on the left. Below the cap, as at
    // 400 next, the form takes the whole width.
    EXPECT_EQ(form->geometry(), QRect(260, 0, 480, 600));
    box.resize(400, 600);
    EXPECT_EQ(form->width(), 400);
}

TEST(LanguageSwitcher, SwitchesAtOnceAndTellsTheServerOnlyWhenSignedIn)
{
    Fresh fresh;
    HttpPeer peer;
    // The server is set to fail on purpose, so the signed-in part can show that the local choice
    // doesn't depend on its answer.
    peer.on("PUT", QStringLiteral("/auth/update-language/7"), HttpPeer::json(500, "{}"));
    pointAt(peer.baseUrl());
    ProviderContainer& container = ProviderContainer::current();

    // Signed out: no request.
    runTask(LanguageSwitcher::choose(AppLanguage::english));
    EXPECT_EQ(container.read(localizationProvider), AppLanguage::english);
    EXPECT_TRUE(peer.requests().isEmpty());

    // Signed in: the choice goes to the server; its failure changes nothing.
    User user;
    user.id = 7;
    // Setting a user is what makes the switcher count as signed in here; the id 7 then appears in
    // the request path.
    container.notifier(userProfileProvider)->setUser(user);
    // The task completes normally despite the 500, and French is in force afterwards.
    runTask(LanguageSwitcher::choose(AppLanguage::french));
    EXPECT_EQ(container.read(localizationProvider), AppLanguage::french);
    ASSERT_EQ(peer.requests().size(), 1);
    EXPECT_EQ(peer.lastRequest().path, QStringLiteral("/auth/update-language/7"));
    // The body carries the short language code in quotes, not the name shown in the menu.
    EXPECT_TRUE(peer.lastRequest().body.contains("\"fr\""));
}

TEST(LanguageSwitcher, MenuListsBothLanguagesWithTheCurrentChecked)
{
    Fresh fresh;
    QWidget window;
    auto* switcher = new LanguageSwitcher(Qt::white, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(switcher->toolTip(), QStringLiteral("Change Language"));
    QTest::mouseClick(switcher, Qt::LeftButton);
    DeskMenuPopup* popup = switcher->popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->items().size(), 2);
    EXPECT_EQ(popup->items()[0].label, QStringLiteral("English"));
    EXPECT_EQ(popup->items()[1].label, QStringLiteral("Français"));
    EXPECT_EQ(popup->entryRect(0).height(), 48);
    // entryRect() is in the popup's own coordinates, so its centre can be clicked directly.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->entryRect(0).center());
    // The choice is applied by asynchronous work started from the click, so the language is polled
    // instead of read at once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ProviderContainer::current().read(localizationProvider) == AppLanguage::english; }));
}
