/*
 * Shows the budget history as filters, four statistics and cards grouped by the month each budget
 * starts in. follow() turns the provider's value into what is shown (loading, error, empty or
 * content) and keeps the list or the error message; render() then rebuilds the whole body from
 * those members. Changing a filter only renders again from the kept list, while reload()
 * invalidates the provider and leaves the present body in place until the answer comes. The
 * language, the hiding of amounts, the wallets and the theme also cause a new render, and each
 * pass refills the lists of shown texts.
 */
#include "features/budget/screens/budget_history_screen.h"

#include "core/localization/app_locale.h"
#include "core/localization/localization_notifier.h"
#include "core/models/category_visual.h"
#include "core/network/server_reachability.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/utils/app_error_mapper.h"
#include "features/budget/providers/budget_providers.h"
#include "features/budget/screens/widgets/budget_texts.h"
#include "features/budget/utils/budget_currency.h"
#include "features/budget/utils/budget_formats.h"
#include "features/transactions/utils/category_visuals.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/glass_panel.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_follow.h"
#include "ui/widgets/category_icon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QColor kBlue(0xFF0A66C2);
const QColor kGreen(0xFF4CAF50);
const QColor kOrange(0xFFFF9800);
const QColor kRed(0xFFF44336);

QString text(const char* key)
{
    return BudgetTexts::text(QString::fromUtf8(key));
}

// A ring in the usage colour around the rounded percentage.
class UsageRing : public QWidget {
  public:
    UsageRing(double percent, QColor color) : m_percent(percent), m_color(color) { setFixedSize(52, 52); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half of the 4 px pen falls outside the ellipse, so 3 px on each side keep the stroke and
        // its smoothed edge inside the 52 px square.
        const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
        QColor track = m_color;
        track.setAlphaF(0.18);
        painter.setPen(QPen(track, 4));
        painter.drawEllipse(box);
        painter.setPen(QPen(m_color, 4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, from three o'clock and anticlockwise. 90 * 16
        // therefore starts at the top and the negative span runs clockwise: 75 percent gives
        // -4320, which is 270 degrees. The ring stops at a full turn, but the text below does not,
        // so 130 percent reads 130% inside a closed ring.
        painter.drawArc(box, 90 * 16, -int(360 * 16 * std::clamp(m_percent / 100.0, 0.0, 1.0)));
        painter.setFont(DeskTextStyle(12, 700).font());
        painter.drawText(rect(), Qt::AlignCenter, QString::number(std::lround(m_percent)) + u'%');
    }

  private:
    double m_percent;
    QColor m_color;
};

// A thin bar with rounded corners.
class ThinBar : public QWidget {
  public:
    // The fill is a share from 0 to 1 and is not limited here; the caller has to keep it in range.
    ThinBar(qreal fill, QColor color) : m_fill(fill), m_color(color) { setFixedHeight(6); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::isDark(this) ? QColor(0xFF1F1F1F) : QColor(0xFFE5E7EB));
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
        painter.setBrush(m_color);
        painter.drawRoundedRect(QRectF(0, 0, width() * m_fill, height()), 3, 3);
    }

  private:
    qreal m_fill;
    QColor m_color;
};

// The currency stays readable when amounts are hidden, since only the number goes through the
// mask.
QString amountText(double value, const QString& currency, bool hidden)
{
    return maskAmount(BudgetFormats::frenchAmount(currency, value), hidden) + u' ' + currency;
}

} // namespace

