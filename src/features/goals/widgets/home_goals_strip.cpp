#include "features/goals/widgets/home_goals_strip.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/goals/providers/goals_providers.h"
#include "features/goals/screens/goal_navigation.h"
#include "features/goals/utils/goal_format.h"
#include "features/goals/widgets/goal_ui.h"
#include "features/goals/widgets/goal_widgets.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace GoalUi;

namespace {
// A card or row that runs an action when clicked.
class Tappable : public QWidget {
  public:
    explicit Tappable(std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

  private:
    std::function<void()> m_onTap;
};

class MiniGoalCard : public Tappable {
  public:
    MiniGoalCard(const Goal& goal, bool hidden, std::function<void()> onTap)
        : Tappable(std::move(onTap)), m_achieved(goal.status == GoalStatus::Achieved)
    {
        setObjectName(QStringLiteral("miniGoalCard"));
        setFixedSize(148, 132);
        const QColor accent = goalAccent(goal);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->addWidget(GoalBadge::of(goal, 36));
        top->addStretch(1);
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
        auto* amount = new DeskLabel(hidden ? QStringLiteral("•••• ") + goal.devise
                                            : formatGoalAmount(goal.allocated, goal.devise),
                                     DeskTextStyle(12, 500, DeskTextTone::muted));
        amount->setObjectName(QStringLiteral("miniAmount"));
        column->addWidget(amount);
        column->addSpacing(4);
        column->addWidget(new GoalProgressBar(goal.progress, accent, 5));
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
        painter.fillPath(path, dark ? QColor(0xFF1C1C1E) : QColor(Qt::white));
        if (m_achieved)
            painter.setPen(QPen(withAlpha(kGold, 0.45), 1));
        else
            painter.setPen(dark ? QPen(QColor(255, 255, 255, 20), 0.5) : QPen(QColor(0, 0, 0, 10), 1));
        painter.drawPath(path);
    }

  private:
    bool m_achieved;
};

class CreateEntry : public Tappable {
  public:
    CreateEntry(bool french, std::function<void()> onTap) : Tappable(std::move(onTap))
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
        texts->addWidget(new DeskLabel(pick(french, "Mettez de côté pour un projet, sans bouger votre argent",
                                            "Set money aside for a project, without moving it"),
                                       DeskTextStyle(12.5, 400, DeskTextTone::muted)));
        row->addLayout(texts, 1);
        row->addWidget(new DeskGlyph(QStringLiteral("chevron_right"), 20, DeskTextTone::muted, 22));
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
        painter.fillPath(path, dark ? QColor(0xFF1C1C1E) : QColor(Qt::white));
    }
};

// "See all": a blue link with a tap area of at least 48 × 48.
class SeeAll : public Tappable {
  public:
    SeeAll(const QString& text, std::function<void()> onTap) : Tappable(std::move(onTap))
    {
        setObjectName(QStringLiteral("seeAllGoals"));
        setMinimumSize(48, 48);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 0, 8, 0);
        layout->addWidget(new DeskLabel(text, DeskTextStyle(14, 600, DeskTextTone::accent, kBlue)));
    }
};
} // namespace

HomeGoalsStrip::HomeGoalsStrip(bool hideAmounts, QWidget* parent)
    : QWidget(parent), m_hideAmounts(hideAmounts)
{
    setObjectName(QStringLiteral("homeGoalsStrip"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    ProviderContainer& container = ProviderContainer::current();
    // Only what the strip shows: loaded, failed without data, the current goals.
    m_goals = container.listen(goalsProvider, [this](const GoalsState& before, const GoalsState& after) {
        const auto failedBare = [](const GoalsState& s) { return s.error && !s.lastFetched; };
        if (before.hasLoaded != after.hasLoaded || failedBare(before) != failedBare(after) ||
            before.current() != after.current())
            scheduleRender();
    });
    m_language =
        container.listen(localizationProvider, [this](AppLanguage, AppLanguage) { scheduleRender(); });
    render();
}

void HomeGoalsStrip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    QPointer<HomeGoalsStrip> guard(this);
    QTimer::singleShot(0, this, [guard] {
        if (guard)
            startDetached(ProviderContainer::current().notifier(goalsProvider)->ensureLoaded());
    });
}

void HomeGoalsStrip::render()
{
    clearLayout(m_layout);
    const auto shown = qScopeGuard([this] { showNewChildren(this); });
    const GoalsState state = ProviderContainer::current().read(goalsProvider);
    const bool french = appLanguageCode(ProviderContainer::current().read(localizationProvider)) == u"fr";
    if (!state.hasLoaded)
        return;
    const QList<Goal> current = state.current();
    if (current.isEmpty()) {
        if (state.error && !state.lastFetched)
            return;
        m_layout->addWidget(new CreateEntry(french, [this] { openCreate(); }));
        return;
    }
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 8, 0);
    header->addWidget(new DeskLabel(pick(french, "Objectifs", "Goals"), DeskTextStyle(20, 700)), 1);
    header->addWidget(new SeeAll(pick(french, "Voir tout", "See all"), [this] { openAll(); }));
    m_layout->addLayout(header);

    auto* row = new QWidget;
    auto* cards = new QHBoxLayout(row);
    cards->setContentsMargins(16, 0, 16, 0);
    cards->setSpacing(10);
    for (const Goal& goal : current) {
        const qint64 id = goal.id;
        cards->addWidget(new MiniGoalCard(goal, m_hideAmounts, [this, id] { openGoal(id); }));
    }
    cards->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("goalCardsRow"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    row->setAutoFillBackground(false);
    scroll->setWidget(row);
    scroll->setFixedHeight(132 + 12);
    m_layout->addWidget(scroll);
}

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

bool HomeGoalsStrip::showsNothing() const
{
    return m_layout->count() == 0;
}

void HomeGoalsStrip::openAll()
{
    openPlanningSection(ProviderContainer::current(), 1);
}

void HomeGoalsStrip::openGoal(qint64 goalId)
{
    pushGoalLocation(QStringLiteral("/goals/%1").arg(goalId));
}

void HomeGoalsStrip::openCreate()
{
    pushGoalLocation(QStringLiteral("/goals"));
}
