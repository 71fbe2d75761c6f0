/*
 * Builds the address of the privacy page from the configured web site and opens it through the
 * platform's launcher, telling the caller whether that worked.
 */
#include "features/auth/screens/privacy_policy.h"

#include "core/config/app_config.h"
#include "core/localization/localization_notifier.h"
#include "core/platform/platform_registry.h"
#include "core/platform/url_launcher.h"
#include "ui/widgets/zelk_snack_bar.h"

namespace {
const QString kDefaultWebsite = QStringLiteral("https://zelk.app");
} // namespace

QUrl PrivacyPolicy::address()
{
    QString website = AppConfig::current().value(QStringLiteral("WEBSITE_URL")).trimmed();
    if (website.isEmpty())
        website = kDefaultWebsite;
    // All trailing slashes go, so a site ending in two of them is still joined to the path with
    // one. A value of slashes only leaves "/privacy", which has no scheme and is refused by open.
    while (website.endsWith(u'/'))
        website.chop(1);
    return QUrl(website + QStringLiteral("/privacy"));
}

bool PrivacyPolicy::open(QWidget* context)
{
    const QUrl url = address();
    UrlLauncher* launcher = Platform::current().urlLauncher.get();
    // A configured address that is not https is never handed to the browser.
    const bool opened = url.isValid() && url.scheme() == u"https" && launcher && launcher->openUrl(url);
    // A null context skips the message, and the result still reports the failure.
    if (!opened && context) {
        const bool french = ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
        ZelkSnackBar::show(context, zelkText(french, QStringLiteral("privacy_page_open_failed")),
                           ZelkSnackBar::Tone::Error);
    }
    return opened;
}