BudgetHistoryScreen::BudgetHistoryScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("budgetHistoryScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_body = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(14);
    auto* refresh = new DeskButton(
        {.label = text("refresh"), .icon = QStringLiteral("refresh"), .onPressed = [this] { reload(); }});
    m_page = new DeskPage({.title = text("budget_history"), .actions = {refresh}, .children = {m_body}});
    root->addWidget(m_page);
    auto& container = ProviderContainer::current();
    m_subscriptions.push_back(
        container.listen(budgetHistoryProvider, [this](const auto&, const auto&) { follow(); }));
    // The page itself is made once and only its body is rebuilt, so the title has to be set again
    // here for a change of language to reach it.
    const auto rerender = [this](const auto&, const auto&) {
        m_page->setTitle(text("budget_history"));
        render();
    };
    m_subscriptions.push_back(container.listen(localizationProvider, rerender));
    m_subscriptions.push_back(container.listen(hideAmountsProvider, rerender));
    // A budget the server sent without its wallet takes its wallets' currency.
    m_subscriptions.push_back(container.listen(walletsProvider, rerender));
    // The cards pick the theme's colours as they are built.
    connect(&ThemeFollow::instance(), &ThemeFollow::switched, this, &BudgetHistoryScreen::render);
    // Draws the first state straight away, whether the provider is still loading or already holds
    // a list. The listener above reports only later changes.
    follow();
}

// Turns the provider's value into m_shown and the data that goes with it. Content is chosen only
// when m_list holds a list that is not empty, which is what lets renderBody() dereference it
// without a check. The same value may come in twice, through the listener and through reload();
// the second pass just draws the same again.
void BudgetHistoryScreen::follow()
{
    const auto value = ProviderContainer::current().read(budgetHistoryProvider);
    if (value.isLoading()) {
        // During a reload the loading state is skipped, so the cards, or the error with its
        // button, stay visible instead of giving way to the skeleton. The flag stays set until a
        // list or an error arrives.
        if (m_reloading)
            return;
        m_shown = Shown::loading;
    } else if (value.hasError()) {
        m_shown = Shown::error;
        m_errorMessage = AppErrorMapper::toUserMessage(
            value.error(), BudgetTexts::languageCode(),
            {QStringLiteral("Unable to load budget history."),
             QStringLiteral("Impossible de charger l'historique des budgets.")});
        // A failed reload also drops the earlier list, so the error takes the place of the cards
        // and old figures are not kept behind it.
        m_list.reset();
    } else {
        m_list = value.value();
        m_shown = m_list->isEmpty() ? Shown::empty : Shown::content;
    }
    m_reloading = false;
    render();
}

// The flag must be set before the provider is invalidated, because the listener may call follow()
// with the loading state right then. While the first load is still running it stays false: there
// is nothing to keep on screen but the skeleton.
void BudgetHistoryScreen::reload()
{
    m_reloading = m_shown != Shown::loading;
    ProviderContainer::current().invalidate(budgetHistoryProvider);
    follow();
}

void BudgetHistoryScreen::setStateFilter(StateFilter filter)
{
    m_state = filter;
    render();
}

void BudgetHistoryScreen::setYearFilter(const QString& year)
{
    m_year = year;
    render();
}

// Keeps the budgets that pass both filters, in the order received. An empty year lets every year
// through; otherwise the year of the start date decides, so a budget from 15 December 2023 to 14
// January 2024 belongs to 2023 only. The time comes in as a parameter, which makes the result
// depend on nothing but the arguments.
QList<BudgetStatus> BudgetHistoryScreen::filtered(const QList<BudgetStatus>& list, StateFilter state,
                                                  const QString& year, const QDateTime& now)
{
    QList<BudgetStatus> out;
    for (const BudgetStatus& s : list) {
        // Both comparisons are strict: a budget that ends exactly at the given time is listed
        // under neither active nor expired, only under all.
        if (state == StateFilter::active && !(s.budget.dateFin > now))
            continue;
        if (state == StateFilter::expired && !(s.budget.dateFin < now))
            continue;
        if (!year.isEmpty() && s.budget.dateDebut.date().year() != year.toInt())
            continue;
        out.append(s);
    }
    return out;
}

// The set removes repeated years but has no order, hence the sort, newest first. Comparing them as
// text gives the order of the numbers as long as the years have four digits.
QStringList BudgetHistoryScreen::availableYears(const QList<BudgetStatus>& list)
{
    QSet<QString> years;
    for (const BudgetStatus& s : list)
        years.insert(QString::number(s.budget.dateDebut.date().year()));
    QStringList out(years.begin(), years.end());
    std::sort(out.begin(), out.end(), std::greater<QString>());
    return out;
}

