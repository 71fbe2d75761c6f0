// The profile hub as the application joins it: the header row edits the
// profile, and the rows of other areas open those areas' real pages and sheets.
#include "app/feature_links.h"
#include "features/notifications/screens/notifications_bottom_sheet.h"
#include "features/places/screens/manage_places_screen.h"
#include "features/profile/screens/edit_profile_screen.h"
#include "features/profile/screens/profile_screen.h"
#include "features/profile/support/profile_fixture.h"
#include "features/reminders/screens/reminders_screen.h"
#include "features/transactions/screens/recurring_transactions_screen.h"
#include "features/transactions/screens/transaction_templates_screen.h"
#include "features/transactions/widgets/export_transactions_sheet.h"
#include "support/qt_printers.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/navigation/router_view.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/zelk_sheet.h"

namespace {
// Puts a signed-in RouterView in the fixture's window, with the profile screen expected as its
// first page.
class ProfileHubDestinations : public ProfileFixture {
  protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        signIn();
        // The links are installed before the view builds its first page, so the hub has them from
        // the start.
        FeatureLinks::install(ProviderContainer::current());
        router = ProviderContainer::current().read(routerProvider);
        view = add(new RouterView(router));
        // The cast gives null when the first page is something else, which is why each test
        // asserts on hub before using it.
        hub = qobject_cast<ProfileScreen*>(view->currentPage());
    }
    // Clicks half way across and 10 pixels below the top edge, whatever the height of the row.
    void click(QWidget* row) { QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, 10)); }
    // The content of the sheet open over the window, when it is a T.
    template <typename T> T* sheetContent() const
    {
        // Polls until the last open layer is a sheet whose content is a T. On a timeout found is
        // still null, so the caller's ASSERT_NE reports the failure and the result of waitFor can
        // be dropped.
        T* found = nullptr;
        (void)waitFor([&] {
            const QList<ModalLayer*> layers = ModalLayer::openOn(window.get());
            auto* sheet = layers.isEmpty() ? nullptr : qobject_cast<ZelkSheet*>(layers.last());
            found = sheet ? qobject_cast<T*>(sheet->content()) : nullptr;
            return found != nullptr;
        });
        return found;
    }
    // Needs exactly one open layer: last() must not be called on an empty list, and the wait ends
    // when no layer is left at all. Callers assert on sheetContent() first.
    void closeSheet() const
    {
        qobject_cast<ZelkSheet*>(ModalLayer::openOn(window.get()).last())->pop();
        ASSERT_TRUE(waitFor([&] { return ModalLayer::openOn(window.get()).isEmpty(); }));
    }

    std::shared_ptr<Router> router;
    RouterView* view = nullptr;
    ProfileScreen* hub = nullptr;
};
} // namespace

TEST_F(ProfileHubDestinations, TheHeaderRowEditsTheProfile)
{
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(waitFor([&] { return hub->mailText() == kDemoMail; }));
    ASSERT_NE(hub->header()->chevron(), nullptr);
    // Counted after the mail address has appeared, so that the first load is not mistaken for the
    // reload that closing the editor causes.
    const int loads = hub->profileLoadCount();
    click(hub->header());
    ASSERT_NE(sheetContent<EditProfileScreen>(), nullptr);
    closeSheet();
    // Closing the editor reads the profile again, as the row's own action does.
    EXPECT_TRUE(waitFor([&] { return hub->profileLoadCount() == loads + 1; }));
}

TEST_F(ProfileHubDestinations, RowsOfOtherAreasOpenTheirRealPagesAndSheets)
{
    ASSERT_NE(hub, nullptr);
    const std::pair<const char*, std::function<bool(QWidget*)>> pages[] = {
        {"reminders", [](QWidget* page) { return qobject_cast<RemindersScreen*>(page) != nullptr; }},
        {"recurring_transactions",
         [](QWidget* page) { return qobject_cast<RecurringTransactionsScreen*>(page) != nullptr; }},
        {"manage_templates",
         [](QWidget* page) { return qobject_cast<TransactionTemplatesScreen*>(page) != nullptr; }},
        {"place_manage_title",
         [](QWidget* page) { return qobject_cast<ManagePlacesScreen*>(page) != nullptr; }},
    };
    for (const auto& [key, isThePage] : pages) {
        DeskSettingsRow* row = hub->row(QString::fromLatin1(key));
        ASSERT_TRUE(row && row->isEnabled()) << key;
        click(row);
        ASSERT_TRUE(waitFor([&] { return isThePage(view->currentPage()); })) << key;
        // The pages share one route name, so the name shows how they were opened and the type
        // check shows which one it is.
        EXPECT_EQ(router->topRouteName(), QStringLiteral("settings-page")) << key;
        router->pop();
        // The comparison is by pointer: the pop must bring back the same hub, as the next row is
        // looked up on it.
        ASSERT_TRUE(waitFor([&] { return view->currentPage() == hub; })) << key;
    }

    click(hub->row(QStringLiteral("notifications")));
    ASSERT_NE(sheetContent<NotificationsBottomSheet>(), nullptr);
    // Closed before the next row is clicked, so that the export sheet is again the single layer
    // over the window.
    closeSheet();
    click(hub->row(QStringLiteral("export_transactions")));
    ASSERT_NE(sheetContent<ExportTransactionsSheet>(), nullptr);
    closeSheet();
}
