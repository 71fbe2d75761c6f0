/*
 * Builds the goals page from the provider's state. render() sets the header texts and hands the
 * body to fillBody, which chooses between skeletons, a load error, an invitation to create a goal,
 * and the figures with their card grids. Opening a goal or the form goes through callbacks in
 * PlanningLinks that may be unset, so they are tested before a button or a click is wired to them.
 * The choice to show archived goals is a field, not widget state, so it outlives a rebuild of the
 * body.
 */
#include "features/planning/screens/desktop_goals_view.h"

#include "core/platform/crash_hooks.h"
#include "features/goals/providers/goals_providers.h"
#include "features/goals/utils/goal_colors.h"
#include "features/goals/utils/goal_format.h"
#include "features/planning/services/planning_links.h"
#include "features/planning/utils/planning_figures.h"
#include "features/planning/widgets/planning_kpi_strip.h"
#include "features/planning/widgets/planning_load_error.h"
#include "features/planning/widgets/planning_money.h"
#include "features/tutorial/goals_tutorial_keys.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_grid.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_section.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/desk_tile.h"
#include "ui/theme/app_theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>

using namespace PlanningFigures;

namespace {
// French adds the plural s from two up: 1 active and 2 achieved goals give "1 en cours · 2
// atteints". The English words stay the same for any count.
QString subtitleFor(const GoalsState& state, bool french)
{
    const qsizetype active = state.active().size();
    const qsizetype achieved = state.achieved().size();
    if (french)
        return QStringLiteral("%1 en cours · %2 atteint%3")
            .arg(active)
            .arg(achieved)
            .arg(achieved >= 2 ? "s" : "");
    return QStringLiteral("%1 active · %2 achieved").arg(active).arg(achieved);
}

// Uses nothing of the view, so the load can go on after the view is gone. The local keeps what
// notifier() returned in the coroutine's frame until the wait ends.
QCoro::Task<void> loadFresh()
{
    const auto goals = ProviderContainer::current().notifier(goalsProvider);
    co_await goals->ensureLoaded(std::chrono::milliseconds(0));
}
} // namespace

// The first render is called here because the base constructor cannot reach this class's override.
// It draws whatever state the provider already holds; the load comes after.
DesktopGoalsView::DesktopGoalsView(QWidget* parent)
    : DeskRenderedPage({.name = QStringLiteral("planning"), .maxWidth = 1180}, parent)
{
    setObjectName(QStringLiteral("desktopGoalsView"));
    if (PlanningLinks::current().openGoalForm) {
        auto* add = new DeskButton({.label = text("new_goal"),
                                    .icon = QStringLiteral("add"),
                                    .onPressed = [this] { openForm(); },
                                    .primary = true});
        add->setObjectName(GoalsTutorialKeys::addButton);
        page()->addAction(add);
    }
    follow(goalsProvider);
    render();
    QPointer<DesktopGoalsView> guard(this);
    // Waits for the next turn of the event loop, so that the code creating the view can place and
    // show it first. A view that is not visible by then starts no load from here.
    QTimer::singleShot(0, this, [guard] {
        if (guard && guard->isVisible())
            startDetached(loadFresh());
    });
}

DesktopGoalsView::~DesktopGoalsView() = default;

void DesktopGoalsView::setShowArchived(bool show)
{
    // Set before render(), since fillBody reads the flag for both the toggle's label and the grid.
    m_showArchived = show;
    render();
}

void DesktopGoalsView::render()
{
    const bool french = languageCode() == u"fr";
    const GoalsState state = ProviderContainer::current().read(goalsProvider);
    page()->setTitle(text("goals"));
    page()->setSubtitle(subtitleFor(state, french));
    // The add button is made once, in the constructor, so only its label follows the language
    // here. Nothing is found when openGoalForm was unset at that time.
    if (auto* add = page()->findChild<DeskButton*>(GoalsTutorialKeys::addButton))
        add->setLabel(text("new_goal"));
    // Held in a local so that the result lives until fillBody has finished; if discarded, it would
    // be destroyed before the body is filled.
    const auto shown = rebuild();
    fillBody(bodyLayout());
}