// Serves both as the heading of a section and as the key that groups the cards. The year is part
// of it, so March 2023 and March 2024 stay separate.
QString BudgetHistoryScreen::periodLabel(const QDateTime& start, const QString& languageCode)
{
    return appLocale(languageCode == u"fr").toString(start.date(), QStringLiteral("MMMM yyyy"));
}

// Both limits belong to the lower colour: 90 is still green, 90.5 orange, 100 still orange and
// 100.5 red. The upper limit is the one that decides between saved and exceeded on the card.
QColor BudgetHistoryScreen::usageColor(double percent)
{
    if (percent <= 90)
        return kGreen;
    if (percent <= 100)
        return kOrange;
    return kRed;
}

// Finds a colour and an icon by the category's name in lower case: the English one, or the French
// one when there is no English. The whole name has to match, so "Health" finds its entry but
// "Health care" does not and gets the blue default, as does a budget without a category.
QPair<QColor, QString> BudgetHistoryScreen::categoryLook(const BudgetStatus& status)
{
    QString key;
    if (status.budget.category) {
        key = status.budget.category->value.value(QStringLiteral("en")).toLower();
        if (key.isEmpty())
            key = status.budget.category->value.value(QStringLiteral("fr")).toLower();
    }
    struct Look {
        const char* key;
        QRgb color;
        const char* icon;
    };
    static const Look kLooks[] = {
        {"food", 0xFFFF6B6B, "restaurant"},
        {"courses", 0xFF06D6A0, "local_grocery_store"},
        {"nourriture", 0xFFFF6B6B, "restaurant"},
        {"transport", 0xFF4ECDC4, "directions_car"},
        {"shopping", 0xFFFFBE0B, "shopping_bag"},
        {"entertainment", 0xFFFF006E, "movie"},
        {"loisir", 0xFF6A1B9A, "celebration"},
        {"loisirs", 0xFF6A1B9A, "celebration"},
        {"health", 0xFF06D6A0, "favorite"},
        {"santé", 0xFF06D6A0, "favorite"},
        {"sante", 0xFF06D6A0, "favorite"},
        {"education", 0xFF118AB2, "school"},
        {"éducation", 0xFF118AB2, "school"},
        {"bills", 0xFF073B4C, "receipt_long"},
        {"factures", 0xFF073B4C, "receipt_long"},
        {"travel", 0xFF8338EC, "flight"},
        {"voyage", 0xFF8338EC, "flight"},
        {"groceries", 0xFF06D6A0, "local_grocery_store"},
        {"utilities", 0xFFFFBE0B, "bolt"},
        {"rent", 0xFFE65100, "home"},
        {"loyer", 0xFFE65100, "home"},
        {"home", 0xFFE65100, "home"},
        {"insurance", 0xFF8338EC, "security"},
        {"assurance", 0xFF8338EC, "security"},
        {"subscriptions", 0xFFFF006E, "subscriptions"},
        {"abonnements", 0xFFFF006E, "subscriptions"},
        {"gifts", 0xFFFF69B4, "card_giftcard"},
        {"cadeaux", 0xFFFF69B4, "card_giftcard"},
        {"personal", 0xFF9C27B0, "person"},
        {"personnel", 0xFF9C27B0, "person"},
        {"other", 0xFF6B7280, "keyboard_control"},
        {"autre", 0xFF6B7280, "keyboard_control"},
    };
    for (const Look& look : kLooks) {
        // The table is UTF-8, so its keys are decoded before the comparison; otherwise the
        // accented ones could not be relied on to match.
        if (key == QString::fromUtf8(look.key))
            return {QColor::fromRgba(look.color), QString::fromUtf8(look.icon)};
    }
    return {kBlue, QStringLiteral("category")};
}

