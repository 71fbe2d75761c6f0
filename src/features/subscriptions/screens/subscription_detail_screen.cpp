/*
 * Draws the page of one subscription, looked up by key in the shared state, and starts its
 * actions. render() builds the page anew each time: header buttons, a main column of cards and a
 * history column, or a notice when the key is gone. The constructor draws once, and later changes
 * of the state or the tour schedule further redraws. The actions look the subscription up again
 * when pressed, then open the expense form, the price sheet or the stop dialog. Stopping is a
 * coroutine that the page may not outlive, so it checks what still exists after each wait.
 */
#include "features/subscriptions/screens/subscription_detail_screen.h"

#include "core/localization/app_locale.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/subscriptions/providers/subscriptions_providers.h"
#include "features/subscriptions/screens/subscription_navigation.h"
#include "features/subscriptions/utils/subscription_format.h"
#include "features/subscriptions/utils/subscriptions_tutorial_keys.h"
#include "features/subscriptions/widgets/reference_price_sheet.h"
#include "features/subscriptions/widgets/subscription_panel.h"
#include "features/subscriptions/widgets/subscription_widgets.h"
#include "features/transactions/models/expense_prefill.h"
#include "features/tutorial/services/screen_tour.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/page_navigator.h"

#include <QBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <cmath>

namespace {
// The values read as 0xAARRGGBB, but this QColor constructor ignores the alpha byte and makes the
// colour opaque.
const QColor kAccentBlue{0xFF0A66C2};
const QColor kRed{0xFFEF4444};

// French comes first and English second; both are plain char pointers, so swapped arguments would
// still compile. The callers test for "fr", which makes English the text for every other language.
QString pick(bool french, const char* fr, const char* en)
{
    return QString::fromUtf8(french ? fr : en);
}

QColor secondary(bool dark)
{
    return dark ? QColor(0xFF9CA3AF) : QColor(0xFF6B7280);
}

QString priceSuffix(SubscriptionCycle cycle, bool french)
{
    switch (cycle) {
    case SubscriptionCycle::weekly:
        return pick(french, "/ sem.", "/ wk");
    case SubscriptionCycle::monthly:
        return pick(french, "/ mois", "/ mo");
    case SubscriptionCycle::quarterly:
        return pick(french, "/ trim.", "/ qtr");
    // Yearly leaves the switch and shares the final return, so each path returns a text. Without a
    // default label a compiler can point out a cycle added to the enum but not handled here.
    case SubscriptionCycle::yearly:
        break;
    }
    return pick(french, "/ an", "/ yr");
}

QString statusLabel(SubscriptionStatus status, bool french)
{
    switch (status) {
    case SubscriptionStatus::dueToday:
        return pick(french, "Aujourd'hui", "Today");
    case SubscriptionStatus::late:
        return pick(french, "En retard", "Late");
    case SubscriptionStatus::upcoming:
        return pick(french, "À venir", "Upcoming");
    case SubscriptionStatus::active:
        return pick(french, "Actif", "Active");
    // Inactive doubles as the fallback after the switch: a status without its own case would be
    // labelled inactive.
    case SubscriptionStatus::inactive:
        break;
    }
    return pick(french, "Inactif", "Inactive");
}

// Rounds to a whole number with halves going away from zero: 2.5 gives 3 and -2.5 gives -3.
// Negative values are mirrored first, because floor(-2.5 + 0.5) would give -2.
double roundHalfAway(double value)
{
    return value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
}

// A subscription panel with its content in a column.
class Card : public SubscriptionPanel {
  public:
    explicit Card(const QString& name, std::function<void()> onTap = {})
        : SubscriptionPanel(name, 18, std::move(onTap))
    {
        // The layout is a child of the card, so it lives as long as the card does, and widgets
        // added through column() become the card's children.
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(18, 16, 18, 16);
        m_layout->setSpacing(10);
    }
    QVBoxLayout* column() const { return m_layout; }

