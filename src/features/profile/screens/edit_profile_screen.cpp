/*
 * Builds the profile form, fills it from the profile held by userProfileProvider, and sends the
 * edits back with saveChanges(). The date, the two ids with their names, the country and state
 * lists and the saving flag are the state; the setters, list listeners and coroutines change it,
 * and render() copies it to the rows and the Save button. The names live only in their line edits,
 * which render() leaves alone. Choosing a country decides which states are watched, so the country
 * must be set before watchStates() runs. The pickers and the save are coroutines that can outlast
 * the screen, so they hold a QPointer and test it after waiting.
 */
#include "features/profile/screens/edit_profile_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/network/api_providers.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/reference_list_providers.h"
#include "core/providers/user_profile_provider.h"
#include "core/services/auth_service.h"
#include "core/services/captured_session.h"
#include "features/profile/widgets/choice_sheet.h"
#include "ui/kit/desk_bare_input.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/kit/desk_settings_group.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/kit/desk_window_header.h"
#include "ui/widgets/country_flag_icon.h"
#include "ui/widgets/custom_date_picker_dialog.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The constructor passes an empty hint in both calls and sets the real placeholders afterwards in
// its body.
QLineEdit* nameField(const QString& hint)
{
    auto* field = new QLineEdit;
    deskBareInput(field, hint, TextStyle{});
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setMinimumWidth(220);
    return field;
}

// Upper-cases a letter at the start, after whitespace or after a hyphen, and leaves the rest as
// typed: "jean-paul mcGee" becomes "Jean-Paul McGee", and "d'arc" becomes "D'arc". It replaces one
// QChar with one QChar, so the length stays the same and a cursor position taken before is still
// valid.
QString capitalizeWords(const QString& text)
{
    QString out = text;
    for (int i = 0; i < out.size(); ++i)
        if (out[i].isLetter() && (i == 0 || out[i - 1].isSpace() || out[i - 1] == u'-'))
            out[i] = out[i].toUpper();
    return out;
}
} // namespace

