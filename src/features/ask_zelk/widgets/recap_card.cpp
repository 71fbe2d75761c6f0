/*
 * Draws a recap of expenses, income and transfers from one JSON object, as a column of labels,
 * bars and fact rows. rebuild() empties the column and fills it again from m_data; the constructor
 * runs it once, and the listener on the hide-amounts switch runs it again when the switch flips.
 * New bars have no shared column widths yet, so fitColumns() must follow to line them up, and
 * fitHeight() comes last because it measures the result at the card's width. A resize repeats
 * these two steps without rebuilding.
 */
#include "features/ask_zelk/widgets/recap_card.h"

#include "core/localization/app_locale.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/provider_container.h"
#include "ui/kit/desk_elision.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/motion.h"
#include "ui/widgets/amount_text.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {
// Red serves expenses, bad changes and a negative net; green serves income, good changes and a net
// of zero or more; blue serves transfers. The QRgb constructor of QColor ignores the alpha byte,
// so these are opaque.
const QColor kRed{0xFFEF4444};
const QColor kGreen{0xFF22C55E};
const QColor kBlue{0xFF3B82F6};

// The literals hold accented letters, so they are decoded as UTF-8 rather than Latin-1.
QString pick(bool french, const char* fr, const char* en)
{
    return QString::fromUtf8(french ? fr : en);
}

// A missing key, a null and a number written as a string such as "12" count as 0, so the sums and
// comparisons below need no check of their own.
double number(const QJsonValue& value)
{
    return value.isDouble() ? value.toDouble() : 0.0;
}

// The entry of the interface language, else French, else English.
QString localised(const QJsonValue& value, bool french)
{
    // An empty string stands for "no text"; callers use it to drop a line or to put a default
    // name.
    if (!value.isObject())
        return {};
    const QJsonObject object = value.toObject();
    // With English chosen and {"fr": "Courses"}, "en" is absent and the second try gives
    // "Courses". With French chosen, "fr" is simply tried twice.
    for (const QString& key :
         {french ? QStringLiteral("fr") : QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("en")}) {
        const QJsonValue entry = object.value(key);
        if (entry.isString())
            return entry.toString();
        // A bare number is accepted as text, so 2024 becomes "2024"; QString::number() keeps six
        // significant digits here.
        if (entry.isDouble())
            return QString::number(entry.toDouble());
    }
    return {};
}

// Gives the state at the moment of the call only; the listener set up in RecapCard's constructor
// is what follows later changes.
bool amountsHidden()
{
    return ProviderContainer::current().read(hideAmountsProvider);
}

// The track of a bar, filled from the left to `fraction` of its width; the
// fill grows from nothing the first time the track is shown.
class BarTrack : public QWidget {
  public:
    static constexpr int kGrowthMs = 500;

    // The fraction is expected between 0 and 1, as addBar() clamps it; painting does not limit it
    // again.
    BarTrack(double fraction, QColor color) : m_fraction(fraction), m_color(std::move(color))
    {
        setObjectName(QStringLiteral("recapTrack"));
        setFixedHeight(6);
        setMinimumWidth(24);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // At rest m_growth is 1 and this is the plain fraction; during the growth a fraction of 0.5 at
    // growth 0.4 fills 0.2 of the track.
    double shownFraction() const { return m_fraction * m_growth; }

  protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (m_grown)
            return;
        // Set before the test for reduced motion, so that a track hidden and shown again does not
        // replay the growth. A rebuilt card has new tracks, which do grow again.
        m_grown = true;
        // Leaving here keeps m_growth at its initial 1, so the bar appears at its final length at
        // once.
        if (Motion::reduced() || m_fraction <= 0)
            return;
        m_growth = 0;
        // The track is its parent, so a rebuild that deletes the track in the middle of the growth
        // takes the animation with it; otherwise it deletes itself on stopping.
        auto* growth = new QVariantAnimation(this);
        growth->setStartValue(0.0);
        growth->setEndValue(1.0);
        growth->setDuration(kGrowthMs);
        growth->setEasingCurve(QEasingCurve::OutCubic);
        connect(growth, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_growth = value.toDouble();
            update();
        });
        growth->start(QAbstractAnimation::DeleteWhenStopped);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), 3, 3);
        // The empty part is the bar's own colour at 14 % opacity. setAlphaF() replaces the alpha
        // instead of multiplying it, so a paler bar keeps the same background as the others.
        QColor back = m_color;
        back.setAlphaF(0.14);
        painter.fillPath(track, back);
        // A zero fraction draws no fill at all. Otherwise the width is proportional: 0.25 of a 200
        // pixel track gives 50 pixels.
        if (shownFraction() > 0) {
            QPainterPath fill;
            fill.addRoundedRect(QRectF(0, 0, width() * shownFraction(), height()), 3, 3);
            painter.fillPath(fill, m_color);
        }
    }

  private:
    double m_fraction;
    QColor m_color;
    double m_growth = 1;
    bool m_grown = false;
};

