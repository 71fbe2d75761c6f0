#pragma once
// One choice of the code set-up's first step: a rounded, bordered box with
// the icon in the accent blue, a title over a muted line of explanation and a
// chevron; the whole box reacts to a click.
#include "ui/kit/desk_hoverable.h"

class DeskLabel;

class MethodTile : public DeskHoverable {
    Q_OBJECT
  public:
    MethodTile(const QString& icon, std::function<void()> onTap, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& explanation);
    DeskLabel* titleLabel() const { return m_title; }
    DeskLabel* explanationLabel() const { return m_explanation; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    DeskLabel* m_title;
    DeskLabel* m_explanation;
};
