/*
 * Runs two tabs under one pair of buttons. Next on tab 0 checks the password pair, when there is
 * one, and shows tab 1; Next there copies the answers into the registration form and then calls
 * the host, while Back goes the other way. Until that copy the answers live in the widgets and in
 * m_chosen. The options come from a provider: its listener and retranslate both draw them from
 * m_hearAbout and m_chosen, so those two must be current before either runs. While m_submitting is
 * set, both handlers do nothing.
 */
#include "features/auth/screens/registration_wizard/details_step_screen.h"

#include "core/network/device_headers.h"
#include "core/providers/reference_list_providers.h"
#include "features/auth/providers/registration_form_provider.h"
#include "features/auth/utils/option_label.h"
#include "features/auth/widgets/choice_list.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_fields.h"
#include "features/auth/widgets/entry_palette.h"
#include "features/auth/widgets/hear_about_logo.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Counted with QString::size, in UTF-16 units: a password of 7 is refused, one of 8 passes.
constexpr int kMinPassword = 8;
} // namespace

// Without includePassword the two password fields and the mismatch label stay null for the life of
// the step, so code that touches them first tests m_password, m_mismatch or m_includePassword. The
// callback given to the list invalidates the options provider, and the listener below receives
// what it then yields.
DetailsStepScreen::DetailsStepScreen(std::function<void()> onBack, std::function<void()> onComplete,
                                     bool includePassword, QWidget* parent)
    : RegistrationStep(QStringLiteral("detailsStepScreen"), Buttons::BackAndNext, true, std::nullopt, parent),
      m_onBack(std::move(onBack)), m_onComplete(std::move(onComplete)), m_includePassword(includePassword),
      m_tabs(new QStackedWidget), m_firstName(EntryFields::field(QStringLiteral("firstNameField"))),
      m_options(new ChoiceList({.height = 68, .radius = 14, .chosenBorder = 1.6, .chosenWeight = 600}, 10,
                               [] { ProviderContainer::current().invalidate(hearAboutOptionsProvider); }))
{
    auto* nameTab = new QWidget;
    auto* nameRows = new QVBoxLayout(nameTab);
    nameRows->setContentsMargins(0, 0, 0, 0);
    nameRows->setSpacing(12);
    nameRows->addWidget(m_firstName);
    if (includePassword) {
        m_password =
            EntryFields::passwordField(QStringLiteral("passwordField"), EntryFields::EyeWhileHidden::open);
        m_confirmation = EntryFields::passwordField(QStringLiteral("confirmationField"),
                                                    EntryFields::EyeWhileHidden::open);
        m_mismatch = EntryFields::label(13, 500);
        m_mismatch->setObjectName(QStringLiteral("mismatchText"));
        m_mismatch->hide();
        nameRows->addWidget(m_password);
        nameRows->addWidget(m_confirmation);
        nameRows->addWidget(m_mismatch);
        // Both fields are watched, because editing the password can break or restore a match the
        // confirmation already had.
        connect(m_password, &QLineEdit::textChanged, this, &DetailsStepScreen::refreshMismatch);
        connect(m_confirmation, &QLineEdit::textChanged, this, &DetailsStepScreen::refreshMismatch);
        // Enter goes on to the next field; the confirmation's goes on with Next.
        for (QLineEdit* field : {m_firstName, m_password}) {
            DeskKeyboard::keepOwnEnter(field);
            connect(field, &QLineEdit::returnPressed, this, [field] { DeskKeyboard::focusNextField(field); });
        }
    }
    // Takes up the spare height, so the fields stay together at the top.
    nameRows->addStretch();

    auto* hearAboutTab = new QWidget;
    auto* hearAboutRows = new QVBoxLayout(hearAboutTab);
    hearAboutRows->setContentsMargins(0, 0, 0, 0);
    hearAboutRows->addWidget(m_options);
    hearAboutRows->addStretch();
    connect(m_options, &ChoiceList::chosen, this, &DetailsStepScreen::choose);
    m_tabs->addWidget(nameTab);
    m_tabs->addWidget(hearAboutTab);
    body()->addWidget(m_tabs);

    connect(nextButton(), &QPushButton::clicked, this, &DetailsStepScreen::handleNext);
    connect(backButton(), &QPushButton::clicked, this, &DetailsStepScreen::handleBack);
    ProviderContainer& container = ProviderContainer::current();
    // The subscription is a member, as its callback captures this and must not outlive the step.
    m_optionsSub = container.listen(hearAboutOptionsProvider,
                                    [this](const auto&, const AsyncValue<QList<HearAbout>>& next) {
                                        m_hearAbout = next;
                                        renderOptions();
                                    });
    // The listener stores later values; this takes the one held now. It comes before showTab,
    // whose retranslate draws the options from m_hearAbout.
    m_hearAbout = container.read(hearAboutOptionsProvider);
    follow();
    prefill();
    showTab(0);
}

