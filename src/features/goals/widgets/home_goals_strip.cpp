/*
 * Builds the goals part of the home page from the shared goals state, either as a row of small
 * cards or as one entry that leads to creating a goal. Subscriptions to the goals and to the
 * language schedule a rebuild, and content() then reads both providers afresh, so the strip keeps
 * no goal of its own. The hide-amounts flag is different: it is fixed at construction, and a new
 * setting needs a new strip. Cards and entry share one painted, clickable base and reach the
 * strip's open methods through the callbacks handed to them. Object names on the labels and on the
 * entry let the query methods read back what is on screen.
 */
#include "features/goals/widgets/home_goals_strip.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/goals/providers/goals_providers.h"
#include "features/goals/screens/goal_navigation.h"
#include "features/goals/utils/goal_format.h"
#include "features/goals/widgets/goal_ui.h"
#include "features/goals/widgets/goal_widgets.h"
#include "ui/kit/desk_card.h"
#include "ui/kit/desk_elision.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/tap_area.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace GoalUi;

namespace {
// A white (dark: near black) card with 18 px corners that runs an action when clicked.
class StripCard : public TapArea {
  public:
    using TapArea::TapArea;

  protected:
    // None unless a card draws one.
    virtual QPen outline(bool) const { return Qt::NoPen; }

    // The fill and corners are common to the cards, and the virtual outline() is the one part a
    // subclass varies. The theme is asked at each paint, so no colour is kept from construction.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        paintDeskCard(painter, QRectF(rect()), dark, 18, outline(dark));
    }
};

// One current goal at a glance. Its labels take their text from the goal once, in the constructor,
// so a changed goal is shown by building a new card, not by updating this one.
class MiniGoalCard : public StripCard {
  public:
    MiniGoalCard(const Goal& goal, bool hidden, std::function<void()> onTap)
        : StripCard(std::move(onTap)), m_achieved(goal.status == GoalStatus::Achieved)
    {
        setObjectName(QStringLiteral("miniGoalCard"));
        // The height of 132 must stay equal to the cardHeight that content() gives the row.
        setFixedSize(148, 132);
        const QColor accent = goalAccent(goal);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->addWidget(GoalBadge::of(goal, 36));
        top->addStretch(1);
        // An achieved goal shows the celebration glyph in the corner where other goals show their
        // percentage, both in the goal's accent colour.
        if (m_achieved) {
            auto* icon = new DeskGlyph(QStringLiteral("celebration"), 18, DeskTextTone::text, 20);
            icon->setObjectName(QStringLiteral("miniCelebration"));
            icon->setColor(accent);
            top->addWidget(icon, 0, Qt::AlignTop);
        } else {
            auto* percent = new DeskLabel(formatPercent(goal.progress),
                                          DeskTextStyle(13, 800, DeskTextTone::text, accent));
            percent->setObjectName(QStringLiteral("miniPercent"));
            top->addWidget(percent, 0, Qt::AlignTop);
        }
        column->addLayout(top);
        column->addStretch(1);
        auto* name = new DeskLabel(goal.name, DeskTextStyle(14, 600));
        name->setObjectName(QStringLiteral("miniName"));
        column->addWidget(name);
        // Hiding covers only the figure: an amount in EUR reads "•••• EUR", while the percentage
        // and the bar stay visible.
        auto* amount = new DeskLabel(hidden ? QStringLiteral("•••• ") + goal.devise
                                            : formatGoalAmount(goal.allocated, goal.devise),
                                     DeskTextStyle(12, 500, DeskTextTone::muted));
        amount->setObjectName(QStringLiteral("miniAmount"));
        column->addWidget(amount);
        column->addSpacing(4);
        column->addWidget(new GoalProgressBar(goal.progress, accent, 5));
    }

  protected:
    QPen outline(bool dark) const override
    {
        // The gold edge of an achieved goal comes before the theme's edge, so it is the same in
        // light and dark.
        if (m_achieved)
            return QPen(withAlpha(kGold, 0.45), 1);
        return dark ? QPen(QColor(255, 255, 255, 20), 0.5) : QPen(QColor(0, 0, 0, 10), 1);
    }

  private:
    // Kept because outline() runs at paint time, when the constructor's goal is no longer at hand.
    bool m_achieved;
};

