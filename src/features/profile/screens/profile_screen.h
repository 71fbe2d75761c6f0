#pragma once
// The settings hub: who is signed in (photo, name, e-mail; a click on that
// header edits the profile), then the groups of rows that open the secondary screens,
// the preferences, the help and the three account actions. One instance is
// the profile slot of the main navigation (it carries the profile tour's
// keys), another the "/profile" route.
#include "core/providers/subscription.h"
#include "core/services/auth_storage_service.h"
#include "features/profile/services/account_actions.h"
#include "ui/widgets/confirm_dialog.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <optional>

class DeskSettingsGroup;
class DeskSettingsRow;
class ProfileAvatar;
class QCheckBox;
class QVBoxLayout;

class ProfileScreen : public QWidget {
    Q_OBJECT
  public:
    explicit ProfileScreen(bool isMainTab, QWidget* parent = nullptr);
    ~ProfileScreen() override;

    bool isMainTab() const { return m_isMainTab; }

    // Loads the profile once after the first frame when none is held or it is stale.
    QCoro::Task<void> loadProfileIfNeeded();
    // Fetches the signed-in user and publishes it; without a stored user id, sign-in.
    QCoro::Task<void> loadProfile();
    // The new profile photo: picker, crop, upload, reload, confirmation; one at a time.
    QCoro::Task<void> pickAndUploadImage();
    // The account actions, each behind its confirmation.
    QCoro::Task<void> logout();
    QCoro::Task<void> resetMyData();
    QCoro::Task<void> deleteMyAccount();
    // Preferences and help.
    QCoro::Task<void> showLanguagePicker();
    QCoro::Task<void> showHelpSupport();
    void showAboutDialog();

    bool isResetting() const { return m_resetting; }
    bool isDeleting() const { return m_deleting; }
    // The loads started so far (first load, reloads).
    int profileLoadCount() const { return m_loadCount; }

    // The row of a text key ("logout", "language"...), or null.
    DeskSettingsRow* row(const QString& key) const { return m_rows.value(key); }
    // The group of a caption key; "account_actions" for the last one.
    DeskSettingsGroup* group(const QString& key) const { return m_groups.value(key); }
    QCheckBox* darkModeSwitch() const { return m_darkSwitch; }
    ProfileAvatar* avatar() const { return m_avatar; }
    // The header row: photo, name and e-mail.
    DeskSettingsRow* header() const { return m_header; }
    QString nameText() const;
    QString mailText() const;

  private:
    void buildList();
    void renderHeader();
    QString text(const QString& key) const;
    bool isFrench() const;
    QString languageCode() const;
    DeskSettingsRow* addRow(DeskSettingsGroup* group, const QString& key, const QString& icon,
                            std::function<void()> onTap, bool chevron = true, bool danger = false);
    DeskSettingsGroup* addGroup(const QString& key, const QString& caption, const QString& tourKey);
    void openDestination(const QString& key);
    QCoro::Task<void> openEditProfile();
    void openHelpContact(int contact);
    QCoro::Task<bool> confirm(ConfirmDialog::Spec spec);
    void showError(const QString& message);
    void showInfo(const QString& message, int displayMs);
    // What a session end left on this computer, in the sign-out's words; empty when nothing.
    QString leftBehind(const AccountActions::SessionEndOutcome& outcome) const;
    QCoro::Task<void> showAvatarUpdatedDialog();
    QCoro::Task<void> changePhoto();

    bool m_isMainTab;
    AuthStorageService m_storage;
    bool m_loadStarted = false;
    bool m_resetting = false;
    bool m_deleting = false;
    bool m_changingPhoto = false; // from the pick to the reloaded profile
    int m_loadCount = 0;

    ProfileAvatar* m_avatar;
    DeskSettingsRow* m_header = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QCheckBox* m_darkSwitch = nullptr;
    QHash<QString, DeskSettingsRow*> m_rows;
    QHash<QString, DeskSettingsGroup*> m_groups;
    Subscription m_profileSub;
    Subscription m_languageSub;
    Subscription m_themeSub;
};