  private:
    QVBoxLayout* m_layout;
};

// Hands back the label it was given, so a label can be created, named and added to a layout in one
// expression.
DeskLabel* named(DeskLabel* label, const QString& name)
{
    label->setObjectName(name);
    return label;
}

// A thin divider inset from the left.
class Divider : public QWidget {
  public:
    Divider() { setFixedHeight(1); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool dark = AppTheme::isDark(this);
        // The third argument is a width, not a right edge: at 300 px the line starts at 16 and is
        // 284 long, which ends it at the right border.
        painter.fillRect(QRectF(16, 0, width() - 16, 0.6),
                         dark ? QColor(255, 255, 255, 24) : QColor(0, 0, 0, 20));
    }
};
} // namespace

// The tour has to exist before the first render(), because the cards ask it through
// ownsTutorialKeys() which object names to take. Its callback schedules a redraw, which is what
// applies a change of those names.
SubscriptionDetailScreen::SubscriptionDetailScreen(QString key, QWidget* parent)
    : DeskDetailPage(QStringLiteral("subscriptionDetail"), parent), m_key(std::move(key)),
      m_tour(new ScreenTour(this, SubscriptionsTutorialKeys::detailOwner,
                            QStringLiteral("subscription_detail"), [this] { scheduleRender(); }))
{
    m_state = ProviderContainer::current().listen(
        subscriptionsProvider, [this](const SubscriptionsState& before, const SubscriptionsState& after) {
            // Redraws whenever the key is present after the change, and once more when it has just
            // disappeared. Only a key missing both before and after is skipped.
            const auto was = before.byKey(m_key);
            const auto now = after.byKey(m_key);
            // Subscriptions carry no equality: compare what the page draws.
            if (was.has_value() != now.has_value() || now)
                scheduleRender();
        });
    // Draws the first version directly instead of waiting for a state change. Within a constructor
    // this virtual call runs this class's own render(), not an override in a subclass.
    render();
}

bool SubscriptionDetailScreen::ownsTutorialKeys() const
{
    return m_tour->ownsKeys();
}

// Reads the state at each call and keeps nothing, so the result turns empty as soon as the key
// leaves the list. Callers must test it before use.
std::optional<DetectedSubscription> SubscriptionDetailScreen::subscription() const
{
    return ProviderContainer::current().read(subscriptionsProvider).byKey(m_key);
}

void SubscriptionDetailScreen::started()
{
    // Nothing waits for the load here. What it changes in the state reaches the page through the
    // listener set up in the constructor.
    startDetached(ProviderContainer::current().notifier(subscriptionsProvider)->ensureLoaded());
}

void SubscriptionDetailScreen::render()
{
    const std::optional<DetectedSubscription> current = subscription();
    const QString code = languageCode();
    const bool french = code == u"fr";
    // The result stays alive until render() returns, on the early return too; without the variable
    // it would be destroyed on this very line.
    const auto shown = rebuild();

    // Everything after this block dereferences the subscription, so the missing case has to end
    // here, with its own title and no action buttons.
    if (!current) {
        auto* empty = new DeskEmpty({.icon = QStringLiteral("autorenew"),
                                     .title = pick(french, "Cet abonnement n'est plus suivi.",
                                                   "This subscription is no longer tracked.")});
        empty->setObjectName(QStringLiteral("subscriptionGone"));
        showMissing(pick(french, "Abonnement", "Subscription"), empty);
        return;
    }
    // This reference points into a local copy that is gone once render() returns. The button
    // callbacks therefore capture only the page and look the subscription up again when pressed.
    const DetectedSubscription& s = *current;
    page()->setTitle(s.name(code));
    page()->setSubtitle(cycleName(s.cycle, code) + QStringLiteral(" · ") + statusLabel(s.status, french) +
                        QStringLiteral(" · ") + dueLabel(s, code));

    auto* stop = new DeskButton({.label = pick(french, "Ne plus suivre", "Stop tracking"),
                                 .icon = QStringLiteral("visibility_off"),
                                 .onPressed = [this] { confirmStopTracking(); },
                                 .danger = true});
    stop->setObjectName(QStringLiteral("stopTrackingButton"));
    actionsLayout()->addWidget(stop);
    auto* pay = new DeskButton({.label = pick(french, "J'ai payé", "I paid"),
                                .icon = QStringLiteral("check"),
                                .onPressed = [this] { recordPayment(); },
                                .primary = true});
    // The next payment card has a button with the same action; the different object names keep the
    // two apart.
    pay->setObjectName(QStringLiteral("paidActionButton"));
    actionsLayout()->addWidget(pay);

    auto* main = new QWidget;
    main->setObjectName(QStringLiteral("mainColumn"));
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(12);
    mainLayout->addWidget(nextPaymentCard(s));
    mainLayout->addWidget(statsRow(s));
    // This test is a precondition of trendCard(), which reads the last two amounts unchecked: with
    // a single amount its index n - 2 would be -1.
    if (s.recentAmounts.size() > 1)
        mainLayout->addWidget(trendCard(s));
    mainLayout->addWidget(referenceCard(s));
    setColumns(
        {.first = main, .second = history(s), .firstStretch = 3, .secondStretch = 2, .stackedGap = 12});
}

