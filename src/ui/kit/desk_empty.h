#pragma once
// The empty state of a desk page: a panel with a muted icon, a title, and
// when given a hint and an action button.
#include "ui/kit/glass_panel.h"

class DeskButton;
class DeskLabel;

class DeskEmpty : public GlassPanel {
    Q_OBJECT
  public:
    struct Spec {
        QString icon = {};
        QString title = {};
        QString hint = {};            // empty: none
        DeskButton* action = nullptr; // taken over by the panel
    };

    explicit DeskEmpty(Spec spec, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& hint);
    DeskLabel* titleLabel() const { return m_title; }
    DeskLabel* hintLabel() const { return m_hint; }
    DeskButton* action() const { return m_action; }

  private:
    DeskLabel* m_title;
    DeskLabel* m_hint = nullptr;
    DeskButton* m_action;
};
