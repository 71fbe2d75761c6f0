/*
 * Builds one row from a recurring rule, once, in the constructor: tile on the left, two stacked
 * texts in the middle, signed amount on the right. The labels hold the finished texts, and the
 * getters read them back from there. To show a changed rule, language or hidden state, the owner
 * makes a new row.
 */
#include "features/transactions/screens/widgets/upcoming_transaction_row.h"

#include "core/providers/hide_amounts_notifier.h"
#include "core/utils/format_zelk_amount.h"
#include "features/transactions/utils/category_visuals.h"
#include "features/transactions/utils/recurring_rule_texts.h"
#include "features/transactions/widgets/sheet_option_row.h"
#include "ui/kit/desk_elision.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/amount_text.h"
#include "ui/widgets/category_icon.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
CategoryVisual transferVisual()
{
    CategoryVisual visual;
    visual.icon = QStringLiteral("swap_horiz");
    visual.color = QColor(0xFF3B82F6);
    return visual;
}
} // namespace

// Income gets a plus, a transfer no sign, and every other kind a minus. Hiding swaps just the
// number for the mask, so the sign and the currency stay: an expense of 20 in EUR keeps its minus
// and its EUR around the mask.
QString UpcomingTransactionRow::amountText(const RecurringTransaction& rule, bool hideAmounts)
{
    const QString kind = rule.kind();
    const QString sign = kind == u"income"     ? QStringLiteral("+")
                         : kind == u"transfer" ? QString()
                                               : QStringLiteral("\u2212");
    const QString currency = recurringCurrency(rule);
    const QString number = hideAmounts ? kAmountMask : formatZelkAmount(currency, rule.montant);
    return sign + number + u' ' + currency;
}

UpcomingTransactionRow::UpcomingTransactionRow(const RecurringTransaction& rule, const QString& languageCode,
                                               bool hideAmounts, std::function<void()> onTap, QWidget* parent)
    : DeskHoverable(150, parent), m_rule(rule), m_title(new DeskLabel(QString(), DeskTextStyle(14, 600))),
      m_when(new DeskLabel(QString(), DeskTextStyle(12, 400, DeskTextTone::muted))),
      m_amount(new DeskLabel(QString(), DeskTextStyle(14, 700)))
{
    setObjectName(QStringLiteral("upcomingTransactionRow"));
    setMinimumHeight(52);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(12);
    const bool transfer = rule.kind() == u"transfer";
    // A transfer takes the fixed swap tile, so its category and description are not looked up.
    const CategoryVisual visual =
        transfer ? transferVisual() : categoryVisualFor(rule.categorie, rule.description);
    row->addWidget(new CategoryIcon({.visual = visual, .size = 36}));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The texts give way to the amount, cut on one line each; the whole shows as a tooltip.
    for (DeskLabel* label : {m_title, m_when}) {
        // The Ignored width lets the layout squeeze both labels below the width of their text,
        // which leaves the amount its full size.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        DeskElision::declare(label);
    }
    texts->addWidget(m_title);
    texts->addWidget(m_when);
    row->addLayout(texts, 1);
    row->addWidget(m_amount);

    m_title->setText(recurringRuleTitle(rule, languageCode));
    QString when = rule.nextRunAt ? recurringWhenLabel(*rule.nextRunAt, languageCode) : QString();
    if (rule.wallet)
        when += QStringLiteral(" · ") + rule.wallet->name;
    m_when->setText(when);
    m_amount->setText(amountText(rule, hideAmounts));
    // Built from the text just set on the label, so it must come after setText.
    m_amount->setAccessibleName(spokenAmount(m_amount->text(), hideAmounts));
    // Income is the one kind with a colour of its own; the others carry an invalid QColor beside
    // the text tone, and amountColor returns that too.
    QColor color = rule.kind() == u"income" ? QColor(0xFF22C55E) : QColor();
    DeskTextStyle style(14, 700, DeskTextTone::text, color);
    m_amount->setTextStyle(style);
    auto* fade = new QGraphicsOpacityEffect(m_amount);
    fade->setOpacity(0.7);
    // The label takes ownership of the effect, which fades the amount and leaves the tile and
    // texts at full strength.
    m_amount->setGraphicsEffect(fade);
    setOnTap(std::move(onTap));
}

QString UpcomingTransactionRow::titleText() const
{
    return m_title->text();
}

QString UpcomingTransactionRow::whenText() const
{
    return m_when->text();
}

QString UpcomingTransactionRow::amountLabelText() const
{
    return m_amount->text();
}

QColor UpcomingTransactionRow::amountColor() const
{
    return m_amount->textStyle().color;
}

void UpcomingTransactionRow::paintEvent(QPaintEvent*)
{
    SheetOptionRow::paintHover(*this);
}