QWidget* SubscriptionDetailScreen::nextPaymentCard(const DetectedSubscription& s)
{
    const QString code = languageCode();
    const bool french = code == u"fr";
    const bool masked = amountsHidden();
    const bool inactive = s.status == SubscriptionStatus::inactive;
    // The amounts of this card go through this one lambda, so hiding them applies to the estimate
    // and the range alike. It captures by reference and must not be kept beyond this function.
    const auto money = [&](double value) {
        return masked ? kAmountMask : formatSubscriptionAmount(s.devise, value);
    };
    auto* card = new Card(QStringLiteral("nextPaymentCard"));
    card->column()->addWidget(
        named(new DeskLabel(inactive ? pick(french, "Dernier paiement", "Last payment")
                                     : pick(french, "Prochain paiement", "Next payment"),
                            DeskTextStyle(13, 600, DeskTextTone::muted)),
              QStringLiteral("nextHeading")));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* left = new QVBoxLayout;
    left->setSpacing(8);
    // An inactive subscription shows the date of its last payment instead of an expected one, in
    // step with the heading chosen above.
    const QDate date = inactive ? s.lastPayment().date.date() : s.nextDate;
    QString dateText = longDate(date, code);
    // Capitalises the first letter, so a text that begins with "lundi" begins with "Lundi". The
    // test is needed because an empty text has no character at index 0.
    if (!dateText.isEmpty())
        dateText[0] = dateText[0].toUpper();
    left->addWidget(named(new DeskLabel(dateText, DeskTextStyle(18, 700)), QStringLiteral("nextDate")));
    // The alignment keeps the pill at its own width; without it the layout would stretch it across
    // the column.
    left->addWidget(new DuePill(s, code), 0, Qt::AlignLeft);
    row->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    auto* amount = named(new DeskLabel(QStringLiteral("≈ ") + money(s.estimate), DeskTextStyle(24, 800)),
                         QStringLiteral("nextAmount"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(amount);
    // The range appears only from a spread of one whole currency unit: 5.00 to 5.99 differs by
    // 0.99 and stays hidden, while 5.00 to 6.00 is shown.
    if (s.maxAmount - s.minAmount >= 1) {
        auto* from = named(new DeskLabel(pick(french, "de ", "from ") + money(s.minAmount),
                                         DeskTextStyle(12, 500, DeskTextTone::muted)),
                           QStringLiteral("rangeFrom"));
        from->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(from);
        auto* to = named(new DeskLabel(pick(french, "à ", "to ") + money(s.maxAmount),
                                       DeskTextStyle(12, 500, DeskTextTone::muted)),
                         QStringLiteral("rangeTo"));
        to->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(to);
    }
    right->addStretch(1);
    row->addLayout(right);
    card->column()->addLayout(row);
    auto* pay = new DeskButton({.label = pick(french, "J'ai payé", "I paid"),
                                .icon = QStringLiteral("check"),
                                .onPressed = [this] { recordPayment(); },
                                .primary = true});
    // While this page owns the tutorial keys the button carries the tour's name instead of its
    // own, so a lookup by object name has to allow for both.
    pay->setObjectName(ownsTutorialKeys() ? SubscriptionsTutorialKeys::payButton
                                          : QStringLiteral("paidButton"));
    pay->setMinimumHeight(40);
    // Expanding lets the button fill the width of the card, while the fixed vertical policy holds
    // it at its preferred height, with the 40 px above as a minimum.
    pay->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    card->column()->addWidget(pay);
    auto* note = new DeskLabel(pick(french, "Ouvre la dépense pré-remplie : vérifiez le montant débité.",
                                    "Opens the pre-filled expense: check the amount charged."),
                               DeskTextStyle(12, 400, DeskTextTone::muted));
    note->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    card->column()->addWidget(note);
    return card;
}

QWidget* SubscriptionDetailScreen::statsRow(const DetectedSubscription& s)
{
    const bool french = languageCode() == u"fr";
    const bool masked = amountsHidden();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("statsRow"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Builds one tile and adds it to the row with stretch 1, so that the tiles get equal shares of
    // the width. The order of the calls below is the order on screen.
    const auto tile = [&](const QString& label, const QString& value, const QString& name) {
        auto* card = new Card(name);
        card->column()->setSpacing(4);
        card->column()->addWidget(new DeskLabel(label, DeskTextStyle(12, 500, DeskTextTone::muted)));
        card->column()->addWidget(
            named(new DeskLabel(value, DeskTextStyle(16, 800)), QStringLiteral("statValue")));
        row->addWidget(card, 1);
    };
    tile(pick(french, "Cette année", "This year"),
         masked ? kAmountMask : formatSubscriptionAmount(s.devise, s.spentThisYear),
         QStringLiteral("statThisYear"));
    tile(pick(french, "Au total", "All time"),
         masked ? kAmountMask : formatSubscriptionAmount(s.devise, s.totalSpent),
         QStringLiteral("statAllTime"));
    // A count is not an amount, so it stays readable while amounts are hidden. It covers every
    // entry of the list, whatever its currency.
    tile(pick(french, "Paiements", "Payments"), QString::number(s.payments.size()),
         QStringLiteral("statPayments"));
    return box;
}

QColor SubscriptionDetailScreen::changeColor(double percent, bool dark)
{
    // The neutral band is tested first because it covers both signs: 0.04 and -0.04 are grey,
    // while 0.05 is already red and -0.05 green.
    if (std::abs(percent) < 0.05)
        return secondary(dark);
    if (percent > 0)
        return kRed;
    return dark ? QColor(0xFF4ADE80) : QColor(0xFF15803D);
}

QWidget* SubscriptionDetailScreen::trendCard(const DetectedSubscription& s)
{
    const QString code = languageCode();
    const bool french = code == u"fr";
    const bool dark = AppTheme::isDark(this);
    auto* card = new Card(QStringLiteral("trendCard"));
    auto* header = new QHBoxLayout;
    header->addWidget(new DeskLabel(pick(french, "Montants payés", "Amounts paid"), DeskTextStyle(14, 700)),
                      1);
    // The amounts run from oldest to newest, so the last entry is the latest payment. The caller
    // guarantees at least two of them.
    const qsizetype n = s.recentAmounts.size();
    const double last = s.recentAmounts[n - 1];
    const double previous = s.recentAmounts[n - 2];
    // A change from zero has no percentage, and the division would give infinity or NaN, so the
    // header then shows its title alone. From 5.00 to 6.00 the result is 1 / 5 * 100, a rise of 20
    // %.
    if (previous != 0) {
        const double change = (last - previous) / previous * 100;
        auto* text =
            named(new DeskLabel(formatChange(change, code) + pick(french, " vs précédent", " vs previous"),
                                DeskTextStyle(12.5, 700, DeskTextTone::text, changeColor(change, dark))),
                  QStringLiteral("trendChange"));
        header->addWidget(text);
    }
    card->column()->addLayout(header);
    // The amounts carry no dates, so these come from the payments, read newest first. The first n
    // in the subscription's currency are taken, and prepending turns them oldest first like the
    // bars. Payments of June, May and April with n = 2 give May, June.
    QList<QDate> dates;
    for (const SubscriptionPayment& payment : s.payments) {
        if (payment.devise == s.devise && dates.size() < n)
            dates.prepend(payment.date.date());
    }
    QStringList labels;
    // Labels are made only when each bar has found its date. With fewer dates the months would sit
    // under the wrong bars, so the list stays empty instead.
    if (dates.size() == n) {
        const QLocale locale = appLocale(french);
        // Some short month names end in a dot, as the French "janv." does; it is removed, which
        // leaves "janv".
        for (const QDate& date : dates)
            labels.append(locale.toString(date, QStringLiteral("MMM")).remove(u'.'));
    }
    auto* bars = new AmountBars(
        {.values = s.recentAmounts, .color = kAccentBlue, .maxHeight = 72, .spacing = 6, .labels = labels});
    auto* holder = new QWidget;
    holder->setFixedHeight(96);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch takes up the spare height above the bars, which keeps them at the bottom of the
    // fixed 96 px holder.
    holderLayout->addStretch(1);
    holderLayout->addWidget(bars);
    card->column()->addWidget(holder);
    return card;
}

QWidget* SubscriptionDetailScreen::referenceCard(const DetectedSubscription& s)
{
    const QString code = languageCode();
    const bool french = code == u"fr";
    const bool dark = AppTheme::isDark(this);
    // The card as a whole is the tap target for the price sheet. Its object name follows the same
    // rule as the pay button: the tour's name while this page owns the keys.
    auto* card = new Card(ownsTutorialKeys() ? SubscriptionsTutorialKeys::referencePrice
                                             : QStringLiteral("referenceCard"),
                          [this] { openReferencePrice(); });
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* icon = new DeskGlyph(QStringLiteral("currency_exchange"), 20, DeskTextTone::accent, 36);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(
        new DeskLabel(pick(french, "Prix de référence", "Reference price"), DeskTextStyle(14, 700)), 1);
    QString value;
    DeskTextStyle valueStyle(14, 700);
    // The same label shows either the price or "Not set", the latter lighter and in grey so that
    // it doesn't read as a value.
    if (!s.referencePrice) {
        value = pick(french, "Non défini", "Not set");
        valueStyle = DeskTextStyle(14, 500, DeskTextTone::text, secondary(dark));
    } else {
        // Only the number is masked; the cycle suffix follows in both cases. The price is shown in
        // its own currency, which may differ from that of the payments.
        value = (amountsHidden()
                     ? kAmountMask
                     : formatSubscriptionAmount(s.referencePrice->currency, s.referencePrice->amount)) +
                u' ' + priceSuffix(s.cycle, french);
    }
    titleRow->addWidget(named(new DeskLabel(value, valueStyle), QStringLiteral("referenceValue")));
    texts->addLayout(titleRow);
    if (s.referencePrice) {
        // A price can be set while no payment has a rate yet. The card then shows the price alone,
        // as the hint below belongs to the case without a price.
        if (const std::optional<PaymentRate> rate = s.lastRate()) {
            QString line = withColon(pick(french, "Dernier taux", "Last rate"),
                                     formatRate(*rate, *s.referencePrice, s.devise), french);
            auto* lineRow = new QHBoxLayout;
            lineRow->setSpacing(0);
            lineRow->addWidget(
                named(new DeskLabel(line, DeskTextStyle(12.5, 400, DeskTextTone::text, secondary(dark))),
                      QStringLiteral("referenceLine")));
            // This tests whether a change exists, not its size: a change of 0 is still drawn, in
            // the grey of changeColor().
            if (rate->changePercent) {
                lineRow->addSpacing(8);
                lineRow->addWidget(
                    named(new DeskLabel(formatChange(*rate->changePercent, code),
                                        DeskTextStyle(12.5, 700, DeskTextTone::text,
                                                      changeColor(*rate->changePercent, dark))),
                          QStringLiteral("referenceChange")));
            }
            lineRow->addStretch(1);
            texts->addLayout(lineRow);
        }
    } else {
        auto* hint =
            named(new DeskLabel(pick(french,
                                     "Ex. 5,99 € : pour voir le taux réellement payé par votre carte en MGA.",
                                     "E.g. €5.99: to see the rate your card actually paid in MGA."),
                                DeskTextStyle(12.5, 400, DeskTextTone::text, secondary(dark))),
                  QStringLiteral("referenceLine"));
        hint->setWrap(true);
        texts->addWidget(hint);
    }
    row->addLayout(texts, 1);
    row->addWidget(new DeskGlyph(QStringLiteral("chevron_right"), 20, DeskTextTone::muted, 22), 0,
                   Qt::AlignVCenter);
    card->column()->addLayout(row);
    return card;
}

QWidget* SubscriptionDetailScreen::history(const DetectedSubscription& s)
{
    const QString code = languageCode();
    const bool french = code == u"fr";
    const bool masked = amountsHidden();
    const bool dark = AppTheme::isDark(this);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("historyColumn"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(
        new DeskLabel(pick(french, "Historique des paiements", "Payment history"), DeskTextStyle(15, 700)));
    auto* card = new Card(QStringLiteral("historyCard"));
    // The side margins of the card are dropped because each row brings its own 16 px and the
    // divider insets itself; keeping both would indent the rows twice.
    card->column()->setContentsMargins(0, 6, 0, 6);
    card->column()->setSpacing(0);
    bool first = true;
    for (const SubscriptionPayment& payment : s.payments) {
        // Dividers go between rows only, so three payments get two of them and a single payment
        // none.
        if (!first)
            card->column()->addWidget(new Divider);
        first = false;
        auto* rowWidget = new QWidget;
        rowWidget->setObjectName(QStringLiteral("historyRow"));
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(16, 10, 16, 10);
        auto* left = new QVBoxLayout;
        left->setSpacing(2);
        left->addWidget(named(new DeskLabel(shortDate(payment.date.date(), code), DeskTextStyle(13.5, 600)),
                              QStringLiteral("historyDate")));
        QString under;
        // A negative id marks a payment that is still being sent, and this notice takes precedence
        // over the wallet's name. With neither of them the row shows just the date.
        if (payment.id < 0)
            under = pick(french, "Envoi en cours…", "Sending…");
        else if (payment.walletName && !payment.walletName->isEmpty())
            under = *payment.walletName;
        if (!under.isEmpty())
            left->addWidget(named(new DeskLabel(under, DeskTextStyle(12, 400, DeskTextTone::muted)),
                                  QStringLiteral("historyUnder")));
        row->addLayout(left, 1);
        auto* right = new QVBoxLayout;
        right->setSpacing(2);
        // Each row uses the payment's own currency, so a payment made in another one than the
        // subscription's is still labelled correctly.
        auto* amount = named(
            new DeskLabel(masked ? kAmountMask : formatSubscriptionAmount(payment.devise, payment.amount),
                          DeskTextStyle(13.5, 700)),
            QStringLiteral("historyAmount"));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(amount);
        if (s.referencePrice) {
            // Rates are stored by payment id. Searching with constFind() tells a payment without a
            // rate from one with a default value, which a plain index would not; a payment without
            // one shows its amount only.
            const auto rate = s.rates.constFind(payment.id);
            if (rate != s.rates.cend()) {
                auto* rateRow = new QHBoxLayout;
                rateRow->setSpacing(0);
                // The leading stretch pushes the rate and its change to the right edge, under the
                // right-aligned amount.
                rateRow->addStretch(1);
                rateRow->addWidget(named(new DeskLabel(formatRate(*rate, *s.referencePrice, payment.devise),
                                                       DeskTextStyle(11.5, 400, DeskTextTone::muted)),
                                         QStringLiteral("historyRate")));
                // The separator is added together with the change, so a rate without one doesn't
                // end in a stray dot.
                if (rate->changePercent) {
                    rateRow->addWidget(
                        new DeskLabel(QStringLiteral(" · "), DeskTextStyle(11.5, 400, DeskTextTone::muted)));
                    rateRow->addWidget(
                        named(new DeskLabel(formatChange(*rate->changePercent, code),
                                            DeskTextStyle(11.5, 700, DeskTextTone::text,
                                                          changeColor(*rate->changePercent, dark))),
                              QStringLiteral("historyChange")));
                }
                right->addLayout(rateRow);
            }
        }
        row->addLayout(right);
        card->column()->addWidget(rowWidget);
    }
    column->addWidget(card);
    return box;
}

// Works from its arguments alone and touches no page, so it can be called without one. The result
// is a proposal for the expense form; nothing is saved here.
ExpensePrefill SubscriptionDetailScreen::prefillFor(const DetectedSubscription& s,
                                                    const QString& languageCode)
{
    ExpensePrefill prefill;
    prefill.categoryId = s.category.id;
    // lastPayment() needs at least one payment. Without any, the wallet keeps the default that
    // ExpensePrefill gives it.
    if (!s.payments.isEmpty())
        prefill.walletId = s.lastPayment().walletId;
    // Ariary amounts are rounded to whole units, others to two decimals. An estimate of 12345.6
    // MGA gives 12346; 5.994 in another currency becomes 599.4, then 599, then 5.99.
    prefill.amount = s.devise == u"MGA" ? roundHalfAway(s.estimate) : roundHalfAway(s.estimate * 100) / 100;
    prefill.description = s.name(languageCode);
    return prefill;
}

// Records nothing itself: it opens the expense form with the prefilled values. The subscription is
// read at this moment, so the form gets the current estimate, and a press after the key has gone
// does nothing.
void SubscriptionDetailScreen::recordPayment()
{
    const std::optional<DetectedSubscription> current = subscription();
    if (!current)
        return;
    pushSubscriptionLocation(QStringLiteral("/add-expense"),
                             QVariant::fromValue(prefillFor(*current, languageCode())));
}

void SubscriptionDetailScreen::openReferencePrice()
{
    // The page doesn't wait for the sheet. A new price shows on the card once it has reached the
    // subscriptions state and the listener has scheduled a redraw.
    if (const std::optional<DetectedSubscription> current = subscription())
        startDetached(ReferencePriceSheet::show(this, *current));
}

void SubscriptionDetailScreen::confirmStopTracking()
{
    // runStopTracking() raises this flag before its first wait, and a QCoro task starts running at
    // once, so a second press already finds it set and opens no second dialog.
    if (m_stopping)
        return;
    if (const std::optional<DetectedSubscription> current = subscription())
        startDetached(runStopTracking(*current));
}

// The subscription is taken by value on purpose: the copy lives in the coroutine's frame, whereas
// the caller's local is gone as soon as the first wait hands control back.
QCoro::Task<void> SubscriptionDetailScreen::runStopTracking(DetectedSubscription subscription)
{
    QPointer<SubscriptionDetailScreen> guard(this);
    const bool french = languageCode() == u"fr";
    const QString name = subscription.name(languageCode());
    ConfirmDialog::Spec question;
    // French puts a space before the question mark and English does not, so each language
    // assembles its own title.
    question.title = french ? QStringLiteral("Ne plus suivre ") + name + QStringLiteral(" ?")
                            : QStringLiteral("Stop tracking ") + name + u'?';
    question.message =
        pick(french,
             "Il disparaîtra de vos abonnements et de l'accueil. Vos dépenses restent intactes, et "
             "vous pourrez le suivre à nouveau depuis « Suivre une autre catégorie ».",
             "It will disappear from your subscriptions and the home screen. Your expenses stay "
             "untouched, and you can track it again from “Track another category”.");
    question.cancel = pick(french, "Annuler", "Cancel");
    question.confirm = pick(french, "Ne plus suivre", "Stop tracking");
    m_stopping = true;
    const bool confirmed = co_await showConfirmDialog(this, question);
    // The page can be destroyed while the dialog is open. From then on even m_stopping is out of
    // reach, so the coroutine ends without touching a member.
    if (!guard)
        co_return;
    // Lowering the flag here lets a cancelled dialog be opened again. After a confirmation it is
    // raised again with no wait in between, so no press can slip through.
    m_stopping = false;
    if (!confirmed)
        co_return;
    // The navigator is looked up now, while the page is known to exist; after the next wait there
    // may be no page left to start the search from.
    PageNavigator* navigator = PageNavigator::of(this);
    // QPointer can follow only a QObject, hence the cast to the widget side of the navigator.
    // Should the cast fail, the pointer is null and the page is left open at the end.
    QPointer<QWidget> navigatorWidget = dynamic_cast<QWidget*>(navigator);
    m_stopping = true;
    // The shared pointer keeps the notifier alive through the wait, even if a session end
    // invalidates the provider in the meantime.
    const std::shared_ptr<SubscriptionsNotifier> notifier =
        ProviderContainer::current().notifier(subscriptionsProvider);
    co_await notifier->stopTracking(subscription);
    // Resetting the flag needs the page, which may have gone during the removal, so the guard is
    // asked again.
    if (guard)
        m_stopping = false;
    // The raw navigator pointer is valid only while this tracked pointer to the same object is not
    // null, so the check has to come before both calls below.
    if (!navigatorWidget)
        co_return;
    if (navigator->canPop())
        navigator->pop();
}
