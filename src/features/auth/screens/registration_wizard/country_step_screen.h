#pragma once
// The country of residence, picked from the server's list in a sheet. The
// choice is the step's own until next writes its id into the registration form.
#include "core/models/country.h"
#include "core/providers/async_value.h"
#include "features/auth/widgets/registration_step.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

class CountryFlagIcon;
class QLabel;
class QPushButton;

class CountryStepScreen : public RegistrationStep {
    Q_OBJECT
  public:
    CountryStepScreen(std::function<void()> onNext, std::function<void()> onBack, QWidget* parent = nullptr);

    void handleNext();
    void showCountryPicker();
    // Chooses `country` as a tap in the picker does.
    void choose(const Country& country);
    std::optional<Country> chosen() const { return m_chosen; }
    // The field shown once the list has loaded, or null.
    QPushButton* countryField() const { return m_field; }

  private:
    QCoro::Task<void> runPicker(QList<Country> countries);
    void render();
    void retranslate() override;
    void restyle() override;

    std::function<void()> m_onNext;
    QWidget* m_slot;
    QWidget* m_shown = nullptr;
    QPushButton* m_field = nullptr;
    AsyncValue<QList<Country>> m_countries = AsyncValue<QList<Country>>::loading();
    std::optional<Country> m_chosen;
    Subscription m_countriesSub;
};
