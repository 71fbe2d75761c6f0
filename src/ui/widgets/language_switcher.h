#pragma once
// The language menu of the onboarding screen: a globe button whose menu lists
// English and Français, the current one checked. Choosing one switches the
// whole application at once and, while a user is signed in, tells the server
// (a failure there changes nothing and shows nothing).
#include "core/localization/app_language.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QPointer>

class DeskMenuPopup;

class LanguageSwitcher : public QAbstractButton {
    Q_OBJECT
  public:
    explicit LanguageSwitcher(QColor iconColor = Qt::white, QWidget* parent = nullptr);

    // The language's own name: "English", "Français".
    static QString displayName(AppLanguage language);
    // Switches to `language` and sends it for the signed-in user.
    static QCoro::Task<void> choose(AppLanguage language);

    DeskMenuPopup* openMenu();
    DeskMenuPopup* popup() const { return m_popup; }

    QSize sizeHint() const override { return {40, 40}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_iconColor;
    QPointer<DeskMenuPopup> m_popup;
};
