/*
 * Turns a computed goal plan into a card of sentences, a gauge and proposals. The figures arrive
 * ready in the plan; this code chooses which of them to show, in which wording and colour. Without
 * a plan, the card holds only the loading shapes or the error with its retry. With one, the blocks
 * follow in a fixed order: headline, gauge, capacity, other commitments, pace, then a new date and
 * spending cuts for plans in difficulty. Nothing updates in place, so new data, language or
 * masking calls for a new card.
 */
#include "features/goals/widgets/goal_plan_card.h"

#include "core/providers/hide_amounts_notifier.h"
#include "features/goals/utils/goal_format.h"
#include "features/goals/widgets/goal_detail_card.h"
#include "features/goals/widgets/goal_ui.h"
#include "features/goals/widgets/goal_widgets.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/skeleton_shapes.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace GoalUi;

namespace {
class LogoImage : public QWidget {
  public:
    LogoImage() : m_image(QStringLiteral(":/assets/logo/logo.png")) { setFixedSize(22, 22); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        // Without a loadable image the widget paints nothing but keeps its 22 px square, so the
        // title row does not shift.
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 6, 6);
        painter.setClipPath(clip);
        painter.drawImage(QRectF(rect()), m_image);
    }

  private:
    QImage m_image;
};

// The same state colours the gauge. States that make no judgement, such as a goal without a
// deadline, leave the switch and end in grey.
QColor feasibilityColor(GoalFeasibility feasibility)
{
    switch (feasibility) {
    case GoalFeasibility::Achieved:
        return kGold;
    case GoalFeasibility::OnTrack:
        return kGreen;
    case GoalFeasibility::Tight:
        return kOrange;
    case GoalFeasibility::Unrealistic:
    case GoalFeasibility::Overdue:
        return kRed;
    case GoalFeasibility::NoDeadline:
    case GoalFeasibility::Unknown:
        break;
    }
    return kGrey;
}

// Decides for both the date proposal and the spending cuts. Overdue counts as needing help, which
// matters for the order of the branches that offer a date.
bool needsHelp(GoalFeasibility feasibility)
{
    return feasibility == GoalFeasibility::Tight || feasibility == GoalFeasibility::Unrealistic ||
           feasibility == GoalFeasibility::Overdue;
}

// Builds an icon and a wrapped sentence. Without a tint the icon keeps its muted tone. It is
// aligned to the top so that it stays beside the first line when the text wraps, and the given
// name identifies the whole row.
QWidget* explanation(const QString& icon, const QString& text, std::optional<QColor> tint,
                     const QString& name)
{
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(10);
    auto* glyph = new DeskGlyph(icon, 18, DeskTextTone::muted, 20);
    if (tint)
        glyph->setColor(*tint);
    layout->addWidget(glyph, 0, Qt::AlignTop);
    auto* label = new DeskLabel(text, DeskTextStyle(13, 400, DeskTextTone::text, {}, 0, 1.35));
    label->setObjectName(QStringLiteral("lineText"));
    label->setWrap(true);
    layout->addWidget(label, 1);
    return row;
}

// Shows the monthly effort as a part of the free monthly capacity: a need of 50 000 against a
// capacity of 200 000 fills a quarter of the bar. A need above the capacity gives a ratio over 1,
// so 300 000 against 200 000 passes 1.5 to the bar. The test on the capacity keeps a zero from
// being divided by.
QWidget* gauge(double need, double capacity, QColor color, const QString& devise, bool french, bool hidden)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("effortGauge"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 14, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new GoalProgressBar(capacity > 0 ? need / capacity : 0, color, 10));
    auto* row = new QHBoxLayout;
    // Capturing by reference is fine because the lambda is called only within this function. Each
    // figure comes back as a layout without a parent, which addLayout then adopts; equal stretches
    // give the two halves the same width.
    const auto figure = [&](const QString& label, double amount, Qt::Alignment align) {
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        auto* top = new DeskLabel(label, DeskTextStyle(12, 400, DeskTextTone::muted));
        top->setAlignment(align | Qt::AlignVCenter);
        column->addWidget(top);
        auto* value =
            new DeskLabel(hidden ? kAmountMask : formatGoalAmount(amount, devise), DeskTextStyle(13, 700));
        value->setAlignment(align | Qt::AlignVCenter);
        column->addWidget(value);
        return column;
    };
    row->addLayout(figure(pick(french, "Effort / mois", "Effort / month"), need, Qt::AlignLeft), 1);
    row->addLayout(
        figure(pick(french, "Capacité libre / mois", "Free capacity / month"), capacity, Qt::AlignRight), 1);
    layout->addLayout(row);
    return box;
}
} // namespace