// Stands in for the row when there is no current goal. It shows no goal data, so only the language
// changes its content.
class CreateEntry : public StripCard {
  public:
    CreateEntry(bool french, std::function<void()> onTap) : StripCard(std::move(onTap))
    {
        setObjectName(QStringLiteral("createGoalEntry"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(12);
        auto* icon = new DeskGlyph(QStringLiteral("flag"), 18, DeskTextTone::text, 34);
        icon->setColor(kTeal);
        icon->setStyleSheet(QStringLiteral("background: rgba(20,184,166,0.13); border-radius: 10px;"));
        row->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(
            new DeskLabel(pick(french, "Créer un objectif", "Create a goal"), DeskTextStyle(15, 700)));
        auto* subtitle = new DeskLabel(pick(french, "Mettez de côté pour un projet, sans bouger votre argent",
                                            "Set money aside for a project, without moving it"),
                                       DeskTextStyle(12.5, 400, DeskTextTone::muted));
        DeskElision::declare(subtitle); // one line beside the chevron
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
        row->addWidget(new DeskGlyph(QStringLiteral("chevron_right"), 20, DeskTextTone::muted, 22));
    }
};
} // namespace

HomeGoalsStrip::HomeGoalsStrip(bool hideAmounts, QWidget* parent)
    : HomeStrip(parent), m_hideAmounts(hideAmounts)
{
    setObjectName(QStringLiteral("homeGoalsStrip"));
    ProviderContainer& container = ProviderContainer::current();
    // Only what the strip shows: loaded, failed without data, the current goals.
    m_goals = container.listen(goalsProvider, [this](const GoalsState& before, const GoalsState& after) {
        // An error matters only while nothing was ever fetched. When a refresh fails over earlier
        // data, this is false before and after, and the strip is not rebuilt for it.
        const auto failedBare = [](const GoalsState& s) { return s.error && !s.lastFetched; };
        if (before.hasLoaded != after.hasLoaded || failedBare(before) != failedBare(after) ||
            before.current() != after.current())
            scheduleRebuild();
    });
    m_language =
        container.listen(localizationProvider, [this](AppLanguage, AppLanguage) { scheduleRebuild(); });
    // Comes after both subscriptions, so that a change following this first build is already being
    // listened for.
    rebuild();
}

// Nobody awaits the load. Its outcome arrives as a change of the goals state, which the listener
// set up in the constructor turns into a rebuild.
void HomeGoalsStrip::startLoading()
{
    startDetached(ProviderContainer::current().notifier(goalsProvider)->ensureLoaded());
}

void HomeGoalsStrip::load()
{
    startLoading();
}

// A null result means that nothing is shown. An empty list has two readings: after a failure with
// no earlier fetch the goals are unknown and the strip stays empty, while after any successful
// fetch the user is known to have none and gets the create entry, even if a later refresh failed.
QWidget* HomeGoalsStrip::content()
{
    const GoalsState state = ProviderContainer::current().read(goalsProvider);
    const bool french = appLanguageCode(ProviderContainer::current().read(localizationProvider)) == u"fr";
    if (!state.hasLoaded)
        return nullptr;
    const QList<Goal> current = state.current();
    if (current.isEmpty()) {
        if (state.error && !state.lastFetched)
            return nullptr;
        return new CreateEntry(french, [this] { openCreate(); });
    }
    QList<QWidget*> cards;
    for (const Goal& goal : current) {
        // The callback takes the id by value, because the goal belongs to a local list that is
        // gone by the time the card is clicked.
        const qint64 id = goal.id;
        cards.append(new MiniGoalCard(goal, m_hideAmounts, [this, id] { openGoal(id); }));
    }
    return cardRow({.title = pick(french, "Objectifs", "Goals"),
                    .seeAll = pick(french, "Voir tout", "See all"),
                    .seeAllName = QStringLiteral("seeAllGoals"),
                    .onSeeAll = [this] { openAll(); },
                    .rowName = QStringLiteral("goalCardsRow"),
                    .cards = cards,
                    .cardHeight = 132});
}

// Reads the labels instead of the provider, so the answer is what the cards show even if the goals
// have changed and a rebuild is still due.
QStringList HomeGoalsStrip::cardNames() const
{
    QStringList names;
    for (const DeskLabel* label : findChildren<DeskLabel*>(QStringLiteral("miniName")))
        names.append(label->text());
    return names;
}

bool HomeGoalsStrip::showsCreateEntry() const
{
    return findChild<QWidget*>(QStringLiteral("createGoalEntry")) != nullptr;
}

void HomeGoalsStrip::openAll()
{
    openPlanningSection(ProviderContainer::current(), 1);
}

// Goal 7, for example, opens at /goals/7.
void HomeGoalsStrip::openGoal(qint64 goalId)
{
    pushGoalLocation(QStringLiteral("/goals/%1").arg(goalId));
}

void HomeGoalsStrip::openCreate()
{
    pushGoalLocation(QStringLiteral("/goals"));
}