int DetailsStepScreen::tabIndex() const
{
    return m_tabs->currentIndex();
}

// Asks isHidden, not isVisible: isVisible is also false while a parent or the whole step is not
// shown, which would lose a mismatch that is set.
QString DetailsStepScreen::mismatchText() const
{
    return m_mismatch && !m_mismatch->isHidden() ? m_mismatch->text() : QString();
}

void DetailsStepScreen::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    refreshButtons();
}

// A resize is one more chance to take over what the form has come to hold since the step was
// built.
void DetailsStepScreen::resizeEvent(QResizeEvent* event)
{
    RegistrationStep::resizeEvent(event);
    prefill();
}

// Fills only empty fields, so a later call does not overwrite what was typed. With no password
// fields, the form's password is left alone.
void DetailsStepScreen::prefill()
{
    const RegistrationFormState form = ProviderContainer::current().read(registrationFormProvider);
    if (form.firstName && !form.firstName->isEmpty() && m_firstName->text().isEmpty())
        m_firstName->setText(*form.firstName);
    if (m_password && form.password && !form.password->isEmpty() && m_password->text().isEmpty()) {
        // The password goes in before its confirmation. In the other order the confirmation would
        // for a moment differ from an empty password and turn the mismatch text on.
        m_password->setText(*form.password);
        m_confirmation->setText(*form.password);
    }
}

// Tab 1 is the end of the step, so it saves at once; tab 0 only moves on. An empty first name does
// not stop the user here, and saveAndComplete then leaves it out.
void DetailsStepScreen::handleNext()
{
    if (m_submitting)
        return;
    if (m_tabs->currentIndex() == 1) {
        saveAndComplete();
        return;
    }
    if (m_includePassword) {
        // Length is tested before equality, so "abc" against "abd" reports the length only. A
        // refusal keeps tab 0 and both texts as they are.
        if (m_password->text().size() < kMinPassword) {
            ZelkSnackBar::show(this, text(QStringLiteral("password_min_8")));
            return;
        }
        if (m_confirmation->text() != m_password->text()) {
            ZelkSnackBar::show(this, text(QStringLiteral("passwords_do_not_match")));
            return;
        }
    }
    showTab(1);
}

// From tab 1 it stays within the step, and what was typed or chosen is kept. Only from tab 0 does
// it leave through the host's callback, which may be empty.
void DetailsStepScreen::handleBack()
{
    if (m_submitting)
        return;
    if (m_tabs->currentIndex() == 1)
        showTab(0);
    else if (m_onBack)
        m_onBack();
}

QList<ChoiceCard*> DetailsStepScreen::cards() const
{
    return m_options->cards();
}

// The id is kept here as well as in the list, because renderOptions hands it back to the list each
// time the options are drawn anew.
void DetailsStepScreen::choose(qint64 id)
{
    m_chosen = id;
    m_options->setChosen(id);
}