// One bar of the card: the name, the track, the money and the last column
// (a change or a share). The card gives every bar the same name and money
// columns, so that the tracks line up.
class RecapBar : public QWidget {
  public:
    static constexpr qreal kMoneySize = 12.5;
    static constexpr int kGap = 8;
    // Used both for the width of the last label in addBar() and for the room computed in
    // fitColumns(); the two must agree or the tracks get the wrong share.
    static constexpr int kLastWidth = 38;

    // Only the name and the money are kept, because only their widths are set later. The row's
    // layout makes the bar the parent of the four widgets.
    RecapBar(QWidget* name, QWidget* track, DeskLabel* money, QWidget* last) : m_name(name), m_money(money)
    {
        setObjectName(QStringLiteral("recapBar"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kGap);
        row->addWidget(name);
        // The stretch gives the track whatever width the three other columns leave.
        row->addWidget(track, 1);
        row->addWidget(money);
        row->addWidget(last);
    }

    // Asks for the size hint rather than width(), which would return what an earlier setColumns()
    // fixed and keep the columns from widening again.
    int nameNeed() const { return m_name->sizeHint().width(); }
    int moneyNeed() const { return m_money->sizeHint().width(); }
    void setColumns(int name, int money)
    {
        m_name->setFixedWidth(name);
        m_money->setFixedWidth(money);
    }

  private:
    QWidget* m_name;
    DeskLabel* m_money;
};

// The label has no parent here; adding it to a layout installed on a widget gives it one.
DeskLabel* label(const QString& text, qreal size, int weight, DeskTextTone tone, QColor color = {})
{
    return new DeskLabel(text, DeskTextStyle(size, weight, tone, std::move(color)));
}

QWidget* divider()
{
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("recapDivider"));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.22); border: none;"));
    return line;
}
} // namespace

RecapCard::RecapCard(QJsonObject data, bool french, QWidget* parent)
    : QWidget(parent), m_data(std::move(data)), m_french(french), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("recapCard"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    // No fitting yet: the card's width is not settled at this point, and resizeEvent() does it
    // once it is.
    rebuild();
    // Held in a member because the callback uses this card and must not outlast it.
    m_hideSubscription = ProviderContainer::current().listen(hideAmountsProvider,
                                                             [this](const bool& previous, const bool& next) {
                                                                 if (previous != next) {
                                                                     // The fresh bars have no column widths, and a
                                                                     // rebuild at the same width brings no resize event,
                                                                     // so both fitting steps are called by hand, columns
                                                                     // before height.
                                                                     rebuild();
                                                                     fitColumns();
                                                                     fitHeight();
                                                                 }
                                                             });
}

bool RecapCard::canShow(const std::optional<QJsonObject>& data)
{
    if (!data)
        return false;
    const QJsonValue version = data->value(QStringLiteral("v"));
    // Qt reads 1 and 1.0 alike as a double, so both pass, while the string "1" or the number 2 is
    // refused. Other fields are not tested here, since rebuild() copes with their absence.
    return version.isDouble() && version.toDouble() == 1.0 &&
           data->value(QStringLiteral("totals")).isObject();
}

