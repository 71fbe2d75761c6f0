/*
 * Shows the analytics page: a header with range and currency controls above a body of key figures,
 * a flow chart, category lists, wallets and the largest expenses. Changes of range, currency,
 * language, amount hiding, palette or history all lead to render(), which reads the current state
 * afresh, updates the lasting header and rebuilds the whole body. The panel builders rely on the
 * language, theme, currency and hiding fields that render() sets before calling them. As they
 * build, they also record the texts they show in lists that clearBody() empties first.
 */
#include "features/analytics/screens/desktop_analytics_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/platform/clock.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/analytics/services/analytics_history.h"
#include "features/analytics/utils/analytics_changes.h"
#include "features/analytics/utils/analytics_chart.h"
#include "features/analytics/utils/analytics_format.h"
#include "features/analytics/utils/analytics_periods.h"
#include "features/analytics/utils/analytics_rows.h"
#include "features/analytics/widgets/analytics_bar.h"
#include "features/analytics/widgets/analytics_colors.h"
#include "features/analytics/widgets/analytics_columns.h"
#include "features/analytics/widgets/analytics_donut.h"
#include "features/analytics/widgets/analytics_flows_chart.h"
#include "features/transactions/utils/category_visuals.h"
#include "features/transactions/utils/transaction_flow.h"
#include "features/tutorial/analytics_tutorial_keys.h"
#include "features/tutorial/services/screen_tour.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_segmented.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/glass_panel.h"
#include "ui/kit/hairline.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/category_icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Limits on the lines listed in a panel. Categories past the limit still count in the donut, as
// one merged section; wallets past theirs are not drawn.
constexpr int kShownLines = 8;
constexpr int kShownWallets = 6;
const QString kSeparator = QStringLiteral(" · ");

// Lays the items side by side in a new host, which becomes their parent through the layout. Items
// without an entry in `stretches` get 0, so a short or omitted list is fine.
QWidget* row(QList<QWidget*> items, int spacing, QList<int> stretches = {})
{
    auto* host = new QWidget;
    auto* line = new QHBoxLayout(host);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (int i = 0; i < items.size(); ++i)
        line->addWidget(items[i], i < stretches.size() ? stretches[i] : 0);
    return host;
}

// Installs the layout on `host` and returns it, so the caller can go on adding widgets; the host
// owns it.
QVBoxLayout* column(QWidget* host, int spacing)
{
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

GlassPanel* panel(QWidget* content)
{
    auto* glass = new GlassPanel(16, QMargins(18, 16, 18, 16));
    glass->setChild(content);
    return glass;
}

// The fixed width makes amounts and trends line up from one category to the next and lets all the
// bars end at the same place.
DeskLabel* rightColumn(const QString& value, const DeskTextStyle& style)
{
    auto* label = new DeskLabel(value, style);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(120);
    return label;
}

// Time comes from the platform's clock when one is registered, otherwise from the system.
// analyticsZone() makes the same choice, so that the moment and the zone used for the period
// bounds come from the same source.
QDateTime analyticsNow()
{
    if (const auto& clock = Platform::current().clock)
        return clock->now();
    return QDateTime::currentDateTime();
}

QTimeZone analyticsZone()
{
    if (const auto& clock = Platform::current().clock)
        return clock->timeZone();
    return QTimeZone::systemTimeZone();
}
} // namespace