// Picks one sentence by feasibility first. Achieved, overdue and open-ended goals have their own
// wording and return at once; the remaining states share the monthly instruction, or the plain
// remainder when that cannot be worked out.
QString goalPlanHeadline(const Goal& goal, const GoalPlan& plan, const QString& languageCode, bool hidden)
{
    const bool french = isFrench(languageCode);
    const auto money = [&](double value) {
        return hidden ? kAmountMask : formatGoalAmount(value, goal.devise);
    };
    switch (plan.feasibility) {
    case GoalFeasibility::Achieved:
        return pick(french, "Tout est réservé, bravo !", "Everything is reserved, well done!");
    case GoalFeasibility::Overdue:
        return french ? QStringLiteral("L'échéance est passée : il reste ") + money(plan.remaining) +
                            QStringLiteral(" à réserver.")
                      : QStringLiteral("The deadline has passed: ") + money(plan.remaining) +
                            QStringLiteral(" left to reserve.");
    case GoalFeasibility::NoDeadline:
        return french ? QStringLiteral("Pas d'échéance : avancez à votre rythme. Il reste ") +
                            money(plan.remaining) + u'.'
                      : QStringLiteral("No deadline: go at your own pace. ") + money(plan.remaining) +
                            QStringLiteral(" to go.");
    default:
        break;
    }
    // The sentence needs both the amount and the month, so both optionals are tested before being
    // read. If either is missing, the last return states only what remains, which needs no
    // optional value.
    if (plan.monthlyNeeded && goal.deadline) {
        const QString month = monthYear(*goal.deadline, languageCode);
        return french ? QStringLiteral("Réservez ") + money(*plan.monthlyNeeded) +
                            QStringLiteral(" par mois jusqu'en ") + month + u'.'
                      : QStringLiteral("Reserve ") + money(*plan.monthlyNeeded) +
                            QStringLiteral(" per month until ") + month + u'.';
    }
    return french ? QStringLiteral("Il reste ") + money(plan.remaining) + QStringLiteral(" à réserver.")
                  : money(plan.remaining) + QStringLiteral(" left to reserve.");
}