// In English 1250 with MGA gives "1,250 MGA" and 12.5 with EUR gives "12.50 EUR"; French writes
// the latter "12,50 EUR". A negative amount keeps its minus sign.
QString RecapCard::money(double amount, const QString& devise, bool french)
{
    const QLocale locale = appLocale(french);
    // As every amount of the app: cents where it has them, none on a whole amount.
    const bool whole = std::trunc(amount) == amount;
    return locale.toString(amount, 'f', whole ? 0 : 2) + u' ' + devise;
}

std::optional<int> RecapCard::change(double current, double previous)
{
    // Written as a negation so that NaN is turned away along with zero and negative values, before
    // the division. From 120 to 150 the result is 30 / 120, so 25; from 150 to 100 it is -33.
    if (!(previous > 0))
        return std::nullopt;
    return static_cast<int>(std::round((current - previous) / previous * 100.0));
}

QString RecapCard::changeText(int change, bool french)
{
    // QString::number() brings the minus sign itself, so only the plus has to be added, and 0 gets
    // neither.
    return (change >= 1 ? QStringLiteral("+") : QString()) + QString::number(change) +
           (french ? QStringLiteral(" %") : QStringLiteral("%"));
}

void RecapCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Columns first: the height measured next can depend on the widths given to the labels.
    fitColumns();
    fitHeight();
}

// The names and amounts whole where the card has the room; in a narrow card the amounts first (drawn
// smaller, then on two lines, never cut), and a name cut at its column shows whole in its tooltip.
void RecapCard::fitColumns()
{
    constexpr int kLeastTrack = 36;
    constexpr int kLeastName = 62;
    QList<RecapBar*> bars;
    // The bars of the totals and of the categories are direct children of the card, so they share
    // one set of columns. RecapBar has no Q_OBJECT, so qobject_cast cannot recognise it and
    // dynamic_cast is used.
    for (QWidget* child : findChildren<QWidget*>(QStringLiteral("recapBar"), Qt::FindDirectChildrenOnly))
        if (auto* bar = dynamic_cast<RecapBar*>(child))
            bars.append(bar);
    int names = 0;
    int amounts = 0;
    for (const RecapBar* bar : bars) {
        names = std::max(names, bar->nameNeed());
        amounts = std::max(amounts, bar->moneyNeed());
    }
    // Four columns have three gaps between them. At a width of 360, 360 - 24 - 38 - 36 leaves 262
    // for name and money together.
    const int room = width() - 3 * RecapBar::kGap - RecapBar::kLastWidth - kLeastTrack;
    // The amounts are served first, but leave the name its least width. At a card width of 240 the
    // room is 142, so amounts that need 90 get 80.
    amounts = std::max(0, std::min(amounts, room - kLeastName));
    // The name takes what is left, up to its need: 62 in the 240 case, and the full 120 it asks
    // for at 360. Its least width holds even when the room runs out, where the amounts drop to 0.
    names = std::max(kLeastName, std::min(names, room - amounts));
    for (RecapBar* bar : bars)
        bar->setColumns(names, amounts);
}

// The bubble is narrower than the chat's column, yet the layouts above ask the
// card's height at the column's width: its wrapped texts would lose their last
// lines. The card holds the height of the width it was given instead.
void RecapCard::fitHeight()
{
    // The result depends on the width alone for a given content, so the height change this causes
    // leads to the same value again and the resizing settles.
    if (width() > 0)
        setMinimumHeight(m_layout->totalHeightForWidth(width()));
}

