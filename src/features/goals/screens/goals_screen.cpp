#include "features/goals/screens/goals_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/goals/providers/goals_providers.h"
#include "features/goals/screens/goal_form_screen.h"
#include "features/goals/screens/goal_navigation.h"
#include "features/goals/utils/goal_format.h"
#include "features/goals/widgets/goal_ui.h"
#include "features/goals/widgets/goal_widgets.h"
#include "features/tutorial/goals_tutorial_keys.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using namespace GoalUi;

namespace {
const QColor kInProgressDot{0xFF0A66C2};
const QColor kArchivedDot{0xFF8E8E93};

// The teal card of the summary.
class SummaryCard : public QWidget {
  public:
    SummaryCard() { setObjectName(QStringLiteral("goalsSummary")); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, QColor(0xFF14B8A6));
        gradient.setColorAt(1, QColor(0xFF0F766E));
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 22, 22);
        painter.fillPath(path, gradient);
    }
};

// A white pill on the summary card.
DeskLabel* pill(const QString& text)
{
    auto* label = new DeskLabel(text, DeskTextStyle(12.5, 700, DeskTextTone::text, Qt::white));
    label->setObjectName(QStringLiteral("summaryPill"));
    label->setContentsMargins(10, 4, 10, 4);
    label->setAutoFillBackground(false);
    label->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.18); border-radius: 12px;"));
    return label;
}

// One example card of the empty view; it does nothing when clicked.
QWidget* exampleCard(const QString& icon, GoalKind kind, double progress, const QString& title,
                     const QString& subtitle)
{
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("exampleGoal"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new GoalBadge(icon, kind, 40));
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(new DeskLabel(title, DeskTextStyle(14, 700)));
    column->addWidget(new GoalProgressBar(progress, goalKindColor(kind), 6));
    column->addWidget(new DeskLabel(subtitle, DeskTextStyle(12, 400, DeskTextTone::muted)));
    row->addLayout(column, 1);
    return card;
}

QWidget* column(QList<QWidget*> children, int spacing = 10)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child);
    return box;
}

QCoro::Task<void> refreshGoals()
{
    invalidateGoalPlans();
    co_await ProviderContainer::current().notifier(goalsProvider)->refresh();
}
} // namespace

GoalsScreen::GoalsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("goalsScreen"));
    auto* refreshButton = new DeskIconButton(QStringLiteral("refresh"), QString(), [this] { refresh(); });
    refreshButton->setObjectName(QStringLiteral("refreshGoals"));
    m_newGoal = new DeskButton(
        {.icon = QStringLiteral("add"), .onPressed = [this] { openCreate(); }, .primary = true});
    m_newGoal->setObjectName(QStringLiteral("newGoalButton"));
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("goalsBody"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(12);
    m_page = new DeskPage({.actions = {refreshButton, m_newGoal}, .children = {m_body}, .maxWidth = 900});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    ProviderContainer& container = ProviderContainer::current();
    m_goals =
        container.listen(goalsProvider, [this](const GoalsState&, const GoalsState&) { scheduleRender(); });
    m_language =
        container.listen(localizationProvider, [this](AppLanguage, AppLanguage) { scheduleRender(); });
    m_hideAmounts = container.listen(hideAmountsProvider, [this](bool, bool) { scheduleRender(); });
    render();
}

GoalsScreen::~GoalsScreen()
{
    GoalsTutorialKeys::listOwner.release(this);
}

QString GoalsScreen::language() const
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

void GoalsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_ownsKeys = GoalsTutorialKeys::listOwner.claim(this);
    if (m_ownsKeys)
        scheduleRender();
    QPointer<GoalsScreen> guard(this);
    QTimer::singleShot(0, this, [guard] {
        if (!guard)
            return;
        startDetached(
            ProviderContainer::current().notifier(goalsProvider)->ensureLoaded(std::chrono::milliseconds(0)));
        if (!guard->m_ownsKeys)
            return;
        if (const std::optional<TutorialTour> tour = tutorialTourById(QStringLiteral("goals")))
            startDetached(TutorialService::instance().maybeShow(guard, *tour));
    });
}

void GoalsScreen::refresh()
{
    startDetached(refreshGoals());
}

void GoalsScreen::openCreate()
{
    startDetached(GoalFormScreen::open(this, std::nullopt));
}

void GoalsScreen::openGoal(qint64 goalId)
{
    pushGoalDetailPage(goalId);
}