// The order matters: controls, body and page must exist before the first render(), which writes
// into all of them. Loading starts last, so the page is already filled when the history first
// reports a change.
DesktopAnalyticsScreen::DesktopAnalyticsScreen(QWidget* parent)
    : QWidget(parent), m_history(new AnalyticsHistory(this)),
      m_tour(new ScreenTour(this, AnalyticsTutorialKeys::owner, QStringLiteral("analytics"),
                            [this] { render(); }))
{
    setObjectName(QStringLiteral("desktopAnalyticsScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    // The segments start empty because their labels depend on the language; render() supplies
    // them. The key that comes back is the integer value of the AnalyticsRange.
    m_rangeControl = new DeskSegmented({}, int(m_range), [this](const QVariant& key) {
        setRange(static_cast<AnalyticsRange>(key.toInt()));
    });
    m_deviseControl =
        new DeskSegmented({}, QString(), [this](const QVariant& key) { setDevise(key.toString()); });
    m_deviseControl->setObjectName(QStringLiteral("analyticsDevises"));
    m_body = new QWidget;
    m_bodyLayout = column(m_body, 16);
    m_page =
        new DeskPage({.actions = {m_rangeControl, m_deviseControl}, .children = {m_body}, .maxWidth = 1180});
    root->addWidget(m_page);

    connect(m_history, &AnalyticsHistory::changed, this, &DesktopAnalyticsScreen::render);
    auto& container = ProviderContainer::current();
    // The old and new values are ignored because render() reads both providers itself. The
    // subscriptions are kept in a member so that they last beyond the constructor.
    const auto rerender = [this](const auto&, const auto&) { render(); };
    m_subscriptions.push_back(container.listen(localizationProvider, rerender));
    m_subscriptions.push_back(container.listen(hideAmountsProvider, rerender));
    render();
    startDetached(m_history->load());
}

void DesktopAnalyticsScreen::setRange(AnalyticsRange range)
{
    m_range = range;
    render();
}

// The pick is stored apart from m_devise, the currency shown. Each render() derives the latter
// from the pick and the currencies present in the rows.
void DesktopAnalyticsScreen::setDevise(const QString& devise)
{
    m_pickedDevise = devise;
    render();
}

QString DesktopAnalyticsScreen::title() const
{
    return m_page->titleLabel()->text();
}

// The page may have no subtitle label, in which case the line is empty.
QString DesktopAnalyticsScreen::periodLine() const
{
    return m_page->subtitleLabel() ? m_page->subtitleLabel()->text() : QString();
}

QString DesktopAnalyticsScreen::text(const QString& key) const
{
    return zelkText(m_french, key);
}

// Colours are fixed into the widgets as they are built, so a new palette needs a rebuild. The
// m_rendering guard stops a palette event raised during a rebuild from starting another one inside
// it, which would clear the body while panels are still being added.
void DesktopAnalyticsScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && !m_rendering)
        render();
    QWidget::changeEvent(event);
}

// Empties the body together with everything that describes it. The chart and donut pointers refer
// to widgets of the old body and must not outlive it; the text lists and the count of empty panels
// would otherwise grow with each render.
void DesktopAnalyticsScreen::clearBody()
{
    clearLayout(m_bodyLayout);
    m_cardLabels.clear();
    m_cardValues.clear();
    m_cardChanges.clear();
    m_chartSubtitle.clear();
    m_chart = nullptr;
    m_donut = nullptr;
    m_expenseLines.clear();
    m_incomeLines.clear();
    m_walletLines.clear();
    m_averageLine.clear();
    m_largestExpenses.clear();
    m_emptyPanels = 0;
}

