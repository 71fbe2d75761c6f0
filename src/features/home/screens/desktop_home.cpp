// The dashboard of the home screen: its cards and rows, built afresh from the
// shared state at each redraw.
#include "core/localization/app_locale.h"
#include "core/localization/text_tables.h"
#include "core/platform/clock.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/provider_container.h"
#include "core/utils/format_zelk_amount.h"
#include "features/goals/providers/goals_providers.h"
#include "features/home/providers/desk_range_provider.h"
#include "features/home/screens/home_screen.h"
#include "features/home/services/home_data_lifecycle.h"
#include "features/home/services/home_pages.h"
#include "features/home/utils/home_rows.h"
#include "features/home/utils/home_texts.h"
#include "features/home/widgets/desk_balance_chart.h"
#include "features/home/widgets/desk_range.h"
#include "features/home/widgets/desk_two_columns.h"
#include "features/home/widgets/home_action_button.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/utils/category_visuals.h"
#include "features/transactions/utils/transaction_flow.h"
#include "features/tutorial/desk_tutorial_keys.h"
#include "features/tutorial/home_tutorial_keys.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "ui/kit/desk_amount_label.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_elision.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_row.h"
#include "ui/kit/desk_shortcuts.h"
#include "ui/kit/desk_tone.h"
#include "ui/kit/entrance_reveal.h"
#include "ui/kit/glass_panel.h"
#include "ui/kit/hairline.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_follow.h"
#include "ui/widgets/category_icon.h"
#include "ui/widgets/wallet_icon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// QColor built from a 32-bit value ignores the top alpha byte and is opaque, so a translucent
// shade needs setAlphaF on a copy, as FillBar does for its track.
const QColor kAccent(0xFF0A66C2);

// Pale green on a dark ground, deep green on a light one, so that the figure stays readable on
// both. The shade is fixed when the widget is built; a theme change reaches it through the next
// redraw.
QColor positive(bool dark)
{
    return dark ? QColor(0xFF90CA90) : QColor(0xFF2F7D33);
}

QColor negative(bool dark)
{
    return dark ? QColor(0xFFFFAEA7) : QColor(0xFFC0262C);
}

// The time in the zone of the platform's clock, or the system's local time when no clock is
// registered. The dashboard takes its day and month from here; home_screen.cpp has a copy of its
// own, and the two must agree or the recent list and the summaries could disagree about which day
// it is.
QDateTime nowInZone()
{
    if (const auto& clock = Platform::current().clock)
        return clock->now().toTimeZone(clock->timeZone());
    return QDateTime::currentDateTime();
}

// The literals hold accented letters, so they are decoded as UTF-8; fromLatin1 would garble the
// French ones.
QString tr2(bool french, const char* fr, const char* en)
{
    return QString::fromUtf8(french ? fr : en);
}

// Callers pass ordinary case: the capitals are made here by QString, which also handles accented
// letters.
DeskLabel* deskLabel(const QString& text)
{
    return new DeskLabel(text.toUpper(), DeskTextStyle(11, 600, DeskTextTone::muted, {}, 0.7));
}

// An amount (or a part of one) in a colour: never cut.
DeskLabel* colored(const QString& text, qreal size, int weight, const QColor& color)
{
    return new DeskAmountLabel(text, DeskTextStyle(size, weight, DeskTextTone::text, color));
}

// A flat button that looks like a text link. The action must not be empty, since calling an empty
// std::function throws.
QPushButton* deskLink(const QString& text, std::function<void()> action)
{
    auto* link = new QPushButton(text);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    // A style sheet holds a fixed colour, so it is written inside the callback, from the dark flag
    // handed to it, and not once at construction.
    ThemeFollow::track(link, [link](bool dark) {
        link->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; "
                                           "font-size: 13px; font-weight: 600; padding: 0 2px; }")
                                .arg(DeskPalette::accentText(dark).name()));
    });
    // The link is sender and context at once, so the connection ends with the button. The actions
    // passed in hold the screen by raw pointer, which works because the button lives in the
    // screen's own widget tree.
    QObject::connect(link, &QPushButton::clicked, link, [action = std::move(action)] { action(); });
    return link;
}

// The link is optional. The title takes the stretch and so pushes the link to the right edge; the
// fixed height keeps the contents of cards with and without a link starting at the same level.
QWidget* deskCardTitle(const QString& title, QWidget* link = nullptr)
{
    auto* row = new QWidget;
    row->setFixedHeight(36);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new DeskLabel(title, DeskTextStyle(14, 600)), 1);
    if (link)
        line->addWidget(link);
    return row;
}

// A card of the dashboard: a glass panel with its column of contents.
GlassPanel* card(const QString& role, QVBoxLayout*& column, QMargins padding = QMargins(20, 16, 20, 16))
{
    // The caller gets two things: the panel to return, and through the reference `column` the
    // layout to fill. The layout belongs to the inner widget, so it must not be used once the
    // panel is gone.
    auto* panel = new GlassPanel(16, padding);
    panel->setProperty("deskCard", role);
    auto* inside = new QWidget;
    column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    // No spacing by default: each builder sets its own gaps with addSpacing, so the distance
    // between two blocks is found where they are added.
    column->setSpacing(0);
    panel->setChild(inside);
    return panel;
}