void GoalsScreen::render()
{
    const GoalsState state = ProviderContainer::current().read(goalsProvider);
    const bool french = isFrench(language());
    m_page->setTitle(pick(french, "Objectifs", "Goals"));
    m_newGoal->setLabel(pick(french, "Nouvel objectif", "New goal"));
    m_newGoal->setVisible(!state.goals.isEmpty());
    m_newGoal->setObjectName(m_ownsKeys && !state.goals.isEmpty() ? GoalsTutorialKeys::addButton
                                                                  : QStringLiteral("newGoalButton"));
    clearLayout(m_bodyLayout);

    if (!state.hasLoaded) {
        m_bodyLayout->addWidget(loadingView());
        showNewChildren(m_body);
        return;
    }
    if (state.goals.isEmpty()) {
        m_bodyLayout->addWidget(state.error ? errorView(state) : emptyView());
        showNewChildren(m_body);
        return;
    }

    QWidget* header = summaryHeader(state);
    if (m_ownsKeys)
        header->setObjectName(GoalsTutorialKeys::header);
    m_bodyLayout->addWidget(header);

    const QString code = language();
    const QList<Goal> active = state.active();
    const QList<Goal> achieved = state.achieved();
    const QList<Goal> archived = state.archived();
    const std::optional<qint64> tourCard = !active.isEmpty()     ? std::optional<qint64>(active.first().id)
                                           : !achieved.isEmpty() ? std::optional<qint64>(achieved.first().id)
                                                                 : std::nullopt;
    const auto addCards = [&](const QList<Goal>& goals) {
        for (const Goal& goal : goals) {
            const qint64 id = goal.id;
            auto* card = new GoalCard(goal, code, [this, id] { openGoal(id); });
            if (m_ownsKeys && tourCard == id && (goal.status != GoalStatus::Archived))
                card->setObjectName(GoalsTutorialKeys::card);
            m_bodyLayout->addWidget(card);
        }
    };

    if (active.isEmpty()) {
        auto* hint = new QWidget;
        hint->setObjectName(QStringLiteral("noActiveHint"));
        auto* row = new QHBoxLayout(hint);
        row->setContentsMargins(4, 4, 4, 4);
        row->addWidget(new DeskLabel(pick(french, "Aucun objectif en cours.", "No goal in progress."),
                                     DeskTextStyle(14, 400, DeskTextTone::muted)));
        auto* link = new DeskButton(
            {.label = pick(french, "En créer un", "Create one"), .onPressed = [this] { openCreate(); }});
        link->setObjectName(QStringLiteral("createOneLink"));
        row->addWidget(link);
        row->addStretch(1);
        m_bodyLayout->addWidget(hint);
    } else {
        m_bodyLayout->addWidget(new GoalSectionHeader(pick(french, "En cours", "In progress"),
                                                      int(active.size()), kInProgressDot));
        addCards(active);
    }
    if (!achieved.isEmpty()) {
        m_bodyLayout->addWidget(new GoalSectionHeader(
            pick(french, "Atteints", "Achieved"), int(achieved.size()), kGold, m_achievedExpanded, [this] {
                m_achievedExpanded = !m_achievedExpanded;
                scheduleRender();
            }));
        if (m_achievedExpanded)
            addCards(achieved);
    }
    if (!archived.isEmpty()) {
        m_bodyLayout->addWidget(new GoalSectionHeader(pick(french, "Archivés", "Archived"),
                                                      int(archived.size()), kArchivedDot, m_archivedExpanded,
                                                      [this] {
                                                          m_archivedExpanded = !m_archivedExpanded;
                                                          scheduleRender();
                                                      }));
        if (m_archivedExpanded)
            addCards(archived);
    }
    showNewChildren(m_body);
}

QWidget* GoalsScreen::summaryHeader(const GoalsState& state)
{
    const bool french = isFrench(language());
    const bool hidden = ProviderContainer::current().read(hideAmountsProvider);
    const QList<QPair<QString, double>> byDevise = state.reservedByDevise();
    QString main = QStringLiteral("MGA");
    const bool hasMga = std::any_of(byDevise.begin(), byDevise.end(),
                                    [](const QPair<QString, double>& e) { return e.first == u"MGA"; });
    if (!hasMga && !byDevise.isEmpty())
        main = byDevise.first().first;
    double mainAmount = 0;
    for (const auto& [devise, amount] : byDevise) {
        if (devise == main)
            mainAmount = amount;
    }

    auto* card = new SummaryCard;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(6);
    const QColor white(Qt::white);
    layout->addWidget(new DeskLabel(pick(french, "Mis de côté", "Set aside"),
                                    DeskTextStyle(13, 600, DeskTextTone::text, withAlpha(white, 0.85))));
    auto* amount = new DeskLabel(hidden ? kAmountMask : formatGoalAmount(mainAmount, main),
                                 DeskTextStyle(30, 800, DeskTextTone::text, white));
    amount->setObjectName(QStringLiteral("summaryAmount"));
    layout->addWidget(amount);
    for (const auto& [devise, value] : byDevise) {
        if (devise == main)
            continue;
        auto* other = new DeskLabel(
            QStringLiteral("+ ") + (hidden ? kAmountMask : formatGoalNumber(value, devise) + u' ' + devise),
            DeskTextStyle(14, 600, DeskTextTone::text, withAlpha(white, 0.9)));
        other->setObjectName(QStringLiteral("summaryOtherCurrency"));
        layout->addWidget(other);
    }

    const QList<Goal> active = state.active();
    double target = 0;
    double allocated = 0;
    for (const Goal& goal : active) {
        if (goal.devise != main)
            continue;
        target += goal.targetAmount;
        allocated += goal.allocated;
    }
    if (target > 0) {
        const double ratio = std::clamp(allocated / target, 0.0, 1.0);
        auto* bar = new GoalProgressBar(ratio, white, 6);
        bar->setObjectName(QStringLiteral("summaryProgress"));
        layout->addSpacing(6);
        layout->addWidget(bar);
        auto* percent = new DeskLabel(
            formatPercent(ratio) + pick(french, " de vos objectifs en cours", " of your goals in progress"),
            DeskTextStyle(12.5, 600, DeskTextTone::text, withAlpha(white, 0.9)));
        percent->setObjectName(QStringLiteral("summaryPercent"));
        layout->addWidget(percent);
    }

    auto* pills = new QHBoxLayout;
    pills->setSpacing(8);
    pills->addWidget(pill(QString::number(active.size()) + pick(french, " en cours", " in progress")));
    const qsizetype achieved = state.achieved().size();
    if (achieved > 0) {
        QString text = QString::number(achieved);
        if (french)
            text += achieved >= 2 ? QStringLiteral(" atteints") : QStringLiteral(" atteint");
        else
            text += QStringLiteral(" achieved");
        pills->addWidget(pill(text));
    }
    pills->addStretch(1);
    layout->addSpacing(4);
    layout->addLayout(pills);
    return card;
}

