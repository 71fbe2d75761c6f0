#pragma once
// The assistant's recap of a period drawn inside its bubble: header, the three
// totals as bars with their change, the net, the categories and a few facts.
// It follows the hide-amounts switch.
#include "core/providers/subscription.h"

#include <QJsonObject>
#include <QWidget>
#include <optional>

class QVBoxLayout;

class RecapCard : public QWidget {
    Q_OBJECT
  public:
    RecapCard(QJsonObject data, bool french, QWidget* parent = nullptr);

    // True when the map is a recap this card knows: "v" the number 1 and an object "totals".
    static bool canShow(const std::optional<QJsonObject>& data);
    // The amount in the CLDR decimal form of fr_FR or en_US, with two digits
    // when it has cents and none when it is whole, whatever the currency.
    static QString money(double amount, const QString& devise, bool french);
    // The change in percent rounded half away from zero; none without a previous amount above 0.
    static std::optional<int> change(double current, double previous);
    // "+25 %", "-25 %", "0 %" (no blank before % in English).
    static QString changeText(int change, bool french);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void rebuild();
    void fitColumns();
    void fitHeight();

    QJsonObject m_data;
    bool m_french;
    QVBoxLayout* m_layout;
    Subscription m_hideSubscription;
};