// Builds the card of one budget and appends its name, its badge and its three amounts to the
// member lists, so those lists follow the order of the cards. The panel is returned without a
// parent; the body layout takes it over in renderBody().
QWidget* BudgetHistoryScreen::card(const BudgetStatus& s)
{
    const QString code = BudgetTexts::languageCode();
    const bool hidden = ProviderContainer::current().read(hideAmountsProvider);
    const bool dark = AppTheme::isDark(this);
    const QDateTime now = BudgetFormats::now();
    const bool expired = s.budget.dateFin < now;
    const bool within = s.pourcentageUtilise <= 100;
    const QColor usage = usageColor(s.pourcentageUtilise);
    const QString cur = budgetCurrency(s.budget, ProviderContainer::current().read(walletsProvider).wallets);
    // Worked back from what is left, which is negative once overspent: a budget of 200 with -30
    // left has spent 230.
    const double spent = s.budget.montant - s.montantRestant;

    auto* panel = new GlassPanel(14, QMargins(16, 14, 16, 14));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* top = new QWidget;
    auto* topLine = new QHBoxLayout(top);
    topLine->setContentsMargins(0, 0, 0, 0);
    topLine->setSpacing(12);
    const auto [color, icon] = categoryLook(s);
    CategoryVisual visual;
    visual.color = color;
    visual.icon = icon;
    const auto& category = s.budget.category;
    // A photo is looked up only for a category that is not global and has one. The budget's
    // category is copied into a TransactionCategory first, the type the shared lookup is given;
    // the colour and icon chosen above are the starting point of the visual.
    if (category && !category->isGlobal && category->photoUrl) {
        TransactionCategory asShared;
        asShared.id = category->id;
        asShared.value = category->value;
        asShared.isGlobal = false;
        asShared.photoUrl = category->photoUrl;
        visual = visual.copyWith(category->id, categoryPhotoUrlFor(asShared));
    }
    topLine->addWidget(new CategoryIcon({.visual = visual, .size = 40, .radius = 10}));
    auto* texts = new QWidget;
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(2);
    auto* nameLine = new QWidget;
    auto* nameRow = new QHBoxLayout(nameLine);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(8);
    nameRow->addWidget(new DeskLabel(s.budget.name, DeskTextStyle(15, 700)));
    QString badge;
    QColor badgeColor;
    QString badgeIcon;
    // The end date is looked at before the usage. A budget still running at 120 percent therefore
    // keeps the active badge, and its overrun shows in the red ring and the last amount; completed
    // and exceeded are for budgets that have ended.
    if (!expired) {
        badge = text("active");
        badgeColor = kBlue;
        badgeIcon = QStringLiteral("circle");
    } else if (within) {
        badge = text("completed");
        badgeColor = kGreen;
        badgeIcon = QStringLiteral("check_circle");
    } else {
        badge = text("exceeded");
        badgeColor = kRed;
        badgeIcon = QStringLiteral("cancel");
    }
    auto* pill = new QWidget;
    auto* pillLine = new QHBoxLayout(pill);
    pillLine->setContentsMargins(8, 2, 8, 2);
    pillLine->setSpacing(4);
    auto* glyph = new DeskGlyph(badgeIcon, badgeIcon == u"circle" ? 8 : 12, DeskTextTone::text);
    glyph->setColorOnOwnWash(badgeColor);
    pillLine->addWidget(glyph);
    DeskTextStyle badgeStyle(11, 600, DeskTextTone::text, badgeColor);
    badgeStyle.onOwnWash = true;
    pillLine->addWidget(new DeskLabel(badge, badgeStyle));
    QColor tint = badgeColor;
    tint.setAlphaF(0.12);
    // A plain widget does not paint its palette's window colour unless this is on, so the tint set
    // below would stay invisible.
    pill->setAutoFillBackground(true);
    QPalette palette = pill->palette();
    palette.setColor(QPalette::Window, tint);
    pill->setPalette(palette);
    // Keeps the pill at the size of its content; the stretch after it takes the rest of the line.
    pill->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    nameRow->addWidget(pill, 0, Qt::AlignVCenter);
    nameRow->addStretch();
    textColumn->addWidget(nameLine);
    QString categoryName;
    if (category) {
        categoryName = category->value.value(QStringLiteral("fr"));
        if (categoryName.isEmpty())
            categoryName = category->value.value(QStringLiteral("en"));
    }
    const QLocale locale = appLocale(code == u"fr");
    // Only the end date carries the year, as in "05 Jan - 03 Feb 2024".
    const QString dates = locale.toString(s.budget.dateDebut.date(), QStringLiteral("dd MMM")) +
                          QStringLiteral(" - ") +
                          locale.toString(s.budget.dateFin.date(), QStringLiteral("dd MMM yyyy"));
    textColumn->addWidget(new DeskLabel(categoryName.toUpper() + QStringLiteral(" · ") + dates,
                                        DeskTextStyle(12, 400, DeskTextTone::muted)));
    topLine->addWidget(texts, 1);
    topLine->addWidget(new UsageRing(s.pourcentageUtilise, usage));
    column->addWidget(top);

    auto* amounts = new QWidget;
    auto* amountLine = new QHBoxLayout(amounts);
    amountLine->setContentsMargins(0, 0, 0, 0);
    // Adds one captioned amount to the line and records the text exactly as shown, mask included.
    // The three calls below share the width equally, and the last is aligned to the right edge.
    const auto figure = [&](const QString& label, const QString& value, const QColor& valueColor,
                            bool right) {
        auto* box = new QWidget;
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(2);
        auto* caption = new DeskLabel(label, DeskTextStyle(11, 400, DeskTextTone::muted));
        auto* shown = new DeskLabel(value, DeskTextStyle(14, 700, DeskTextTone::text, valueColor));
        if (right) {
            caption->setAlignment(Qt::AlignRight);
            shown->setAlignment(Qt::AlignRight);
        }
        boxColumn->addWidget(caption);
        boxColumn->addWidget(shown);
        amountLine->addWidget(box, 1);
        m_cardAmounts.append(value);
    };
    figure(text("spent"), amountText(spent, cur, hidden), {}, false);
    figure(text("budget"), amountText(s.budget.montant, cur, hidden), {}, false);
    if (within)
        figure(text("saved"), amountText(s.montantRestant, cur, hidden),
               dark ? QColor(0xFF4ADE80) : QColor(0xFF15803D), true);
    else
        figure(text("exceeded_by"), amountText(spent - s.budget.montant, cur, hidden), kRed, true);
    column->addWidget(amounts);
    // An overspent budget gets a full bar in red, the usage colour above 100; below that the fill
    // is the percentage, 75 giving 0.75.
    column->addWidget(new ThinBar(within ? std::clamp(s.pourcentageUtilise / 100.0, 0.0, 1.0) : 1.0, usage));
    panel->setChild(inner);
    m_cardNames.append(s.budget.name);
    m_cardBadges.append(badge);
    return panel;
}