void RecapCard::rebuild()
{
    // takeAt() hands over the item but leaves its widget a child of the card, so the widget has to
    // be deleted as well or the old content would stay visible.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        // Rebuilt from a listener, never from one of its own children: safe to delete now.
        if (QWidget* widget = item->widget())
            delete widget;
        else if (QLayout* inner = item->layout()) {
            // The net row and the fact rows are layouts holding widgets directly, so one level is
            // enough; a row with a layout nested deeper would need its widgets removed too.
            while (QLayoutItem* child = inner->takeAt(0)) {
                delete child->widget();
                delete child;
            }
        }
        // For a row, the item is the layout itself, so this single delete frees it; for a widget
        // it frees only the wrapper.
        delete item;
    }
    const bool french = m_french;
    const bool hidden = amountsHidden();
    const QString devise = m_data.value(QStringLiteral("devise")).isString()
                               ? m_data.value(QStringLiteral("devise")).toString()
                               : QStringLiteral("MGA");
    // For amounts inside a fact's sentence, which goes into an ordinary label. The bars and the
    // net pass their real text to AmountText instead. The code is a parameter because other
    // currencies use it too.
    auto shownMoney = [&](double amount, const QString& code) {
        return hidden ? kAmountMask : money(amount, code, french);
    };

    auto* title =
        label(localised(m_data.value(QStringLiteral("title")), french), 15, 700, DeskTextTone::text);
    title->setObjectName(QStringLiteral("recapTitle"));
    title->setWrap(true);
    m_layout->addWidget(title);
    auto* subtitle =
        label(localised(m_data.value(QStringLiteral("subtitle")), french), 12.5, 400, DeskTextTone::muted);
    subtitle->setWrap(true);
    m_layout->addWidget(subtitle);

    const QJsonObject totals = m_data.value(QStringLiteral("totals")).toObject();
    const int count = static_cast<int>(number(totals.value(QStringLiteral("count"))));
    // A missing count also reads as 0. The card then ends after this line, without bars, net,
    // categories or facts, and fitColumns() finds nothing to align.
    if (count == 0) {
        auto* empty =
            label(pick(french, "Aucune opération sur cette période.", "No transactions in this period."),
                  13.5, 400, DeskTextTone::muted);
        empty->setObjectName(QStringLiteral("recapEmpty"));
        empty->setWrap(true);
        m_layout->addWidget(empty);
        return;
    }

    auto addBar = [&](const QString& name, double amount, double maximum, const QColor& color,
                      const QString& last, const QColor& lastColor) {
        auto* nameLabel = label(name, 12.5, 500, DeskTextTone::text);
        DeskElision::declare(nameLabel); // a longer name is cut at its column, whole in the tooltip
        // A maximum of 0 gives an empty track instead of a division by zero. An amount of 30
        // against 120 gives 0.25, and a negative one is held at 0.
        const double fraction = maximum > 0 ? std::clamp(amount / maximum, 0.0, 1.0) : 0.0;
        auto* amountLabel =
            new AmountText(money(amount, devise, french), DeskTextStyle(RecapBar::kMoneySize, 600));
        amountLabel->setObjectName(QStringLiteral("recapAmount"));
        amountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // An invalid colour means the value is neither good nor bad, such as an unchanged total or
        // a category's share, and selects the muted tone.
        auto* lastLabel =
            label(last, 11, 600, lastColor.isValid() ? DeskTextTone::text : DeskTextTone::muted, lastColor);
        lastLabel->setObjectName(QStringLiteral("recapChange"));
        lastLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Fixed even when the text is empty, so that a bar without a change has its track end
        // where the others do.
        lastLabel->setFixedWidth(RecapBar::kLastWidth);
        m_layout->addWidget(new RecapBar(nameLabel, new BarTrack(fraction, color), amountLabel, lastLabel));
    };

    const double expense = number(totals.value(QStringLiteral("expense")));
    const double income = number(totals.value(QStringLiteral("income")));
    const double transfer = number(totals.value(QStringLiteral("transfer")));
    // One scale for the three totals makes their bars comparable: 80, 100 and 20 fill 0.8, 1 and
    // 0.2 of the track.
    const double maximum = std::max({expense, income, transfer});
    const QJsonValue previousValue = m_data.value(QStringLiteral("previous"));
    const QJsonObject previous = previousValue.toObject();
    // The text and colour of a change, or an empty text and an invalid colour when there is no
    // previous period or its amount is not above 0. addBar() then shows a blank last column.
    auto chip = [&](double current, const QString& key, bool higherIsGood) -> std::pair<QString, QColor> {
        if (!previousValue.isObject())
            return {};
        const std::optional<int> value = change(current, number(previous.value(key)));
        if (!value)
            return {};
        QColor color; // muted
        // The colour tells whether the direction is welcome, not whether it is up. Expenses at +25
        // give true == false, so red; at -20 they give false == false, so green. Income at +25 is
        // green.
        if (*value != 0)
            color = (*value > 0) == higherIsGood ? kGreen : kRed;
        return {changeText(*value, french), color};
    };
    const auto expenseChip = chip(expense, QStringLiteral("expense"), false);
    const auto incomeChip = chip(income, QStringLiteral("income"), true);
    const auto transferChip = chip(transfer, QStringLiteral("transfer"), true);
    addBar(pick(french, "Dépenses", "Expenses"), expense, maximum, kRed, expenseChip.first,
           expenseChip.second);
    addBar(pick(french, "Revenus", "Income"), income, maximum, kGreen, incomeChip.first, incomeChip.second);
    addBar(pick(french, "Transferts", "Transfers"), transfer, maximum, kBlue, transferChip.first,
           transferChip.second);

    const QString compareLabel = localised(m_data.value(QStringLiteral("compareLabel")), french);
    // The sentence is built around the label, so without one it is left out even if changes are
    // shown.
    if (previousValue.isObject() && !compareLabel.isEmpty()) {
        auto* note =
            label(french ? QStringLiteral("Écarts %1, sur le même nombre de jours.").arg(compareLabel)
                         : QStringLiteral("Changes %1, over the same number of days.").arg(compareLabel),
                  11, 400, DeskTextTone::muted);
        note->setWrap(true);
        m_layout->addWidget(note);
    }

    // Taken from the data as given; it is not computed here from the totals above.
    const double net = number(totals.value(QStringLiteral("net")));
    auto* netRow = new QHBoxLayout;
    netRow->addWidget(
        label(pick(french, "Solde de la période", "Net for the period"), 13, 600, DeskTextTone::text), 1);
    // money() writes the minus sign itself. A net of exactly 0 has no sign and is green.
    auto* netLabel = new AmountText((net > 0 ? QStringLiteral("+") : QString()) + money(net, devise, french),
                                    DeskTextStyle(14, 700, DeskTextTone::text, net >= 0 ? kGreen : kRed));
    netLabel->setObjectName(QStringLiteral("recapNet"));
    netLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    netRow->addWidget(netLabel);
    m_layout->addLayout(netRow);

    // Adds one titled list of bars. A missing or empty list adds nothing, not even the divider and
    // the heading.
    auto addCategories = [&](const QString& key, const QString& heading, const QColor& color) {
        const QJsonArray categories = m_data.value(key).toArray();
        QList<QJsonObject> objects;
        for (const QJsonValue& value : categories) {
            if (value.isObject())
                objects << value.toObject();
        }
        if (objects.isEmpty())
            return;
        m_layout->addWidget(divider());
        m_layout->addWidget(label(heading.toUpper(), 11, 700, DeskTextTone::muted));
        // Each list is scaled to its own largest amount, not to the totals: 60 and 30 fill 1 and
        // 0.5 of the track. When no amount is above 0, the tracks stay empty.
        double top = 0;
        for (const QJsonObject& category : objects)
            top = std::max(top, number(category.value(QStringLiteral("amount"))));
        for (const QJsonObject& category : objects) {
            // The flag wins over any name in the data; an entry without the flag and without a
            // name is shown as uncategorized.
            const bool other = category.value(QStringLiteral("other")).toBool(false);
            QString name = localised(category.value(QStringLiteral("name")), french);
            if (other)
                name = pick(french, "Autres", "Other");
            else if (name.isEmpty())
                name = pick(french, "Sans catégorie", "Uncategorized");
            QColor barColor = color;
            if (other)
                barColor.setAlphaF(0.45);
            // The share is already a percentage and is rounded by itself, so three shares of 33.3
            // read 33 each and add up to 99.
            const QString share =
                QString::number(std::llround(number(category.value(QStringLiteral("share"))))) +
                (french ? QStringLiteral(" %") : QStringLiteral("%"));
            addBar(name, number(category.value(QStringLiteral("amount"))), top, barColor, share, {});
        }
    };
    addCategories(QStringLiteral("expenseCategories"),
                  pick(french, "Dépenses par catégorie", "Expenses by category"), kRed);
    addCategories(QStringLiteral("incomeCategories"),
                  pick(french, "Revenus par catégorie", "Income by category"), kGreen);

    m_layout->addWidget(divider());
    auto addFact = [&](const QString& icon, const QString& name, const QString& value) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        // Aligned to the top so that the icon stays beside the first line when the text wraps.
        row->addWidget(new DeskGlyph(icon, 14, DeskTextTone::muted), 0, Qt::AlignTop);
        auto* text = label(withColon(name, value, french), 12.5, 400, DeskTextTone::text);
        text->setObjectName(QStringLiteral("recapFact"));
        text->setWrap(true);
        row->addWidget(text, 1);
        m_layout->addLayout(row);
    };
    const QJsonValue biggestValue = m_data.value(QStringLiteral("biggestExpense"));
    if (biggestValue.isObject()) {
        const QJsonObject biggest = biggestValue.toObject();
        // The amount, then the description or else the category, then the day, joined by commas,
        // for example "45,000 MGA, Rent, March 5". Absent parts leave no stray comma.
        QStringList parts{shownMoney(number(biggest.value(QStringLiteral("amount"))), devise)};
        // Trimmed so that a description made of blanks gives way to the category.
        const QString description = biggest.value(QStringLiteral("description")).toString().trimmed();
        const QString category = localised(biggest.value(QStringLiteral("category")), french);
        if (!description.isEmpty())
            parts << description;
        else if (!category.isEmpty())
            parts << category;
        const QDateTime date =
            QDateTime::fromString(biggest.value(QStringLiteral("date")).toString(), Qt::ISODateWithMs);
        // A missing or unreadable date is skipped, and in a recap of a single day it would only
        // repeat the period.
        if (date.isValid() && m_data.value(QStringLiteral("kind")).toString() != u"day") {
            // The day as written in the timestamp, without conversion to local time.
            const QDate day = date.date();
            parts << appLocale(french).toString(day,
                                                french ? QStringLiteral("d MMMM") : QStringLiteral("MMMM d"));
        }
        addFact(QStringLiteral("arrow_upward"), pick(french, "Plus grosse dépense", "Biggest expense"),
                parts.join(QStringLiteral(", ")));
    }
    const QJsonValue average = m_data.value(QStringLiteral("dailyAverage"));
    // Tested directly rather than read through number(), so that an absent average drops the line
    // while a real 0 is still shown.
    if (average.isDouble())
        addFact(QStringLiteral("today"), pick(french, "Dépense moyenne par jour", "Average spending per day"),
                shownMoney(average.toDouble(), devise));
    addFact(QStringLiteral("receipt_long"), pick(french, "Opérations", "Transactions"),
            QString::number(count));
    // Each other currency has a line of its own with its own code; its amounts enter neither the
    // bars nor the net.
    for (const QJsonValue& value : m_data.value(QStringLiteral("otherCurrencies")).toArray()) {
        if (!value.isObject())
            continue;
        const QJsonObject other = value.toObject();
        const QString code = other.value(QStringLiteral("devise")).toString();
        const double otherTransfer = number(other.value(QStringLiteral("transfer")));
        QString text = pick(french, "dépenses ", "expenses ") +
                       shownMoney(number(other.value(QStringLiteral("expense"))), code) +
                       pick(french, ", revenus ", ", income ") +
                       shownMoney(number(other.value(QStringLiteral("income"))), code);
        // Expenses and income are named even at 0, transfers only when there are some.
        if (otherTransfer > 0)
            text += pick(french, ", transferts ", ", transfers ") + shownMoney(otherTransfer, code);
        addFact(QStringLiteral("currency_exchange"), pick(french, "En ", "In ") + code, text);
    }
}
