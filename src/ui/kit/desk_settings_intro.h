#pragma once
// The introduction of a settings page: an accent-tinted 44 px tile with the
// icon, then the title (with a status pill after it when given) and a muted
// explanation under it; 20 px below.
#include <QWidget>

class DeskLabel;
class DeskStatusPill;

class DeskSettingsIntro : public QWidget {
    Q_OBJECT
  public:
    struct Spec {
        QString icon = {};
        QString title = {};
        QString text = {};
        DeskStatusPill* pill = nullptr; // taken over
    };

    explicit DeskSettingsIntro(Spec spec, QWidget* parent = nullptr);

    static QColor tileFill(bool dark);
    void setTexts(const QString& title, const QString& text);
    DeskLabel* titleLabel() const { return m_title; }
    DeskLabel* textLabel() const { return m_text; }
    DeskStatusPill* pill() const { return m_pill; }

  private:
    DeskLabel* m_title;
    DeskLabel* m_text;
    DeskStatusPill* m_pill;
};
