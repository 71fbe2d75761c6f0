/*
 * Draws the subscriptions page from snapshots of the subscriptions state: a violet summary, a
 * reminders switch and one section of cards per status present. The constructor listens to that
 * state and schedules a render when it changes; status() and renderContent() then read it anew, so
 * the page keeps no copy of its own. Refreshes and the reminders switch go the other way, as
 * detached tasks on the notifier. renderContent() needs at least one subscription, and status() is
 * what reports an empty list to the base page. CardGrid lays out both the real cards and their
 * loading shapes.
 */
#include "features/subscriptions/screens/subscriptions_screen.h"

#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/utils/app_error_mapper.h"
#include "features/subscriptions/providers/subscriptions_providers.h"
#include "features/subscriptions/screens/subscription_navigation.h"
#include "features/subscriptions/utils/subscription_detection.h"
#include "features/subscriptions/utils/subscription_format.h"
#include "features/subscriptions/utils/subscriptions_tutorial_keys.h"
#include "features/subscriptions/widgets/subscription_panel.h"
#include "features/subscriptions/widgets/subscription_widgets.h"
#include "features/subscriptions/widgets/track_categories_sheet.h"
#include "features/tutorial/services/screen_tour.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/flow_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Shared by the disc and the glyph of the empty view's badge; the summary gradient starts from the
// same shade but spells it out, so a change of colour has to be made in both places.
const QColor kPurple{0xFF7C3AED};
constexpr int kCardGap = 10;

// Any language other than French gets the English text. The literals are decoded as UTF-8, which
// keeps accents and signs such as « and ≈ intact.
QString pick(bool french, const char* fr, const char* en)
{
    return QString::fromUtf8(french ? fr : en);
}

// Two columns of cards, each (width − 10) / 2 wide, 10 apart both ways; as
// tall as its rows, so that the page scrolls rather than squeezing them.
class CardGrid : public QWidget {
  public:
    explicit CardGrid(QList<QWidget*> cards) : m_cards(std::move(cards))
    {
        setObjectName(QStringLiteral("subscriptionCards"));
        for (QWidget* card : m_cards) {
            // The grid becomes the Qt parent of its cards and so deletes them; the raw pointers in
            // m_cards own nothing.
            card->setParent(this);
            // Without a layout on the grid, nobody else would react when a card's content asks for
            // a new size, hence the filter on each card.
            card->installEventFilter(this);
        }
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Gives the grid a height before its first resize, because both size hints report
        // height(). This pass only measures: the cards keep their width and position, and the 400
        // has no effect on the result.
        setFixedHeight(place(400, false));
    }
    QSize sizeHint() const override { return {400, height()}; }
    QSize minimumSizeHint() const override { return {200, height()}; }

  protected:
    void resizeEvent(QResizeEvent*) override { relayout(); }
    // A card whose content settles later (fonts, polish) may need another height.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            relayout();
        // The base filter returns false, so the card still receives the request and lays out its
        // own content.
        return QWidget::eventFilter(watched, event);
    }

  private:
    // Setting a new height resizes the grid, which leads back here through resizeEvent(). The
    // second pass computes the same height and stops at the comparison, as long as the cards'
    // hints have settled.
    void relayout()
    {
        const int height = place(width(), true);
        if (height != this->height())
            setFixedHeight(height);
    }
    // Walks the cards two by two and returns the total height; only with `apply` does it size and
    // move them. Three cards with hints of 120, 140 and 100 give rows of 140 and 100: y goes to
    // 150, then 260, and the result is 250 once the gap after the last row is taken off.
    int place(int width, bool apply) const
    {
        // A grid 400 wide gives cards of 195. Under 170 the floor of 80 takes over, and the two
        // columns are then wider than the grid.
        const int cardWidth = std::max(80, (width - kCardGap) / 2);
        int y = 0;
        for (qsizetype i = 0; i < m_cards.size(); i += 2) {
            int rowHeight = 0;
            // Stops at the list's end when the count is odd; the last card then keeps its column
            // width and leaves the right half of its row free.
            const qsizetype end = std::min(i + 2, m_cards.size());
            for (qsizetype j = i; j < end; ++j) {
                QWidget* card = m_cards[j];
                // The width is fixed before the hint is read, so that a card whose height depends
                // on its width is measured at the width it will really have.
                if (apply && card->width() != cardWidth)
                    card->setFixedWidth(cardWidth);
                rowHeight = std::max(rowHeight, card->sizeHint().height());
            }
            if (apply) {
                // A second loop is needed because the row's height is known only after both cards
                // were measured; the shorter one is stretched to match its neighbour.
                for (qsizetype j = i; j < end; ++j)
                    m_cards[j]->setGeometry(int(j - i) * (cardWidth + kCardGap), y, cardWidth, rowHeight);
            }
            y += rowHeight + kCardGap;
        }
        // With no cards y stays 0, and the lower bound turns the resulting -10 into an empty
        // height of 0.
        return std::max(0, y - kCardGap);
    }
    QList<QWidget*> m_cards;
};

