/*
 * Offers the languages in a popup menu and applies the choice in two steps. A click opens the
 * menu, and an entry starts choose() as a detached coroutine, which first switches the application
 * and then, if there is a user, sends the language code to the server. choose() is static and uses
 * no widget state, so it does not depend on the button outliving the wait.
 */
#include "ui/widgets/language_switcher.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/user_profile_provider.h"
#include "core/services/auth_service_providers.h"
#include "ui/kit/desk_menu.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/theme/material_icons.h"

#include <QPainter>

LanguageSwitcher::LanguageSwitcher(QColor iconColor, QWidget* parent)
    : QAbstractButton(parent), m_iconColor(iconColor)
{
    setObjectName(QStringLiteral("languageSwitcher"));
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(QStringLiteral("Change Language"));
    setAccessibleName(QStringLiteral("Change Language"));
    connect(this, &QAbstractButton::clicked, this, [this] { openMenu(); });
}

QString LanguageSwitcher::displayName(AppLanguage language)
{
    return language == AppLanguage::english ? QStringLiteral("English") : QStringLiteral("Français");
}

QCoro::Task<void> LanguageSwitcher::choose(AppLanguage language)
{
    ProviderContainer& container = ProviderContainer::current();
    // Awaited outside the try block: if the switch itself fails, the exception leaves the
    // coroutine and nothing is sent.
    co_await container.notifier(localizationProvider)->setLanguage(language);
    // Read after the switch, so it is the user present at that moment; the copy stays valid during
    // the next wait.
    const std::optional<User> user = container.read(userProfileProvider).user;
    if (!user)
        co_return;
    try {
        const std::shared_ptr<AuthService> auth = container.read(authServiceProvider);
        const QString code = appLanguageCode(language);
        co_await auth->updatePreferredLanguage(user->id, code);
    } catch (...) {
        // The language has already changed here; the server learns it next time.
    }
}

DeskMenuPopup* LanguageSwitcher::openMenu()
{
    // Keeps one menu at a time. m_popup is a QPointer, so it is null again once an earlier popup
    // has been deleted.
    if (m_popup)
        m_popup->close();
    const AppLanguage current = ProviderContainer::current().read(localizationProvider);
    const QList<AppLanguage> languages{AppLanguage::english, AppLanguage::french};
    QList<DeskMenuItem> items;
    // The entries follow the order of the list, and checkedIndex below is an index into that same
    // list, so French as the current language checks entry 1. Each action captures its language by
    // value, as it runs after this method has returned.
    for (AppLanguage language : languages)
        items.append({displayName(language), [language] { startDetached(choose(language)); }});
    DeskMenuPopup::Look look;
    look.entryHeight = 48;
    look.radius = 12;
    look.textSize = 14;
    look.surfaceDark = Qt::black;
    look.borderLight = QColor(0xFFE5E7EB);
    look.borderDark = QColor(0xFF1F1F1F);
    look.checkedIndex = int(languages.indexOf(current));
    m_popup = new DeskMenuPopup(items, look, this);
    // The popup is placed in screen coordinates, hence the button's rectangle mapped to global.
    m_popup->popUp(QRect(mapToGlobal(QPoint(0, 0)), size()));
    return m_popup;
}

void LanguageSwitcher::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    MaterialIcons::paint(painter, rect(), QStringLiteral("language"), m_iconColor, 24);
}
