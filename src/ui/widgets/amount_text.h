#pragma once
// An amount already formatted, shown as it is, or as six bullets whatever its
// length while the user hides amounts (screen readers then hear "Montant
// masqué" / "Amount hidden"). It follows the hide-amounts switch.
#include "core/providers/subscription.h"
#include "ui/theme/app_theme.h"

#include <QLabel>

class AmountText : public QLabel {
    Q_OBJECT
  public:
    AmountText(const QString& text, const TextStyle& style, QWidget* parent = nullptr);

    void setAmount(const QString& text);
    QString amount() const { return m_amount; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void render(bool hidden);
    QString m_amount;
    bool m_hidden = false;
    Subscription m_subscription;
};