// The violet card of the summary.
class SummaryCard : public QWidget {
  public:
    SummaryCard() { setObjectName(QStringLiteral("subscriptionsSummary")); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Built on each paint from the current rectangle, so the gradient still runs from corner
        // to corner after the card changes size.
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, QColor(0xFF7C3AED));
        gradient.setColorAt(1, QColor(0xFF4C1D95));
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 22, 22);
        painter.fillPath(path, gradient);
    }
};

// The round dot before a section title.
class Dot : public QWidget {
  public:
    explicit Dot(QColor color) : m_color(color) { setFixedSize(10, 10); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // The circle is 8 wide inside a widget of 10; the free pixel on each side leaves room for
        // the antialiased edge.
        painter.drawEllipse(QRectF(1, 1, 8, 8));
    }

  private:
    QColor m_color;
};

// The label comes back without a parent, so the caller has to place it in a layout or under a
// widget that will own it.
DeskLabel* whitePill(const QString& text, const QString& name)
{
    auto* label = new DeskLabel(text, DeskTextStyle(12.5, 700, DeskTextTone::text, Qt::white));
    label->setObjectName(name);
    label->setContentsMargins(10, 4, 10, 4);
    label->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.18); border-radius: 12px;"));
    return label;
}

// A hint is given in both languages or in neither: renderContent() tests the French one alone
// before it picks between them.
struct SectionText {
    SubscriptionStatus status;
    const char* titleFr;
    const char* titleEn;
    const char* hintFr;
    const char* hintEn;
};

// The order of the rows is the order of the sections on the page. A subscription whose status had
// no row here would not be drawn, so a new status needs an entry.
const SectionText kSections[] = {
    {SubscriptionStatus::dueToday, "Aujourd'hui", "Today", nullptr, nullptr},
    {SubscriptionStatus::late, "En retard", "Late",
     "Échéance passée sans paiement enregistré. Déjà payé ? Ouvrez-le et cliquez sur « J'ai payé ».",
     "Due date passed with no payment recorded. Already paid? Open it and click “I paid”."},
    {SubscriptionStatus::upcoming, "À venir · 30 jours", "Upcoming · 30 days", nullptr, nullptr},
    {SubscriptionStatus::active, "Actifs", "Active", "Prochaine échéance dans plus de 30 jours.",
     "Next due date in more than 30 days."},
    {SubscriptionStatus::inactive, "Inactifs (anciens)", "Inactive (past)",
     "Plus de paiement depuis longtemps : sans doute résiliés.",
     "No payment for a long time: probably cancelled."},
};

// The local shared pointer stays in the coroutine's frame and keeps the notifier alive until the
// refresh ends. No member of the page is used, so the task can outlast the page.
QCoro::Task<void> runRefresh(bool force)
{
    const std::shared_ptr<SubscriptionsNotifier> notifier =
        ProviderContainer::current().notifier(subscriptionsProvider);
    co_await notifier->refresh(force);
}

// Holds the notifier across the wait in the same way as runRefresh().
QCoro::Task<void> runSetReminders(bool enabled)
{
    const std::shared_ptr<SubscriptionsNotifier> notifier =
        ProviderContainer::current().notifier(subscriptionsProvider);
    co_await notifier->setRemindersEnabled(enabled);
}
} // namespace