// The order of the tests matters: before the first load an empty list proves nothing, so the
// skeletons come first. An error is shown only when there are no goals; otherwise the cards are
// shown without it.
void DesktopGoalsView::fillBody(QVBoxLayout* layout)
{
    const QString language = languageCode();
    const bool french = language == u"fr";
    const bool dark = AppTheme::isDark(this);
    const GoalsState state = ProviderContainer::current().read(goalsProvider);

    if (!state.hasLoaded) {
        layout->addWidget(new DeskSkeletonKpis(4));
        layout->addSpacing(46);
        layout->addWidget(new DeskSkeletonGrid(6, false));
        return;
    }
    if (state.goals.isEmpty()) {
        if (state.error) {
            layout->addWidget(
                planningLoadError(goalErrorMessage(state.error, language), french, [this] { retry(); }));
        } else {
            // Stays null when no form can be opened, and the empty state then has no action.
            DeskButton* create = nullptr;
            if (PlanningLinks::current().openGoalForm) {
                create = new DeskButton({.label = text("create_a_goal"),
                                         .icon = QStringLiteral("add"),
                                         .onPressed = [this] { openForm(); },
                                         .primary = true});
                create->setObjectName(QStringLiteral("createFirstGoal"));
            }
            auto* empty = new DeskEmpty({.icon = QStringLiteral("flag"),
                                         .title = text("no_goal_yet"),
                                         .hint = text("set_money_aside_for_a_project_it_stays_in_yo"),
                                         .action = create});
            empty->setObjectName(QStringLiteral("goalsEmpty"));
            layout->addWidget(empty);
        }
        return;
    }

    const QList<Goal> active = state.active();
    const QList<Goal> achieved = state.achieved();
    const QList<Goal> archived = state.archived();
    // Archived goals stay out of these sums. A total target of 0 gives a dash for the progress, as
    // there is nothing to take a percentage of.
    const GoalFigures figures = goalFigures(active + achieved);
    // The cards' percent, so that one goal shows the same figure in both places.
    const QString progress = figures.target > 0 ? formatPercent(figures.progress()) : QStringLiteral("—");
    // The nullopt fills the third field so that the colour can be given as the fourth.
    auto* strip = new PlanningKpiStrip({
        {text("money_set_aside"), planningMoney(figures.currency, figures.setAside), std::nullopt,
         dark ? QColor(0xFF90CA90) : QColor(0xFF2F7D33)},
        {text("target"), planningMoney(figures.currency, figures.target)},
        {text("left_to_set_aside"), planningMoney(figures.currency, figures.left)},
        {text("overall_progress"), progress},
    });
    strip->setObjectName(GoalsTutorialKeys::header);
    layout->addWidget(strip);

    const auto grid = [&](const QList<Goal>& goals, const QString& name) {
        QList<QWidget*> cards;
        for (const Goal& goal : goals)
            cards.append(goalCard(goal, language));
        auto* widget = new DeskGrid(cards, DeskGrid::kCards);
        widget->setObjectName(name);
        return widget;
    };
    // A group without goals adds neither title nor grid, so with archived goals alone the strip is
    // followed directly by the archived section.
    if (!active.isEmpty()) {
        layout->addWidget(new DeskSection(text("active_2"), nullptr, DeskSection::kLaterSpacing));
        layout->addWidget(grid(active, GoalsTutorialKeys::card));
    }
    if (!achieved.isEmpty()) {
        layout->addWidget(new DeskSection(text("achieved"), nullptr, DeskSection::kLaterSpacing));
        layout->addWidget(grid(achieved, QStringLiteral("achievedGoals")));
    }
    if (!archived.isEmpty()) {
        auto* toggle =
            new DeskButton({.label = text(m_showArchived ? "hide" : "show"), .onPressed = [this] {
                                // Toggling renders the page again, which rebuilds the body holding
                                // this very button. The zero timer lets the click handler return
                                // first.
                                QTimer::singleShot(0, this, [this] { setShowArchived(!m_showArchived); });
                            }});
        toggle->setObjectName(QStringLiteral("archivedToggle"));
        // The count stays in the title while the grid is hidden: three archived goals read
        // "Archived (3)".
        const QString title =
            (french ? QStringLiteral("Archivés (%1)") : QStringLiteral("Archived (%1)")).arg(archived.size());
        layout->addWidget(new DeskSection(title, toggle, DeskSection::kLaterSpacing));
        if (m_showArchived) {
            QWidget* archivedGrid = grid(archived, QStringLiteral("archivedGoals"));
            // The effect sits on the grid, so all its cards fade together; setGraphicsEffect hands
            // its ownership to the widget.
            auto* dim = new QGraphicsOpacityEffect(archivedGrid);
            dim->setOpacity(0.65);
            archivedGrid->setGraphicsEffect(dim);
            layout->addWidget(archivedGrid);
        }
    }
}