// Works in a fixed order: state fields first, then the header, then the body, since the panel
// builders read m_french, m_hidden, m_dark and m_devise. m_rendering is set for the whole pass.
void DesktopAnalyticsScreen::render()
{
    m_rendering = true;
    auto& container = ProviderContainer::current();
    // Any language code other than "en" shows the page in French.
    m_french = appLanguageCode(container.read(localizationProvider)) != QStringLiteral("en");
    m_hidden = container.read(hideAmountsProvider);
    m_dark = AppTheme::isDark(this);
    const QString language = m_french ? QStringLiteral("fr") : QStringLiteral("en");

    const QList<Transaction>& rows = m_history->transactions();
    const QStringList devises = analyticsDevises(rows);
    m_devise = selectedAnalyticsDevise(devises, m_pickedDevise);
    const QDateTime now = analyticsNow();
    const QTimeZone zone = analyticsZone();
    const AnalyticsPeriod period = analyticsBounds(m_range, now, zone);
    // Both periods are computed from the same `now` and zone, so a change of day between two clock
    // readings cannot set them apart.
    const AnalyticsPeriod previousPeriod = analyticsPreviousBounds(m_range, now, zone);

    // The header stays live in both states.
    m_page->setTitle(text(QStringLiteral("insights")));
    const QString pattern = text(QStringLiteral("mmm_d_y"));
    // A period's end is excluded, so the last day shown comes from analyticsLastDay() and not from
    // the date of `end`.
    m_page->setSubtitle(analyticsDate(period.start.date(), pattern, m_french) + QStringLiteral(" – ") +
                        analyticsDate(analyticsLastDay(period), pattern, m_french));
    QList<DeskSegmented::Segment> ranges;
    for (AnalyticsRange range : kAnalyticsRanges)
        ranges.append({int(range), text(analyticsRangeLabelKey(range))});
    m_rangeControl->setSegments(ranges);
    m_rangeControl->setValue(int(m_range));
    // This control survives rebuilds, so its name must be set both ways: the tour's key while the
    // tour owns the keys, the ordinary name again afterwards.
    m_rangeControl->setObjectName(m_tour->ownsKeys() ? AnalyticsTutorialKeys::periods
                                                     : QStringLiteral("analyticsRanges"));
    QList<DeskSegmented::Segment> codes;
    // At most four currencies get a segment; with a single one there is nothing to choose and the
    // control is hidden.
    for (const QString& code : devises.mid(0, 4))
        codes.append({code, code});
    m_deviseControl->setSegments(codes);
    m_deviseControl->setValue(m_devise);
    m_deviseControl->setVisible(devises.size() > 1);

    clearBody();
    // Body panels are new on each pass, so a name is set only while the tour owns the keys and
    // never has to be taken back.
    const auto keyed = [this](QWidget* w, const QString& key) {
        if (m_tour->ownsKeys())
            w->setObjectName(key);
        return w;
    };
    // Placeholders appear only while loading with no rows at all. A reload over existing rows
    // keeps the content on screen, and a finished load without rows goes to the content branch,
    // where the panels show their own empty message.
    if (m_history->isLoading() && rows.isEmpty()) {
        m_shown = Shown::placeholders;
        m_bodyLayout->addWidget(new DeskSkeletonKpis(4));
        m_bodyLayout->addWidget(new DeskSkeletonChart(AnalyticsFlowsChart::kHeight));
        m_bodyLayout->addWidget(new AnalyticsColumns(new DeskSkeletonList(6), new DeskSkeletonList(6)));
    } else {
        m_shown = Shown::content;
        // The previous period is filtered by the same currency as the current one, so the two sets
        // of figures can be compared.
        const TransactionRefs current = analyticsInRange(rows, period, m_devise, now);
        const TransactionRefs previous = analyticsInRange(rows, previousPeriod, m_devise, now);
        const AnalyticsStats stats = AnalyticsStats::of(current, language);
        const AnalyticsStats previousStats = AnalyticsStats::of(previous, language);
        m_bodyLayout->addWidget(keyed(kpis(stats, previousStats), AnalyticsTutorialKeys::stats));
        m_bodyLayout->addWidget(
            keyed(flowsChart(AnalyticsChartSeries::of(period, current)), AnalyticsTutorialKeys::spending));
        m_bodyLayout->addWidget(keyed(new AnalyticsColumns(categories(true, stats, previousStats),
                                                           categories(false, stats, previousStats)),
                                      AnalyticsTutorialKeys::categories));
        // Taken from the rows already filtered by period and currency, so the list agrees with the
        // totals above it.
        QList<Transaction> largest = analyticsLargestOutflows(current);
        m_bodyLayout->addWidget(keyed(new AnalyticsColumns(byWallet(stats), topExpenses(largest)),
                                      AnalyticsTutorialKeys::deskDetails));
    }
    // Parts made after the page was shown are shown at once, not on the next pass of the loop.
    for (int i = 0; i < m_bodyLayout->count(); ++i) {
        if (QWidget* w = m_bodyLayout->itemAt(i)->widget())
            w->show();
    }
    m_rendering = false;
}

// The message a panel shows in place of its lines. Each call adds to m_emptyPanels, which
// therefore counts the empty panels of the current body.
QWidget* DesktopAnalyticsScreen::nothing()
{
    ++m_emptyPanels;
    auto* label =
        new DeskLabel(text(QStringLiteral("nothing_for_this_period")),
                      DeskTextStyle(13, 400, DeskTextTone::muted, AnalyticsColors::secondary(m_dark)));
    label->setAlignment(Qt::AlignCenter);
    auto* host = new QWidget;
    auto* layout = column(host, 0);
    layout->setContentsMargins(0, 32, 0, 32);
    layout->addWidget(label);
    return host;
}