// A bar of `fraction` (0..1) in the accent colour over a faint track.
class FillBar : public QWidget {
  public:
    // The fraction is clamped here, so callers may pass a raw ratio: 1300 spent of 1000 received
    // gives 1.3 and draws a full bar. The property exposes the clamped value, not the one passed
    // in.
    FillBar(qreal fraction, int height, QWidget* parent = nullptr)
        : QWidget(parent), m_fraction(qBound(0.0, fraction, 1.0))
    {
        setFixedHeight(height);
        setProperty("fraction", m_fraction);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half the height as radius gives round ends: a bar 6 high gets a radius of 3.
        const qreal r = height() / 2.0;
        QColor track = kAccent;
        track.setAlphaF(0.12);
        // Without this the painter's default pen would outline both shapes.
        p.setPen(Qt::NoPen);
        p.setBrush(track);
        p.drawRoundedRect(QRectF(rect()), r, r);
        p.setBrush(kAccent);
        // Drawn over the track, from the left: 0.25 of a bar 200 wide fills 50. When the fill is
        // narrower than its height, Qt limits the radius to half its width.
        p.drawRoundedRect(QRectF(0, 0, width() * m_fraction, height()), r, r);
    }

  private:
    // Set once in the constructor; a new value means a new bar, which suits a page that is rebuilt
    // at each redraw.
    qreal m_fraction;
};