// The form is written before m_onComplete runs, so the host can read the answers from it. An empty
// name, an empty password or no choice is not written, and the form keeps what it had for that
// value.
void DetailsStepScreen::saveAndComplete()
{
    RegistrationFormNotifier& form = *ProviderContainer::current().notifier(registrationFormProvider);
    if (!m_firstName->text().isEmpty())
        form.updateFirstName(m_firstName->text());
    if (m_chosen)
        form.updateHearAboutZelk(*m_chosen);
    if (m_includePassword && !m_password->text().isEmpty())
        form.updatePassword(m_password->text());
    if (m_onComplete)
        m_onComplete();
}

void DetailsStepScreen::showTab(int index)
{
    // Only the tab shown counts for the height, so a short name tab does not scroll.
    for (int tab = 0; tab < m_tabs->count(); ++tab)
        m_tabs->widget(tab)->setSizePolicy(QSizePolicy::Preferred,
                                           tab == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // The index changes before retranslate, which picks the titles by the current tab.
    m_tabs->setCurrentIndex(index);
    if (privacyLink())
        privacyLink()->setVisible(index == 0);
    retranslate();
    // The field that had the focus is hidden with its tab: the tab shown opens as the step does,
    // once its cards, drawn anew, show.
    if (isVisible())
        QTimer::singleShot(0, this, [this] {
            // Asked again, since the step may have been hidden between the queuing and this call.
            // The timer has the step as its context, so it does not fire once the step is
            // destroyed.
            if (isVisible())
                DeskKeyboard::focusFirst(this);
        });
}

// Needs the password widgets to exist: it is reached only from their signals and from
// retranslate's m_password branch. An empty confirmation is no mismatch, but "abc" against "abcd"
// is, so the text shows while the confirmation is still being typed and goes with its last
// character.
void DetailsStepScreen::refreshMismatch()
{
    const bool differs = !m_confirmation->text().isEmpty() && m_confirmation->text() != m_password->text();
    m_mismatch->setText(text(QStringLiteral("passwords_do_not_match")));
    m_mismatch->setVisible(differs);
    EntryFields::setError(m_confirmation, differs);
}

void DetailsStepScreen::renderOptions()
{
    const QString language = languageCode();
    const QString platform = QString::fromLatin1(DeviceHeaders::kDeviceOs);
    m_options->show(m_hearAbout, isFrench(), m_chosen,
                    [&language, &platform](const HearAbout& option) -> std::optional<ChoiceList::Option> {
                        // An option not meant for this platform yields nullopt in place of a card.
                        if (!hearAboutShownOn(option.code, platform))
                            return std::nullopt;
                        return ChoiceList::Option{option.id, optionLabel(option.value, language),
                                                  new HearAboutLogo(option.code, 44)};
                    });
}

void DetailsStepScreen::refreshButtons()
{
    setButtonsState(true, !m_submitting, m_submitting);
}

// Also run by showTab, as the titles depend on the tab. Texts set by hand in other methods are
// renewed through refreshMismatch and renderOptions.
void DetailsStepScreen::retranslate()
{
    if (m_tabs->currentIndex() == 1)
        setTitles(text(QStringLiteral("how_did_you_hear_about_us")), QString());
    else
        setTitles(text(QStringLiteral("whats_your_first_name")), text(QStringLiteral("first_name_subtitle")));
    m_firstName->setPlaceholderText(text(QStringLiteral("first_name")));
    m_firstName->setAccessibleName(m_firstName->placeholderText());
    if (m_password) {
        m_password->setPlaceholderText(text(QStringLiteral("password")));
        m_password->setAccessibleName(m_password->placeholderText());
        m_confirmation->setPlaceholderText(text(QStringLiteral("confirm_password")));
        m_confirmation->setAccessibleName(m_confirmation->placeholderText());
        refreshMismatch();
    }
    nextButton()->setLabel(text(QStringLiteral("next")));
    renderOptions();
    refreshButtons();
}

void DetailsStepScreen::restyle()
{
    RegistrationStep::restyle();
    if (m_mismatch)
        m_mismatch->setStyleSheet(
            QStringLiteral("color:%1;padding:0 4px;").arg(EntryPalette::css(entryPalette().error)));
}
