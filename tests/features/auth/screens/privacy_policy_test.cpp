// The privacy page opens in the system browser at the web site's "/privacy";
// when nothing opens it the screen that asked says so in red and stays.
#include "core/config/app_config.h"
#include "core/localization/localization_notifier.h"
#include "core/platform/platform_registry.h"
#include "core/providers/provider_container.h"
#include "features/auth/screens/privacy_policy.h"
#include "support/layer_host.h"
#include "support/run_task.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <gtest/gtest.h>

namespace {
// Stands for a system where nothing opens the address. It does not call the base class, so the
// requests end up in its own list and not in the recorder's.
class RefusingUrlLauncher : public RecordingUrlLauncher {
  public:
    bool openUrl(const QUrl& url) override
    {
        asked.append(url);
        return false;
    }
    QList<QUrl> asked;
};

// A null string leaves WEBSITE_URL unset, while an empty one sets it to an empty value; the
// address test covers both. The config stays current until the next call, so each test sets its
// own first.
void setWebsite(const QString& website)
{
    AppConfig config;
    config.set(QStringLiteral("API_URL"), QStringLiteral("http://127.0.0.1:9"));
    if (!website.isNull())
        config.set(QStringLiteral("WEBSITE_URL"), website);
    AppConfig::setCurrent(config);
}

// Gives the text only when the bar has the error tone. A bar in another tone reads as no message,
// so comparing the text also checks the tone.
QString snackText(const QWidget& window)
{
    const ZelkSnackBar* bar = ZelkSnackBar::current(&window);
    return bar && bar->tone() == ZelkSnackBar::Tone::Error ? bar->text() : QString();
}

// A fresh provider container before and after each test keeps a language chosen in one from
// reaching the next.
struct PrivacyHost : LayerHost {
    PrivacyHost() { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    ~PrivacyHost() { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }
    void setLanguage(AppLanguage language)
    {
        runTask(ProviderContainer::current().notifier(localizationProvider)->setLanguage(language));
    }
};
} // namespace

TEST(PrivacyPolicy, TheAddressIsTheWebSitesPrivacyPath)
{
    const std::pair<QString, const char*> cases[] = {
        {QString(), "https://zelk.app/privacy"},
        {QStringLiteral(""), "https://zelk.app/privacy"},
        {QStringLiteral("https://example.org"), "https://example.org/privacy"},
        {QStringLiteral(" https://example.org// "), "https://example.org/privacy"},
    };
    for (const auto& [website, expected] : cases) {
        setWebsite(website);
        EXPECT_EQ(PrivacyPolicy::address(), QUrl(QString::fromLatin1(expected))) << website.toStdString();
    }
}

TEST(PrivacyPolicy, OpensTheAddressInTheSystemBrowser)
{
    PrivacyHost host;
    setWebsite({});
    EXPECT_TRUE(PrivacyPolicy::open(&host.window));
    // Comparing the whole list also proves that the address was opened once only.
    EXPECT_EQ(host.platform->urlLauncher->opened,
              QList<QUrl>{QUrl(QStringLiteral("https://zelk.app/privacy"))});
    EXPECT_EQ(snackText(host.window), QString());
}

TEST(PrivacyPolicy, AnAddressThatIsNotHttpsIsNeverHandedToTheBrowser)
{
    PrivacyHost host;
    setWebsite(QStringLiteral("http://example.org"));
    EXPECT_FALSE(PrivacyPolicy::open(&host.window));
    // The address is refused before the launcher is asked, yet the user still gets the error
    // message, in French as no language was set.
    EXPECT_TRUE(host.platform->urlLauncher->opened.isEmpty());
    EXPECT_EQ(snackText(host.window),
              "Impossible d'ouvrir la politique de confidentialité. Réessayez plus tard.");
}

TEST(PrivacyPolicy, ABrowserThatDoesNotOpenIsSaidInTheUsersLanguage)
{
    PrivacyHost host;
    setWebsite({});
    // Kept under its own type, so that the test can read what was asked after the platform has
    // taken it.
    auto refusing = std::make_shared<RefusingUrlLauncher>();
    host.platform->urlLauncher = refusing;
    // Installed again after the exchange, so that the page is opened through the refusing
    // launcher.
    Platform::install(host.platform->registry());
    host.setLanguage(AppLanguage::english);
    EXPECT_FALSE(PrivacyPolicy::open(&host.window));
    // The launcher was asked exactly once, so the false result comes from its refusal and there
    // was no second try.
    EXPECT_EQ(refusing->asked, QList<QUrl>{QUrl(QStringLiteral("https://zelk.app/privacy"))});
    EXPECT_EQ(snackText(host.window), "The privacy policy could not be opened. Try again later.");
}