// The large balance: whole part, cents when any, then the symbol.
QWidget* deskBigAmount(const QString& symbol, const QColor& color, double amount)
{
    // The amount comes back in parts so that each can have its own size and strength: 36 for the
    // whole part, 22 for the cents, 15 for the symbol, the last two faded.
    const HomeTexts::BigAmount parts = HomeTexts::bigAmount(amount);
    auto* box = new QWidget;
    // The masked balance in buildDesktopBalance bears the same name, so a lookup finds the large
    // figure whether or not amounts are hidden.
    box->setObjectName(QStringLiteral("deskBigAmount"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* whole = colored(parts.whole, 36, 600, color);
    whole->setObjectName(QStringLiteral("whole"));
    QFont tabular;
    // The current style is read, changed and set back, so that the size, weight and colour given
    // by colored() survive the tighter spacing.
    DeskTextStyle style = whole->textStyle();
    style.letterSpacing = -1;
    whole->setTextStyle(style);
    // The parts differ in height; aligned at the bottom they read as one number, where centring
    // would lift the small ones.
    row->addWidget(whole, 0, Qt::AlignBottom);
    if (!parts.cents.isEmpty()) {
        QColor faded = color;
        faded.setAlphaF(0.45);
        auto* cents = colored(parts.cents, 22, 600, faded);
        cents->setObjectName(QStringLiteral("cents"));
        row->addWidget(cents, 0, Qt::AlignBottom);
    }
    QColor faded = color;
    faded.setAlphaF(0.5);
    // The row has no spacing, so the gap before the symbol comes from the two spaces in the text.
    auto* sym = colored(QStringLiteral("  ") + symbol, 15, 600, faded);
    sym->setObjectName(QStringLiteral("symbol"));
    row->addWidget(sym, 0, Qt::AlignBottom);
    // Takes the spare width, so the parts stay together at the left.
    row->addStretch(1);
    return box;
}

// Opens a page and moves on: nothing here waits for the page to close or uses a result from it.
void push(const QString& location)
{
    forgetPush(pushRoute(location));
}
} // namespace

// Reached from buildDesktopOverview once there is at least one wallet. It first fills m_summary,
// m_dayTotals and m_historyUnread, which the card builders then read instead of taking them as
// arguments; calling one of those builders earlier would show the figures of the previous redraw.
// The page has no parent yet: redraw() puts it in the layout.
QWidget* HomeScreen::buildDashboard(bool french, bool dark)
{
    ProviderContainer& c = ProviderContainer::current();
    const WalletsState& wallets = c.read(walletsProvider);
    const TodayTransactionsState& today = c.read(todayTransactionsProvider);
    // Taken once and passed to both summaries, so the month's and the day's figures are cut at the
    // same instant even if midnight passes during the build.
    const QDateTime now = nowInZone();
    // Both lists held here: the history points into them.
    const QList<Transaction> todayRows = today.transactions;
    // May also start the one request for the full history. The list returned now can therefore be
    // a shorter one, with another redraw to follow.
    const QList<Transaction> cached = deskHistory();
    const TransactionRefs history = HomeRows::history(cached, todayRows);
    // Joins everything the cards need: the chosen range, the history, the money reserved by goals,
    // the wallets and the language. A change in any of these has to reach scheduleRedraw, or the
    // cards keep stale figures.
    m_summary =
        DeskSummary::compute(c.read(deskRangeProvider), history, c.read(goalsProvider).reservedByWallet(),
                             wallets.wallets, now, languageCode());
    m_dayTotals = buildDaySummary(history, now);
    // An empty history alone may just be a new account. It counts as unread when today's load
    // failed too; with cached rows at hand, the figures are shown despite the error.
    m_historyUnread = history.isEmpty() && today.error.has_value();

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("homeDashboard"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const std::shared_ptr<HomePages> pages = c.read(homePagesProvider);
    const bool hidden = amountsHidden();
    // The blocks are gathered before they are placed, because the entrance below is timed by each
    // block's index.
    QList<QWidget*> blocks;
    if (QWidget* banner = pages->appLockPromoBanner())
        blocks.append(banner);
    // There are wallets to show at this point, so a failed refresh costs a line above the figures
    // and not the whole page.
    if (wallets.error)
        blocks.append(buildOfflineLine(french));

    QWidget* balance = buildDesktopBalance(french, dark);
    QWidget* month = buildDesktopMonth(french, dark);
    blocks.append(new DeskTwoColumns(balance, month, true));
    // The gap is a widget rather than layout spacing because the list holds widgets. It takes an
    // index of its own, so the lower cards enter one step later.
    auto* gap = new QWidget;
    gap->setFixedHeight(20);
    blocks.append(gap);

    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    rightColumn->addWidget(buildDesktopAccounts(french, dark));
    // This space follows the accounts card whether or not a strip comes after it; a strip left out
    // returns null and is simply not added.
    rightColumn->addSpacing(20);
    // The goals and subscriptions strips of their own features.
    if (QWidget* goals = pages->goalsStrip(hidden))
        rightColumn->addWidget(goals);
    if (QWidget* subscriptions = pages->subscriptionsStrip(hidden))
        rightColumn->addWidget(subscriptions);
    rightColumn->addStretch(1);
    blocks.append(new DeskTwoColumns(buildDesktopTransactions(french, dark), right, false));

    // The entrance plays on the first dashboard of this screen. The flag is set right away, so
    // later redraws, such as after a wallet update, swap the page in place without animating it
    // again.
    const bool reveal = !m_dashboardRevealed;
    m_dashboardRevealed = true;
    for (int k = 0; k < blocks.size(); ++k) {
        if (!reveal) {
            column->addWidget(blocks[k]);
            continue;
        }
        // The start moves by 40 for each block: 0, 40, 80, 120, so the page builds up from the
        // top. The wrapper, not the block, goes into the column.
        auto* entrance = new EntranceReveal(blocks[k], {k * 40, 240, QPointF(), QEasingCurve::OutCubic});
        column->addWidget(entrance);
        // With reduced motion the wrapper still has to be brought to its final state, otherwise
        // the block would stay at the start of its entrance.
        if (Motion::reduced())
            entrance->finish();
        else
            entrance->play();
    }
    // Keeps the blocks at the top when the page is shorter than the room it gets.
    column->addStretch(1);
    return page;
}

// Draws from m_summary, so buildDashboard must have computed it first. Parts without data are left
// out one by one: no currency means no large figure, fewer than two points mean no change and no
// curve.
QWidget* HomeScreen::buildDesktopBalance(bool french, bool dark)
{
    ProviderContainer& c = ProviderContainer::current();
    const bool hidden = amountsHidden();
    const DeskSummary& summary = m_summary;
    QVBoxLayout* column = nullptr;
    GlassPanel* panel = card(QStringLiteral("balance"), column, QMargins(24, 20, 24, 20));
    if (m_tourKeys)
        panel->setObjectName(DeskTutorialKeys::homeBalance);

    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    header->addWidget(deskLabel(tr2(french, "Solde total", "Total balance")));
    header->addStretch(1);
    // A change needs two points to compare. It disappears entirely when amounts are hidden, since
    // the arrow and its colour would still tell whether the balance rose or fell.
    if (summary.currency && summary.history.size() >= 2 && !hidden) {
        // No change at all counts as up, so 0 is shown in green with the rising arrow.
        const bool up = summary.change >= 0;
        const QColor color = up ? positive(dark) : negative(dark);
        auto* arrow = new DeskGlyph(up ? QStringLiteral("north_east") : QStringLiteral("south_east"), 14,
                                    DeskTextTone::text);
        arrow->setColor(color);
        header->addWidget(arrow);
        auto* change = colored(money(summary.change, *summary.currency, true), 12.5, 600, color);
        change->setObjectName(QStringLiteral("homeChange"));
        header->addWidget(change);
        header->addSpacing(12);
    }
    // Choosing a range writes to the provider and nothing else. The screen listens to that
    // provider and rebuilds this card in a later turn of the event loop, so the control isn't
    // replaced in the middle of its own click.
    header->addWidget(new DeskRange(
        c.read(deskRangeProvider),
        [](int days) { ProviderContainer::current().notifier(deskRangeProvider)->set(days); }, french));
    column->addLayout(header);
    column->addSpacing(8);

    if (summary.currency) {
        if (hidden) {
            // The symbol stays readable beside the mask: the currency is shown, the figure is not.
            auto* masked = new DeskLabel(HomeTexts::kMask + u' ' + summary.symbol, DeskTextStyle(36, 700));
            masked->setObjectName(QStringLiteral("deskBigAmount"));
            column->addWidget(masked);
        } else {
            column->addWidget(deskBigAmount(summary.symbol, DeskTone::text(dark), summary.primaryTotal()));
        }
    }
    // The first balance is skipped, as the large figure stands for it. Three currencies give a
    // line with two amounts; a single one gives no line.
    if (summary.balances.size() > 1) {
        QStringList others;
        for (qsizetype i = 1; i < summary.balances.size(); ++i)
            others << money(summary.balances[i].second, summary.balances[i].first);
        auto* line = new DeskLabel(others.join(QStringLiteral("   ·   ")),
                                   DeskTextStyle(13, 500, DeskTextTone::muted));
        line->setObjectName(QStringLiteral("homeOtherCurrencies"));
        column->addWidget(line);
    }
    if (summary.currency && summary.reserved > 0) {
        // Formatted through money(), so the reserved sum is masked along with the others.
        const QString amount = money(summary.reserved, *summary.currency);
        auto* line = new DeskLabel(french ? QStringLiteral("dont %1 réservés pour vos objectifs").arg(amount)
                                          : QStringLiteral("incl. %1 set aside for goals").arg(amount),
                                   DeskTextStyle(12.5, 400, DeskTextTone::muted));
        line->setObjectName(QStringLiteral("homeReserved"));
        column->addWidget(line);
    }
    column->addSpacing(14);
    auto* chartBox = new QWidget;
    // The box keeps its height even when there are too few points to draw, so the card doesn't
    // jump once the history arrives.
    chartBox->setFixedHeight(120);
    auto* chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    if (summary.history.size() >= 2) {
        const QString currency = summary.currency.value_or(QString());
        // The formatter is called after this function has returned, so it copies the currency and
        // the hidden flag. The copies can't go stale for long: a change of either rebuilds the
        // card with a new chart.
        chartLayout->addWidget(new DeskBalanceChart(
            summary.history, hidden,
            [currency, hidden](double v) { return HomeTexts::deskMoney(v, currency, false, hidden); }, french,
            nowInZone().date()));
    }
    column->addWidget(chartBox);
    // Pushes the buttons to the bottom of the card when it is taller than its contents.
    column->addStretch(1);
    column->addSpacing(16);

    auto* buttons = new QWidget;
    if (m_tourKeys)
        buttons->setObjectName(HomeTutorialKeys::quickActions);
    auto* flow = new QHBoxLayout(buttons);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(8);
    // One line here makes a whole button. Icons and routes are read as Latin-1 and must stay plain
    // ASCII; the labels go through tr2 and may have accents.
    const struct {
        const char* icon;
        const char* fr;
        const char* en;
        const char* route;
    } actions[] = {{"arrow_downward", "Dépense", "Expense", "/add-expense"},
                   {"arrow_upward", "Revenu", "Income", "/add-income"},
                   {"swap_horiz", "Transfert", "Transfer", "/add-transfer"},
                   {"bar_chart", "Stats", "Stats", "/analytics"}};
    for (const auto& action : actions) {
        // Made into a string of its own because the click handler needs it long after the table
        // has gone.
        const QString route = QString::fromLatin1(action.route);
        auto* button = new HomeActionButton(QString::fromLatin1(action.icon),
                                            tr2(french, action.fr, action.en), [route] { push(route); });
        // mid(1) drops the leading slash: "/add-expense" gives the name "homeActionadd-expense".
        // Changing a route therefore changes the button's name too.
        button->setObjectName(QStringLiteral("homeAction") + route.mid(1));
        flow->addWidget(button);
    }
    flow->addStretch(1);
    column->addWidget(buttons);
    return panel;
}

// The month's card: money in and out, what is left, the share of income spent, today's block and
// the largest spendings. It reads m_summary and, through buildDesktopToday, m_dayTotals.
QWidget* HomeScreen::buildDesktopMonth(bool french, bool dark)
{
    const DeskSummary& s = m_summary;
    const QString currency = s.currency.value_or(QString());
    QVBoxLayout* column = nullptr;
    GlassPanel* panel = card(QStringLiteral("month"), column);
    if (m_tourKeys)
        panel->setObjectName(DeskTutorialKeys::homeMonth);
    column->addWidget(deskLabel(HomeTexts::monthCaption(nowInZone().date(), french)));
    column->addSpacing(10);
    // Figures computed from a history that couldn't be read would come out as zeros and look like
    // a quiet month, so the card says so and stops here. Today's block is left out with them for
    // the same reason.
    if (m_historyUnread) {
        auto* unread = new DeskLabel(zelkText(french, QStringLiteral("couldn_t_load_transactions")),
                                     DeskTextStyle(13, 400, DeskTextTone::muted));
        unread->setObjectName(QStringLiteral("homeMonthUnread"));
        unread->setWrap(true);
        column->addWidget(unread);
        column->addStretch(1);
        return panel;
    }

    auto* figures = new QHBoxLayout;
    figures->setSpacing(16);
    // Captures by reference, which is fine because it is called just below and not kept. Equal
    // stretch gives both figures half of the width.
    const auto figure = [&](const char* fr, const char* en, double amount, const QColor& color,
                            const char* name) {
        auto* box = new QVBoxLayout;
        box->setSpacing(2);
        box->addWidget(new DeskLabel(tr2(french, fr, en), DeskTextStyle(12, 500, DeskTextTone::muted)));
        auto* value = colored(money(amount, currency), 20, 700, color);
        value->setObjectName(QString::fromLatin1(name));
        box->addWidget(value);
        figures->addLayout(box, 1);
    };
    figure("Entrées", "Money in", s.monthIn, positive(dark), "homeMonthIn");
    figure("Sorties", "Money out", s.monthOut, negative(dark), "homeMonthOut");
    column->addLayout(figures);
    column->addSpacing(10);

    // 1000 in and 700 out leave 300, shown in green; 1000 in and 1200 out give -200, with the
    // other caption and in red. Exactly 0 counts as still within income.
    const double left = s.monthIn - s.monthOut;
    const bool ahead = left >= 0;
    auto* leftLine = new QHBoxLayout;
    leftLine->setSpacing(0);
    leftLine->addWidget(
        new DeskLabel(ahead ? tr2(french, "Reste du mois : ", "Left this month: ")
                            : tr2(french, "Dépensé au-delà des entrées : ", "Spent beyond income: "),
                      DeskTextStyle(13, 400, DeskTextTone::muted)));
    auto* leftValue = colored(money(left, currency, true), 13, 700, ahead ? positive(dark) : negative(dark));
    leftValue->setObjectName(QStringLiteral("homeMonthLeft"));
    leftLine->addWidget(leftValue);
    leftLine->addStretch(1);
    column->addLayout(leftLine);

    // Without income there is nothing to divide by, so the sentence and its bar are both left out.
    if (s.monthIn > 0) {
        const double ratio = s.monthOut / s.monthIn;
        // The sentence is chosen on the rounded percentage: 850 of 1000 gives 85 and the first
        // wording, 1300 of 1000 gives 130 and the second. This part stays when amounts are hidden,
        // as it shows a proportion and no sum.
        const long p = std::lround(ratio * 100);
        auto* sentence =
            new DeskLabel(p <= 100 ? (french ? QStringLiteral("Vous avez dépensé %1 % de vos entrées").arg(p)
                                             : QStringLiteral("You spent %1% of your income").arg(p))
                                   : tr2(french, "Vos sorties dépassent vos entrées ce mois-ci",
                                         "You spent more than your income this month"),
                          DeskTextStyle(12.5, 400, DeskTextTone::muted));
        sentence->setObjectName(QStringLiteral("homeMonthRatio"));
        column->addSpacing(8);
        column->addWidget(sentence);
        column->addSpacing(6);
        // Gets the unrounded ratio; above 1 the bar is simply full.
        column->addWidget(new FillBar(ratio, 6));
    }
    column->addSpacing(16);
    column->addWidget(buildDesktopToday(french, dark));
    column->addSpacing(16);
    column->addWidget(deskLabel(
        tr2(french, "Principales dépenses · part des sorties", "Top spending · share of money out")));
    column->addSpacing(8);
    if (s.topSpending.isEmpty()) {
        auto* none = new DeskLabel(
            tr2(french, "Aucune dépense ce mois-ci pour le moment.", "No spending this month yet."),
            DeskTextStyle(13, 400, DeskTextTone::muted));
        none->setObjectName(QStringLiteral("homeNoSpending"));
        column->addWidget(none);
    }
    // The order and the length of this list come from the summary; the loop adds no sorting or
    // limit of its own.
    for (const DeskSpending& entry : s.topSpending) {
        auto* item = new QWidget;
        item->setObjectName(QStringLiteral("homeSpending"));
        auto* lines = new QVBoxLayout(item);
        lines->setContentsMargins(0, 4, 0, 4);
        lines->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->setSpacing(10);
        top->addWidget(new CategoryIcon({.visual = entry.visual, .size = 28, .glyphSize = 15, .radius = 8}));
        top->addWidget(new DeskLabel(entry.name, DeskTextStyle(13, 500)), 1);
        // A share of the month's whole spending, not of the listed entries, so the lines needn't
        // add up to 100: 250 of 1000 shows 25. The test for zero avoids a division that would give
        // no usable number.
        const long share = s.monthOut > 0 ? std::lround(entry.amount / s.monthOut * 100) : 0;
        top->addWidget(
            new DeskLabel(QStringLiteral("%1 %").arg(share), DeskTextStyle(12, 500, DeskTextTone::muted)));
        top->addSpacing(8);
        top->addWidget(new DeskAmountLabel(money(entry.amount, currency), DeskTextStyle(13, 600)));
        lines->addLayout(top);
        // The same share unrounded and with the same test, so the bar and the percentage agree.
        lines->addWidget(new FillBar(s.monthOut > 0 ? entry.amount / s.monthOut : 0, 4));
        column->addWidget(item);
    }
    column->addStretch(1);
    return panel;
}

// Today's totals, a line per currency, read from m_dayTotals as buildDashboard left it. The
// month's card holds this block.
QWidget* HomeScreen::buildDesktopToday(bool french, bool dark)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("homeToday"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(deskLabel(tr2(french, "Aujourd’hui", "Today")));
    if (m_dayTotals.isEmpty()) {
        auto* none = new DeskLabel(tr2(french, "Aucune dépense ni rentrée notée aujourd’hui.",
                                       "No spending or income logged today."),
                                   DeskTextStyle(13, 400, DeskTextTone::muted));
        none->setObjectName(QStringLiteral("homeTodayEmpty"));
        column->addWidget(none);
        return block;
    }
    // Decided over all currencies at once: a single one with income is enough to bring in the
    // second column and its heading.
    const bool received = std::any_of(m_dayTotals.begin(), m_dayTotals.end(),
                                      [](const DayTotals& t) { return t.received > 0; });
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    grid->addWidget(
        new DeskLabel(tr2(french, "Dépensé", "Spent"), DeskTextStyle(12, 500, DeskTextTone::muted)), 0, 0);
    if (received)
        grid->addWidget(
            new DeskLabel(tr2(french, "Reçu", "Received"), DeskTextStyle(12, 500, DeskTextTone::muted)), 0,
            1);
    // Row 0 holds the headings, so entry i goes to row i + 1.
    for (int i = 0; i < m_dayTotals.size(); ++i) {
        const DayTotals& t = m_dayTotals[i];
        // Nothing spent in a currency stays in the plain text colour; red is kept for real
        // spending.
        auto* spent =
            colored(money(t.spent, t.devise), 14, 600, t.spent > 0 ? negative(dark) : DeskTone::text(dark));
        spent->setObjectName(QStringLiteral("homeTodaySpent"));
        grid->addWidget(spent, i + 1, 0);
        // A currency without income leaves its cell empty, where a zero would read as an entry.
        if (received && t.received > 0) {
            auto* in = colored(money(t.received, t.devise, true), 14, 600, positive(dark));
            in->setObjectName(QStringLiteral("homeTodayReceived"));
            grid->addWidget(in, i + 1, 1);
        }
    }
    // Column 2 holds nothing and takes the spare width, so the two real columns stay close
    // together at the left.
    grid->setColumnStretch(2, 1);
    column->addLayout(grid);
    return block;
}

QWidget* HomeScreen::buildDesktopAccounts(bool french, bool dark)
{
    Q_UNUSED(dark);
    QVBoxLayout* column = nullptr;
    GlassPanel* panel = card(QStringLiteral("accounts"), column);
    if (m_tourKeys)
        panel->setObjectName(HomeTutorialKeys::cards);
    auto* link = deskLink(tr2(french, "Afficher / masquer", "Show / hide"),
                          [this] { startDetached(showHomeWidgetsSheet()); });
    link->setObjectName(QStringLiteral("homeShowHide"));
    // Added before the test for an empty list: when every wallet is hidden, this link is the way
    // to bring them back.
    column->addWidget(deskCardTitle(tr2(french, "Comptes", "Accounts"), link));
    const QList<Wallet> visible =
        HomeRows::visibleHomeWallets(ProviderContainer::current().read(walletsProvider).wallets);
    if (visible.isEmpty()) {
        auto* none = new DeskLabel(tr2(french, "Tous les portefeuilles sont masqués de l’accueil.",
                                       "All wallets are hidden from home."),
                                   DeskTextStyle(13, 400, DeskTextTone::muted));
        none->setObjectName(QStringLiteral("homeAllHidden"));
        none->setWrap(true);
        column->addWidget(none);
        return panel;
    }
    const bool hidden = amountsHidden();
    const QString language = languageCode();
    for (int i = 0; i < visible.size(); ++i) {
        // A reference into the local list, good for this turn of the loop. What the tap handler
        // needs is copied below.
        const Wallet& wallet = visible[i];
        if (i > 0)
            column->addWidget(new Hairline);
        auto* who = new QWidget;
        auto* line = new QHBoxLayout(who);
        line->setContentsMargins(0, 0, 0, 0);
        // The icon and the two texts form one cell of the row; the balance is the other.
        line->setSpacing(10);
        line->addWidget(new WalletIcon(wallet.iconKey(), 30, kAccent));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        for (auto* text : {new DeskLabel(wallet.name, DeskTextStyle(13.5, 600)),
                           new DeskLabel(HomeTexts::walletCardFootnote(wallet, language),
                                         DeskTextStyle(11.5, 400, DeskTextTone::muted))}) {
            DeskElision::declare(text); // cut before the balance, whole in the tooltip
            texts->addWidget(text);
        }
        line->addLayout(texts, 1);
        // The sign is set apart from the number: -1500 is formatted as 1500 with the minus put in
        // front. A hidden balance drops the minus too and keeps just the currency.
        const QString amount =
            hidden ? HomeTexts::kMask + u' ' + wallet.devise
                   // An overdrawn wallet keeps its minus, as on the wallets page and in the sidebar.
                   : (wallet.montant < 0 ? HomeTexts::kMinus : QString()) +
                         formatZelkAmount(wallet.devise, std::abs(wallet.montant)) + u' ' + wallet.devise;
        auto* balance = new DeskAmountLabel(amount, DeskTextStyle(13.5, 600));
        balance->setObjectName(QStringLiteral("balance"));
        balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Copied for the tap handler, since the wallet list is gone when the row is clicked.
        const qint64 id = wallet.id;
        // Two cells sharing the width 3 to 2, the one at index 1, the balance, aligned to the end.
        auto* row =
            new DeskRow({.cells = {who, balance}, .flexes = {3, 2}, .endAligned = {1}, .onTap = [this, id] {
                             openTransactions(id);
                         }});
        row->setObjectName(QStringLiteral("homeWallet%1").arg(wallet.id));
        column->addWidget(row);
    }
    return panel;
}

// Lists recent transactions from homeTransactions, not from m_summary, so it can have rows while
// the month's figures are still based on a shorter history. With no rows it shows either the error
// or an invitation to add one.
QWidget* HomeScreen::buildDesktopTransactions(bool french, bool dark)
{
    const TodayTransactionsState& today = ProviderContainer::current().read(todayTransactionsProvider);
    const QList<Transaction> rows = homeTransactions(today.transactions);
    QVBoxLayout* column = nullptr;
    GlassPanel* panel = card(QStringLiteral("transactions"), column);
    if (m_tourKeys)
        panel->setObjectName(HomeTutorialKeys::transactions);
    // Stays null without rows: there would be nothing more to see, and deskCardTitle accepts a
    // missing link.
    QWidget* link = nullptr;
    if (!rows.isEmpty()) {
        link = deskLink(tr2(french, "Tout voir", "See all"), [this] { openTransactions(); });
        link->setObjectName(QStringLiteral("homeSeeAll"));
    }
    column->addWidget(deskCardTitle(tr2(french, "Opérations récentes", "Recent transactions"), link));
    // Tested before the plain empty state, so a failed load isn't presented as an account without
    // transactions. Rows from the cache win over the error.
    if (rows.isEmpty() && today.error) {
        column->addWidget(buildTransactionsError(french));
        return panel;
    }
    if (rows.isEmpty()) {
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("homeNoTransactions"));
        auto* inner = new QVBoxLayout(empty);
        inner->setContentsMargins(16, 28, 16, 28);
        inner->setSpacing(8);
        inner->addWidget(new DeskGlyph(QStringLiteral("receipt_long"), 28, DeskTextTone::muted, 48), 0,
                         Qt::AlignHCenter);
        auto* title = new DeskLabel(tr2(french, "Aucune opération pour le moment", "No transactions yet"),
                                    DeskTextStyle(15, 600));
        title->setAlignment(Qt::AlignCenter);
        inner->addWidget(title);
        // The label is asked for here and not written into the sentence, so the hint names the key
        // the way the rest of the interface does.
        const QString shortcut = deskShortcutLabel(QStringLiteral("N"));
        auto* hint = new DeskLabel(
            french ? QStringLiteral("Ajoutez une dépense ou un revenu, ou appuyez sur %1.").arg(shortcut)
                   : QStringLiteral("Add an expense or income, or press %1.").arg(shortcut),
            DeskTextStyle(13, 400, DeskTextTone::muted));
        hint->setAlignment(Qt::AlignCenter);
        inner->addWidget(hint);
        auto* add = new DeskButton({.label = zelkText(french, QStringLiteral("new_transaction_2")),
                                    .icon = QStringLiteral("add"),
                                    .onPressed = [this] { openQuickAdd(); },
                                    .primary = true});
        add->setObjectName(QStringLiteral("homeNewTransaction"));
        inner->addWidget(add, 0, Qt::AlignHCenter);
        column->addWidget(empty);
        return panel;
    }
    const auto caption = [](const QString& text) {
        return new DeskLabel(text.toUpper(), DeskTextStyle(11, 600, DeskTextTone::muted, {}, 0.7));
    };
    // The flexes and the end-aligned index must match those in buildDesktopTransactionRow, or the
    // headings no longer stand over their columns.
    auto* heading =
        new DeskRow({.cells = {caption(tr2(french, "Opération", "Transaction")),
                               caption(tr2(french, "Portefeuille", "Wallet")),
                               caption(QStringLiteral("Date")), caption(tr2(french, "Montant", "Amount"))},
                     .flexes = {5, 3, 3, 3},
                     .endAligned = {3}});
    // Equal minimum and maximum pin the heading to 32, whatever height DeskRow would choose.
    heading->setMinimumHeight(32);
    heading->setMaximumHeight(32);
    column->addWidget(heading);
    column->addWidget(new Hairline);
    // Lines go between rows, so the last row has none below it.
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            column->addWidget(new Hairline);
        column->addWidget(buildDesktopTransactionRow(rows[i], french, dark));
    }
    return panel;
}