// The tour receives a callback that schedules a render, because the object names given to the
// header, the sections and the first card depend on whether the tour owns the tutorial keys.
SubscriptionsScreen::SubscriptionsScreen(QWidget* parent)
    : DeskListPage({.name = QStringLiteral("subscriptions"), .bodySpacing = 14, .maxWidth = 900}, 48, parent),
      m_tour(new ScreenTour(this, SubscriptionsTutorialKeys::listOwner, QStringLiteral("subscriptions"),
                            [this] { scheduleRender(); }))
{
    auto* refreshButton = new DeskIconButton(QStringLiteral("refresh"), QString(), [this] { refresh(); });
    refreshButton->setObjectName(QStringLiteral("refreshSubscriptions"));
    page()->addAction(refreshButton);
    // The tooltip is left empty here, since it depends on the language; renderHead() fills it in.
    m_tune = new DeskIconButton(QStringLiteral("tune"), QString(), [this] { openTrackCategories(); });
    m_tune->setObjectName(QStringLiteral("trackedCategoriesButton"));
    page()->addAction(m_tune);
    // The listener ignores both states it is given: the render reads the current one itself, so
    // several changes before it runs need only the last.
    m_state = ProviderContainer::current().listen(
        subscriptionsProvider,
        [this](const SubscriptionsState&, const SubscriptionsState&) { scheduleRender(); });
    // Comes last because the overrides a render relies on use m_tune and m_tour, which must exist
    // by then.
    render();
}

bool SubscriptionsScreen::ownsTutorialKeys() const
{
    return m_tour->ownsKeys();
}

// Passes false for an ordinary load, whereas refresh() passes true to force one.
void SubscriptionsScreen::started()
{
    startDetached(runRefresh(false));
}

void SubscriptionsScreen::refresh()
{
    startDetached(runRefresh(true));
}

void SubscriptionsScreen::openTrackCategories()
{
    startDetached(TrackCategoriesSheet::show(this));
}

// Leaves the route name out, so the page opens under the default "subscription-detail" and not as
// a full settings page.
void SubscriptionsScreen::openDetail(const QString& key)
{
    pushSubscriptionDetailPage(key);
}

// Gives no extra value, so the expense form is opened without a prefill from here.
void SubscriptionsScreen::recordPayment()
{
    pushSubscriptionLocation(QStringLiteral("/add-expense"));
}

void SubscriptionsScreen::setRemindersEnabled(bool enabled)
{
    startDetached(runSetReminders(enabled));
}

// An empty list counts as loading while a refresh runs and the full history isn't there yet;
// otherwise the page would claim that nothing is tracked before it could know. With even one
// subscription known, a refresh leaves `loading` false once the first load is done, and the cards
// can stay on screen. An error is reported whether or not there are subscriptions.
DeskListPage::Status SubscriptionsScreen::status() const
{
    const SubscriptionsState state = ProviderContainer::current().read(subscriptionsProvider);
    const bool empty = state.subscriptions.isEmpty();
    return {.loading = !state.hasLoaded || (empty && state.isRefreshing && !state.hasFullHistory),
            .empty = empty,
            .failed = bool(state.error)};
}

// Set on each render and not once in the constructor, so that a render after a change of language
// brings the new texts.
void SubscriptionsScreen::renderHead()
{
    const bool french = languageCode() == u"fr";
    page()->setTitle(pick(french, "Mes abonnements", "My subscriptions"));
    m_tune->setToolTip(pick(french, "Catégories suivies", "Tracked categories"));
}

