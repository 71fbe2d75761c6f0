/*
 * Lets the user choose one of two languages and applies the choice only on continue. A click on a
 * card sets the selection, and refresh() redraws the cards and the button from the selection, the
 * busy flag and the theme. Continue runs confirm(), which marks the screen busy, waits for the
 * language to be set and then goes to the splash location. Theme changes pass through applyLook(),
 * which ends in the same refresh().
 */
#include "app/onboarding/language_selection_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_surface.h"
#include "ui/kit/desk_tone.h"
#include "ui/kit/plain_label.h"
#include "ui/navigation/router.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme_follow.h"
#include "ui/widgets/progress_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Builds a card without text of its own: the name and icon are child labels, found again by object
// name in refresh(). Renaming "cardName" or "cardIcon" means changing both places.
QPushButton* languageCard(const QString& name, QWidget* parent)
{
    // A row: the language's own name, then the selection icon at the end.
    auto* card = new QPushButton(parent);
    // The button's own text is empty, so assistive tools need the name given explicitly.
    card->setAccessibleName(name);
    card->setCheckable(true);
    // The style sheet in applyLook() selects the cards by this property.
    card->setProperty("languageCard", true);
    card->setMinimumHeight(56);
    card->setCursor(Qt::PointingHandCursor);
    DeskFocusRing::setRadius(card, 12);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 0, 16, 0);
    auto* label = new PlainLabel(name, card);
    label->setObjectName(QStringLiteral("cardName"));
    auto* icon = new PlainLabel(card);
    icon->setObjectName(QStringLiteral("cardIcon"));
    // Without this the labels would receive the mouse press instead of the button beneath them.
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
    // Its own surface, drawn by its style sheet: the entry layout around it writes white on blue.
    setAttribute(Qt::WA_StyledBackground);
    // The first page of all: its first focus shows, so that the keyboard knows where it starts.
    DeskKeyboard::markFirstFocusShown(this);

    // The screen's texts stay in the current language until continue.
    const AppLocalizations texts = ProviderContainer::current().read(localizationsProvider);
    auto* title = new PlainLabel(texts.chooseLanguage(), this);
    title->setObjectName(QStringLiteral("title"));
    title->setWordWrap(true);
    auto* subtitle = new PlainLabel(texts.chooseLanguageSubtitle(), this);
    subtitle->setObjectName(QStringLiteral("subtitle"));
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
    // A child of the button outside any layout, so refresh() centres it by hand.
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
    // Comes after all the widgets exist, because applyLook() uses the ring, the cards and the
    // button.
    ThemeFollow::track(this, [this](bool dark) { applyLook(dark); });
}

// Rebuilds the whole style sheet for the theme, then redraws what a style sheet cannot reach.
void LanguageSelectionScreen::applyLook(bool dark)
{
    // The theme's surface; the chosen card and the continue button are drawn inverted on it.
    const QString surface = deskSurface(dark).name();
    const QString ink = DeskTone::text(dark).name();
    // In the dark theme the chosen card and the continue button turn white with #111 text on the
    // button; in the light theme the two colours swap.
    const QString inverse = dark ? QStringLiteral("white") : QStringLiteral("#111");
    const QString onInverse = dark ? QStringLiteral("#111") : QStringLiteral("white");
    setStyleSheet(
        QStringLiteral(
            "LanguageSelectionScreen { background: %1; }"
            "QLabel#title { color: %2; font-size: 26px; font-weight: bold; }"
            "QLabel#subtitle { color: %3; font-size: 15px; }"
            "QPushButton[languageCard=\"true\"] { border: 1px solid %4; border-radius: 12px;"
            " background: %1; }"
            "QPushButton[languageCard=\"true\"]:checked { background: %5; border-color: %5; }"
            "QPushButton[languageCard=\"true\"] QLabel { font-size: 16px; background: transparent; }"
            "QPushButton#continueButton { background: %5; color: %6; border: none; border-radius: 14px;"
            " font-size: 16px; font-weight: 600; }"
            "QPushButton#continueButton:disabled { background: %7; color: %8; }")
            .arg(surface, ink, DeskTone::muted(dark).name(),
                 dark ? QStringLiteral("#4a4a4a") : QStringLiteral("#d0d0d0"), inverse, onInverse,
                 dark ? QStringLiteral("#3a3a3a") : QStringLiteral("#c8c8c8"),
                 dark ? QStringLiteral("#8a8a8a") : QStringLiteral("#f4f4f4")));
    m_busyRing->setColor(QColor(onInverse));
    // The card icons are pixmaps with their colour baked in, and the names carry style sheets of
    // their own, so both must be made again for the new theme.
    refresh();
}

