#pragma once
// The language picker of the profile: a title with a close button, then
// English and Français, the language current when it opened carrying a check
// and taking the keyboard's focus. A click, or Enter or Space on the row the
// arrows reached, closes the sheet with the chosen language.
#include "core/localization/app_language.h"

#include <QWidget>

class DeskWindowHeader;

class LanguagePickerSheet : public QWidget {
    Q_OBJECT
  public:
    explicit LanguagePickerSheet(AppLanguage current, QWidget* parent = nullptr);

    // The row of `language` (its object name is "language-en" or "language-fr").
    QWidget* row(AppLanguage language) const;
    // Whether the row of `language` carries the check.
    bool isChecked(AppLanguage language) const { return language == m_current; }
    DeskWindowHeader* header() const { return m_header; }

  private:
    AppLanguage m_current;
    DeskWindowHeader* m_header;
    QWidget* m_english = nullptr;
    QWidget* m_french = nullptr;
};