QWidget* DesktopGoalsView::goalCard(const Goal& goal, const QString& language)
{
    const PlanningLinks& links = PlanningLinks::current();
    const QColor accent = goalAccent(goal);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(14);
    if (links.goalRing)
        row->addWidget(links.goalRing(goal), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    auto* name = new DeskLabel(goal.name, DeskTextStyle(15, 600));
    name->setObjectName(QStringLiteral("goalName"));
    name->setMinimumWidth(0);
    // The stretch gives the name the spare width and pushes the percent to the right edge.
    top->addWidget(name, 1);
    DeskTextStyle percentStyle(13, 600);
    percentStyle.color = accent;
    auto* percent = new DeskLabel(formatPercent(goal.progress), percentStyle);
    percent->setObjectName(QStringLiteral("goalPercent"));
    top->addWidget(percent);
    column->addLayout(top);
    auto* deadline = new DeskLabel(deadlineLine(goal, language), DeskTextStyle(12, 400, DeskTextTone::muted));
    deadline->setMinimumWidth(0);
    column->addWidget(deadline);
    // Amounts are in the goal's own devise, whereas the strip above uses the one currency of the
    // figures.
    auto* amounts = new DeskLabel(planningMoney(goal.devise, goal.allocated) + QStringLiteral(" / ") +
                                      planningMoney(goal.devise, goal.targetAmount),
                                  DeskTextStyle(13, 500));
    amounts->setObjectName(QStringLiteral("goalAmounts"));
    amounts->setMinimumWidth(0);
    column->addWidget(amounts);
    if (goal.status == GoalStatus::Active && links.goalFeasibility)
        column->addWidget(links.goalFeasibility(goal, language), 0, Qt::AlignLeft);
    // Takes up spare height, so the text stays at the top beside the ring when the card is taller
    // than its lines.
    column->addStretch(1);
    row->addLayout(column, 1);

    // Copies the callback and the id, because the goal itself belongs to a list local to fillBody
    // and is gone by the time of a click. Without the link the function stays empty.
    std::function<void()> onTap;
    if (links.openGoalDetail)
        onTap = [open = links.openGoalDetail, id = goal.id] { open(id); };
    auto* card = new DeskTile(content, std::move(onTap));
    card->setObjectName(QStringLiteral("goalCard"));
    return card;
}

// Calls the link untested: both buttons that lead here are created only when openGoalForm is set.
void DesktopGoalsView::openForm()
{
    PlanningLinks::current().openGoalForm(this);
}

void DesktopGoalsView::retry()
{
    // The lambda object is a temporary that dies with this statement, while its coroutine may
    // still be suspended. A capture would dangle, so it captures nothing and looks up the notifier
    // itself.
    startDetached([]() -> QCoro::Task<void> {
        const auto goals = ProviderContainer::current().notifier(goalsProvider);
        co_await goals->refresh();
    }());
}