// The widgets and rows are all made before the first render(), which uses m_clearDate,
// m_countryRow and m_stateRow without a null check. Subscribing, filling and taking the opening
// snapshot come last, in that order.
EditProfileScreen::EditProfileScreen(QWidget* parent)
    : QWidget(parent), m_firstName(nameField(QString())), m_lastName(nameField(QString())),
      m_date(new DeskLabel({}, DeskTextStyle(14, 400))), m_clearDate(nullptr),
      m_country(new DeskLabel({}, DeskTextStyle(14, 400))),
      m_state(new DeskLabel({}, DeskTextStyle(14, 400))), m_countryFlagBox(new QWidget),
      m_cancel(new DeskButton({})), m_save(new DeskButton({.primary = true}))
{
    setObjectName(QStringLiteral("editProfileScreen"));
    m_firstName->setObjectName(QStringLiteral("firstNameField"));
    m_lastName->setObjectName(QStringLiteral("lastNameField"));
    m_firstName->setPlaceholderText(text(QStringLiteral("first_name")));
    m_lastName->setPlaceholderText(text(QStringLiteral("optional")));
    for (QLineEdit* field : {m_firstName, m_lastName}) {
        // textEdited is emitted for the user's typing but not for setText(), so the rewrite below
        // does not call this handler again, and names loaded from the profile are shown as stored.
        connect(field, &QLineEdit::textEdited, field, [field](const QString& typed) {
            const QString capitalised = capitalizeWords(typed);
            if (capitalised != typed) {
                // setText() moves the cursor to the end. Putting it back lets the user type in the
                // middle of a name without jumping.
                const int cursor = field->cursorPosition();
                field->setText(capitalised);
                field->setCursorPosition(cursor);
            }
        });
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(deskWindowHeader(text(QStringLiteral("edit_profile"))));

    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(20, 8, 20, 8);
    bodyColumn->setSpacing(0);

    auto* dateBox = new QWidget;
    auto* dateRow = new QHBoxLayout(dateBox);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(6);
    m_date->setObjectName(QStringLiteral("dateOfBirthText"));
    dateRow->addWidget(m_date);
    auto* clear = new DeskPlainIconButton(QStringLiteral("close"), 16, 24);
    clear->setObjectName(QStringLiteral("clearDateButton"));
    clear->setToolTip(text(QStringLiteral("clear")));
    // Goes through the setter, so that the label falls back to its placeholder and this button
    // hides itself in the same step.
    connect(clear, &QAbstractButton::clicked, this, [this] { setDateOfBirth(std::nullopt); });
    m_clearDate = clear;
    dateRow->addWidget(clear);

    auto* firstRow =
        new DeskSettingsRow({.title = text(QStringLiteral("first_name")), .trailing = m_firstName});
    auto* lastRow =
        new DeskSettingsRow({.title = text(QStringLiteral("last_name_2")), .trailing = m_lastName});
    auto* dateRowWidget = new DeskSettingsRow({.title = text(QStringLiteral("date_of_birth_2")),
                                               .trailing = dateBox,
                                               .onTap = [this] { startDetached(pickDateOfBirth()); }});
    dateRowWidget->setObjectName(QStringLiteral("dateOfBirthRow"));
    bodyColumn->addWidget(new DeskSettingsGroup(
        {.title = text(QStringLiteral("personal_details")), .children = {firstRow, lastRow, dateRowWidget}}));

    auto* countryBox = new QWidget;
    auto* countryLine = new QHBoxLayout(countryBox);
    countryLine->setContentsMargins(0, 0, 0, 0);
    countryLine->setSpacing(8);
    m_countryFlagBox->setFixedSize(20, 15);
    // The layout installs itself on the box and starts empty. render() reaches it through layout()
    // and puts the flag in.
    new QHBoxLayout(m_countryFlagBox);
    m_countryFlagBox->layout()->setContentsMargins(0, 0, 0, 0);
    countryLine->addWidget(m_countryFlagBox);
    m_country->setObjectName(QStringLiteral("countryText"));
    countryLine->addWidget(m_country);
    m_countryRow = new DeskSettingsRow({.title = text(QStringLiteral("country")), .trailing = countryBox});
    m_countryRow->setObjectName(QStringLiteral("countryRow"));
    m_state->setObjectName(QStringLiteral("stateText"));
    m_stateRow = new DeskSettingsRow({.title = text(QStringLiteral("state")), .trailing = m_state});
    m_stateRow->setObjectName(QStringLiteral("stateRow"));
    bodyColumn->addWidget(new DeskSettingsGroup(
        {.title = text(QStringLiteral("location")),
         .children = {m_countryRow, m_stateRow},
         .footer = text(QStringLiteral("your_country_sets_the_default_currency_and_t"))}));
    bodyColumn->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, which matters because the horizontal scroll bar is
    // switched off on the next line.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(body);
    // Only the scroll area stretches, so the footer with Cancel and Save stays in view below it
    // however long the form is.
    column->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 10, 20, 16);
    footer->addStretch(1);
    m_cancel->setLabel(text(QStringLiteral("cancel_2")));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setOnPressed([this] { close(); });
    m_save->setLabel(text(QStringLiteral("save")));
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setOnPressed([this] { startDetached(saveChanges()); });
    footer->addWidget(m_cancel);
    footer->addWidget(m_save);
    column->addLayout(footer);

    // The callback holds a bare this, so the subscription has to be kept in the member and must
    // not outlast the screen.
    m_countriesSub = ProviderContainer::current().listen(
        countriesProvider, [this](const AsyncValue<QList<Country>>&, const AsyncValue<QList<Country>>& next) {
            m_countries = next;
            resolveCountryName();
            render();
        });
    // Takes the value already held, so the form does not wait for the next change to learn of a
    // list that was loaded earlier.
    m_countries = ProviderContainer::current().read(countriesProvider);
    fillFromProfile();
    // The snapshot must follow fillFromProfile(). Taken before it, the profile's own values would
    // count as unsaved input.
    m_openingInput = input();
    render();
}

EditProfileScreen::~EditProfileScreen() = default;

// The form as one comparable list. A missing date becomes an invalid QDate and a missing id an
// invalid QVariant, so clearing a value counts as a change. The country and state names are left
// out: they may be resolved later, when a list arrives, and that is no edit by the user.
QVariantList EditProfileScreen::input() const
{
    return {m_firstName->text(), m_lastName->text(), m_dateOfBirth.value_or(QDate()),
            m_countryId ? QVariant(*m_countryId) : QVariant(), m_stateId ? QVariant(*m_stateId) : QVariant()};
}

bool EditProfileScreen::holdsUnsavedInput() const
{
    // Compares values, not keystrokes: changing "Ann" to "Anna" and back gives false again. While
    // a save is running the answer is false as well.
    return !m_saving && input() != m_openingInput;
}

bool EditProfileScreen::isFrench() const
{
    return ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
}

QString EditProfileScreen::text(const QString& key) const
{
    return zelkText(isFrench(), key);
}

