/*
 * Shows the sheet that reserves wallet money for a goal, or releases it, and sends the chosen
 * amount to the goals notifier. Provider changes, wallet taps and the show-more row ask for a
 * render, which rebuilds the list and chips from the current goal and the last known availability.
 * Typing refreshes just the field's alarm, the error line and the button. Submitting checks the
 * amount against the selected wallet, then a coroutine puts the updated goal in a shared slot and
 * pops the page. The function that opened the sheet reads that slot once the sheet has closed.
 */
#include "features/goals/widgets/goal_allocation_sheet.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/goals/providers/goals_providers.h"
#include "features/goals/utils/goal_format.h"
#include "features/goals/widgets/goal_amount_field.h"
#include "features/goals/widgets/goal_ui.h"
#include "features/goals/widgets/goal_widgets.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/hairline.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_sheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace GoalUi;

namespace {
// Up to 5 funded wallets are listed in full. From 6 on, the 4 largest show, plus the selected one
// if it ranks lower, and the others wait behind the show-more row.
constexpr int kFoldedRows = 4;
constexpr int kAllRowsUpTo = 5;
// Absorbs floating-point noise when an amount is compared with a wallet's. It is smaller than a
// cent, so 10.01 against 10.00 is still too much.
constexpr double kTolerance = 0.001;

// A clickable row of the wallet list.
class WalletRow : public QWidget {
  public:
    WalletRow(std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("walletRow"));
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Acts on release with the pointer still inside, so dragging off the row before letting go
        // cancels the tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

  private:
    std::function<void()> m_onTap;
};

// The round selection marker of a wallet row.
class Marker : public QWidget {
  public:
    explicit Marker(bool selected) : m_selected(selected) { setFixedSize(22, 22); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 1.5 wide ring spills 0.75 outside its box; the inset of 1 keeps it from being cut at
        // the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kBlue);
            painter.drawEllipse(box);
            MaterialIcons::paint(painter, box, QStringLiteral("check"), Qt::white, 15);
        } else {
            painter.setPen(QPen(QColor(128, 128, 128, 150), 1.5));
            painter.drawEllipse(box);
        }
    }

  private:
    bool m_selected;
};

// A soft rounded box holding the wallet rows.
class RowsBox : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        painter.fillPath(path, QColor(128, 128, 128, 22));
    }
};
} // namespace

// Cuts an amount down to the currency's step, so that a filled-in amount is not rounded up past
// what the wallet holds: 33.337 becomes 33.33, and 1234.9 in MGA becomes 1234.
double roundDownFor(const QString& currency, double amount)
{
    // Written as a negation so that NaN also gives 0; a plain amount <= 0 would let it through.
    if (!(amount > 0))
        return 0;
    if (currency.toUpper() == u"MGA")
        return std::floor(amount);
    // A hair above the value keeps 10.45 from reading as 10.449999…
    return std::floor(amount * 100 + 1e-7) / 100;
}