// Anything other than French gives the English card, so a third language would need a change here
// as well as in the loop of refresh().
QPushButton* LanguageSelectionScreen::card(AppLanguage language) const
{
    return language == AppLanguage::french ? m_french : m_english;
}

// Clicking the card that is already chosen unchecks it, as with any checkable button; the refresh
// checks it again, so a choice can be changed but not withdrawn.
void LanguageSelectionScreen::select(AppLanguage language)
{
    m_selected = language;
    refresh();
}

// Brings the widgets in line with m_selected, m_busy and the theme. It asks for the theme itself,
// since select() and confirm() call it without one.
void LanguageSelectionScreen::refresh()
{
    const bool dark = AppTheme::isDark(this);
    // Inverted on the chosen card: the surface's colour on the text's.
    const QColor ink = DeskTone::text(dark);
    const QColor onInk = deskSurface(dark);
    for (const AppLanguage language : {AppLanguage::french, AppLanguage::english}) {
        // With nothing selected yet, the empty optional equals neither language and both cards
        // show as unchosen.
        const bool chosen = m_selected == language;
        // setChecked() does not emit clicked, so this cannot lead back into select().
        card(language)->setChecked(chosen);
        DeskKeyboard::markSelectedChoice(card(language), chosen);
        const QIcon icon =
            chosen ? MaterialIcons::icon(QStringLiteral("check_circle"), onInk, 22)
                   : MaterialIcons::icon(QStringLiteral("radio_button_unchecked"), DeskTone::muted(dark), 22);
        card(language)->findChild<QLabel*>(QStringLiteral("cardIcon"))->setPixmap(icon.pixmap(22, 22));
        // The style sheet's checked state reaches the name only on a re-polish.
        QLabel* name = card(language)->findChild<QLabel*>(QStringLiteral("cardName"));
        name->setStyleSheet(QStringLiteral("color: %1;").arg((chosen ? onInk : ink).name()));
    }
    // Continue needs a choice, and is disabled as soon as confirm() starts.
    m_continue->setEnabled(m_selected.has_value() && !m_busy);
    if (m_busy) {
        // The ring takes the label's place until the screen leaves.
        m_continue->setText(QString());
        // Centred in the button: a ring 20 wide in a button 300 wide sits at x = (300 - 20) / 2 =
        // 140.
        m_busyRing->move((m_continue->width() - m_busyRing->width()) / 2,
                         (m_continue->height() - m_busyRing->height()) / 2);
        m_busyRing->show();
    }
}

// Applies the choice and leaves the screen. It runs detached, so nothing waits for it and it has
// to guard its own lifetime.
QCoro::Task<void> LanguageSelectionScreen::confirm()
{
    if (!m_selected || m_busy)
        co_return;
    // Set before the wait, so a second activation in the meantime returns at the check above.
    m_busy = true;
    refresh();
    // The screen may be destroyed while the coroutine is suspended. m_router is reached through
    // this, so it may be used only if the pointer still holds.
    QPointer<LanguageSelectionScreen> self(this);
    co_await ProviderContainer::current().notifier(localizationProvider)->setLanguage(*m_selected);
    if (self)
        m_router.go(Router::kSplashLocation);
}