void EditProfileScreen::close()
{
    // Outside a navigator there is no page to pop, and the call does nothing.
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop();
}

void EditProfileScreen::fillFromProfile()
{
    const std::optional<User> user = ProviderContainer::current().read(userProfileProvider).user;
    // Without a profile the form stays empty, and saveChanges() also stops when it finds no user.
    if (!user)
        return;
    m_firstName->setText(user->firstName.value_or(QString()));
    m_lastName->setText(user->lastName.value_or(QString()));
    // The day is taken in UTC so that the local time zone cannot shift it: midnight UTC on 1 May
    // would read as 30 April at UTC-5.
    if (user->dateOfBirth)
        m_dateOfBirth = user->dateOfBirth->toUTC().date();
    m_countryId = user->country;
    m_stateId = user->stateLive;
    // Both calls work from the ids set just above. Either list may still be loading, in which case
    // its listener resolves the name later.
    resolveCountryName();
    watchStates();
}

// Keeps the state list in step with m_countryId. m_statesOf remembers which country the current
// subscription is for, so choosing the same country again keeps the list already loaded.
void EditProfileScreen::watchStates()
{
    if (m_statesOf == m_countryId)
        return;
    m_statesOf = m_countryId;
    // The former country's subscription is let go before the list is reset, so that its listener
    // does not write into the new country's list.
    m_statesSub = {};
    m_states = AsyncValue<QList<State>>::loading();
    // With no country m_states stays at loading, which is not seen because render() hides the
    // state row.
    if (!m_countryId)
        return;
    m_statesSub = ProviderContainer::current().listen(
        statesProvider(*m_countryId),
        [this](const AsyncValue<QList<State>>&, const AsyncValue<QList<State>>& next) {
            m_states = next;
            resolveStateName();
            render();
        });
    // The list may be held already, so it is read and the name resolved at once. The caller
    // renders afterwards.
    m_states = ProviderContainer::current().read(statesProvider(*m_countryId));
    resolveStateName();
}

// Turns the id into a name once the list is there; the constructor's fill and the list listener
// both call it. A name that is already set, as by chooseCountry(), is kept. The check for an empty
// list also protects front() below.
void EditProfileScreen::resolveCountryName()
{
    if (!m_countryId || !m_countries.hasValue() || m_countries.value().isEmpty() || !m_countryName.isEmpty())
        return;
    const QList<Country>& list = m_countries.value();
    m_countryName = list.front().name;
    for (const Country& country : list)
        if (country.id == *m_countryId)
            m_countryName = country.name;
}

// Works like resolveCountryName() but needs a country as well. chooseCountry() clears the id and
// the name together, so a state of the former country is not looked up in the new list.
void EditProfileScreen::resolveStateName()
{
    if (!m_stateId || !m_countryId || !m_states.hasValue() || m_states.value().isEmpty() ||
        !m_stateName.isEmpty())
        return;
    const QList<State>& list = m_states.value();
    m_stateName = list.front().name;
    for (const State& state : list)
        if (state.id == *m_stateId)
            m_stateName = state.name;
}

// An empty optional clears the date. No range is checked here; the limits are those given to the
// dialog in pickDateOfBirth().
void EditProfileScreen::setDateOfBirth(std::optional<QDate> date)
{
    m_dateOfBirth = date;
    render();
}

void EditProfileScreen::chooseCountry(const Country& country)
{
    m_countryId = country.id;
    m_countryName = country.name;
    // The state is dropped before watchStates(), which ends in resolveStateName() and would
    // otherwise look for the old id among the new country's states.
    m_stateId.reset();
    m_stateName.clear();
    watchStates();
    render();
}

void EditProfileScreen::chooseState(const State& state)
{
    m_stateId = state.id;
    // With the name set here, resolveStateName() leaves it alone when the list is delivered again.
    m_stateName = state.name;
    render();
}

// Returns what the row shows, so without a date this is the "optional" placeholder. Likewise, the
// country and state versions below can return a prompt, "…" or an error message.
QString EditProfileScreen::dateText() const
{
    return m_date->text();
}

QString EditProfileScreen::countryText() const
{
    return m_country->text();
}

QString EditProfileScreen::stateText() const
{
    return m_state->text();
}