QWidget* GoalsScreen::loadingView()
{
    auto* inner = column({new SkeletonBox(std::nullopt, 150, 22), new SkeletonLine(110, 14),
                          new GoalCardSkeleton, new GoalCardSkeleton, new GoalCardSkeleton},
                         12);
    auto* skeleton = new Skeleton(inner);
    skeleton->setObjectName(QStringLiteral("goalsLoading"));
    return skeleton;
}

QWidget* GoalsScreen::errorView(const GoalsState& state)
{
    const QString code = language();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("goalsError"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 40, 0, 40);
    layout->setSpacing(12);
    auto* icon = new DeskGlyph(QStringLiteral("cloud_off"), 40, DeskTextTone::danger, 48);
    icon->setColor(kRed);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto* message = new DeskLabel(goalErrorMessage(state.error, code), DeskTextStyle(14, 500));
    message->setObjectName(QStringLiteral("goalsErrorText"));
    message->setWrap(true);
    message->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(message);
    auto* retry = new DeskButton({.label = pick(isFrench(code), "Réessayer", "Retry"),
                                  .icon = QStringLiteral("refresh"),
                                  .onPressed = [this] { refresh(); }});
    retry->setObjectName(QStringLiteral("goalsRetry"));
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    return box;
}

QWidget* GoalsScreen::emptyView()
{
    const bool french = isFrench(language());
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("goalsEmpty"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 24, 0, 24);
    layout->setSpacing(12);
    auto* badge = new GoalBadge(QStringLiteral("flag"), GoalKind::Savings, 64, kTeal);
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    auto* title =
        new DeskLabel(pick(french, "Mettez de côté pour ce qui compte", "Set money aside for what matters"),
                      DeskTextStyle(20, 800));
    title->setObjectName(QStringLiteral("emptyTitle"));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(title);
    auto* text = new DeskLabel(
        pick(
            french,
            "Réservez une partie de vos portefeuilles pour un projet. L'argent ne bouge pas : Zelk le marque "
            "« réservé » et vous dit combien mettre de côté chaque mois.",
            "Reserve part of your wallets for a project. The money doesn't move: Zelk marks it “reserved” "
            "and "
            "tells you how much to set aside each month."),
        DeskTextStyle(14, 400, DeskTextTone::muted, {}, 0, 1.4));
    text->setWrap(true);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(text);
    layout->addWidget(
        exampleCard(QStringLiteral("computer"), GoalKind::Purchase, 0.66,
                    pick(french, "Moniteur 32 pouces", "32-inch monitor"),
                    pick(french, "600 000 / 900 000 MGA · mars 2027", "600,000 / 900,000 MGA · March 2027")));
    layout->addWidget(exampleCard(
        QStringLiteral("savings"), GoalKind::Savings, 0.33,
        pick(french, "Épargne juin 2027", "June 2027 savings"),
        pick(french, "1 000 000 / 3 000 000 MGA · juin 2027", "1,000,000 / 3,000,000 MGA · June 2027")));
    auto* create =
        new DeskButton({.label = pick(french, "Créer mon premier objectif", "Create my first goal"),
                        .icon = QStringLiteral("add"),
                        .onPressed = [this] { openCreate(); },
                        .primary = true});
    create->setObjectName(m_ownsKeys ? GoalsTutorialKeys::addButton : QStringLiteral("createFirstGoal"));
    layout->addWidget(create, 0, Qt::AlignHCenter);
    return box;
}