void SubscriptionsScreen::renderContent()
{
    const SubscriptionsState state = ProviderContainer::current().read(subscriptionsProvider);
    const QString code = languageCode();
    const bool french = code == u"fr";
    QVBoxLayout* body = bodyLayout();
    // The summary gets its tutorial name only while this page owns the keys; the names of the
    // sections and of the first card follow the same rule.
    QWidget* header = summaryHeader(state);
    if (ownsTutorialKeys())
        header->setObjectName(SubscriptionsTutorialKeys::header);
    body->addWidget(header);
    body->addWidget(remindersRow(state));

    const bool masked = amountsHidden();
    auto* sections = new QWidget;
    sections->setObjectName(ownsTutorialKeys() ? SubscriptionsTutorialKeys::sections
                                               : QStringLiteral("subscriptionSections"));
    auto* sectionsLayout = new QVBoxLayout(sections);
    sectionsLayout->setContentsMargins(0, 0, 0, 0);
    sectionsLayout->setSpacing(18);
    // constFirst() requires a non-empty list. "First" means first in the state's list, not on the
    // page: if that entry is active and a later one is due today, the named card stands in the
    // lower section.
    const QString firstKey = state.subscriptions.constFirst().key;
    for (const SectionText& text : kSections) {
        QList<QWidget*> cards;
        for (const DetectedSubscription& subscription : state.subscriptions) {
            if (subscription.status != text.status)
                continue;
            // Copied for the tap handler, which runs long after `subscription` and the state it
            // refers to have gone out of scope.
            const QString key = subscription.key;
            // The width of 200 is only a starting value; CardGrid replaces it with its column
            // width when it is laid out.
            auto* card = new SubscriptionCard({.subscription = subscription,
                                               .languageCode = code,
                                               .onTap = [this, key] { openDetail(key); },
                                               .width = 200,
                                               .maskAmounts = masked,
                                               .showBars = true});
            if (ownsTutorialKeys() && key == firstKey)
                card->setObjectName(SubscriptionsTutorialKeys::card);
            cards.append(card);
        }
        // A status without subscriptions gets no title, count or hint at all.
        if (cards.isEmpty())
            continue;
        auto* section = new QWidget;
        section->setObjectName(QStringLiteral("subscriptionSection"));
        auto* column = new QVBoxLayout(section);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(new Dot(subscriptionStatusColor(text.status)));
        auto* title = new DeskLabel(pick(french, text.titleFr, text.titleEn), DeskTextStyle(16, 700));
        title->setObjectName(QStringLiteral("sectionTitle"));
        // The stretch lets the title take the free width, which pushes the count to the right
        // edge.
        head->addWidget(title, 1);
        auto* count =
            new DeskLabel(QString::number(cards.size()), DeskTextStyle(13.5, 600, DeskTextTone::muted));
        count->setObjectName(QStringLiteral("sectionCount"));
        head->addWidget(count);
        column->addLayout(head);
        if (text.hintFr) {
            auto* hint = new DeskLabel(pick(french, text.hintFr, text.hintEn),
                                       DeskTextStyle(12.5, 400, DeskTextTone::muted));
            hint->setObjectName(QStringLiteral("sectionHint"));
            column->addWidget(hint);
        }
        column->addWidget(new CardGrid(cards));
        sectionsLayout->addWidget(section);
    }
    body->addWidget(sections);

    auto* more =
        new DeskButton({.label = pick(french, "Suivre une autre catégorie", "Track another category"),
                        .icon = QStringLiteral("add"),
                        .onPressed = [this] { openTrackCategories(); }});
    more->setObjectName(QStringLiteral("trackAnotherCategory"));
    body->addWidget(more, 0, Qt::AlignHCenter);
}