QWidget* buildGoalPlanCard(const GoalPlanCardSpec& spec)
{
    const bool french = isFrench(spec.languageCode);
    auto* card = new GoalDetailCard(pick(french, "L'analyse de Zelk", "Zelk's analysis"), new LogoImage);
    card->setObjectName(QStringLiteral("goalPlanCard"));
    const Goal& goal = spec.goal;
    const bool hidden = spec.hideAmounts;
    const auto money = [&](double value) {
        return hidden ? kAmountMask : formatGoalAmount(value, goal.devise);
    };

    // As with the movements, a plan that is present wins over an error, so the error shows only
    // when there is nothing to display. Returning here also makes the dereference below valid.
    if (!spec.plan) {
        if (spec.error) {
            card->addLoadError(QStringLiteral("plan"), goalErrorMessage(spec.error, spec.languageCode),
                               pick(french, "Réessayer", "Retry"), spec.onRetry);
        } else {
            auto* shapes = new QVBoxLayout;
            shapes->setSpacing(10);
            shapes->addWidget(new SkeletonLine(260, 16));
            shapes->addWidget(new SkeletonBox(std::nullopt, 8, 4));
            shapes->addWidget(new SkeletonLine(220, 11));
            shapes->addWidget(new SkeletonLine(180, 11));
            card->addLoading(shapes, QStringLiteral("planLoading"));
        }
        return card;
    }

    const GoalPlan& plan = *spec.plan;
    auto* headline =
        new DeskLabel(goalPlanHeadline(goal, plan, spec.languageCode, hidden), DeskTextStyle(17, 700));
    headline->setObjectName(QStringLiteral("planHeadline"));
    headline->setWrap(true);
    card->addContent(headline);

    // The gauge is left out unless the capacity is known and positive, since a share of nothing or
    // of a deficit has no meaning. The sentences below still explain those cases.
    if (plan.monthlyNeeded && plan.availableCapacity && *plan.availableCapacity > 0)
        card->addContent(gauge(*plan.monthlyNeeded, *plan.availableCapacity,
                               feasibilityColor(plan.feasibility), goal.devise, french, hidden));

    // Three cases: no measurement yet, money left over each month, or the rest. The missing value
    // has to be tested first, because the later branches read the optional.
    if (!plan.capacityMonthly) {
        card->addContent(
            explanation(QStringLiteral("hourglass_empty"),
                        pick(french,
                             "Pas encore assez d'historique pour mesurer ce que vous mettez de côté "
                             "chaque mois.",
                             "Not enough history yet to measure what you put aside each month."),
                        std::nullopt, QStringLiteral("capacityLine")));
    } else if (*plan.capacityMonthly > 0) {
        card->addContent(explanation(
            QStringLiteral("savings"),
            french ? QStringLiteral("Vous mettez de côté en moyenne ") + money(*plan.capacityMonthly) +
                         QStringLiteral(" par mois (revenus − dépenses, 3 derniers mois).")
                   : QStringLiteral("You put aside ") + money(*plan.capacityMonthly) +
                         QStringLiteral(" per month on average (income − expenses, last 3 months)."),
            std::nullopt, QStringLiteral("capacityLine")));
    } else {
        // The sentence already says that spending exceeded income, so the sign is turned round: a
        // capacity of -30 000 reads as "by 30 000 per month".
        card->addContent(explanation(
            QStringLiteral("trending_down"),
            french ? QStringLiteral("Ces 3 derniers mois, vos dépenses ont dépassé vos revenus de ") +
                         money(-*plan.capacityMonthly) + QStringLiteral(" par mois.")
                   : QStringLiteral("Over the last 3 months, your spending exceeded your income by ") +
                         money(-*plan.capacityMonthly) + QStringLiteral(" per month."),
            kRed, QStringLiteral("capacityLine")));
    }

    // The sentence is put together in two parts: what other goals already take, then what is left
    // if the available capacity is known. Otherwise it just ends with a full stop.
    if (plan.committedMonthly > 0) {
        QString text =
            money(plan.committedMonthly) + pick(french, " par mois déjà engagés sur vos autres objectifs",
                                                " per month already committed to your other goals");
        if (plan.availableCapacity) {
            // Commitments can exceed the capacity, so the remainder is held at 0: an available
            // capacity of -15 000 is shown as 0 left per month, not as a negative amount.
            const double left = std::max(*plan.availableCapacity, 0.0);
            text += french ? QStringLiteral(" : il vous reste ") + money(left) + QStringLiteral(" par mois.")
                           : QStringLiteral(": ") + money(left) + QStringLiteral(" per month left.");
        } else {
            text += u'.';
        }
        card->addContent(
            explanation(QStringLiteral("flag"), text, std::nullopt, QStringLiteral("commitmentLine")));
    }

    // A finished goal has nothing left to project, so it gets no pace line. For the others there
    // are three outcomes: a pace with an arrival date, a pace without one, or no pace at all.
    if (plan.feasibility != GoalFeasibility::Achieved) {
        if (plan.paceMonthly > 0 && plan.projectedDate) {
            // Late means strictly after the deadline; arriving on the day itself still counts as
            // in time. Without a deadline the test is false, so the line stays green. The text
            // names only the month, so a projection a few days late can show the deadline's own
            // month and still be orange.
            const bool late = goal.deadline && *plan.projectedDate > *goal.deadline;
            const QString month = monthYear(*plan.projectedDate, spec.languageCode);
            const QString text = french ? QStringLiteral("À votre rythme (") + money(plan.paceMonthly) +
                                              QStringLiteral("/mois) : ") + month + u'.'
                                        : QStringLiteral("At your pace (") + money(plan.paceMonthly) +
                                              QStringLiteral("/month): ") + month + u'.';
            card->addContent(explanation(QStringLiteral("speed"), text, late ? kOrange : kGreen,
                                         QStringLiteral("paceLine")));
        } else if (plan.paceMonthly > 0) {
            // Reservations make a pace at once; the date it leads to waits for a measured history.
            const QString text =
                french
                    ? QStringLiteral("À votre rythme (") + money(plan.paceMonthly) +
                          QStringLiteral("/mois) : la date d'arrivée se calcule après 3 mois d'historique.")
                    : QStringLiteral("At your pace (") + money(plan.paceMonthly) +
                          QStringLiteral(
                              "/month): the arrival date is worked out after 3 months of history.");
            card->addContent(explanation(QStringLiteral("speed"), text, kGreen, QStringLiteral("paceLine")));
        } else {
            card->addContent(
                explanation(QStringLiteral("speed"),
                            pick(french,
                                 "Aucune réservation ces 3 derniers mois : réservez une première somme "
                                 "pour lancer le rythme.",
                                 "No reservation in the last 3 months: reserve a first amount to set "
                                 "your pace."),
                            std::nullopt, QStringLiteral("paceLine")));
        }
    }

    // A proposal needs both a plan in difficulty and a date to suggest. This branch comes first,
    // so an overdue goal with a suggested date gets the one-click offer rather than the date
    // button.
    if (needsHelp(plan.feasibility) && plan.suggestedDeadline) {
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("deadlineProposal"));
        panel->setAttribute(Qt::WA_StyledBackground);
        // The id selector limits the tint and the rounded corners to the panel; a rule without a
        // selector would be inherited by the labels and the button inside.
        panel->setStyleSheet(
            QStringLiteral("#deadlineProposal{background: rgba(10,102,194,0.08); border-radius: 14px;}"));
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(12, 10, 8, 10);
        row->setSpacing(10);
        auto* icon = new DeskGlyph(QStringLiteral("event_available"), 18, DeskTextTone::accent, 20);
        icon->setColor(kBlue);
        row->addWidget(icon);
        auto* text = new DeskLabel(pick(french, "Échéance réaliste : ", "Realistic deadline: ") +
                                       monthYear(*plan.suggestedDeadline, spec.languageCode),
                                   DeskTextStyle(14, 600));
        text->setObjectName(QStringLiteral("proposalText"));
        row->addWidget(text, 1);
        // The date and the callback are copied into the handler, because the spec is only a
        // reference and may be gone by the time the button is pressed.
        const QDate suggested = *plan.suggestedDeadline;
        auto* adopt = new DeskButton(
            {.label = pick(french, "Adopter", "Use it"), .onPressed = [onAdopt = spec.onAdopt, suggested] {
                 // Calling an empty std::function throws, so a card built without onAdopt has a
                 // button that does nothing.
                 if (onAdopt)
                     onAdopt(suggested);
             }});
        adopt->setObjectName(QStringLiteral("adoptDeadline"));
        row->addWidget(adopt);
        // The panel's own margins lie inside its tinted background. The outer widget adds the 14
        // px above it without tinting them.
        auto* spaced = new QWidget;
        auto* spacedLayout = new QVBoxLayout(spaced);
        spacedLayout->setContentsMargins(0, 14, 0, 0);
        spacedLayout->addWidget(panel);
        // Reached by an overdue goal only when the plan has no date to suggest. The user then
        // picks one through onEdit.
        card->addContent(spaced);
    } else if (plan.feasibility == GoalFeasibility::Overdue) {
        auto* holder = new QWidget;
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(0, 10, 0, 0);
        auto* pickDate =
            new DeskButton({.label = pick(french, "Choisir une nouvelle date", "Pick a new date"),
                            .icon = QStringLiteral("edit_calendar"),
                            .onPressed = spec.onEdit});
        pickDate->setObjectName(QStringLiteral("pickNewDate"));
        layout->addWidget(pickDate);
        layout->addStretch(1);
        card->addContent(holder);
    }

    // Cuts are offered independently of the date proposal, so both can appear: one moves the
    // deadline, the other helps to keep it. The list is tested as well, to avoid a heading with
    // nothing under it.
    if (needsHelp(plan.feasibility) && !plan.cutSuggestions.isEmpty()) {
        auto* cuts = new QWidget;
        cuts->setObjectName(QStringLiteral("cutSuggestions"));
        auto* layout = new QVBoxLayout(cuts);
        layout->setContentsMargins(0, 16, 0, 0);
        layout->setSpacing(10);
        layout->addWidget(new DeskLabel(pick(french, "Pour tenir la date", "To hit the date"),
                                        DeskTextStyle(13, 700, DeskTextTone::muted)));
        // The rows keep the plan's order. Masking covers both the suggested cut and the average
        // spent, while the category's name stays visible.
        for (const GoalCutSuggestion& cut : plan.cutSuggestions) {
            auto* row = new QHBoxLayout;
            row->setSpacing(10);
            auto* scissors = new DeskGlyph(QStringLiteral("content_cut"), 16, DeskTextTone::danger, 32);
            scissors->setColor(kRed);
            scissors->setStyleSheet(QStringLiteral("background: rgba(239,68,68,0.10); border-radius: 16px;"));
            row->addWidget(scissors);
            auto* lines = new QVBoxLayout;
            lines->setSpacing(2);
            const QString name = cut.nameFor(spec.languageCode);
            const QString amount = hidden ? kAmountMask : formatGoalAmount(cut.suggestedCut, goal.devise);
            const QString average = hidden ? kAmountMask : formatGoalAmount(cut.monthlyAverage, goal.devise);
            auto* title = new DeskLabel(french ? QStringLiteral("Réduire ") + name + QStringLiteral(" de ") +
                                                     amount + QStringLiteral("/mois")
                                               : QStringLiteral("Cut ") + name + QStringLiteral(" by ") +
                                                     amount + QStringLiteral("/month"),
                                        DeskTextStyle(14, 600));
            title->setObjectName(QStringLiteral("cutTitle"));
            lines->addWidget(title);
            lines->addWidget(new DeskLabel(
                french ? QStringLiteral("Vous y dépensez en moyenne ") + average + QStringLiteral("/mois")
                       : QStringLiteral("You spend ") + average + QStringLiteral("/month on it on average"),
                DeskTextStyle(12, 400, DeskTextTone::muted)));
            row->addLayout(lines, 1);
            layout->addLayout(row);
        }
        card->addContent(cuts);
    }
    return card;
}
