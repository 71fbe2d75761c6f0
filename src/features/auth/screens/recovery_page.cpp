/*
 * Builds the frame the recovery pages share and keeps its texts and colours current. The
 * constructor lays out the bar and an empty column, a subclass fills the column through rows(),
 * and follow() then hooks up language and look changes and makes the first pass. Fields registered
 * with pillField are the ones restyle can reach.
 */
#include "features/auth/screens/recovery_page.h"

#include "core/localization/localization_notifier.h"
#include "core/network/api_providers.h"
#include "core/services/auth_service.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_fields.h"
#include "features/auth/widgets/entry_theme.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

RecoveryPage::RecoveryPage(Router& router, const QString& objectName, QWidget* parent)
    : QWidget(parent), m_router(router), m_bar(new EntryTopBar), m_main(new EntryButton(QString(), 18))
{
    setObjectName(objectName);
    auto* column = new QWidget;
    m_rows = new QVBoxLayout(column);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(12);
    m_main->setObjectName(QStringLiteral("recoveryMainButton"));

    auto* page = new QWidget;
    auto* pageRows = new QVBoxLayout(page);
    pageRows->setContentsMargins(0, 0, 0, 0);
    pageRows->setSpacing(0);
    pageRows->addWidget(m_bar);
    pageRows->addWidget(EntryFields::scrollingColumn(column, 480, QMargins(20, 20, 20, 20), false), 1);
    m_theme = new EntryTheme(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_theme);
}

// Meant for the end of a subclass constructor, not for the base one: there the virtual calls would
// not reach the subclass, and retranslate is pure virtual in this class.
void RecoveryPage::follow()
{
    connect(m_theme, &EntryTheme::lookChanged, this, &RecoveryPage::restyle);
    m_language = ProviderContainer::current().listen(localizationProvider,
                                                     [this](const auto&, const auto&) { retranslate(); });
    retranslate();
    restyle();
}

void RecoveryPage::setTitle(const QString& title)
{
    m_bar->setTitle(title);
}

// The field is only recorded here and gets its look at the next restyle, so it has to be
// registered before follow() to be styled in the first pass.
QLineEdit* RecoveryPage::pillField(QLineEdit* field)
{
    m_pills.append(field);
    return field;
}

void RecoveryPage::setBusy(bool busy)
{
    m_busy = busy;
    m_main->setBusy(busy);
}

std::shared_ptr<AuthService> RecoveryPage::authService() const
{
    // Each call builds a new client from the current provider values, so a changed address counts
    // from the next request. The caller keeps the shared pointer across its wait.
    ProviderContainer& container = ProviderContainer::current();
    return std::make_shared<AuthService>(container.read(dioProvider), container.read(apiUrlProvider));
}

QString RecoveryPage::languageCode() const
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

bool RecoveryPage::isFrench() const
{
    return languageCode() == QStringLiteral("fr");
}

QString RecoveryPage::text(const QString& key) const
{
    return zelkText(isFrench(), key);
}

void RecoveryPage::showMessage(const QString& text, bool success)
{
    ZelkSnackBar::show(this, text, success ? ZelkSnackBar::Tone::Success : ZelkSnackBar::Tone::Error);
}

void RecoveryPage::restyle()
{
    const EntryPalette& palette = m_theme->entryPalette();
    const auto css = &EntryPalette::css;
    for (QLineEdit* field : std::as_const(m_pills))
        field->setStyleSheet(
            QStringLiteral("QLineEdit{border-radius:22px;padding-left:18px;padding-right:18px;}"
                           "QLineEdit:focus{border-color:%1;}")
                .arg(css(palette.accent)));
    m_main->setLook(
        {palette.accent, palette.onAccent, palette.disabledBackground, palette.disabledForeground, 48, 24});
}
