#pragma once
// The profile editor, in a sheet over the profile: first and last name, date
// of birth, country and region. Save sends the names and date, then the
// location, stores a new token when the answer carries one, drops the held
// profile so that it is read again, and closes.
#include "core/models/country.h"
#include "core/models/state.h"
#include "core/providers/async_value.h"
#include "core/providers/subscription.h"
#include "ui/kit/unsaved_input.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QWidget>
#include <optional>

class DeskButton;
class DeskLabel;
class DeskSettingsRow;
class QLineEdit;
class QAbstractButton;

class EditProfileScreen : public QWidget, public UnsavedInput {
    Q_OBJECT
  public:
    explicit EditProfileScreen(QWidget* parent = nullptr);
    ~EditProfileScreen() override;

    QCoro::Task<void> saveChanges();
    QCoro::Task<void> pickDateOfBirth();
    QCoro::Task<void> showCountryPicker();
    QCoro::Task<void> showStatePicker();

    // What the form holds.
    std::optional<QDate> dateOfBirth() const { return m_dateOfBirth; }
    void setDateOfBirth(std::optional<QDate> date);
    std::optional<qint64> countryId() const { return m_countryId; }
    std::optional<qint64> stateId() const { return m_stateId; }
    QString countryName() const { return m_countryName; }
    QString stateName() const { return m_stateName; }
    // Chooses a country (dropping the region) or a region, as the sheets do.
    void chooseCountry(const Country& country);
    void chooseState(const State& state);
    bool isSaving() const { return m_saving; }
    // Names, date, country or region changed from the profile's, and not saved.
    bool holdsUnsavedInput() const override;

    QLineEdit* firstNameField() const { return m_firstName; }
    QLineEdit* lastNameField() const { return m_lastName; }
    DeskButton* saveButton() const { return m_save; }
    DeskButton* cancelButton() const { return m_cancel; }
    QAbstractButton* clearDateButton() const { return m_clearDate; }
    DeskSettingsRow* countryRow() const { return m_countryRow; }
    DeskSettingsRow* stateRow() const { return m_stateRow; }
    // The text the date, country and region rows show.
    QString dateText() const;
    QString countryText() const;
    QString stateText() const;

  private:
    void fillFromProfile();
    void resolveCountryName();
    void resolveStateName();
    void watchStates();
    void render();
    bool isFrench() const;
    QString text(const QString& key) const;
    void close();
    QVariantList input() const;

    std::optional<QDate> m_dateOfBirth;
    std::optional<qint64> m_countryId;
    std::optional<qint64> m_stateId;
    QString m_countryName;
    QString m_stateName;
    bool m_saving = false;
    QVariantList m_openingInput;
    AsyncValue<QList<Country>> m_countries = AsyncValue<QList<Country>>::loading();
    AsyncValue<QList<State>> m_states = AsyncValue<QList<State>>::loading();
    std::optional<qint64> m_statesOf;

    QLineEdit* m_firstName;
    QLineEdit* m_lastName;
    DeskLabel* m_date;
    QAbstractButton* m_clearDate;
    DeskLabel* m_country;
    DeskLabel* m_state;
    QWidget* m_countryFlagBox;
    DeskSettingsRow* m_countryRow = nullptr;
    DeskSettingsRow* m_stateRow = nullptr;
    DeskButton* m_cancel;
    DeskButton* m_save;
    Subscription m_countriesSub;
    Subscription m_statesSub;
};