// Brings labels, tap handlers, the flag and the Save button in line with the members. It can be
// called any number of times and does not touch the name fields, so a list that arrives while the
// user types disturbs nothing.
void EditProfileScreen::render()
{
    const DeskTextStyle value(14, 400);
    const DeskTextStyle muted(14, 400, DeskTextTone::muted);
    m_date->setText(m_dateOfBirth ? m_dateOfBirth->toString(QStringLiteral("dd/MM/yyyy"))
                                  : text(QStringLiteral("optional")));
    m_date->setTextStyle(m_dateOfBirth ? value : muted);
    m_clearDate->setVisible(m_dateOfBirth.has_value());

    // takeAt() hands over only the layout item, or null when there is none, and the flag widget
    // itself is deleted on the next line. That search is limited to direct children because
    // deleting a widget also deletes its own children, which must not be deleted twice.
    delete m_countryFlagBox->layout()->takeAt(0);
    qDeleteAll(m_countryFlagBox->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    if (m_countries.isLoading()) {
        m_country->setText(QStringLiteral("…"));
        m_country->setTextStyle(muted);
        // Without a list there is nothing to choose from, so the row loses its tap handler until a
        // later render() finds one.
        m_countryRow->setOnTap({});
    } else if (m_countries.hasError()) {
        m_country->setText(m_countries.errorMessage());
        m_country->setTextStyle(muted);
        m_countryRow->setOnTap({});
    } else {
        // Both parts are needed: an id whose name is not resolved yet still shows the prompt in
        // the muted style.
        const bool chosen = m_countryId && !m_countryName.isEmpty();
        m_country->setText(chosen ? m_countryName : text(QStringLiteral("select_your_country")));
        m_country->setTextStyle(chosen ? value : muted);
        if (chosen) {
            for (const Country& country : m_countries.value())
                if (country.id == *m_countryId)
                    m_countryFlagBox->layout()->addWidget(new CountryFlagIcon(country.code, 20));
        }
        m_countryRow->setOnTap([this] { startDetached(showCountryPicker()); });
    }
    // A hidden widget takes no room in a layout, so without a flag the country name is not
    // indented by an empty box.
    m_countryFlagBox->setVisible(!m_countryFlagBox->findChildren<QWidget*>().isEmpty());

    m_stateRow->setVisible(m_countryId.has_value());
    if (m_states.isLoading()) {
        m_state->setText(QStringLiteral("…"));
        m_state->setTextStyle(muted);
        m_stateRow->setOnTap({});
    } else if (m_states.hasError()) {
        m_state->setText(m_states.errorMessage());
        m_state->setTextStyle(muted);
        m_stateRow->setOnTap({});
    } else {
        const bool chosen = m_stateId && !m_stateName.isEmpty();
        m_state->setText(chosen ? m_stateName : text(QStringLiteral("select_your_state")));
        m_state->setTextStyle(chosen ? value : muted);
        m_stateRow->setOnTap([this] { startDetached(showStatePicker()); });
    }
    // Emptying the handler blocks a second press during a save. saveChanges() checks m_saving too,
    // since it is public and can be called without the button.
    if (m_saving)
        m_save->setOnPressed({});
    else
        m_save->setOnPressed([this] { startDetached(saveChanges()); });
    m_save->setLabel(m_saving ? QStringLiteral("…") : text(QStringLiteral("save")));
}

// Offers birth years from 100 to 18 years back and opens on the held date, or on 1 January 25
// years ago. In 2030 that is 1 January 1930 to 31 December 2012, opening on 1 January 2005.
QCoro::Task<void> EditProfileScreen::pickDateOfBirth()
{
    QPointer<EditProfileScreen> guard(this);
    const int year = QDate::currentDate().year();
    const QDate initial = m_dateOfBirth.value_or(QDate(year - 25, 1, 1));
    std::function<QWidget*()> builder = [guard, initial, year] {
        return new CustomDatePickerDialog({.initialDate = initial,
                                           .firstDate = QDate(year - 100, 1, 1),
                                           .lastDate = QDate(year - 18, 12, 31),
                                           .onDateSelected = [guard](const QDate& date) {
                                               if (guard)
                                                   guard->setDateOfBirth(date);
                                           }});
    };
    // Nothing is taken from the awaited result; the date comes through onDateSelected, which
    // checks the guard because the screen may be gone by then.
    co_await showAppDialog(std::move(builder), this);
}

QCoro::Task<void> EditProfileScreen::showCountryPicker()
{
    if (!m_countries.hasValue())
        co_return;
    QPointer<EditProfileScreen> guard(this);
    // A copy, because the listener may replace m_countries while the sheet is open. The entries
    // and the lookup after the wait then use the same list.
    const QList<Country> countries = m_countries.value();
    QList<ChoiceSheet::Entry> entries;
    for (const Country& country : countries)
        entries.append({country.id, country.name, country.code});
    const QString title = text(QStringLiteral("country"));
    const QString done = text(QStringLiteral("done"));
    const std::optional<qint64> held = m_countryId;
    // Captures only local copies and not the screen, so building the sheet does not depend on the
    // members.
    std::function<QWidget*()> builder = [=] { return new ChoiceSheet(title, entries, held, done); };
    const std::optional<qint64> chosen = co_await showZelkSheet<qint64>(std::move(builder), this);
    // The guard is tested before a member is touched. A sheet that ends without a value leaves the
    // form as it was.
    if (!guard || !chosen)
        co_return;
    for (const Country& country : countries)
        if (country.id == *chosen)
            chooseCountry(country);
}

QCoro::Task<void> EditProfileScreen::showStatePicker()
{
    if (!m_states.hasValue())
        co_return;
    QPointer<EditProfileScreen> guard(this);
    // Copied for the same reason as the countries: m_states is replaced when the country changes
    // or its list is delivered again.
    const QList<State> states = m_states.value();
    QList<ChoiceSheet::Entry> entries;
    for (const State& state : states)
        entries.append({state.id, state.name, {}});
    const QString title = text(QStringLiteral("state"));
    const QString done = text(QStringLiteral("done"));
    const std::optional<qint64> held = m_stateId;
    std::function<QWidget*()> builder = [=] { return new ChoiceSheet(title, entries, held, done); };
    const std::optional<qint64> chosen = co_await showZelkSheet<qint64>(std::move(builder), this);
    if (!guard || !chosen)
        co_return;
    for (const State& state : states)
        if (state.id == *chosen)
            chooseState(state);
}

// Checks the form, then sends the names and date, and after that answer the location. An exception
// from either request shows its message and leaves the form open with its input, and a further
// press sends both again.
QCoro::Task<void> EditProfileScreen::saveChanges()
{
    if (m_saving)
        co_return;
    const bool fr = isFrench();
    const std::optional<User> user = ProviderContainer::current().read(userProfileProvider).user;
    if (!user)
        co_return;
    // A name of spaces only counts as missing. The last name has no such check, as it is optional.
    const QString firstName = m_firstName->text().trimmed();
    if (firstName.isEmpty()) {
        ZelkSnackBar::show(this, fr ? QStringLiteral("Le prénom est obligatoire.")
                                    : QStringLiteral("First name is required."));
        co_return;
    }
    QPointer<EditProfileScreen> guard(this);
    // Copied before the first wait, so both requests send what the form held when Save was
    // pressed, and neither needs the screen to be alive.
    const QString lastName = m_lastName->text();
    const std::optional<QDate> dateOfBirth = m_dateOfBirth;
    const std::optional<qint64> countryId = m_countryId;
    const std::optional<qint64> stateId = m_stateId;
    m_saving = true;
    render();
    // Taken for this user before the first request, so that the check after the answers is made
    // against the session the save began in.
    const CapturedSession session(user->id);
    try {
        ProviderContainer& container = ProviderContainer::current();
        AuthService account(container.read(dioProvider), container.read(apiUrlProvider));
        co_await account.updateProfile(user->id, firstName, lastName, dateOfBirth);
        const User located = co_await account.updateLocation(user->id, countryId, stateId);
        // Nothing of an answer that comes after the session ended is kept. An
        // empty token in the answer is no reason to drop the stored session.
        bool current = co_await session.isCurrent();
        if (current && located.accessToken && !located.accessToken->isEmpty()) {
            const QString newToken = *located.accessToken;
            // The result replaces the earlier check, so a session that ends between that check and
            // the storing is handled as ended too.
            current = co_await session.saveAccessToken(newToken);
        }
        // For an ended session no message is shown and the profile is not invalidated; the form is
        // only unlocked.
        if (!current) {
            if (guard) {
                m_saving = false;
                render();
            }
            co_return;
        }
        // Done outside the guard, so the profile is read again even when the screen was closed
        // during the save.
        ProviderContainer::current().invalidate(userProfileProvider);
        if (guard) {
            ZelkSnackBar::show(this,
                               fr ? QStringLiteral("Profil mis à jour") : QStringLiteral("Profile updated"),
                               ZelkSnackBar::Tone::Success);
            m_saving = false;
            close();
        }
        co_return;
    } catch (const std::exception& error) {
        if (guard)
            ZelkSnackBar::show(this, QString::fromUtf8(error.what()), ZelkSnackBar::Tone::Error);
    }
    // Reached only after an exception, since both ways through the try block return. It gives the
    // user the Save button back.
    if (guard) {
        m_saving = false;
        render();
    }
}