// Builds the lasting widgets first, then subscribes to the providers, and renders last, because
// render() needs both the widgets and the first availability state.
GoalAllocationSheet::GoalAllocationSheet(Goal goal, bool release, std::optional<qint64> initialWalletId,
                                         QWidget* parent)
    : QWidget(parent), m_goal(std::move(goal)), m_release(release), m_selected(initialWalletId)
{
    setObjectName(QStringLiteral("goalAllocationSheet"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // render() empties and refills this part, as it does m_chips. The amount and note fields stay
    // outside both, so a rebuild in the middle of typing keeps their text.
    m_dynamic = new QWidget;
    m_dynamicLayout = new QVBoxLayout(m_dynamic);
    m_dynamicLayout->setContentsMargins(0, 0, 0, 0);
    m_dynamicLayout->setSpacing(8);
    column->addWidget(m_dynamic);

    m_form = new QWidget;
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(10);
    m_amountLabel = new DeskLabel(QString(), DeskTextStyle(13, 600, DeskTextTone::muted));
    form->addWidget(m_amountLabel);
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(8);
    m_amount = new GoalAmountField(26);
    amountRow->addWidget(m_amount, 1);
    m_currency = new DeskLabel(m_goal.devise, DeskTextStyle(16, 700, DeskTextTone::muted));
    amountRow->addWidget(m_currency);
    form->addLayout(amountRow);
    m_chips = new QWidget;
    m_chipsLayout = new QVBoxLayout(m_chips);
    m_chipsLayout->setContentsMargins(0, 0, 0, 0);
    m_chipsLayout->setSpacing(6);
    form->addWidget(m_chips);
    m_note = new QLineEdit;
    m_note->setObjectName(QStringLiteral("allocationNote"));
    m_note->setMaxLength(120);
    m_note->setStyleSheet(QStringLiteral("QLineEdit{background: rgba(127,127,127,0.10); border-radius: 12px; "
                                         "padding: 8px 12px; border: none;}"));
    form->addWidget(m_note);
    m_errorLine = new DeskLabel(QString(), DeskTextStyle(13, 600, DeskTextTone::danger, kRed));
    m_errorLine->setObjectName(QStringLiteral("allocationError"));
    m_errorLine->setWrap(true);
    m_errorLine->hide();
    form->addWidget(m_errorLine);
    m_submit = new DeskButton({.primary = !m_release});
    m_submit->setObjectName(QStringLiteral("allocationSubmit"));
    m_submit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    form->addWidget(m_submit);
    column->addWidget(m_form);

    m_frame = new DeskSheetFrame({.body = content});
    m_frame->setObjectName(QStringLiteral("goalSheetFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    // textChanged, unlike textEdited, also fires when code sets the text, so an amount filled in
    // by a chip clears the old error just as a typed one does.
    connect(m_amount, &QLineEdit::textChanged, this, [this] {
        m_error.reset();
        updateAmountState();
    });

    ProviderContainer& container = ProviderContainer::current();
    // Changes to other goals are ignored. byId gives an optional, so this goal disappearing from
    // the state counts as a change too.
    m_goals = container.listen(goalsProvider, [this](const GoalsState& before, const GoalsState& after) {
        if (before.byId(m_goal.id) != after.byId(m_goal.id))
            scheduleRender();
    });
    // Wording and masked amounts are written into the labels as plain text, so a change of
    // language or of amount hiding needs a rebuild.
    m_language =
        container.listen(localizationProvider, [this](AppLanguage, AppLanguage) { scheduleRender(); });
    m_hideAmounts = container.listen(hideAmountsProvider, [this](bool, bool) { scheduleRender(); });
    // Releasing reads the goal's own allocations, so availability is followed just for reserving.
    if (!m_release) {
        using Value = AsyncValue<QList<WalletAvailability>>;
        m_availabilityListener =
            container.listen(walletAvailabilityProvider, [this](const Value&, const Value& next) {
                // Two values are kept: the latest state, which may be loading or failed, and the
                // last list received. A reload or a later failure therefore leaves the wallets on
                // screen.
                m_availability = next;
                if (next.hasValue())
                    m_lastAvailability = next.value();
                scheduleRender();
            });
        // The present state is read as well as listened to, so that a list already loaded appears
        // in the first render without the loading shapes.
        m_availability = container.read(walletAvailabilityProvider);
        if (m_availability.hasValue())
            m_lastAvailability = m_availability.value();
    }
    render();
}

// Prefers the provider's copy, which follows updates made while the sheet is open, and falls back
// to the goal the sheet was opened with when the state doesn't hold it.
Goal GoalAllocationSheet::currentGoal() const
{
    return ProviderContainer::current().read(goalsProvider).byId(m_goal.id).value_or(m_goal);
}

QString GoalAllocationSheet::language() const
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

bool GoalAllocationSheet::hidden() const
{
    return ProviderContainer::current().read(hideAmountsProvider);
}

// Balances, the remaining amount and the limits in error messages go through here, so hiding
// amounts masks them all alike.
QString GoalAllocationSheet::money(double value) const
{
    return hidden() ? kAmountMask : formatGoalAmount(value, currentGoal().devise);
}

// An option's amount depends on the mode: what the goal holds in that wallet when releasing, what
// is free in it when reserving. Reserving keeps just the wallets in the goal's currency, as
// nothing here converts, and gives an empty list before any availability has arrived.
QList<GoalAllocationSheet::Option> GoalAllocationSheet::options() const
{
    const Goal goal = currentGoal();
    QList<Option> result;
    if (m_release) {
        for (const GoalAllocation& allocation : goal.heldAllocations())
            result.append(
                {allocation.walletId, allocation.walletName, allocation.walletIcon, allocation.amount});
    } else if (m_lastAvailability) {
        for (const WalletAvailability& wallet : *m_lastAvailability) {
            if (wallet.devise == goal.devise)
                result.append({wallet.walletId, wallet.walletName, wallet.walletIcon, wallet.available});
        }
    }
    // Largest first: the fold in render() then keeps the biggest wallets, and the default
    // selection falls on the biggest one. The stable sort leaves equal amounts in their source
    // order, so such rows don't swap places between renders.
    std::stable_sort(result.begin(), result.end(),
                     [](const Option& a, const Option& b) { return a.amount > b.amount; });
    return result;
}

// Looks the selection up in freshly built options, so the amount is the current one and not that
// of the moment the wallet was tapped. Gives none when nothing is selected or the wallet is no
// longer offered.
std::optional<GoalAllocationSheet::Option> GoalAllocationSheet::selectedOption() const
{
    const QList<Option> all = options();
    for (const Option& option : all) {
        if (m_selected && option.walletId == *m_selected)
            return option;
    }
    return std::nullopt;
}

// Releasing offers shares of what the selected wallet holds for the goal; reserving offers shares
// of what the goal still lacks. With a target of 1000 and 400 allocated, the chips are worth 60,
// 150 and 600, plus all that is available. Values are raw here: useChip() caps and rounds them.
// Once the target is met, the last chip alone remains.
QList<GoalAllocationSheet::Chip> GoalAllocationSheet::chips() const
{
    const std::optional<Option> selected = selectedOption();
    const double limit = selected ? selected->amount : 0;
    const bool french = isFrench(language());
    QList<Chip> result;
    if (m_release) {
        result.append({QStringLiteral("25 %"), 0.25 * limit});
        result.append({QStringLiteral("50 %"), 0.5 * limit});
        result.append({pick(french, "Tout", "All"), limit});
        return result;
    }
    const Goal goal = currentGoal();
    const double remaining = std::max(0.0, goal.targetAmount - goal.allocated);
    if (remaining > 0) {
        result.append({QStringLiteral("10 %"), 0.1 * remaining});
        result.append({QStringLiteral("25 %"), 0.25 * remaining});
        result.append({pick(french, "Le reste", "The rest"), remaining});
    }
    result.append({pick(french, "Tout le disponible", "All available"), limit});
    return result;
}

QStringList GoalAllocationSheet::chipLabels() const
{
    QStringList labels;
    for (const Chip& chip : chips())
        labels.append(chip.label);
    return labels;
}

// m_walletPicked records a choice made by the user, as opposed to the default that render() sets.
// The tapped row sits in the layout that render() clears, so the rebuild goes through
// scheduleRender() instead of running inside the row's own mouse handler.
void GoalAllocationSheet::selectWallet(qint64 walletId)
{
    m_walletPicked = true;
    m_selected = walletId;
    m_error.reset();
    scheduleRender();
}

// A preselected or default wallet doesn't count as input, and neither does anything while a
// request is under way.
bool GoalAllocationSheet::holdsUnsavedInput() const
{
    return !m_busy && (m_walletPicked || !m_amount->text().isEmpty() || !m_note->text().isEmpty());
}

// render() reads this flag without resetting it, so the list stays unfolded through later
// rebuilds.
void GoalAllocationSheet::showAll()
{
    m_showAll = true;
    scheduleRender();
}

// The label is the key: the chip's value is worked out again at the tap, from the goal and wallet
// as they are then. A label that matches no current chip does nothing.
void GoalAllocationSheet::useChip(const QString& label)
{
    const std::optional<Option> selected = selectedOption();
    if (!selected || selected->amount <= 0)
        return;
    for (const Chip& chip : chips()) {
        if (chip.label != label)
            continue;
        const QString devise = currentGoal().devise;
        // The cap comes before the rounding. If the goal lacks 600 but the wallet has 200 free,
        // "The rest" fills in 200.
        const double value = roundDownFor(devise, std::min(chip.value, selected->amount));
        // A share below the currency's smallest step rounds down to 0 and empties the field: 10 %
        // of 0.05 is 0.005, which gives no amount.
        m_amount->setAmountText(value > 0 ? formatGoalNumber(value, devise) : QString());
        return;
    }
}

// Rebuilds the sheet for the first case that applies: no availability yet (error or loading), no
// option at all, no funded option, and last the wallet list with the form. It also settles the
// selection, which the rows, chips and button then rely on.
void GoalAllocationSheet::render()
{
    // Whatever the branch below, what it added shows at once.
    const auto shown = qScopeGuard([this] {
        showNewChildren(m_dynamic);
        showNewChildren(m_chips);
    });
    const Goal goal = currentGoal();
    const bool french = isFrench(language());
    if (m_release)
        m_frame->setTexts(
            pick(french, "Libérer de l'argent", "Release money"),
            pick(french,
                 "L'argent reste dans le portefeuille : il redevient simplement disponible pour vos "
                 "dépenses.",
                 "The money stays in the wallet: it simply becomes available for your spending again."));
    else
        m_frame->setTexts(
            french ? QStringLiteral("Réserver pour « ") + goal.name + QStringLiteral(" »")
                   : QStringLiteral("Reserve for “") + goal.name + QStringLiteral("”"),
            pick(french,
                 "L'argent ne bouge pas : il reste dans votre portefeuille, mis de côté pour cet objectif.",
                 "The money doesn't move: it stays in your wallet, set aside for this goal."));
    // The old content goes before any case adds its own, and the form starts hidden, so an early
    // return leaves nothing but its message on screen.
    clearLayout(m_dynamicLayout);
    clearLayout(m_chipsLayout);
    m_shownIds.clear();
    m_form->hide();

    const auto dimmed = [this](const QString& text, const QString& name) {
        auto* label = new DeskLabel(text, DeskTextStyle(14, 400, DeskTextTone::muted, {}, 0, 1.35));
        label->setObjectName(name);
        label->setWrap(true);
        m_dynamicLayout->addWidget(label);
    };

    // Reached while no list has ever arrived; after that, a failed reload no longer replaces the
    // wallets with an error.
    if (!m_release && !m_lastAvailability) {
        if (m_availability.hasError()) {
            auto* text = new DeskLabel(goalErrorMessage(m_availability.error(), language()),
                                       DeskTextStyle(14, 400, DeskTextTone::muted));
            text->setObjectName(QStringLiteral("availabilityError"));
            text->setWrap(true);
            text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            m_dynamicLayout->addWidget(text);
            // The button only invalidates the provider. The new state comes back through the
            // availability listener, which asks for the next render.
            auto* retry = new DeskButton(
                {.label = pick(french, "Réessayer", "Retry"),
                 .icon = QStringLiteral("refresh"),
                 .onPressed = [] { ProviderContainer::current().invalidate(walletAvailabilityProvider); }});
            retry->setObjectName(QStringLiteral("availabilityRetry"));
            m_dynamicLayout->addWidget(retry, 0, Qt::AlignHCenter);
        } else {
            auto* inner = new QWidget;
            auto* shapes = new QVBoxLayout(inner);
            shapes->setContentsMargins(0, 0, 0, 0);
            shapes->setSpacing(10);
            shapes->addWidget(new SkeletonBox(std::nullopt, 64, 14));
            shapes->addWidget(new SkeletonBox(std::nullopt, 64, 14));
            shapes->addWidget(new SkeletonBox(std::nullopt, 72, 14));
            auto* skeleton = new Skeleton(inner);
            skeleton->setObjectName(QStringLiteral("availabilityLoading"));
            m_dynamicLayout->addWidget(skeleton);
        }
        return;
    }

    const QList<Option> all = options();
    if (all.isEmpty()) {
        if (m_release)
            dimmed(pick(french, "Rien n'est encore réservé pour cet objectif.",
                        "Nothing is reserved for this goal yet."),
                   QStringLiteral("noOptions"));
        else
            dimmed(french ? QStringLiteral("Aucun portefeuille actif en ") + goal.devise +
                                QStringLiteral(
                                    ". Créez-en un, ou un objectif dans la devise de vos portefeuilles.")
                          : QStringLiteral("No active wallet in ") + goal.devise +
                                QStringLiteral(". Create one, or a goal in your wallets' currency."),
                   QStringLiteral("noOptions"));
        return;
    }

    // The selection rule: the chosen wallet while it is offered (and, to reserve, funded),
    // else the first funded option, else the first option.
    const std::optional<Option> chosen = selectedOption();
    // Options are sorted, so the first funded one is the largest. With 300, 120 and 0 free and the
    // empty wallet preselected, reserving moves the selection to the 300 one. m_walletPicked is
    // left alone, so this default isn't taken for user input.
    if (!chosen || (!m_release && chosen->amount <= 0)) {
        const auto funded =
            std::find_if(all.begin(), all.end(), [](const Option& o) { return o.amount > 0; });
        m_selected = funded != all.end() ? funded->walletId : all.first().walletId;
    }

    // Unfunded options are left out of the rows and merely counted in a line below the box.
    QList<Option> funded;
    for (const Option& option : all) {
        if (option.amount > 0)
            funded.append(option);
    }
    if (funded.isEmpty()) {
        dimmed(french ? QStringLiteral("Aucun argent libre dans vos portefeuilles en ") + goal.devise +
                            QStringLiteral(" : tout est déjà réservé ou les soldes sont à zéro.")
                      : QStringLiteral("No free money in your ") + goal.devise +
                            QStringLiteral(" wallets: everything is already reserved or balances are zero."),
               QStringLiteral("noFunded"));
        return;
    }

    QList<Option> rows;
    if (m_showAll || funded.size() <= kAllRowsUpTo) {
        rows = funded;
    } else {
        // The selected wallet must stay visible even when folded. With 8 funded wallets and the
        // seventh selected, the rows are the first four and the seventh, and the last row offers 3
        // more.
        rows = funded.mid(0, kFoldedRows);
        const auto selected = std::find_if(funded.begin(), funded.end(),
                                           [this](const Option& o) { return o.walletId == m_selected; });
        if (selected != funded.end() && std::none_of(rows.begin(), rows.end(), [this](const Option& o) {
                return o.walletId == m_selected;
            }))
            rows.append(*selected);
    }

    m_dynamicLayout->addWidget(new DeskLabel(pick(french, "Depuis quel portefeuille ?", "From which wallet?"),
                                             DeskTextStyle(13, 600, DeskTextTone::muted)));
    auto* box = new RowsBox;
    box->setObjectName(QStringLiteral("walletRows"));
    auto* rowsLayout = new QVBoxLayout(box);
    rowsLayout->setContentsMargins(0, 2, 0, 2);
    rowsLayout->setSpacing(0);
    for (const Option& option : rows) {
        // 58 is a row's left margin, logo and spacing added up, 12 + 34 + 12, which is where the
        // wallet's name begins.
        if (rowsLayout->count() > 0)
            rowsLayout->addWidget(new Hairline(Qt::Horizontal, 58));
        // The id is copied into the handler because the row outlives this loop and the local list
        // that option refers to.
        const qint64 id = option.walletId;
        auto* row = new WalletRow([this, id] { selectWallet(id); });
        row->setProperty("walletId", id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(12);
        line->addWidget(new GoalWalletLogo(option.icon, 34));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new DeskLabel(option.name, DeskTextStyle(14, 600)));
        auto* amount = new DeskLabel((m_release ? pick(french, "Réservé ici : ", "Reserved here: ")
                                                : pick(french, "Libre : ", "Free: ")) +
                                         money(option.amount),
                                     DeskTextStyle(12.5, 400, DeskTextTone::muted));
        amount->setObjectName(QStringLiteral("walletRowAmount"));
        texts->addWidget(amount);
        line->addLayout(texts, 1);
        line->addWidget(new Marker(m_selected == id));
        rowsLayout->addWidget(row);
        // Ids are recorded in display order, so a selected wallet brought in by the fold comes
        // last.
        m_shownIds.append(id);
    }
    if (rows.size() < funded.size()) {
        rowsLayout->addWidget(new Hairline(Qt::Horizontal, 12));
        const qsizetype more = funded.size() - rows.size();
        auto* row = new WalletRow([this] { showAll(); });
        row->setObjectName(QStringLiteral("showMoreRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 10, 12, 10);
        auto* label = new DeskLabel(french ? QStringLiteral("Voir les %1 autres").arg(more)
                                           : QStringLiteral("Show %1 more").arg(more),
                                    DeskTextStyle(14, 600, DeskTextTone::accent, kBlue));
        label->setObjectName(QStringLiteral("showMoreLabel"));
        line->addWidget(label, 1);
        auto* chevron = new DeskGlyph(QStringLiteral("expand_more"), 18, DeskTextTone::accent, 20);
        chevron->setColor(kBlue);
        line->addWidget(chevron);
        rowsLayout->addWidget(row);
    }
    m_dynamicLayout->addWidget(box);
    const qsizetype unfunded = all.size() - funded.size();
    if (unfunded > 0) {
        // One plural mark serves both languages. In French a single arg call fills both %2 places,
        // as in "3 portefeuilles sans argent libre masqués."
        const QString s = unfunded == 1 ? QString() : QStringLiteral("s");
        auto* line = new DeskLabel(
            french ? QStringLiteral("%1 portefeuille%2 sans argent libre masqué%2.").arg(unfunded).arg(s)
                   : QStringLiteral("%1 wallet%2 with no free money hidden.").arg(unfunded).arg(s),
            DeskTextStyle(12, 400, DeskTextTone::muted));
        line->setObjectName(QStringLiteral("hiddenWallets"));
        m_dynamicLayout->addWidget(line);
    }

    // This is the one case that brings the form back, since an amount makes sense only with a
    // funded wallet to choose.
    m_form->show();
    // The form outlives renders, so its texts are set again each time to follow the language and
    // the goal's currency.
    m_amountLabel->setText(pick(french, "Montant", "Amount"));
    m_currency->setText(goal.devise);
    m_note->setPlaceholderText(pick(french, "Note (facultatif)", "Note (optional)"));
    const std::optional<Option> selected = selectedOption();
    // Without money in the selected wallet, the chips get an empty handler and so have no action
    // to run.
    const bool usable = selected && selected->amount > 0;
    auto* chipRow = new FlowLayout(6);
    for (const Chip& chip : chips()) {
        const QString label = chip.label;
        auto* button =
            new DeskButton({.label = label,
                            .onPressed = usable ? std::function<void()>([this, label] { useChip(label); })
                                                : std::function<void()>()});
        button->setObjectName(QStringLiteral("amountChip"));
        chipRow->addWidget(button);
    }
    m_chipsLayout->addLayout(chipRow);
    // Goes to 0 when the goal holds more than its target, which also drops the line about what is
    // left. Releasing never shows that line.
    const double remaining = std::max(0.0, goal.targetAmount - goal.allocated);
    if (!m_release && remaining > 0) {
        auto* line =
            new DeskLabel(french ? QStringLiteral("Il reste ") + money(remaining) +
                                       QStringLiteral(" à réserver pour atteindre l'objectif.")
                                 : money(remaining) + QStringLiteral(" left to reserve to reach the goal."),
                          DeskTextStyle(12, 400, DeskTextTone::muted));
        line->setObjectName(QStringLiteral("remainingLine"));
        m_chipsLayout->addWidget(line);
    }
    // The typed amount may have outlasted a change of wallet, balance or language, so the alarm,
    // button and error are worked out again against the new state.
    updateAmountState();
}

// Touches existing widgets without rebuilding any, which lets it run on each keystroke and
// whenever m_busy or m_error changes.
void GoalAllocationSheet::updateAmountState()
{
    const bool french = isFrench(language());
    const std::optional<Option> selected = selectedOption();
    const double typed = m_amount->amount();
    // With 100 free, typing 100 raises no alarm and 100.01 does.
    m_amount->setAlarm(selected && typed > selected->amount + kTolerance);
    QString label = m_release ? pick(french, "Libérer", "Release") : pick(french, "Réserver", "Reserve");
    if (typed > 0)
        label += u' ' + formatGoalAmount(typed, currentGoal().devise);
    m_submit->setLabel(label);
    // The amount plays no part here: the button stays active with an empty or excessive one, so
    // that pressing it lets submit() say what is wrong.
    const bool enabled = !m_busy && selected && selected->amount > 0;
    m_submit->setOnPressed(enabled ? std::function<void()>([this] { submit(); }) : std::function<void()>());
    m_errorLine->setText(m_error.value_or(QString()));
    m_errorLine->setVisible(m_error.has_value());
}

// Checks the state again instead of relying on the button: a new availability may have arrived
// since the button was last refreshed, with its render still pending.
void GoalAllocationSheet::submit()
{
    if (m_busy)
        return;
    const std::optional<Option> selected = selectedOption();
    if (!selected || selected->amount <= 0)
        return;
    const bool french = isFrench(language());
    const double amount = m_amount->amount();
    if (amount <= 0) {
        m_error = pick(french, "Indiquez un montant.", "Enter an amount.");
        updateAmountState();
        return;
    }
    // Same limit and tolerance as the alarm in updateAmountState(), so the field's warning and
    // this refusal agree.
    if (amount > selected->amount + kTolerance) {
        const QString limit = money(selected->amount);
        if (m_release)
            m_error =
                french
                    ? QStringLiteral("Au plus ") + limit + QStringLiteral(" réservés dans ce portefeuille.")
                    : QStringLiteral("At most ") + limit + QStringLiteral(" reserved in this wallet.");
        else
            m_error = french ? QStringLiteral("Seulement ") + limit +
                                   QStringLiteral(" de libre dans ce portefeuille.")
                             : QStringLiteral("Only ") + limit + QStringLiteral(" free in this wallet.");
        updateAmountState();
        return;
    }
    // Set before the request starts, so a second press can't send the amount twice. send() clears
    // it on failure; on success the page is popped.
    m_busy = true;
    m_error.reset();
    updateAmountState();
    const QString note = m_note->text().trimmed();
    // The sign carries the direction: releasing 50 sends -50, reserving 50 sends 50. A note made
    // only of spaces is sent as none.
    startDetached(send(selected->walletId, m_release ? -amount : amount,
                       note.isEmpty() ? std::nullopt : std::optional<QString>(note)));
}

// The parameters are taken by value because they must live in the coroutine's frame while the
// request is awaited.
QCoro::Task<void> GoalAllocationSheet::send(qint64 walletId, double amount, std::optional<QString> note)
{
    // The sheet may be destroyed during the await, so the guard has to be checked after it, on
    // success and on failure, before any member is touched.
    QPointer<GoalAllocationSheet> guard(this);
    const QString code = language();
    const qint64 goalId = m_goal.id;
    const std::shared_ptr<std::optional<Goal>> slot = m_result;
    try {
        // The shared pointer held here keeps the notifier alive until allocate() has finished.
        const std::shared_ptr<GoalsNotifier> notifier = ProviderContainer::current().notifier(goalsProvider);
        const Goal updated = co_await notifier->allocate(goalId, walletId, amount, note);
        if (!guard)
            co_return;
        // Filled before the pop, because runAllocationSheet() reads the slot as soon as the sheet
        // has closed. The slot is null when the sheet was created without one.
        if (slot)
            *slot = updated;
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant(true));
    } catch (const std::exception& error) {
        if (!guard)
            co_return;
        // Makes the button usable again for another try; the amount and note are still in their
        // fields.
        m_busy = false;
        m_error = goalErrorMessage(error, code);
        updateAmountState();
    }
}

namespace {
// A coroutine that outlives its caller's statement, so it owns copies of its arguments. The
// QPointer turns null if the context widget is destroyed.
QCoro::Task<std::optional<Goal>> runAllocationSheet(QPointer<QWidget> context, Goal goal, bool release,
                                                    std::optional<qint64> initialWalletId)
{
    // Shared by this coroutine, the builder and the sheet, so the result survives the sheet's
    // deletion.
    auto slot = std::make_shared<std::optional<Goal>>();
    std::function<QWidget*()> builder = [goal, release, initialWalletId, slot] {
        auto* sheet = new GoalAllocationSheet(goal, release, initialWalletId);
        sheet->setResultSlot(slot);
        return sheet;
    };
    const ZelkSheetConstraints constraints{.maxWidth = 520};
    co_await showZelkSheet<QVariant>(std::move(builder), context, constraints);
    // Still empty when the sheet was closed without a successful allocation, so the caller gets
    // none.
    std::optional<Goal> result = *slot;
    co_return result;
}
} // namespace

// A plain function, not a coroutine: the goal reference is copied during the call itself, and the
// caller's object need not outlive it.
QCoro::Task<std::optional<Goal>> showGoalAllocationSheet(QWidget* context, const Goal& goal, bool release,
                                                         std::optional<qint64> initialWalletId)
{
    return runAllocationSheet(context, goal, release, initialWalletId);
}