// Sums are never converted between currencies: one is shown large and each other gets a line of
// its own. MGA is the large one whenever it occurs, even if another comes first; failing that, the
// first total is. Totals of 20 EUR and 50,000 MGA put MGA on top and "+" EUR below, 20 EUR and 5
// USD put EUR on top, and no totals at all show MGA with 0.
QWidget* SubscriptionsScreen::summaryHeader(const SubscriptionsState& state)
{
    const bool french = languageCode() == u"fr";
    const bool hidden = amountsHidden();
    const QList<CurrencyTotal> totals = monthlyTotals(state.subscriptions);
    const bool hasMga = std::any_of(totals.begin(), totals.end(),
                                    [](const CurrencyTotal& t) { return t.currency == u"MGA"; });
    const QString main = hasMga || totals.isEmpty() ? QStringLiteral("MGA") : totals.first().currency;
    double mainAmount = 0;
    for (const CurrencyTotal& total : totals) {
        if (total.currency == main)
            mainAmount = total.amount;
    }
    // Every amount on the card passes through here, the one in the 30-day pill included, so that
    // hiding amounts leaves none readable. The mask replaces the currency too.
    const auto money = [hidden](const QString& currency, double amount) {
        return hidden ? kAmountMask : formatSubscriptionAmount(currency, amount);
    };
    const QColor white(Qt::white);
    QColor soft = white;
    soft.setAlphaF(0.85);

    auto* card = new SummaryCard;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(6);
    layout->addWidget(new DeskLabel(pick(french, "Estimation mensuelle", "Monthly estimate"),
                                    DeskTextStyle(13, 600, DeskTextTone::text, soft)));
    auto* mainLine = new QHBoxLayout;
    mainLine->setSpacing(0);
    auto* amount = new DeskLabel(QStringLiteral("≈ ") + money(main, mainAmount),
                                 DeskTextStyle(30, 800, DeskTextTone::text, white));
    amount->setObjectName(QStringLiteral("summaryAmount"));
    // Both labels sit on the bottom edge so that the small "/ month" lines up with the large
    // figure; its leading spaces make the gap, as the line has no spacing.
    mainLine->addWidget(amount, 0, Qt::AlignBottom);
    auto* per = new DeskLabel(pick(french, "  / mois", "  / month"),
                              DeskTextStyle(15, 500, DeskTextTone::text, soft));
    per->setObjectName(QStringLiteral("summaryPer"));
    mainLine->addWidget(per, 0, Qt::AlignBottom);
    mainLine->addStretch(1);
    layout->addLayout(mainLine);
    for (const CurrencyTotal& total : totals) {
        if (total.currency == main)
            continue;
        auto* other = new DeskLabel(QStringLiteral("+ ") + money(total.currency, total.amount),
                                    DeskTextStyle(14, 600, DeskTextTone::text, soft));
        other->setObjectName(QStringLiteral("summaryOtherCurrency"));
        layout->addWidget(other);
    }

    // The pills are worked out from current(), while the monthly totals above were computed from
    // the whole list.
    const QList<DetectedSubscription> current = state.current();
    const qsizetype n = current.size();
    QString count = QString::number(n);
    // French takes the plural from two on: "0 actif", "1 actif", "2 actifs". The English word
    // doesn't change.
    if (french)
        count += n >= 2 ? QStringLiteral(" actifs") : QStringLiteral(" actif");
    else
        count += QStringLiteral(" active");
    auto* chips = new FlowLayout(8);
    chips->addWidget(whitePill(count, QStringLiteral("summaryCount")));
    bool soon = false;
    double soonSum = 0;
    // Adds up what is due today or within the upcoming period, in the main currency only, since
    // amounts in different currencies can't share one sum. With 20,000 MGA due today, 15,000
    // upcoming and 9,000 late, the pill shows 35,000.
    for (const DetectedSubscription& s : current) {
        if (s.status != SubscriptionStatus::dueToday && s.status != SubscriptionStatus::upcoming)
            continue;
        soon = true;
        if (s.devise == main)
            soonSum += s.estimate;
    }
    // Depends on the flag and not on the sum, so the pill is left out only when nothing is due
    // soon.
    if (soon)
        chips->addWidget(whitePill(money(main, soonSum) + pick(french, " sur 30 j", " in 30 d"),
                                   QStringLiteral("summarySoon")));
    layout->addSpacing(4);
    layout->addLayout(chips);
    return card;
}

// The switch starts from the stored setting, so each render that rebuilds the row brings it back
// in line with the state.
QWidget* SubscriptionsScreen::remindersRow(const SubscriptionsState& state)
{
    const bool french = languageCode() == u"fr";
    auto* panel = new SubscriptionPanel(QStringLiteral("remindersRow"), 16);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(10);
    row->addWidget(new DeskGlyph(QStringLiteral("notifications"), 20, DeskTextTone::muted, 24));
    row->addWidget(
        new DeskLabel(pick(french, "Rappel le matin de l'échéance", "Reminder on the morning it's due"),
                      DeskTextStyle(14, 500)),
        1);
    auto* toggle = new DeskSwitch(state.settings.remindersEnabled, subscriptionSwitchLook());
    toggle->setObjectName(QStringLiteral("remindersSwitch"));
    // The switch only asks for a change, so the handler turns it itself, at once, and then has the
    // setting saved without waiting. With the page as context, the connection ends when the page
    // is destroyed.
    connect(toggle, &DeskSwitch::changeRequested, this, [this, toggle](bool on) {
        toggle->setOn(on);
        setRemindersEnabled(on);
    });
    row->addWidget(toggle);
    return panel;
}

