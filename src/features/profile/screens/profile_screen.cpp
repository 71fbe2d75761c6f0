/*
 * Builds the account page, a scrolling column with a profile header above grouped settings rows,
 * and runs the flows those rows start. The header, the list and the dark-mode switch follow shared
 * providers: a flow changes the provider, and the subscriptions made in the constructor redraw the
 * page. Most flows are coroutines that can outlive the page, so those that need it after a wait
 * hold a QPointer and test it before touching members again. Separate flags keep a photo change, a
 * reset and an account deletion from running twice at once on the same page.
 */
#include "features/profile/screens/profile_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/platform/url_launcher.h"
#include "core/providers/theme_mode_notifier.h"
#include "core/providers/user_profile_provider.h"
#include "core/services/auth_service_providers.h"
#include "core/utils/app_error_mapper.h"
#include "core/utils/avatar_url.h"
#include "features/profile/screens/edit_profile_screen.h"
#include "features/profile/screens/manage_transaction_categories_screen.h"
#include "features/profile/services/account_actions.h"
#include "features/profile/utils/photo_picker.h"
#include "features/profile/utils/profile_destinations.h"
#include "features/profile/utils/support_contacts.h"
#include "features/profile/widgets/about_bottom_sheet.h"
#include "features/profile/widgets/avatar_updated_dialog.h"
#include "features/profile/widgets/delete_account_dialog.h"
#include "features/profile/widgets/help_support_sheet.h"
#include "features/profile/widgets/language_picker_sheet.h"
#include "features/profile/widgets/profile_avatar.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_settings_group.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/floating_message_bar.h"
#include "ui/widgets/language_switcher.h"
#include "ui/widgets/photo_crop_screen.h"
#include "ui/widgets/zelk_sheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {
constexpr int kMaxWidth = 620;
constexpr int kPhotoSide = 512;
constexpr int kPhotoQuality = 85;
const QString kAccountActions = QStringLiteral("account_actions");

QWidget* noChevron()
{
    auto* none = new QWidget;
    none->setFixedSize(0, 0);
    return none;
}

// Built outside the coroutines: this compiler destroys the members of a braced
// aggregate made inside a coroutine twice.
ConfirmDialog::Spec question(bool french, const char* title, const char* message, const char* confirm)
{
    // The arguments are localization keys, not display texts. They are resolved here for the
    // language passed in, so a dialog already open keeps its wording if the language changes
    // meanwhile.
    ConfirmDialog::Spec spec;
    spec.title = zelkText(french, QString::fromLatin1(title));
    spec.message = zelkText(french, QString::fromLatin1(message));
    spec.cancel = zelkText(french, QStringLiteral("cancel"));
    spec.confirm = zelkText(french, QString::fromLatin1(confirm));
    return spec;
}

// Filled field by field in an ordinary function for the same reason as question(): the callers are
// coroutines and receive a finished object.
ErrorFallback fallbackOf(const QString& en, const QString& fr)
{
    ErrorFallback fallback;
    fallback.en = en;
    fallback.fr = fr;
    return fallback;
}

std::shared_ptr<Router> router()
{
    return ProviderContainer::current().read(routerProvider);
}
} // namespace

