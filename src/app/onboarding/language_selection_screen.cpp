#include "app/onboarding/language_selection_screen.h"

#include "app/router/router.h"
#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QPushButton* languageCard(const QString& name, QWidget* parent)
{
    auto* card = new QPushButton(name, parent);
    card->setCheckable(true);
    card->setMinimumHeight(56);
    card->setCursor(Qt::PointingHandCursor);
    card->setStyleSheet(QStringLiteral(
        "QPushButton { text-align: left; padding: 0 16px; border: 1px solid #d0d0d0; border-radius: 12px;"
        " background: white; color: #111; font-size: 16px; }"
        "QPushButton:checked { background: #111; color: white; border-color: #111; }"));
    return card;
}
} // namespace

LanguageSelectionScreen::LanguageSelectionScreen(Router& router, QWidget* parent)
    : QWidget(parent), m_router(router)
{
    setObjectName(QStringLiteral("languageSelectionScreen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QColor(0x11, 0x11, 0x11));
    setPalette(palette);

    // The screen's texts stay in the current language until continue.
    const AppLocalizations texts = ProviderContainer::current().read(localizationsProvider);
    auto* title = new QLabel(texts.chooseLanguage(), this);
    title->setStyleSheet(QStringLiteral("font-size: 26px; font-weight: bold;"));
    auto* subtitle = new QLabel(texts.chooseLanguageSubtitle(), this);
    subtitle->setWordWrap(true);
    m_french = languageCard(QStringLiteral("Français"), this);
    m_english = languageCard(QStringLiteral("English"), this);
    m_continue = new QPushButton(texts.continueLabel(), this);
    m_continue->setObjectName(QStringLiteral("continueButton"));
    m_continue->setMinimumHeight(52);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 48, 32, 32);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addSpacing(24);
    layout->addWidget(m_french);
    layout->addWidget(m_english);
    layout->addStretch();
    layout->addWidget(m_continue);

    connect(m_french, &QPushButton::clicked, this, [this] { select(AppLanguage::french); });
    connect(m_english, &QPushButton::clicked, this, [this] { select(AppLanguage::english); });
    connect(m_continue, &QPushButton::clicked, this, [this] { startDetached(confirm()); });
    refresh();
}

QPushButton* LanguageSelectionScreen::card(AppLanguage language) const
{
    return language == AppLanguage::french ? m_french : m_english;
}

void LanguageSelectionScreen::select(AppLanguage language)
{
    m_selected = language;
    refresh();
}

void LanguageSelectionScreen::refresh()
{
    for (const AppLanguage language : {AppLanguage::french, AppLanguage::english}) {
        const bool chosen = m_selected == language;
        card(language)->setChecked(chosen);
        card(language)->setIcon(
            style()->standardIcon(chosen ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogNoButton));
    }
    m_continue->setEnabled(m_selected.has_value() && !m_busy);
    if (m_busy)
        m_continue->setText(QStringLiteral("…"));
}

QCoro::Task<void> LanguageSelectionScreen::confirm()
{
    if (!m_selected || m_busy)
        co_return;
    m_busy = true;
    refresh();
    QPointer<LanguageSelectionScreen> self(this);
    co_await ProviderContainer::current().notifier(localizationProvider)->setLanguage(*m_selected);
    if (self)
        m_router.go(Router::kSplashLocation);
}