// Builds the four cards from one table, so that caption, value, colour and change of a figure stay
// together. Their order is also the order of the recorded lists: index 0 is money in, index 3 the
// savings rate.
QWidget* DesktopAnalyticsScreen::kpis(const AnalyticsStats& current, const AnalyticsStats& previous)
{
    const KeyFigureChanges changes = KeyFigureChanges::of(current, previous);
    const QColor good = AnalyticsColors::good(m_dark);
    const QColor bad = AnalyticsColors::bad(m_dark);
    const QColor secondary = AnalyticsColors::secondary(m_dark);
    const double net = current.net();
    struct Card {
        QString label;
        QString value;
        QColor color;
        std::optional<FigureChange> change;
    };
    // Net takes the good colour at exactly zero and the bad one only below it. The savings rate
    // passes an invalid QColor, as it has no tone of its own.
    const Card cards[] = {
        {text(QStringLiteral("money_in")), analyticsMoney(current.moneyIn, m_devise, m_hidden), good,
         changes.moneyIn},
        {text(QStringLiteral("money_out")), analyticsMoney(current.moneyOut, m_devise, m_hidden), bad,
         changes.moneyOut},
        {text(QStringLiteral("net_saved")), analyticsMoney(net, m_devise, m_hidden, true),
         net >= 0 ? good : bad, changes.net},
        {text(QStringLiteral("savings_rate")), analyticsSavingsRateText(current.savingsRate()), QColor(),
         changes.savingsRate},
    };
    QList<QWidget*> panels;
    for (const Card& card : cards) {
        auto* content = new QWidget;
        auto* lines = column(content, 6);
        auto* caption = new DeskLabel(card.label, DeskTextStyle(12, 400, DeskTextTone::muted, secondary));
        caption->setWrap(true); // a narrow card puts a long caption on two lines
        lines->addWidget(caption);
        auto* value = new DeskLabel(card.value, DeskTextStyle(22, 600, DeskTextTone::text, card.color));
        value->setShrinkToFit(13);
        lines->addWidget(value);
        QString changeText;
        // Without a change to show, the card says that there is no previous period, so each card
        // still has a third line.
        if (!card.change) {
            changeText = text(QStringLiteral("no_previous_period"));
            lines->addWidget(
                new DeskLabel(changeText, DeskTextStyle(12, 400, DeskTextTone::muted, secondary)));
        } else {
            const QColor tone = card.change->good ? good : bad;
            // Arrow and colour both follow the `good` flag and not the sign of the figure, so the
            // two always agree with each other.
            auto* arrow =
                new DeskGlyph(card.change->good ? QStringLiteral("north_east") : QStringLiteral("south_east"),
                              14, DeskTextTone::text);
            arrow->setColor(tone);
            const QString vs = text(QStringLiteral("vs_previous_period"));
            changeText = card.change->text + u' ' + vs;
            auto* figure = new DeskLabel(card.change->text, DeskTextStyle(12, 600, DeskTextTone::text, tone));
            // The maximum policy keeps the figure at its natural width; the comparison text has
            // the only stretch in the row and takes the rest.
            figure->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
            // A narrow card puts the comparison on a second line rather than cut it.
            auto* against = new DeskLabel(vs, DeskTextStyle(12, 400, DeskTextTone::muted, secondary));
            against->setWrap(true);
            lines->addWidget(row({arrow, figure, against}, 4, {0, 0, 1}));
        }
        m_cardLabels.append(card.label);
        m_cardValues.append(card.value);
        m_cardChanges.append(changeText);
        panels.append(panel(content));
    }
    // Equal stretches give the four cards the same share of the width.
    return row(panels, 12, {1, 1, 1, 1});
}

// The series decides whether its points are days or months, and the subtitle follows it. The chart
// is kept in m_chart until the next clearBody().
QWidget* DesktopAnalyticsScreen::flowsChart(const AnalyticsChartSeries& series)
{
    auto* content = new QWidget;
    auto* lines = column(content, 12);
    const QColor secondary = AnalyticsColors::secondary(m_dark);
    m_chartSubtitle = text(series.perDay ? QStringLiteral("per_day") : QStringLiteral("per_month"));
    const auto legend = [&](const QColor& color, const QString& label) {
        auto* square = new QWidget;
        square->setFixedSize(8, 8);
        square->setStyleSheet(
            QStringLiteral("background:%1;border-radius:2px;").arg(color.name(QColor::HexArgb)));
        return row({square, new DeskLabel(label, DeskTextStyle(12, 500, DeskTextTone::muted, secondary))}, 6);
    };
    auto* title = new DeskLabel(text(QStringLiteral("money_in_and_out")), DeskTextStyle(15, 600));
    // The title stays at its natural width and the subtitle takes the stretch, which pushes the
    // two legend entries to the right edge.
    title->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    lines->addWidget(
        row({title, new DeskLabel(m_chartSubtitle, DeskTextStyle(13, 400, DeskTextTone::muted, secondary)),
             legend(AnalyticsColors::good(m_dark), text(QStringLiteral("in"))),
             legend(AnalyticsColors::bad(m_dark), text(QStringLiteral("out")))},
            10, {0, 1, 0, 0}));
    m_chart = new AnalyticsFlowsChart;
    m_chart->setData(series, m_devise, m_french, m_hidden);
    lines->addWidget(m_chart);
    return panel(content);
}

