#pragma once
// The small kit every goal view draws goals with, in the goal's colours: its
// icon badge, the linear and circular progress, the feasibility label, the
// card of the goals list with its placeholder, the list's section header, the
// frame of goal sheets and a wallet's logo inside goal views.
#include "core/providers/subscription.h"
#include "features/goals/models/goal.h"
#include "features/goals/utils/goal_colors.h"

#include <QWidget>
#include <functional>
#include <optional>

class DeskLabel;
class QVariantAnimation;
class QVBoxLayout;

class GoalBadge : public QWidget {
    Q_OBJECT
  public:
    // Without a colour the kind's colour serves, never the gold.
    GoalBadge(std::optional<QString> iconKey, GoalKind kind, qreal size, std::optional<QColor> color = {},
              QWidget* parent = nullptr);
    static GoalBadge* of(const Goal& goal, qreal size);

    QColor color() const { return m_color; }
    QString glyph() const { return m_glyph; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_glyph;
    QColor m_color;
    qreal m_size;
};

class GoalProgressBar : public QWidget {
    Q_OBJECT
  public:
    GoalProgressBar(double progress, QColor color, qreal height, QWidget* parent = nullptr);
    // Moves from the value shown to the new one over 700 ms.
    void setProgress(double progress);
    double progress() const { return m_target; }
    // The fill's share of the width: 0, or at least 0.02.
    double shownFraction() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double m_target;
    double m_shown;
    QColor m_color;
    qreal m_height;
    QVariantAnimation* m_animation;
};

class GoalProgressRing : public QWidget {
    Q_OBJECT
  public:
    GoalProgressRing(double progress, QColor color, qreal size, qreal stroke, QWidget* content = nullptr,
                     QWidget* parent = nullptr);
    void setProgress(double progress);
    double progress() const { return m_target; }
    // The arc's share of the turn: 0, or at least 0.012.
    double arcFraction() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double m_target;
    double m_shown;
    QColor m_color;
    qreal m_stroke;
    QVariantAnimation* m_animation;
};

class FeasibilityChip : public QWidget {
    Q_OBJECT
  public:
    FeasibilityChip(GoalFeasibility feasibility, const QString& languageCode, bool compact,
                    QWidget* parent = nullptr);
    QString label() const { return m_label; }
    QColor color() const { return m_color; }
    static QString labelFor(GoalFeasibility feasibility, const QString& languageCode);
    static QColor colorFor(GoalFeasibility feasibility);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    GoalFeasibility m_feasibility;
    QString m_label;
    QString m_icon;
    QColor m_color;
    bool m_compact;
};

// The feasibility known without the server, else the goal's plan (which
// placing the badge fetches); nothing for an archived goal, a pill while unknown.
class GoalFeasibilityBadge : public QWidget {
    Q_OBJECT
  public:
    GoalFeasibilityBadge(const Goal& goal, const QString& languageCode, bool compact,
                         QWidget* parent = nullptr);
    // The chip shown, or null (empty or placeholder).
    FeasibilityChip* chip() const { return m_chip; }

  private:
    void show(std::optional<GoalFeasibility> feasibility);

    QString m_language;
    bool m_compact;
    QVBoxLayout* m_layout;
    FeasibilityChip* m_chip = nullptr;
    Subscription m_plan;
};

class GoalCard : public QWidget {
    Q_OBJECT
  public:
    GoalCard(const Goal& goal, const QString& languageCode, std::function<void()> onTap,
             QWidget* parent = nullptr);
    const Goal& goal() const { return m_goal; }
    // The reserved / target line as shown.
    QString amountLine() const;
    QString percentText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void showAmounts(bool hidden);

    Goal m_goal;
    std::function<void()> m_onTap;
    DeskLabel* m_amounts;
    DeskLabel* m_percent;
    Subscription m_hideAmounts;
};

class GoalCardSkeleton : public QWidget {
    Q_OBJECT
  public:
    explicit GoalCardSkeleton(QWidget* parent = nullptr);
};

class GoalSectionHeader : public QWidget {
    Q_OBJECT
  public:
    GoalSectionHeader(const QString& title, int count, QColor dot, std::optional<bool> expanded = {},
                      std::function<void()> onTap = {}, QWidget* parent = nullptr);
    bool hasArrow() const { return m_expanded.has_value(); }
    QString title() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QColor m_dot;
    std::optional<bool> m_expanded;
    std::function<void()> m_onTap;
    DeskLabel* m_title;
};

// A wallet's logo in goal views: the packaged image named by the icon text,
// else the server's logo, else a blue wallet square; names that are not plain
// asset names go straight to the fallback.
class GoalWalletLogo : public QWidget {
    Q_OBJECT
  public:
    GoalWalletLogo(const std::optional<QString>& icon, qreal size, QWidget* parent = nullptr);
    // The packaged images tried, in order.
    static QStringList candidates(const std::optional<QString>& icon);
    bool showsPackagedImage() const { return !m_image.isNull(); }
    bool showsFallbackOnly() const { return m_fallbackOnly; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage m_image;
    bool m_fallbackOnly = false;
    qreal m_size;
};

// A blue rounded square with a wallet glyph.
class GoalWalletFallback : public QWidget {
    Q_OBJECT
  public:
    explicit GoalWalletFallback(qreal size, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
