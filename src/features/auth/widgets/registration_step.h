#pragma once
// What the registration steps and their pushed pages share: the entry look,
// an app bar with the back arrow, an optional progress bar, a column of at
// most 480 px with the title, the subtitle and the step's content, the
// "your data explained" link, and the button row (an outlined back button
// beside the filled next button, or the next button alone).
#include "core/providers/subscription.h"

#include <QWidget>
#include <optional>

class EntryButton;
class EntryTheme;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
struct EntryPalette;

class RegistrationStep : public QWidget {
    Q_OBJECT
  public:
    enum class Buttons { None, NextOnly, BackAndNext };

    QString title() const;
    EntryButton* nextButton() const { return m_next; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* privacyLink() const { return m_privacy; }

  protected:
    RegistrationStep(const QString& objectName, Buttons buttons, bool withPrivacyLink,
                     std::optional<qreal> progress, QWidget* parent);

    // The rows under the subtitle; the step adds its content here.
    QVBoxLayout* body() const { return m_body; }
    void setTitles(const QString& title, const QString& subtitle);
    // The back and next buttons as the host's flags say: disabled while submitting,
    // the next button with its spinner then.
    void setButtonsState(bool nextEnabled, bool backEnabled, bool busy);

    bool isFrench() const;
    QString languageCode() const;
    QString text(const QString& key) const;
    const EntryPalette& entryPalette() const;
    EntryTheme* theme() const { return m_theme; }

    virtual void retranslate() = 0;
    virtual void restyle();
    // Calls retranslate and restyle now, and again at every change of language or look.
    void follow();

  private:
    EntryTheme* m_theme;
    QProgressBar* m_progress = nullptr;
    QLabel* m_title;
    QLabel* m_subtitle;
    QVBoxLayout* m_body;
    QPushButton* m_privacy = nullptr;
    QPushButton* m_back = nullptr;
    EntryButton* m_next = nullptr;
    Subscription m_language;
};
