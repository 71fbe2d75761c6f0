#pragma once
// An amount already formatted, shown as it is, or masked whatever its length
// while the user hides amounts; screen readers then hear "Montant masqué" /
// "Amount hidden". It follows the hide-amounts switch, the language and, as
// every desk label, the theme. Where it does not fit it is drawn smaller, then
// on two lines, before it is ever cut (DeskLabel::setShrinkToFit).
#include "core/providers/subscription.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/spoken_amount.h"

class AmountText : public DeskLabel {
    Q_OBJECT
  public:
    AmountText(const QString& text, const DeskTextStyle& style, QWidget* parent = nullptr);

    void setAmount(const QString& text);
    QString amount() const { return m_amount; }
    // What shows while amounts are hidden: six bullets unless a view writes
    // its mask its own way ("•••• MGA", "−•••••• MGA").
    void setMask(const QString& mask);
    void setAmount(const QString& text, const QString& mask);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void render(bool hidden);
    QString m_amount;
    QString m_mask;
    bool m_hidden = false;
    Subscription m_subscription;
};
