#include "app/onboarding/language_selection_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "ui/kit/desk_fixed_surface.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/navigation/router.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/progress_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton* languageCard(const QString& name, QWidget* parent)
{
    // A row: the language's own name, then the selection icon at the end.
    auto* card = new QPushButton(parent);
    card->setAccessibleName(name);
    card->setCheckable(true);
    card->setMinimumHeight(56);
    card->setCursor(Qt::PointingHandCursor);
    DeskFocusRing::setRadius(card, 12);
    card->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid #d0d0d0; border-radius: 12px; background: white; }"
                       "QPushButton:checked { background: #111; border-color: #111; }"
                       "QLabel { color: #111; font-size: 16px; background: transparent; }"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 0, 16, 0);
    auto* label = new QLabel(name, card);
    label->setObjectName(QStringLiteral("cardName"));
    auto* icon = new QLabel(card);
    icon->setObjectName(QStringLiteral("cardIcon"));
    for (QLabel* part : {label, icon})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    row->addStretch();
    row->addWidget(icon);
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
    // White whatever the theme, with the accent ring of a light surface.
    DeskFixedSurface::declare(this);
    DeskFocusRing::setColorWithin(this, DeskFocusRing::color(false));
    // The first page of all: its first focus shows, so that the keyboard knows where it starts.
    DeskKeyboard::markFirstFocusShown(this);

    // The screen's texts stay in the current language until continue.
    const AppLocalizations texts = ProviderContainer::current().read(localizationsProvider);
    auto* title = new QLabel(texts.chooseLanguage(), this);
    // Dark on the screen's own white: the entry layout around it writes white on blue.
    title->setStyleSheet(QStringLiteral("color: #111; font-size: 26px; font-weight: bold;"));
    title->setWordWrap(true);
    auto* subtitle = new QLabel(texts.chooseLanguageSubtitle(), this);
    subtitle->setStyleSheet(QStringLiteral("color: #616161; font-size: 15px;"));
    subtitle->setWordWrap(true);
    // The arrows move between the languages, Space or Enter picks one, Enter on the picked one continues.
    auto* cards = new QWidget(this);
    auto* cardRows = new QVBoxLayout(cards);
    cardRows->setContentsMargins(0, 0, 0, 0);
    cardRows->setSpacing(12);
    DeskKeyboard::markChoiceList(cards, false);
    m_french = languageCard(QStringLiteral("Français"), cards);
    m_english = languageCard(QStringLiteral("English"), cards);
    cardRows->addWidget(m_french);
    cardRows->addWidget(m_english);
    m_continue = new QPushButton(texts.continueLabel(), this);
    m_continue->setObjectName(QStringLiteral("continueButton"));
    m_continue->setMinimumHeight(52);
    m_continue->setCursor(Qt::PointingHandCursor);
    DeskFocusRing::setRadius(m_continue, 14);
    DeskKeyboard::markMainAction(m_continue);
    m_continue->setStyleSheet(QStringLiteral(
        "QPushButton { background: #111; color: white; border: none; border-radius: 14px; font-size: 16px;"
        " font-weight: 600; } QPushButton:disabled { background: #c8c8c8; color: #f4f4f4; }"));
    m_busyRing = new ProgressSpinner(20, Qt::white, 2, m_continue);
    m_busyRing->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 48, 32, 32);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addSpacing(24);
    layout->addWidget(cards);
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
        DeskKeyboard::markSelectedChoice(card(language), chosen);
        const QIcon icon =
            chosen ? MaterialIcons::icon(QStringLiteral("check_circle"), Qt::white, 22)
                   : MaterialIcons::icon(QStringLiteral("radio_button_unchecked"), QColor(0xFF9E9E9E), 22);
        card(language)->findChild<QLabel*>(QStringLiteral("cardIcon"))->setPixmap(icon.pixmap(22, 22));
        // The style sheet's checked state reaches the name only on a re-polish.
        QLabel* name = card(language)->findChild<QLabel*>(QStringLiteral("cardName"));
        name->setStyleSheet(chosen ? QStringLiteral("color: white;") : QStringLiteral("color: #111;"));
    }
    m_continue->setEnabled(m_selected.has_value() && !m_busy);
    if (m_busy) {
        // The ring takes the label's place until the screen leaves.
        m_continue->setText(QString());
        m_busyRing->move((m_continue->width() - m_busyRing->width()) / 2,
                         (m_continue->height() - m_busyRing->height()) / 2);
        m_busyRing->show();
    }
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
