/*
 * Draws the user's goals from the state of the goals provider: a summary card above sections for
 * goals in progress, achieved and archived, or a page of examples when there are none. The
 * constructor follows the provider and renders once; status() then reduces the state to loading,
 * empty and failed, and the other methods build the matching widgets from a fresh read of that
 * state. Folding a section flips a member flag and schedules a render, so widgets are rebuilt and
 * not patched in place. While this screen owns the tutorial's keys, some widgets carry those keys
 * as their object names.
 */
#include "features/goals/screens/goals_screen.h"

#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/goals/providers/goals_providers.h"
#include "features/goals/screens/goal_form_screen.h"
#include "features/goals/screens/goal_navigation.h"
#include "features/goals/utils/goal_format.h"
#include "features/goals/utils/goal_totals.h"
#include "features/goals/widgets/goal_ui.h"
#include "features/goals/widgets/goal_widgets.h"
#include "features/tutorial/goals_tutorial_keys.h"
#include "features/tutorial/services/screen_tour.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/amount_text.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

using namespace GoalUi;

namespace {
// QColor's constructor from a packed value ignores the leading alpha byte, so both dots are opaque
// whatever that byte holds.
const QColor kInProgressDot{0xFF0A66C2};
const QColor kArchivedDot{0xFF8E8E93};

// The teal card of the summary.
class SummaryCard : public QWidget {
  public:
    SummaryCard() { setObjectName(QStringLiteral("goalsSummary")); }