// Builds one row of the table, with cells in the order of the heading: what, wallet, date, amount.
// The transaction may lack a type, category, description or wallet, and each gap has its own
// fallback below.
QWidget* HomeScreen::buildDesktopTransactionRow(const Transaction& t, bool french, bool dark)
{
    // The sign decides how the amount is written: above 0 money came in, below 0 it went out, and
    // 0 means neither.
    const double flow = transactionFlow(t);
    const bool transfer = t.type && t.type->isTransfer;
    CategoryVisual visual;
    if (transfer) {
        // A missing flag counts as false, so such a transfer gets the icon for sending and not the
        // one for a swap.
        const bool internal = t.isFeeInternal.value_or(false);
        visual.icon = internal ? QStringLiteral("swap_horiz") : QStringLiteral("send");
        visual.color = internal ? QColor(0xFF3B82F6) : QColor(0xFFEF4444);
    } else {
        // Other transactions take the visual of their category; the description goes along as a
        // second source when there is no category.
        visual = categoryVisualFor(
            t.categorie ? std::optional<TransactionCategory>(*t.categorie) : std::nullopt, t.description);
    }
    const QString categoryName = t.categorie ? t.categorie->getName(languageCode()) : QString();
    // The title falls back in steps: the description, then the category, then a general word. A
    // description of blanks counts as empty after trimming.
    QString title = t.description.value_or(QString()).trimmed();
    if (title.isEmpty())
        title = categoryName;
    if (title.isEmpty())
        title = transfer ? tr2(french, "Transfert", "Transfer") : tr2(french, "Opération", "Transaction");

    auto* who = new QWidget;
    auto* line = new QHBoxLayout(who);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new CategoryIcon({.visual = visual, .size = 32, .glyphSize = 16, .radius = 9}));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    // The table's texts are cut at their column, whole in their tooltip.
    auto* titleLabel = new DeskLabel(title, DeskTextStyle(13.5, 600));
    titleLabel->setObjectName(QStringLiteral("title"));
    DeskElision::declare(titleLabel);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    titleRow->addWidget(titleLabel, 1);
    if (t.hasFiles()) {
        auto* clip = new DeskGlyph(QStringLiteral("attach_file"), 13, DeskTextTone::muted);
        clip->setObjectName(QStringLiteral("attachment"));
        titleRow->addWidget(clip);
    }
    texts->addLayout(titleRow);
    // When the category already serves as the title, a second line would repeat it. A description
    // of "Lunch" in the category "Food" shows both; no description shows "Food" once.
    if (!categoryName.isEmpty() && categoryName != title) {
        auto* category = new DeskLabel(categoryName, DeskTextStyle(11.5, 400, DeskTextTone::muted));
        DeskElision::declare(category);
        texts->addWidget(category);
    }
    line->addLayout(texts, 1);

    auto* wallet =
        new DeskLabel(t.wallet ? t.wallet->name : QString(), DeskTextStyle(13, 400, DeskTextTone::muted));
    DeskElision::declare(wallet);
    QString when;
    // A negative id marks a transaction still waiting to be saved, so its date gives way to a
    // word. showTransactionDetails uses the same test to refuse opening it.
    if (t.id < 0)
        when = tr2(french, "En attente", "Pending");
    else if (french)
        when = appLocale(true).toString(t.dateTransaction, QStringLiteral("d MMM, HH:mm"));
    else
        when = appLocale(false).toString(t.dateTransaction, QStringLiteral("MMM d, HH:mm"));
    auto* date = new DeskLabel(when, DeskTextStyle(13, 400, DeskTextTone::muted));
    date->setObjectName(QStringLiteral("date"));
    // Without a wallet there is no currency to read, so the amount is shown in MGA.
    const QString currency = t.wallet ? t.wallet->devise : QStringLiteral("MGA");
    // With a flow of 0 the signed amount would read as zero, so the transaction's own amount is
    // shown without a sign.
    const QString amountText = flow != 0 ? money(flow, currency, true) : money(t.montant, currency);
    // Money coming in is the coloured case; everything else keeps the text colour, which leaves
    // the list calm.
    auto* amount = colored(amountText, 13.5, 600, flow > 0 ? positive(dark) : DeskTone::text(dark));
    amount->setObjectName(QStringLiteral("amount"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QPointer<HomeScreen> self(this);
    // `t` refers into a list that is local to the caller, so the handler needs a copy of its own.
    // The guarded pointer beside it turns the tap into nothing if the screen is gone.
    const Transaction row = t;
    auto* deskRow = new DeskRow({.cells = {who, wallet, date, amount},
                                 .flexes = {5, 3, 3, 3},
                                 .endAligned = {3},
                                 .onTap = [self, row] {
                                     if (self)
                                         self->showTransactionDetails(row);
                                 }});
    deskRow->setObjectName(QStringLiteral("homeTransaction%1").arg(t.id));
    return deskRow;
}
