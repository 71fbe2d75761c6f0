#pragma once
// The screen of "/language-selection": the user picks French or English; the
// choice takes effect on continue, which hands back to the splash chain.
#include "core/localization/app_language.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <optional>

class ProgressSpinner;
class QPushButton;
class Router;

class LanguageSelectionScreen : public QWidget {
    Q_OBJECT
  public:
    explicit LanguageSelectionScreen(Router& router, QWidget* parent = nullptr);

    std::optional<AppLanguage> selected() const { return m_selected; }
    QPushButton* card(AppLanguage language) const;
    QPushButton* continueButton() const { return m_continue; }
    bool isBusy() const { return m_busy; }

  private:
    void select(AppLanguage language);
    QCoro::Task<void> confirm();
    void applyLook(bool dark);
    void refresh();

    Router& m_router;
    std::optional<AppLanguage> m_selected;
    bool m_busy = false;
    QPushButton* m_french;
    QPushButton* m_english;
    QPushButton* m_continue;
    ProgressSpinner* m_busyRing;
};