// Serves both category panels: `expenses` selects the lines, the earlier lines, the total and the
// list that records the texts. Those four must come from the same side, or shares and trends would
// compare income with spending.
QWidget* DesktopAnalyticsScreen::categories(bool expenses, const AnalyticsStats& current,
                                            const AnalyticsStats& previous)
{
    const QList<CategoryTotal>& lines = expenses ? current.expenseCategories : current.incomeCategories;
    const QList<CategoryTotal>& before = expenses ? previous.expenseCategories : previous.incomeCategories;
    const double total = expenses ? current.moneyOut : current.moneyIn;
    QStringList& record = expenses ? m_expenseLines : m_incomeLines;
    const QColor secondary = AnalyticsColors::secondary(m_dark);

    auto* content = new QWidget;
    auto* layout = column(content, 12);
    layout->addWidget(new DeskLabel(
        text(expenses ? QStringLiteral("spending_by_category") : QStringLiteral("income_by_category")),
        DeskTextStyle(15, 600)));
    if (lines.isEmpty()) {
        layout->addWidget(nothing());
        layout->addStretch();
        return panel(content);
    }
    // Only the spending side has a donut. Its lines are sorted largest first, so the first eight
    // keep their own colours and the rest are summed into one section in the track colour: ten
    // lines make nine sections, the last being the ninth and tenth amounts together.
    if (expenses) {
        QList<AnalyticsDonut::Section> sections;
        double rest = 0;
        for (int i = 0; i < lines.size(); ++i) {
            if (i < kShownLines)
                sections.append({lines[i].amount, lines[i].visual.color});
            else
                rest += lines[i].amount;
        }
        if (lines.size() > kShownLines)
            sections.append({rest, AnalyticsColors::track(m_dark)});
        // The centre text needs its own masking when amounts are hidden, because
        // analyticsCompact() is not given the flag.
        m_donut = new AnalyticsDonut(sections,
                                     {text(QStringLiteral("total")),
                                      m_hidden ? QStringLiteral("••••") : analyticsCompact(total), m_devise});
        layout->addWidget(m_donut, 0, Qt::AlignHCenter);
    }
    for (int i = 0; i < lines.size() && i < kShownLines; ++i) {
        const CategoryTotal& line = lines[i];
        // The share is measured against the side's full total, not the lines listed. With more
        // than eight categories the listed amounts therefore fall short of that total.
        const QString share = analyticsShareText(line.amount, total);
        const QString amount = analyticsMoney(line.amount, m_devise, m_hidden);
        // The earlier amount is found by the line's name. This works because render() builds both
        // sets of statistics with the same language, so a category carries the same name in each.
        const QString trend = analyticsTrend(analyticsLineAmount(before, line.name), m_french, line.amount);
        auto* name = new DeskLabel(line.name, DeskTextStyle(13, 500));
        auto* first = row({name, new DeskLabel(share, DeskTextStyle(12, 400, DeskTextTone::muted, secondary)),
                           rightColumn(amount, DeskTextStyle(13, 600))},
                          8, {1, 0, 0});
        auto* second = row({new AnalyticsBar(analyticsShareRatio(line.amount, total), line.visual.color, 4),
                            rightColumn(trend, DeskTextStyle(12, 400, DeskTextTone::muted, secondary))},
                           8, {1, 0});
        auto* texts = new QWidget;
        auto* textLines = column(texts, 4);
        textLines->addWidget(first);
        textLines->addWidget(second);
        layout->addWidget(
            row({new CategoryIcon({.visual = line.visual, .size = 26, .glyphSize = 13}), texts}, 10, {0, 1}));
        // Joins the very strings given to the labels, so the record follows the hidden state and
        // the language of the screen.
        record.append(line.name + kSeparator + share + kSeparator + amount + kSeparator + trend);
    }
    layout->addStretch();
    return panel(content);
}