// Reuses CardGrid, so the four placeholder cards form two rows with the same columns and gaps as
// the real ones, and the 14 between blocks matches the page's body spacing.
QWidget* SubscriptionsScreen::loadingShapes()
{
    auto* shapes = new QWidget;
    auto* column = new QVBoxLayout(shapes);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new SkeletonBox(std::nullopt, 132, 22));
    column->addWidget(new SkeletonBox(std::nullopt, 44, 16));
    column->addWidget(new SkeletonLine(120, 14));
    column->addWidget(new CardGrid({new SubscriptionCardSkeleton(200), new SubscriptionCardSkeleton(200),
                                    new SubscriptionCardSkeleton(200), new SubscriptionCardSkeleton(200)}));
    return shapes;
}

// Reads the error anew from the same field that makes status() report a failure, and passes the
// mapper a text in both languages along with the language code.
QString SubscriptionsScreen::errorMessage() const
{
    return AppErrorMapper::toUserMessage(ProviderContainer::current().read(subscriptionsProvider).error,
                                         languageCode(),
                                         {.en = QStringLiteral("Unable to load your expenses."),
                                          .fr = QStringLiteral("Impossible de charger vos dépenses.")});
}

namespace {
// The mark at the top of the empty view: a pale disc with the subscriptions glyph over it.
class Badge : public QWidget {
  public:
    Badge() { setFixedSize(72, 72); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = kPurple;
        // Changes a copy of the colour, so that only the disc is translucent and the glyph on it
        // keeps the full shade.
        fill.setAlphaF(0.14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
        MaterialIcons::paint(painter, QRectF(rect()), QStringLiteral("subscriptions"), kPurple, 34);
    }
};
} // namespace

// Explains how a subscription comes to be tracked and offers the two ways forward: recording a
// payment, which is the primary button, or choosing another category.
QWidget* SubscriptionsScreen::emptyView()
{
    const bool french = languageCode() == u"fr";
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("subscriptionsEmpty"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 40, 24, 40);
    layout->setSpacing(12);
    layout->addWidget(new Badge, 0, Qt::AlignHCenter);
    auto* title = new DeskLabel(pick(french, "Aucun abonnement suivi", "No subscription tracked yet"),
                                DeskTextStyle(20, 800));
    title->setObjectName(QStringLiteral("emptyTitle"));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(title);
    auto* text = new DeskLabel(
        pick(french,
             "Enregistrez le paiement de Spotify, Netflix ou de votre serveur comme une dépense, dans une "
             "catégorie "
             "« Abonnement… » : Zelk prévoit ensuite les prochaines échéances et leur montant en MGA.",
             "Record your Spotify, Netflix or server payment as an expense, in a “… Subscription” category: "
             "Zelk "
             "then predicts the next due dates and their amount in MGA."),
        DeskTextStyle(14, 400, DeskTextTone::muted, {}, 0, 1.4));
    // The explanation is a whole paragraph, so it has to break into lines to fit the width of the
    // page.
    text->setWrap(true);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(text);
    auto* record = new DeskButton({.label = pick(french, "Enregistrer un paiement", "Record a payment"),
                                   .icon = QStringLiteral("add"),
                                   .onPressed = [this] { recordPayment(); },
                                   .primary = true});
    record->setObjectName(QStringLiteral("recordPaymentButton"));
    layout->addWidget(record, 0, Qt::AlignHCenter);
    auto* track =
        new DeskButton({.label = pick(french, "Suivre une autre catégorie", "Track another category"),
                        .onPressed = [this] { openTrackCategories(); }});
    // Carries the same object name as the button under the sections in renderContent(), as both
    // open the same sheet.
    track->setObjectName(QStringLiteral("trackAnotherCategory"));
    layout->addWidget(track, 0, Qt::AlignHCenter);
    return box;
}
