#pragma once
// Every budget of the user, current and expired, grouped by the month it
// starts in, with a state and a year filter, overall figures for what the
// filters keep, and one card per budget telling how it ended or stands.
#include "core/providers/subscription.h"
#include "features/budget/models/budget_status.h"

#include <QWidget>
#include <optional>

class DeskPage;
class QComboBox;
class QVBoxLayout;

class BudgetHistoryScreen : public QWidget {
    Q_OBJECT
  public:
    enum class StateFilter { all, active, expired };
    enum class Shown { loading, error, empty, content };

    explicit BudgetHistoryScreen(QWidget* parent = nullptr);

    Shown shown() const { return m_shown; }
    QString errorMessage() const { return m_errorMessage; }
    QComboBox* stateSelector() const { return m_stateBox; }
    QComboBox* yearSelector() const { return m_yearBox; }
    // The four figures of the band (empty when it is hidden), the section
    // titles, and for each card its name, badge and percentage.
    QStringList statistics() const { return m_statistics; }
    QStringList sectionLabels() const { return m_sectionLabels; }
    QStringList cardNames() const { return m_cardNames; }
    QStringList cardBadges() const { return m_cardBadges; }
    QStringList cardAmounts() const { return m_cardAmounts; }

    void setStateFilter(StateFilter filter);
    // Empty for all years.
    void setYearFilter(const QString& year);
    // Retry and the refresh gesture: loads the list again, keeping what is shown meanwhile.
    void reload();

    // The pure parts, against `now`.
    static QList<BudgetStatus> filtered(const QList<BudgetStatus>& list, StateFilter state,
                                        const QString& year, const QDateTime& now);
    static QStringList availableYears(const QList<BudgetStatus>& list);
    static QString periodLabel(const QDateTime& start, const QString& languageCode);
    // Green up to 90 %, orange up to 100 %, red above.
    static QColor usageColor(double percent);
    static QPair<QColor, QString> categoryLook(const BudgetStatus& status);

  private:
    void follow();
    void render();
    void renderBody();
    QWidget* card(const BudgetStatus& status);

    DeskPage* m_page = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QComboBox* m_stateBox = nullptr;
    QComboBox* m_yearBox = nullptr;
    StateFilter m_state = StateFilter::all;
    QString m_year; // empty: all years
    bool m_reloading = false;
    Shown m_shown = Shown::loading;
    std::optional<QList<BudgetStatus>> m_list;
    QString m_errorMessage;
    QStringList m_statistics;
    QStringList m_sectionLabels;
    QStringList m_cardNames;
    QStringList m_cardBadges;
    QStringList m_cardAmounts;
    std::vector<Subscription> m_subscriptions;
};