// Lists the wallets by amount and closes with the average per spending day. An empty list returns
// early, so first() below always has an entry to read.
QWidget* DesktopAnalyticsScreen::byWallet(const AnalyticsStats& current)
{
    auto* content = new QWidget;
    auto* layout = column(content, 12);
    layout->addWidget(new DeskLabel(text(QStringLiteral("money_out_by_account")), DeskTextStyle(15, 600)));
    const QList<WalletOutflow> wallets = current.walletsByAmount();
    if (wallets.isEmpty()) {
        layout->addWidget(nothing());
        layout->addStretch();
        return panel(content);
    }
    // Bars are scaled to the largest wallet, not to the total: outflows of 300 and 150 fill the
    // whole bar and half of it.
    const double largest = wallets.first().amount;
    for (int i = 0; i < wallets.size() && i < kShownWallets; ++i) {
        const WalletOutflow& wallet = wallets[i];
        const QString amount = analyticsMoney(wallet.amount, m_devise, m_hidden);
        auto* name = new DeskLabel(wallet.name, DeskTextStyle(13, 500));
        auto* value = new DeskLabel(amount, DeskTextStyle(13, 600));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* entry = new QWidget;
        auto* entryLines = column(entry, 6);
        entryLines->addWidget(row({name, value}, 8, {1, 0}));
        entryLines->addWidget(
            new AnalyticsBar(largest > 0 ? wallet.amount / largest : 0, AnalyticsColors::walletBar(), 6));
        layout->addWidget(entry);
        m_walletLines.append(wallet.name + kSeparator + amount);
    }
    // The average appears only when money left. An outflow of 900 spread over three distinct days
    // reads as 300, whatever the length of the period.
    if (current.moneyOut > 0) {
        const QString average = analyticsMoney(current.averagePerSpendingDay(), m_devise, m_hidden);
        m_averageLine = m_french
                            ? QStringLiteral("En moyenne ") + average + QStringLiteral(" par jour de dépense")
                            : QStringLiteral("On average ") + average + QStringLiteral(" per spending day");
        auto* label = new DeskLabel(
            m_averageLine, DeskTextStyle(12, 400, DeskTextTone::muted, AnalyticsColors::secondary(m_dark)));
        label->setWrap(true);
        layout->addWidget(label);
    }
    layout->addStretch();
    return panel(content);
}

// Shows the rows in the order received, without sorting or cutting them;
// analyticsLargestOutflows() has settled both.
QWidget* DesktopAnalyticsScreen::topExpenses(const QList<Transaction>& rows)
{
    auto* content = new QWidget;
    auto* layout = column(content, 10);
    layout->addWidget(new DeskLabel(text(QStringLiteral("largest_expenses")), DeskTextStyle(15, 600)));
    if (rows.isEmpty()) {
        layout->addWidget(nothing());
        layout->addStretch();
        return panel(content);
    }
    const QString language = m_french ? QStringLiteral("fr") : QStringLiteral("en");
    const QColor secondary = AnalyticsColors::secondary(m_dark);
    for (int i = 0; i < rows.size(); ++i) {
        const Transaction& expense = rows[i];
        // The line goes before each entry except the first, so none trails at the end.
        if (i > 0)
            layout->addWidget(new Hairline);
        // The record is copied only when the row has one; otherwise the optional stays empty and
        // the title and icon below do without it.
        const std::optional<TransactionCategory> category =
            expense.categorie ? std::optional<TransactionCategory>(*expense.categorie) : std::nullopt;
        // The title falls back in steps: the trimmed description, then the category's name, then a
        // general word. A description of spaces alone trims to nothing and so counts as missing.
        QString title = expense.description ? expense.description->trimmed() : QString();
        if (title.isEmpty() && category)
            title = category->getName(language);
        if (title.isEmpty())
            title = text(QStringLiteral("transaction"));
        const QString date =
            analyticsDate(expense.dateTransaction.date(), text(QStringLiteral("mmm_d_y")), m_french);
        const QString amount = analyticsMoney(transactionFlow(expense), m_devise, m_hidden, true);
        auto* texts = new QWidget;
        auto* textLines = column(texts, 2);
        textLines->addWidget(new DeskLabel(title, DeskTextStyle(13, 500)));
        textLines->addWidget(new DeskLabel(date, DeskTextStyle(12, 400, DeskTextTone::muted, secondary)));
        auto* value = new DeskLabel(amount, DeskTextStyle(13, 600));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The description is passed along with the category when the icon is chosen. The texts
        // take all the stretch, which keeps the amounts at the right edge.
        layout->addWidget(
            row({new CategoryIcon({.visual = categoryVisualFor(category, expense.description), .size = 32}),
                 texts, value},
                10, {0, 1, 0}));
        m_largestExpenses.append(title + kSeparator + date + kSeparator + amount);
    }
    layout->addStretch();
    return panel(content);
}