void BudgetHistoryScreen::render()
{
    // The showing is done here and not in renderBody(), which returns early in several states;
    // this way the loop covers each of them. Showing a top part brings its children along.
    renderBody();
    // Parts made after the page was shown are shown at once, not on the next pass of the loop.
    for (int i = 0; i < m_bodyLayout->count(); ++i) {
        if (QWidget* w = m_bodyLayout->itemAt(i)->widget())
            w->show();
    }
}

// Empties the body and fills it for the present state. Loading, error and empty each build their
// own part and return, so everything after them may count on a list with at least one budget.
void BudgetHistoryScreen::renderBody()
{
    clearLayout(m_bodyLayout);
    // The combo boxes belong to the body that was just cleared. They are set again only with
    // content, so in the other states both pointers are null.
    m_stateBox = nullptr;
    m_yearBox = nullptr;
    m_statistics.clear();
    m_sectionLabels.clear();
    m_cardNames.clear();
    m_cardBadges.clear();
    m_cardAmounts.clear();
    const QString code = BudgetTexts::languageCode();

    if (m_shown == Shown::loading) {
        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        column->setSpacing(14);
        auto* filters = new QWidget;
        auto* filterLine = new QHBoxLayout(filters);
        filterLine->setContentsMargins(0, 0, 0, 0);
        filterLine->addWidget(new SkeletonBox(std::nullopt, 40, 10), 1);
        filterLine->addWidget(new SkeletonBox(std::nullopt, 40, 10), 1);
        column->addWidget(filters);
        auto* band = new QWidget;
        auto* bandLine = new QHBoxLayout(band);
        bandLine->setContentsMargins(0, 0, 0, 0);
        // Four boxes in a row and three tall ones under them take the places of the four
        // statistics and the first cards.
        for (int i = 0; i < 4; ++i)
            bandLine->addWidget(new SkeletonBox(std::nullopt, 56, 12), 1);
        column->addWidget(band);
        for (int i = 0; i < 3; ++i)
            column->addWidget(new SkeletonBox(std::nullopt, 120, 14));
        m_bodyLayout->addWidget(new Skeleton(inner));
        return;
    }
    if (m_shown == Shown::error) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setSpacing(10);
        column->addWidget(new DeskGlyph(QStringLiteral("error_outline"), 56, DeskTextTone::danger), 0,
                          Qt::AlignHCenter);
        auto* title = new DeskLabel(text("error_occurred"), DeskTextStyle(17, 700, DeskTextTone::danger));
        title->setAlignment(Qt::AlignHCenter);
        column->addWidget(title);
        auto* message = new DeskLabel(m_errorMessage, DeskTextStyle(13, 400, DeskTextTone::muted));
        message->setAlignment(Qt::AlignHCenter);
        message->setWrap(true);
        column->addWidget(message);
        auto* retry = new DeskButton(
            {.label = text("retry"), .icon = QStringLiteral("refresh"), .onPressed = [this] { reload(); }});
        retry->setObjectName(QStringLiteral("historyRetry"));
        // The same reload can run without a click: it is handed over together with the button, to
        // be called when the server can be reached again.
        ServerReachability::whenBackOnline(retry, [this] { reload(); });
        column->addWidget(retry, 0, Qt::AlignHCenter);
        m_bodyLayout->addWidget(box);
        return;
    }
    if (m_shown == Shown::empty) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setSpacing(10);
        column->addWidget(new DeskGlyph(QStringLiteral("history"), 48, DeskTextTone::muted), 0,
                          Qt::AlignHCenter);
        auto* title = new DeskLabel(text("no_budget_history"), DeskTextStyle(17, 700));
        title->setAlignment(Qt::AlignHCenter);
        column->addWidget(title);
        auto* line =
            new DeskLabel(text("create_budgets_to_see_history"), DeskTextStyle(13, 400, DeskTextTone::muted));
        line->setAlignment(Qt::AlignHCenter);
        column->addWidget(line);
        m_bodyLayout->addWidget(box);
        return;
    }

    const QList<BudgetStatus>& all = *m_list;
    auto* filters = new QWidget;
    auto* filterLine = new QHBoxLayout(filters);
    filterLine->setContentsMargins(0, 0, 0, 0);
    filterLine->setSpacing(12);
    m_stateBox = new QComboBox;
    m_stateBox->setObjectName(QStringLiteral("historyStateFilter"));
    m_stateBox->addItem(text("all"));
    m_stateBox->addItem(text("active"));
    m_stateBox->addItem(text("expired"));
    // The filter's numeric value is used as the index, and the handler below casts the index back.
    // The three items must therefore stay in the order of StateFilter's values.
    m_stateBox->setCurrentIndex(int(m_state));
    // activated is sent for the user's choice only, not for setCurrentIndex, so restoring the
    // filter at each render cannot set off another one.
    connect(m_stateBox, &QComboBox::activated, this,
            [this](int index) { setStateFilter(StateFilter(std::clamp(index, 0, 2))); });
    m_yearBox = new QComboBox;
    m_yearBox->setObjectName(QStringLiteral("historyYearFilter"));
    // The item for all years carries an empty string as its data, which filtered() reads as no
    // limit on the year.
    m_yearBox->addItem(text("all_years"), QString());
    for (const QString& year : availableYears(all))
        m_yearBox->addItem(year, year);
    // A kept year that no budget starts in any more still shows as selected.
    if (!m_year.isEmpty() && m_yearBox->findData(m_year) < 0)
        m_yearBox->addItem(m_year, m_year);
    // findData gives -1 when nothing matches; the lower bound of 0 then falls back to all years.
    m_yearBox->setCurrentIndex(std::max(0, m_yearBox->findData(m_year)));
    connect(m_yearBox, &QComboBox::activated, this,
            [this](int index) { setYearFilter(m_yearBox->itemData(index).toString()); });
    filterLine->addWidget(m_stateBox, 1);
    filterLine->addWidget(m_yearBox, 1);
    m_bodyLayout->addWidget(filters);

    const QList<BudgetStatus> kept = filtered(all, m_state, m_year, BudgetFormats::now());
    // The filters are already in the layout, so the user can still widen a choice that leaves
    // nothing. Returning here also keeps the division for the rate away from a total of zero.
    if (kept.isEmpty())
        return;
    int within = 0;
    for (const BudgetStatus& s : kept)
        within += s.pourcentageUtilise <= 100 ? 1 : 0;
    const int total = int(kept.size());
    // The statistics describe the filtered budgets, not the whole history, and count those still
    // running as well. With 3 kept and 2 within their amount, 2 / 3 * 100 rounds to 67, and the
    // band reads 3, 2, 1 and 67%.
    const int rate = int(std::lround(double(within) / total * 100));
    m_statistics = {QString::number(total), QString::number(within), QString::number(total - within),
                    QString::number(rate) + u'%'};
    const QStringList labels{text("total_budgets"), text("successful"), text("exceeded"),
                             text("success_rate")};
    // Statistics, labels and colours are matched by position, and the loop below takes four of
    // each; a new figure needs an entry in all three.
    const QColor colors[] = {kBlue, kGreen, kRed, kBlue};
    auto* band = new GlassPanel(14, QMargins(16, 12, 16, 12));
    auto* bandInner = new QWidget;
    auto* bandLine = new QHBoxLayout(bandInner);
    bandLine->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        auto* box = new QWidget;
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(2);
        auto* figure =
            new DeskLabel(m_statistics.at(i), DeskTextStyle(22, 700, DeskTextTone::text, colors[i]));
        figure->setAlignment(Qt::AlignHCenter);
        auto* label = new DeskLabel(labels.at(i), DeskTextStyle(11, 500, DeskTextTone::muted));
        label->setAlignment(Qt::AlignHCenter);
        boxColumn->addWidget(figure);
        boxColumn->addWidget(label);
        bandLine->addWidget(box, 1);
    }
    band->setChild(bandInner);
    m_bodyLayout->addWidget(band);

    // A QHash has no dependable order, so the labels are also listed as they first appear. Budgets
    // starting in March, February and March again give two sections: March with 2 cards, then
    // February with 1. Nothing is sorted here, so the sections and the cards inside them follow
    // the order of the list received.
    QStringList order;
    QHash<QString, QList<BudgetStatus>> groups;
    for (const BudgetStatus& s : kept) {
        const QString label = periodLabel(s.budget.dateDebut, code);
        if (!groups.contains(label))
            order.append(label);
        groups[label].append(s);
    }
    for (const QString& label : order) {
        auto* header = new QWidget;
        auto* headerLine = new QHBoxLayout(header);
        headerLine->setContentsMargins(0, 8, 0, 0);
        headerLine->setSpacing(8);
        headerLine->addWidget(new DeskGlyph(QStringLiteral("calendar_today"), 16, DeskTextTone::muted));
        headerLine->addWidget(new DeskLabel(label, DeskTextStyle(14, 700)));
        DeskTextStyle countStyle(11, 700, DeskTextTone::text, kBlue);
        countStyle.onOwnWash = true;
        auto* count = new DeskLabel(QString::number(groups.value(label).size()), countStyle);
        QColor tint = kBlue;
        tint.setAlphaF(0.15);
        // As with the badge on a card, the tint needs the background fill turned on, and the size
        // policy below keeps it close around the number.
        count->setAutoFillBackground(true);
        QPalette palette = count->palette();
        palette.setColor(QPalette::Window, tint);
        count->setPalette(palette);
        count->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
        headerLine->addWidget(count, 0, Qt::AlignVCenter);
        headerLine->addStretch();
        m_bodyLayout->addWidget(header);
        m_sectionLabels.append(label);
        for (const BudgetStatus& s : groups.value(label))
            m_bodyLayout->addWidget(card(s));
    }
}