ProfileScreen::ProfileScreen(bool isMainTab, QWidget* parent)
    : QWidget(parent), m_isMainTab(isMainTab), m_avatar(new ProfileAvatar(36))
{
    setObjectName(QStringLiteral("profileScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(body);
    centre->setContentsMargins(24, 24, 24, 40);
    auto* column = new QWidget;
    // The maximum width is what centres the column. In a viewport 1000 wide, 952 remain after the
    // two side margins of 24; the column takes 620 and the other 332 are split into 166 on each
    // side. In one 600 wide the limit is not reached and the column fills the remaining 552.
    column->setMaximumWidth(kMaxWidth);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);

    // The header is one row of its own card: a click anywhere on it edits the profile.
    m_avatar->setObjectName(QStringLiteral("profileAvatar"));
    // Without this attribute the avatar would receive the mouse events over it and the row
    // underneath would miss them.
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_header = new DeskSettingsRow(
        {.leading = m_avatar, .onTap = [this] { startDetached(openEditProfile()); }, .large = true});
    m_header->setObjectName(QStringLiteral("profileHeader"));
    columnLayout->addWidget(new DeskSettingsGroup({.children = {m_header}}));

    // The rows live in a widget of their own so that buildList() can empty its layout and start
    // again without disturbing the header above it.
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    columnLayout->addWidget(m_list);
    columnLayout->addStretch(1);
    centre->addWidget(column);
    scroll->setWidget(body);
    outer->addWidget(scroll);

    ProviderContainer& container = ProviderContainer::current();
    m_profileSub = container.listen(
        userProfileProvider, [this](const UserProfileState&, const UserProfileState&) { renderHeader(); });
    // Row and group texts are resolved once, when the widgets are made, so a language change means
    // a new list. The header is redrawn too because its placeholder name is translated.
    m_languageSub = container.listen(localizationProvider, [this](const AppLanguage&, const AppLanguage&) {
        buildList();
        renderHeader();
    });
    m_themeSub = container.listen(themeModeProvider, [this](const ThemeMode&, const ThemeMode& mode) {
        // The switch belongs to the list and is replaced at each rebuild, hence the null test.
        // Setting the check mark here cannot toggle the theme again: the switch is connected
        // through clicked, which setChecked() does not emit.
        if (m_darkSwitch) {
            const QSignalBlocker quiet(m_darkSwitch);
            m_darkSwitch->setChecked(mode == ThemeMode::dark);
        }
    });
    buildList();
    renderHeader();
    // After the first frame.
    QTimer::singleShot(0, this, [this] { startDetached(loadProfileIfNeeded()); });
}

ProfileScreen::~ProfileScreen() = default;

bool ProfileScreen::isFrench() const
{
    return ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
}

QString ProfileScreen::languageCode() const
{
    return isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
}

QString ProfileScreen::text(const QString& key) const
{
    return zelkText(isFrench(), key);
}

// Reads back what the header displays, so it gives the translated placeholder while no name is
// known, not an empty string.
QString ProfileScreen::nameText() const
{
    return m_header->titleLabel()->text();
}

QString ProfileScreen::mailText() const
{
    return m_header->subtitleLabel()->text();
}

void ProfileScreen::renderHeader()
{
    const UserProfileState state = ProviderContainer::current().read(userProfileProvider);
    QString name;
    if (state.user) {
        // Both parts are trimmed, then the joined text again, because either may be missing. "Ana"
        // with no last name joins to "Ana " and becomes "Ana"; two missing names join to a single
        // space, which trims to empty and leads to the placeholder below.
        name = QStringList{state.user->firstName.value_or(QString()).trimmed(),
                           state.user->lastName.value_or(QString()).trimmed()}
                   .join(u' ')
                   .trimmed();
    }
    if (name.isEmpty())
        name = isFrench() ? QStringLiteral("Mon compte") : QStringLiteral("My account");
    m_header->setTexts(name, state.user ? state.user->mail : QString(), {});
    m_avatar->setUrl(state.user ? avatarUrlFrom(state.user->photoUrl) : std::nullopt);
}

DeskSettingsGroup* ProfileScreen::addGroup(const QString& key, const QString& caption, const QString& tourKey)
{
    // The object name depends on the instance. The activity group is "tuto-profile-activity" on
    // the main tab and "group-transactions_2" elsewhere. The tour key is not the group key:
    // "tuto-profile-account" is the group of account actions at the bottom, while the first group,
    // whose key is "account", has no tour key and is "group-account" everywhere.
    auto* group = new DeskSettingsGroup({.title = caption});
    // The tour finds its anchors by name, on the navigation's instance only.
    group->setObjectName(m_isMainTab && !tourKey.isEmpty() ? QStringLiteral("tuto-profile-") + tourKey
                                                           : QStringLiteral("group-") + key);
    m_groups.insert(key, group);
    m_listLayout->addWidget(group);
    return group;
}

DeskSettingsRow* ProfileScreen::addRow(DeskSettingsGroup* group, const QString& key, const QString& icon,
                                       std::function<void()> onTap, bool chevron, bool danger)
{
    // The initializers run in the order written, so the test of onTap for the trailing widget
    // happens before onTap is moved into the row. The zero-sized widget is used only for a row
    // that has a handler and asked for no chevron; in the other cases the trailing widget is null.
    auto* row = new DeskSettingsRow({.icon = icon,
                                     .title = text(key),
                                     .trailing = chevron || !onTap ? nullptr : noChevron(),
                                     .onTap = std::move(onTap),
                                     .danger = danger});
    row->setObjectName(QStringLiteral("row-") + key);
    group->addRow(row);
    m_rows.insert(key, row);
    return row;
}

void ProfileScreen::buildList()
{
    // The row that holds the focus (the language row, whose choice rebuilds the
    // list) keeps it in the new list, so that the keyboard goes on from there.
    QString focusedKey;
    // This has to run before the maps are cleared below, since the key is found through the old
    // rows. The focus may sit on a child of the row, such as the dark-mode switch, so ancestors
    // count as well.
    if (const QWidget* focus = QApplication::focusWidget()) {
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
            if (it.value() == focus || it.value()->isAncestorOf(focus))
                focusedKey = it.key();
    }
    // takeAt() hands over the layout item, and deleting the item does not delete its widget, so
    // each is disposed of separately. The widget goes through deleteLater() because a rebuild can
    // be the result of a click on one of these very rows, which must survive until control is back
    // in the event loop.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // The maps and the switch pointer would otherwise refer to widgets already due for deletion.
    // The theme listener relies on the null pointer until the new switch exists.
    m_rows.clear();
    m_groups.clear();
    m_darkSwitch = nullptr;
    QPointer<ProfileScreen> self(this);
    auto destination = [this](const QString& key) -> std::function<void()> {
        // The empty function is a signal: addRow() then makes a row without a tap handler, and the
        // loop at the end of this method disables rows that are not clickable. A destination
        // therefore has to be registered before the list is built for its row to be usable.
        if (!ProfileDestinations::find(key))
            return {};
        // The key is captured by value because the handler lives as long as the row, well after
        // the caller's string is gone.
        return [this, key] { openDestination(key); };
    };

    DeskSettingsGroup* account = addGroup(QStringLiteral("account"), text(QStringLiteral("account")), {});
    addRow(account, QStringLiteral("edit_profile_2"), QStringLiteral("manage_accounts"),
           [this] { startDetached(openEditProfile()); });
    addRow(
        account, QStringLiteral("change_profile_photo"), QStringLiteral("photo_camera"),
        [this] { startDetached(pickAndUploadImage()); }, false);
    addRow(account, QStringLiteral("my_wallets_2"), QStringLiteral("account_balance_wallet"),
           [] { forgetPush(pushRoute(QStringLiteral("/wallets"))); });

    DeskSettingsGroup* activity = addGroup(
        QStringLiteral("transactions_2"), text(QStringLiteral("transactions_2")), QStringLiteral("activity"));
    // This screen is constructed directly, so its row does not depend on a registered destination
    // as the next four do.
    addRow(activity, QStringLiteral("manage_categories"), QStringLiteral("category"), [] {
        PageBuilder builder = [](const RouteMatch&, Router&) -> QWidget* {
            return new ManageTransactionCategoriesScreen;
        };
        forgetPush(pushRoutePage(QStringLiteral("settings-page"), std::move(builder)));
    });
    addRow(activity, QStringLiteral("recurring_transactions"), QStringLiteral("repeat"),
           destination(QStringLiteral("recurring_transactions")));
    addRow(activity, QStringLiteral("manage_templates"), QStringLiteral("bookmark"),
           destination(QStringLiteral("manage_templates")));
    addRow(activity, QStringLiteral("place_manage_title"), QStringLiteral("place"),
           destination(QStringLiteral("place_manage_title")));
    addRow(activity, QStringLiteral("export_transactions"), QStringLiteral("download"),
           destination(QStringLiteral("export_transactions")), false);

    DeskSettingsGroup* preferences = addGroup(
        QStringLiteral("preferences"), text(QStringLiteral("preferences")), QStringLiteral("preferences"));
    DeskSettingsRow* language = addRow(
        preferences, QStringLiteral("language"), QStringLiteral("language"),
        [this] { startDetached(showLanguagePicker()); }, false);
    // addRow() sets only the title, so the current language's name is added afterwards. It needs
    // no update of its own, as a language change rebuilds the whole list.
    language->setTexts(
        text(QStringLiteral("language")), {},
        LanguageSwitcher::displayName(ProviderContainer::current().read(localizationProvider)));
    m_darkSwitch = new QCheckBox;
    m_darkSwitch->setObjectName(QStringLiteral("darkModeSwitch"));
    m_darkSwitch->setChecked(ProviderContainer::current().read(themeModeProvider) == ThemeMode::dark);
    // One handler serves both the switch and the rest of the row. A tap on the row does not change
    // the check mark itself: the toggle changes the provider, whose listener in the constructor
    // then sets the switch.
    auto toggleTheme = [] {
        startDetached(ProviderContainer::current().notifier(themeModeProvider)->toggle());
    };
    connect(m_darkSwitch, &QCheckBox::clicked, this, toggleTheme);
    // Made by hand because addRow() offers no way to pass a trailing widget. It must therefore
    // also be entered in m_rows by hand, or the focus search at the top of this method would miss
    // it.
    auto* dark = new DeskSettingsRow({.icon = QStringLiteral("dark_mode"),
                                      .title = text(QStringLiteral("dark_mode_2")),
                                      .trailing = m_darkSwitch,
                                      .onTap = toggleTheme});
    dark->setObjectName(QStringLiteral("row-dark_mode_2"));
    preferences->addRow(dark);
    m_rows.insert(QStringLiteral("dark_mode_2"), dark);
    addRow(preferences, QStringLiteral("notifications"), QStringLiteral("notifications"),
           destination(QStringLiteral("notifications")), false);
    addRow(preferences, QStringLiteral("reminders"), QStringLiteral("alarm"),
           destination(QStringLiteral("reminders")));

    DeskSettingsGroup* security =
        addGroup(QStringLiteral("security"), text(QStringLiteral("security")), QStringLiteral("security"));
    for (const auto& [key, icon] :
         {std::pair{QStringLiteral("app_lock"), QStringLiteral("lock")},
          std::pair{QStringLiteral("two_factor_auth"), QStringLiteral("shield")},
          std::pair{QStringLiteral("change_password"), QStringLiteral("key")},
          std::pair{QStringLiteral("connected_devices"), QStringLiteral("devices")},
          std::pair{QStringLiteral("privacy_security"), QStringLiteral("privacy_tip")}}) {
        addRow(security, key, icon, destination(key));
    }

    DeskSettingsGroup* help =
        addGroup(QStringLiteral("help"), text(QStringLiteral("help")), QStringLiteral("guide"));
    addRow(help, QStringLiteral("zelk_guide"), QStringLiteral("school"),
           destination(QStringLiteral("zelk_guide")));
    // Without a support contact in the build's settings the sheet would offer nothing.
    std::function<void()> helpSupport;
    if (HelpSupportSheet::hasContacts())
        helpSupport = [this] { startDetached(showHelpSupport()); };
    // When no contact is configured the handler is still empty here, so the row appears but is
    // handled like one without a destination.
    addRow(help, QStringLiteral("help_support"), QStringLiteral("help"), std::move(helpSupport), false);
    addRow(
        help, QStringLiteral("about"), QStringLiteral("info"), [this] { showAboutDialog(); }, false);

    DeskSettingsGroup* actions = addGroup(kAccountActions, {}, QStringLiteral("account"));
    addRow(
        actions, QStringLiteral("logout"), QStringLiteral("logout"), [this] { startDetached(logout()); },
        false, true);
    addRow(
        actions, QStringLiteral("reset_my_data"), QStringLiteral("restart_alt"),
        [this] { startDetached(resetMyData()); }, false, true);
    addRow(
        actions, QStringLiteral("delete_my_account"), QStringLiteral("delete_forever"),
        [this] { startDetached(deleteMyAccount()); }, false, true);

    // Rows whose screen has not been registered stay visibly out of use.
    for (DeskSettingsRow* row : std::as_const(m_rows))
        if (!row->isClickable() && row != dark) {
            // The dark-mode row is exempt from this test, so its switch stays usable whatever the
            // row reports.
            row->setEnabled(false);
            row->setToolTip(isFrench() ? QStringLiteral("Bientôt disponible")
                                       : QStringLiteral("Coming soon"));
        }
    // With no row focused before the rebuild, focusedKey is empty, the lookup yields null and the
    // focus is left alone. A row that has just been disabled is passed over as well.
    if (DeskSettingsRow* row = m_rows.value(focusedKey); row && row->isEnabled()) {
        // A hidden control only notes a focus request: the new rows show first.
        showNewChildren(m_list);
        row->setFocus(Qt::OtherFocusReason);
    }
}

// Opens a registered destination in one of three ways: an external one runs its own action with
// this page as argument, a sheet is shown over the page, and anything else is pushed as a page.
void ProfileScreen::openDestination(const QString& key)
{
    // Looked up again at the click and not kept from the time the list was built, so a destination
    // removed since then simply does nothing.
    const std::optional<ProfileDestinations::Destination> found = ProfileDestinations::find(key);
    if (!found)
        return;
    if (found->presentation == ProfileDestinations::Presentation::External) {
        found->run(this);
        return;
    }
    if (found->presentation == ProfileDestinations::Presentation::Sheet) {
        // The lambda captures nothing and takes its data as parameters on purpose. Parameters
        // passed by value are kept in the coroutine's frame, whereas captures would live in the
        // lambda object, which is destroyed at the end of this statement while the sheet is still
        // open.
        startDetached([](std::function<QWidget*()> build, QPointer<ProfileScreen> self) -> QCoro::Task<void> {
            if (!self)
                co_return;
            const ZelkSheetConstraints bounds{.maxWidth = 680, .maxHeight = 9999};
            co_await showZelkSheet(std::move(build), self, bounds);
        }(found->build, QPointer<ProfileScreen>(this)));
        return;
    }
    // The build function is copied into the closure because found is a local that ends with this
    // method, and the page may be built later.
    PageBuilder page = [build = found->build](const RouteMatch&, Router&) { return build(); };
    forgetPush(pushRoutePage(QStringLiteral("settings-page"), std::move(page)));
}

QCoro::Task<void> ProfileScreen::openEditProfile()
{
    QPointer<ProfileScreen> guard(this);
    std::function<QWidget*()> builder = [] { return new EditProfileScreen; };
    const ZelkSheetConstraints bounds{.maxWidth = 680, .maxHeight = 9999};
    co_await showZelkSheet(std::move(builder), this, bounds);
    if (!guard)
        co_return;
    // Saved or not, the header reads the server again.
    co_await loadProfile();
}

QCoro::Task<void> ProfileScreen::loadProfileIfNeeded()
{
    // Makes the initial load a one-time affair for this page. The flows that change the profile
    // call loadProfile() directly and are not held back by this flag.
    if (m_loadStarted)
        co_return;
    m_loadStarted = true;
    const auto notifier = ProviderContainer::current().notifier(userProfileProvider);
    // Loads when the shared state has no data or is stale. When it is fresh, the header drawn by
    // the constructor already shows it and no request is made.
    if (!notifier->hasData() || notifier->needsRefresh())
        co_await loadProfile();
}

QCoro::Task<void> ProfileScreen::loadProfile()
{
    QPointer<ProfileScreen> guard(this);
    // Counts attempts, not successes: it goes up before anything can fail.
    ++m_loadCount;
    try {
        const std::optional<qint64> id = co_await m_storage.getUserId();
        // No stored id means there is no user to ask the server for, so the page leaves for the
        // sign-in route and the profile state stays as it was.
        if (!id) {
            if (guard)
                router()->go(QStringLiteral("/auth"));
            co_return;
        }
        const auto auth = ProviderContainer::current().read(authServiceProvider);
        const User user = co_await auth->getUserById(*id);
        // The header is not drawn from here: setting the user notifies the subscription, which
        // calls renderHeader(). If the page has gone, the answer is dropped and the shared state
        // is left untouched.
        if (guard)
            ProviderContainer::current().notifier(userProfileProvider)->setUser(user);
    } catch (const std::exception& error) {
        // The failure ends in the shared state and is not thrown further. Callers cannot tell a
        // failed reload from a good one, so the photo flow, for instance, still shows its
        // confirmation after the upload.
        if (guard)
            ProviderContainer::current()
                .notifier(userProfileProvider)
                ->setError(QString::fromUtf8(error.what()));
    }
}

QCoro::Task<bool> ProfileScreen::confirm(ConfirmDialog::Spec spec)
{
    // The builder is named: a temporary handed to the dialog coroutine would be
    // destroyed twice by this compiler, and its texts with it.
    std::function<QWidget*()> builder = [spec] { return new ConfirmDialog(spec); };
    // A dialog closed without an answer yields no value, which counts as a refusal.
    const std::optional<bool> answer = co_await showAppDialog<bool>(std::move(builder), this);
    co_return answer.value_or(false);
}

void ProfileScreen::showError(const QString& message)
{
    FloatingMessage floating;
    floating.text = message;
    floating.isError = true;
    FloatingMessageBar::show(this, floating);
}

// Gives the message for what a finished session left on this computer, or an empty string when
// nothing stayed, which the callers test. If both conditions hold, only the failed erasure is
// mentioned.
QString ProfileScreen::leftBehind(const AccountActions::SessionEndOutcome& outcome) const
{
    if (outcome.wipeFailed)
        return text(QStringLiteral("session_could_not_be_erased"));
    if (outcome.lockLeft)
        return text(QStringLiteral("app_lock_could_not_be_removed"));
    return {};
}

void ProfileScreen::showInfo(const QString& message, int displayMs)
{
    FloatingMessage floating;
    floating.text = message;
    floating.displayTime = std::chrono::milliseconds(displayMs);
    FloatingMessageBar::show(this, floating);
}

QCoro::Task<void> ProfileScreen::pickAndUploadImage()
{
    if (m_changingPhoto)
        co_return;
    // The flag is set and cleared around changePhoto() and not inside it, because that method
    // returns early in many places and each would have to clear it. A second request made in the
    // meantime is ignored.
    m_changingPhoto = true;
    QPointer<ProfileScreen> guard(this);
    co_await changePhoto();
    if (guard)
        m_changingPhoto = false;
}

QCoro::Task<void> ProfileScreen::changePhoto()
{
    QPointer<ProfileScreen> guard(this);
    const QString code = languageCode();
    const ErrorFallback fallback = fallbackOf(QStringLiteral("Unable to update profile picture."),
                                              QStringLiteral("Impossible de mettre a jour la photo."));
    // Path of the temporary avatar file, declared outside the try block so that the handler can
    // delete it. Empty means there is no file to remove.
    QString written;
    try {
        // The chooser runs its own loop: the page may be gone when it returns.
        const PhotoPick picked = PhotoPicker::pick(PhotoSource::gallery, kPhotoSide, kPhotoQuality);
        if (!picked || !guard)
            co_return;
        // The pick has three outcomes: no value, handled above; a string, which is the
        // localization key of a failure; or the image. The string must be ruled out first, since
        // std::get on the wrong alternative throws.
        if (const QString* failure = std::get_if<QString>(&*picked)) {
            showError(text(*failure));
            co_return;
        }
        const QByteArray bytes = std::get<PickedImage>(*picked).bytes;
        const std::optional<CroppedPhoto> crop = co_await PhotoCropScreen::open(this, bytes);
        if (!guard || !crop)
            co_return;
        written = PhotoPicker::writeAvatarFile(crop->bytes, crop->isPng);
        const std::optional<qint64> id = co_await m_storage.getUserId();
        if (!id) {
            QFile::remove(written);
            co_return;
        }
        // From here to the end of the upload only locals and the shared container are used, so
        // closing the page after the crop does not stop the photo from being sent.
        const auto auth = ProviderContainer::current().read(authServiceProvider);
        co_await auth->uploadAvatar(*id, written);
        QFile::remove(written);
        // Marks the file as already removed, so an exception from the steps that follow does not
        // make the handler delete it again.
        written.clear();
        if (!guard)
            co_return;
        // Fetches the user again so that the header gets the new photo address through the
        // provider.
        co_await loadProfile();
        if (guard)
            co_await showAvatarUpdatedDialog();
    } catch (const std::exception& error) {
        if (!written.isEmpty())
            QFile::remove(written);
        if (guard)
            showError(AppErrorMapper::toUserMessage(
                error, code,
                {.en = QStringLiteral("Unable to update profile picture."),
                 .fr = QStringLiteral("Impossible de mettre a jour la photo.")}));
    }
}

QCoro::Task<void> ProfileScreen::showAvatarUpdatedDialog()
{
    const bool fr = isFrench();
    std::function<QWidget*()> builder = [fr] { return new AvatarUpdatedDialog(fr); };
    co_await showAppDialog<bool>(std::move(builder), this);
}

QCoro::Task<void> ProfileScreen::logout()
{
    QPointer<ProfileScreen> guard(this);
    const ConfirmDialog::Spec spec = question(isFrench(), "logout", "logout_confirmation", "logout");
    const bool confirmed = co_await confirm(spec);
    if (!confirmed)
        co_return;
    // The session ends on this computer whether or not this screen is still there.
    const AccountActions::SessionEndOutcome outcome = co_await AccountActions::signOut();
    const std::exception_ptr failure = outcome.failure;
    // The message comes before the navigation because it needs this page, and nothing after go()
    // uses the page any more.
    if (guard) {
        // Something of the session or of the lock may be left on this
        // computer: the user is told which, as at the lock's sign-out.
        if (const QString left = leftBehind(outcome); !left.isEmpty())
            showError(left);
        router()->go(QStringLiteral("/auth"));
    }
    // Kept outside the page test, so a failure is reported even if the page closed during
    // sign-out.
    if (failure)
        CrashHooks::reportUncaught(failure);
}

QCoro::Task<void> ProfileScreen::resetMyData()
{
    if (m_resetting)
        co_return;
    QPointer<ProfileScreen> guard(this);
    const ConfirmDialog::Spec spec =
        question(isFrench(), "reset_my_data", "reset_my_data_confirmation", "reset_data_action");
    const bool confirmed = co_await confirm(spec);
    // The flag is tested again because it is set only after the confirmation. Two dialogs opened
    // one after the other both pass the first test; once one is confirmed and the reset is
    // running, the other stops here.
    if (!confirmed || !guard || m_resetting)
        co_return;
    m_resetting = true;
    const QString code = languageCode();
    // Both slots receive the text in the language in force now, which is also the one code was
    // taken from, so either choice reads correctly.
    const ErrorFallback fallback =
        fallbackOf(text(QStringLiteral("reset_my_data_error")), text(QStringLiteral("reset_my_data_error")));
    try {
        co_await AccountActions::resetData();
        if (guard)
            co_await loadProfile();
    } catch (const std::exception& error) {
        if (guard)
            showError(AppErrorMapper::toUserMessage(error, code, fallback));
    }
    if (guard)
        m_resetting = false;
}

QCoro::Task<void> ProfileScreen::deleteMyAccount()
{
    if (m_deleting)
        co_return;
    QPointer<ProfileScreen> guard(this);
    const bool fr = isFrench();
    std::function<QWidget*()> builder = [fr] { return new DeleteAccountDialog(fr); };
    const std::optional<bool> answer = co_await showAppDialog<bool>(std::move(builder), this);
    // As in resetMyData(), the flag is tested a second time because it is not set while the dialog
    // is open. A dismissed dialog counts as no.
    if (!answer.value_or(false) || !guard || m_deleting)
        co_return;
    m_deleting = true;
    const QString code = languageCode();
    const ErrorFallback fallback = fallbackOf(zelkText(false, QStringLiteral("delete_account_error")),
                                              zelkText(true, QStringLiteral("delete_account_error")));
    try {
        // Two kinds of failure are kept apart. An exception from this call goes to the handler
        // below: an error is shown and the user stays on the page. A failure carried in the
        // outcome concerns what remains on this computer, so the flow still reports the deletion
        // and leaves the page.
        const AccountActions::SessionEndOutcome outcome = co_await AccountActions::deleteAccount();
        const std::exception_ptr localFailure = outcome.failure;
        if (guard) {
            // The account is gone whatever stayed here: said so, with what stayed.
            const QString deleted = text(QStringLiteral("delete_account_success"));
            if (const QString left = leftBehind(outcome); !left.isEmpty())
                showError(deleted + u' ' + left);
            else
                showInfo(deleted, 4000);
            router()->go(QStringLiteral("/auth"));
        }
        // Reported whether or not the page is still there, like the sign-out failure.
        if (localFailure)
            CrashHooks::reportUncaught(localFailure);
    } catch (const std::exception& error) {
        if (guard)
            showError(AppErrorMapper::toUserMessage(error, code, fallback));
    }
    if (guard)
        m_deleting = false;
}

QCoro::Task<void> ProfileScreen::showLanguagePicker()
{
    QPointer<ProfileScreen> guard(this);
    const AppLanguage current = ProviderContainer::current().read(localizationProvider);
    std::function<QWidget*()> builder = [current] { return new LanguagePickerSheet(current); };
    // The sheet answers with the numeric value of an AppLanguage, converted back below, so the two
    // must keep the same numbering. Nothing after this wait touches the page, so the choice is
    // carried through even if the page has closed.
    const std::optional<int> chosen = co_await showZelkSheet<int>(std::move(builder), this);
    if (!chosen)
        co_return;
    // Switches, stores and re-syncs the reminders; then the server learns it, its failure ignored.
    const AppLanguage language = AppLanguage(*chosen);
    co_await ProviderContainer::current().notifier(localizationProvider)->setLanguage(language);
    // Without a loaded user there is no account to update, and the choice stays on this computer.
    const std::optional<User> user = ProviderContainer::current().read(userProfileProvider).user;
    if (!user)
        co_return;
    try {
        const auto auth = ProviderContainer::current().read(authServiceProvider);
        const QString code = appLanguageCode(language);
        co_await auth->updatePreferredLanguage(user->id, code);
    } catch (...) {
    }
}

QCoro::Task<void> ProfileScreen::showHelpSupport()
{
    const bool fr = isFrench();
    std::function<QWidget*()> builder = [fr] { return new HelpSupportSheet(fr); };
    QPointer<ProfileScreen> guard(this);
    const std::optional<int> contact = co_await showZelkSheet<int>(std::move(builder), this);
    // The page is needed to show the message when the contact cannot be opened, so nothing is
    // attempted once it is gone.
    if (guard && contact)
        openHelpContact(*contact);
}

void ProfileScreen::openHelpContact(int contact)
{
    // The launcher may be null. That is treated like a failed opening, so the clipboard fallback
    // below covers both cases.
    UrlLauncher* launcher = Platform::current().urlLauncher.get();
    const bool fr = isFrench();
    bool opened = false;
    // Any value other than WhatsApp is taken as e-mail, so a further contact added to the sheet
    // would need a branch of its own here.
    if (contact == HelpSupportSheet::WhatsApp) {
        // The app's own "whatsapp:" link is not an address this application opens: the web chat serves.
        opened = launcher && launcher->openUrl(SupportContacts::webChat());
        if (!opened) {
            // The number is copied in its compact form and shown in its display form, so the
            // pasted text can differ from the message.
            QGuiApplication::clipboard()->setText(SupportContacts::phoneCompact());
            FloatingMessageBar::show(this,
                                     FloatingMessage{.text = (fr ? QStringLiteral("Numéro copié !")
                                                                 : QStringLiteral("Phone number copied!")) +
                                                             u' ' + SupportContacts::phoneDisplay(),
                                                     .displayTime = std::chrono::milliseconds(3000)});
        }
    } else {
        // The subject is added through QUrlQuery so that its space is escaped when the address is
        // encoded. It is the same English text in both languages.
        QUrl mail(QStringLiteral("mailto:") + SupportContacts::email());
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Support Request"));
        mail.setQuery(query);
        opened = launcher && launcher->openUrl(mail);
        if (!opened) {
            QGuiApplication::clipboard()->setText(SupportContacts::email());
            showInfo((fr ? QStringLiteral("Email copié !") : QStringLiteral("Email copied!")) + u' ' +
                         SupportContacts::email(),
                     3000);
        }
    }
}

void ProfileScreen::showAboutDialog()
{
    std::function<QWidget*()> builder = [] { return new AboutBottomSheet; };
    // The builder and the guarded page are passed as parameters for the reason given in
    // openDestination(): this method returns while the sheet is still open, and both must live in
    // the coroutine's frame.
    startDetached([](std::function<QWidget*()> build, QPointer<ProfileScreen> self) -> QCoro::Task<void> {
        if (self)
            co_await showZelkSheet(std::move(build), self);
    }(std::move(builder), QPointer<ProfileScreen>(this)));
}
