#pragma once
// The page of one help guide: its icon, title and summary, the show-me button
// when the guide has an action, then one card per section with its
// paragraphs, list items and tips. Embedded in the help center it has no
// title bar of its own.
#include "features/tutorial/models/help_guide.h"

#include <QWidget>

class QPushButton;

class HelpGuideScreen : public QWidget {
    Q_OBJECT
  public:
    HelpGuideScreen(HelpGuide guide, bool embedded, QWidget* parent = nullptr);

    const HelpGuide& guide() const { return m_guide; }
    // Null when the guide has no action.
    QPushButton* showMeButton() const { return m_showMe; }
    // Every text shown, top to bottom (markers included), for tests and screen readers.
    QStringList texts() const;

  private:
    QWidget* buildSection(const HelpSection& section, bool french);

    HelpGuide m_guide;
    QPushButton* m_showMe = nullptr;
    QStringList m_texts;
};