  protected:
    // Gradient and outline are both derived from the current rect, so the card follows a change of
    // size with nothing cached. The corners outside the rounded path are left unpainted and let
    // the parent's background through.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        // Deep teals: the white texts on them read at 4.5:1 and more.
        gradient.setColorAt(0, QColor(0xFF0F766E));
        gradient.setColorAt(1, QColor(0xFF115E59));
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
    // Only display widgets go in here and no handler is connected, which keeps an example from
    // opening a goal that doesn't exist.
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

// Stacks the children from top to bottom in list order. The layout reparents each of them to the
// box, so pass widgets that nothing else owns; deleting the box deletes them too.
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

// Kept free of any screen pointer: the coroutine is started detached and may still be running when
// the screen is destroyed. The plans are invalidated before the goals are fetched, so that step
// happens even if the refresh then fails.
QCoro::Task<void> refreshGoals()
{
    invalidateGoalPlans();
    co_await ProviderContainer::current().notifier(goalsProvider)->refresh();
}
} // namespace

// The tour's callback schedules a render because key ownership is read while widgets are being
// built; a change of owner shows only after a rebuild. The new-goal button is created without a
// label, and renderHead gives it one in the current language.
GoalsScreen::GoalsScreen(QWidget* parent)
    : DeskListPage({.name = QStringLiteral("goals"), .bodySpacing = 12, .maxWidth = 900}, 40, parent),
      m_tour(new ScreenTour(this, GoalsTutorialKeys::listOwner, QStringLiteral("goals"),
                            [this] { scheduleRender(); }))
{
    auto* refreshButton = new DeskIconButton(QStringLiteral("refresh"), QString(), [this] { refresh(); });
    refreshButton->setObjectName(QStringLiteral("refreshGoals"));
    page()->addAction(refreshButton);
    m_newGoal = new DeskButton(
        {.icon = QStringLiteral("add"), .onPressed = [this] { openCreate(); }, .primary = true});
    m_newGoal->setObjectName(QStringLiteral("newGoalButton"));
    page()->addAction(m_newGoal);
    follow(goalsProvider);
    render();
}

// While this is true, renderHead, renderContent and emptyView replace the ordinary object names of
// certain widgets with the tour's keys. Looking up such a widget by its ordinary name, for
// instance goalsSummary, finds nothing during that time.
bool GoalsScreen::ownsTutorialKeys() const
{
    return m_tour->ownsKeys();
}

void GoalsScreen::started()
{
    // Nothing waits for this load; its outcome reaches the screen through the provider followed in
    // the constructor.
    startDetached(
        ProviderContainer::current().notifier(goalsProvider)->ensureLoaded(std::chrono::milliseconds(0)));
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

// The three flags are computed independently and can be true together. A state with two goals and
// an error gives empty false and failed true, while a state that has never loaded and holds no
// goals is both loading and empty.
DeskListPage::Status GoalsScreen::status() const
{
    const GoalsState state = ProviderContainer::current().read(goalsProvider);
    return {.loading = !state.hasLoaded, .empty = state.goals.isEmpty(), .failed = bool(state.error)};
}

void GoalsScreen::renderHead()
{
    const bool hasGoals = !ProviderContainer::current().read(goalsProvider).goals.isEmpty();
    const bool french = isFrench(languageCode());
    page()->setTitle(pick(french, "Objectifs", "Goals"));
    m_newGoal->setLabel(pick(french, "Nouvel objectif", "New goal"));
    // With no goals the header button is hidden, since emptyView offers its own button for
    // creating the first one.
    m_newGoal->setVisible(hasGoals);
    // The tour's add key belongs to whichever create button is on view: this one when goals exist,
    // otherwise the one in emptyView. Both conditions are needed to keep two widgets from sharing
    // the key.
    m_newGoal->setObjectName(ownsTutorialKeys() && hasGoals ? GoalsTutorialKeys::addButton
                                                            : QStringLiteral("newGoalButton"));
}

// Adds the summary, then the sections in a fixed order. The in-progress part is present even with
// no such goal, as a hint with a link, whereas an empty achieved or archived section is left out
// altogether.
void GoalsScreen::renderContent()
{
    const GoalsState state = ProviderContainer::current().read(goalsProvider);
    const bool french = isFrench(languageCode());
    QVBoxLayout* body = bodyLayout();
    QWidget* header = summaryHeader(state);
    if (ownsTutorialKeys())
        header->setObjectName(GoalsTutorialKeys::header);
    body->addWidget(header);

    const QString code = languageCode();
    const QList<Goal> active = state.active();
    const QList<Goal> achieved = state.achieved();
    const QList<Goal> archived = state.archived();
    // The tour points at the first card in progress, else at the first achieved one.
    const bool ownsKeys = ownsTutorialKeys();
    // Points into the local lists above, so it is valid only during this call. With no active goal
    // and the achieved section folded, the chosen goal has no card and the key goes to no widget.
    const Goal* tourGoal = !active.isEmpty()     ? &active.first()
                           : !achieved.isEmpty() ? &achieved.first()
                                                 : nullptr;
    const auto addCards = [&](const QList<Goal>& goals) {
        for (const Goal& goal : goals) {
            // The id is copied for the click handler, because the goal itself lives in a list that
            // is gone by the time the user clicks.
            const qint64 id = goal.id;
            auto* card = new GoalCard(goal, code, [this, id] { openGoal(id); });
            if (ownsKeys && tourGoal && tourGoal->id == id && goal.status != GoalStatus::Archived)
                card->setObjectName(GoalsTutorialKeys::card);
            body->addWidget(card);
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
        body->addWidget(hint);
    } else {
        body->addWidget(new GoalSectionHeader(pick(french, "En cours", "In progress"), int(active.size()),
                                              kInProgressDot));
        addCards(active);
    }
    if (!achieved.isEmpty()) {
        // The header shows the full count even when folded; cards are built only for an expanded
        // section.
        body->addWidget(new GoalSectionHeader(pick(french, "Atteints", "Achieved"), int(achieved.size()),
                                              kGold, m_achievedExpanded, [this] {
                                                  // The flag lives in the screen, so the choice
                                                  // survives the rebuild. The render is scheduled and
                                                  // not run directly, because this callback belongs to
                                                  // a header that the next render replaces.
                                                  m_achievedExpanded = !m_achievedExpanded;
                                                  scheduleRender();
                                              }));
        if (m_achievedExpanded)
            addCards(achieved);
    }
    if (!archived.isEmpty()) {
        body->addWidget(new GoalSectionHeader(pick(french, "Archivés", "Archived"), int(archived.size()),
                                              kArchivedDot, m_archivedExpanded, [this] {
                                                  m_archivedExpanded = !m_archivedExpanded;
                                                  scheduleRender();
                                              }));
        if (m_archivedExpanded)
            addCards(archived);
    }
}

// Amounts in different currencies are never added together: one currency gets the large figure and
// each other one a smaller line of its own.
QWidget* GoalsScreen::summaryHeader(const GoalsState& state)
{
    const bool french = isFrench(languageCode());
    const QList<QPair<QString, double>> byDevise = state.reservedByDevise();
    // MGA leads whenever it is among the reservations, wherever it stands in the list; otherwise
    // the first entry does. With EUR 50 then USD 20, the large figure is 50 EUR and USD follows as
    // a "+" line. With no reservation at all, the card shows zero MGA.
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
    auto* amount =
        new AmountText(formatGoalAmount(mainAmount, main), DeskTextStyle(30, 800, DeskTextTone::text, white));
    amount->setObjectName(QStringLiteral("summaryAmount"));
    layout->addWidget(amount);
    for (const auto& [devise, value] : byDevise) {
        if (devise == main)
            continue;
        auto* other = new AmountText(QStringLiteral("+ ") + formatGoalNumber(value, devise) + u' ' + devise,
                                     DeskTextStyle(14, 600, DeskTextTone::text, withAlpha(white, 0.9)));
        // The mask repeats the "+ " prefix, so a hidden amount still reads as an addition to the
        // main one.
        other->setMask(QStringLiteral("+ ") + kAmountMask);
        other->setObjectName(QStringLiteral("summaryOtherCurrency"));
        layout->addWidget(other);
    }

    // Progress is computed from the goals in progress and the main currency, while the large
    // figure comes from the reservations of the whole state. The two need not cover the same
    // goals, so the percentage can't be worked out from the amount above it.
    const QList<Goal> active = state.active();
    const GoalTotals totals = goalTotals(active, main);
    // Without a positive target there is nothing to measure against, so the bar and its percentage
    // are both omitted.
    if (totals.target > 0) {
        const double ratio = totals.progress();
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
    // Zero achieved goals give no pill, unlike the in-progress pill, which also shows 0. French
    // agrees in number from two up: "1 atteint", "2 atteints"; the English word stays the same.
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

// Imitates the loaded page, with a block for the summary, a line for a section title and three
// cards. The spacing of 12 equals the bodySpacing set in the constructor.
QWidget* GoalsScreen::loadingShapes()
{
    return column({new SkeletonBox(std::nullopt, 150, 22), new SkeletonLine(110, 14), new GoalCardSkeleton,
                   new GoalCardSkeleton, new GoalCardSkeleton},
                  12);
}

QString GoalsScreen::errorMessage() const
{
    return goalErrorMessage(ProviderContainer::current().read(goalsProvider).error, languageCode());
}

QWidget* GoalsScreen::emptyView()
{
    const bool french = isFrench(languageCode());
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
    // Each example's bar and text are separate literals and must be changed together: 600,000 of
    // 900,000 is about 0.66, and 1,000,000 of 3,000,000 about 0.33. The figures are written out by
    // hand for each language, without the goal formatting helpers.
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
    // Takes the tour's add key in place of the header button, which renderHead hides and leaves
    // under its ordinary name while there are no goals.
    create->setObjectName(ownsTutorialKeys() ? GoalsTutorialKeys::addButton
                                             : QStringLiteral("createFirstGoal"));
    layout->addWidget(create, 0, Qt::AlignHCenter);
    return box;
}
