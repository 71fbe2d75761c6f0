#pragma once
// The small kit every subscription view draws subscriptions with (in the
// status colours): the logo tile, the due pill, the amount bars, the card of one
// subscription and its loading placeholder. None of them keeps data of its
// own; the card follows the hide-amounts setting.
#include "core/models/category_visual.h"
#include "core/providers/subscription.h"
#include "features/subscriptions/models/detected_subscription.h"
#include "features/subscriptions/utils/subscription_status_color.h"
#include "ui/kit/desk_switch.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class DeskLabel;
class CategoryIcon;

// The subscription pages' switches: a little larger, on a cooler grey.
inline DeskSwitchLook subscriptionSwitchLook()
{
    return {.size = {44, 26}, .offLight = QColor(0xFFD1D5DB)};
}

// The category's visual (its photo first); for a group split off by
// description, the brand its label names when there is one.
CategoryVisual subscriptionVisual(const DetectedSubscription& subscription);

// The subscription's visual in a rounded square (never a circle).
class SubscriptionLogo : public QWidget {
    Q_OBJECT
  public:
    SubscriptionLogo(const DetectedSubscription& subscription, qreal size, QWidget* parent = nullptr);
    const CategoryVisual& visual() const;

  private:
    CategoryIcon* m_icon;
};

class DuePill : public QWidget {
    Q_OBJECT
  public:
    DuePill(const DetectedSubscription& subscription, const QString& languageCode, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_text;
    QColor m_color;
};

// A row of bars on one baseline, the newest (last) value emphasised.
class AmountBars : public QWidget {
    Q_OBJECT
  public:
    struct Spec {
        QList<double> values = {}; // oldest first
        QColor color = QColor(0xFF0A66C2);
        qreal maxHeight = 72;
        std::optional<qreal> barWidth = {}; // absent: the bars share the width
        qreal spacing = 6;
        QStringList labels = {}; // one per value, or none
    };

    explicit AmountBars(Spec spec, QWidget* parent = nullptr);

    // Each value's share of the maximum height.
    static QList<double> ratios(const QList<double>& values);
    const Spec& spec() const { return m_spec; }
    bool hasLabels() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    qreal labelHeight() const;
    Spec m_spec;
};

class SubscriptionCard : public QWidget {
    Q_OBJECT
  public:
    struct Spec {
        DetectedSubscription subscription;
        QString languageCode = QStringLiteral("fr");
        std::function<void()> onTap = {};
        qreal width = 160;
        bool maskAmounts = false; // masks whatever the setting says
        bool showBars = true;
    };

    explicit SubscriptionCard(Spec spec, QWidget* parent = nullptr);

    const DetectedSubscription& subscription() const { return m_spec.subscription; }
    QString nameText() const;
    QString amountText() const;
    DuePill* pill() const { return m_pill; }
    AmountBars* bars() const { return m_bars; }
    bool isDimmed() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void showAmount(bool hidden);

    Spec m_spec;
    DeskLabel* m_name;
    DeskLabel* m_amount;
    DuePill* m_pill;
    AmountBars* m_bars = nullptr;
    Subscription m_hideAmounts;
};

class SubscriptionCardSkeleton : public QWidget {
    Q_OBJECT
  public:
    explicit SubscriptionCardSkeleton(qreal width, QWidget* parent = nullptr);
};
