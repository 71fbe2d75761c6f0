/*
 * Lists earlier expenses as clickable rows on a painted card. The whole content is built from
 * m_spec in one pass, at construction, when new suggestions arrive and when the language changes.
 * A click hands the row's own copy of its suggestion to onSelected. The static helpers make the
 * texts of a row from their arguments, without reading the panel's state.
 */
#include "features/transactions/widgets/expense_suggestions_panel.h"

#include "core/localization/text_tables.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/utils/format_zelk_amount.h"
#include "features/transactions/utils/category_visuals.h"
#include "features/transactions/widgets/sheet_option_row.h"
#include "ui/kit/desk_card.h"
#include "ui/kit/desk_hoverable.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_row.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/amount_text.h"
#include "ui/widgets/category_icon.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace {
class SuggestionRow : public DeskHoverable {
  public:
    SuggestionRow(std::function<void()> onTap, QWidget* parent = nullptr) : DeskHoverable(120, parent)
    {
        setOnTap(std::move(onTap));
    }

  protected:
    // Uses the hover drawing of SheetOptionRow, so both kinds of row look alike under the pointer.
    void paintEvent(QPaintEvent*) override { SheetOptionRow::paintHover(*this); }
};
} // namespace

ExpenseSuggestionsPanel::ExpenseSuggestionsPanel(Spec spec, QWidget* parent)
    : QWidget(parent), m_spec(std::move(spec)), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("expenseSuggestionsPanel"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_layout->setContentsMargins(8, 10, 8, 8);
    m_layout->setSpacing(2);
    rebuild();
}

// Categories and callback stay as first given. An empty list leaves the heading with no rows under
// it.
void ExpenseSuggestionsPanel::setSuggestions(const QList<ExpenseSuggestion>& suggestions)
{
    m_spec.suggestions = suggestions;
    rebuild();
}

// The table's text holds a {count} mark, so each language decides where the number stands: 4 gives
// "4 fois" or "4 times".
QString ExpenseSuggestionsPanel::countText(bool french, int count)
{
    return zelkText(french, QStringLiteral("expense_suggestion_times"))
        .replace(QStringLiteral("{count}"), QString::number(count));
}

QString ExpenseSuggestionsPanel::amountText(double amount, const std::optional<QString>& currency,
                                            bool hidden)
{
    const QString devise = currency.value_or(QStringLiteral("MGA"));
    // Only the number is masked. With no currency given, 12500 reads "12 500 MGA", and while
    // hidden the mask is still followed by "MGA".
    return (hidden ? kAmountMask : formatZelkAmount(devise, amount)) + u' ' + devise;
}

// A missing category, a missing place or a place without a name is left out together with its
// separator. The count is always added, so the line is never empty: a category "Food" with no
// place and a count of 3 gives "Food • 3 times".
QString ExpenseSuggestionsPanel::detailLine(const ExpenseSuggestion& suggestion,
                                            const std::optional<TransactionCategory>& category, bool french)
{
    QStringList parts;
    if (category)
        parts << category->getName(french ? QStringLiteral("fr") : QStringLiteral("en"));
    if (suggestion.place && !suggestion.place->name.isEmpty())
        parts << suggestion.place->name;
    parts << countText(french, suggestion.count);
    return parts.join(QStringLiteral(" • "));
}

// Gives nothing both for a suggestion without a category and for an id that is not among the
// panel's categories, so callers treat the two alike.
std::optional<TransactionCategory>
ExpenseSuggestionsPanel::categoryOf(const ExpenseSuggestion& suggestion) const
{
    if (!suggestion.categoryId)
        return std::nullopt;
    for (const TransactionCategory& category : m_spec.categories) {
        if (category.id == *suggestion.categoryId)
            return category;
    }
    return std::nullopt;
}

void ExpenseSuggestionsPanel::rebuild()
{
    // Rows go later: the click that selects a suggestion may lead here.
    clearLayout(m_layout);
    // The old pointers go before new rows are added; otherwise rows() would also hand out widgets
    // that are on their way out.
    m_rows.clear();
    const bool french = UiLanguage::isFrench();
    m_heading = new DeskLabel(zelkText(french, QStringLiteral("expense_suggestions_title")),
                              DeskTextStyle(12, 600, DeskTextTone::muted));
    auto* heading = new QWidget;
    auto* headingBox = new QVBoxLayout(heading);
    // The left inset of 8 px equals that of the rows, which lines the heading up with their icons.
    headingBox->setContentsMargins(8, 0, 8, 4);
    headingBox->addWidget(m_heading);
    m_layout->addWidget(heading);
    for (const ExpenseSuggestion& suggestion : m_spec.suggestions) {
        // Captures the suggestion by value. The loop variable refers into m_spec.suggestions, and
        // that list can be replaced while the row, or even its click, is still alive.
        auto* row = new SuggestionRow([this, suggestion] {
            if (m_spec.onSelected)
                m_spec.onSelected(suggestion);
        });
        row->setObjectName(QStringLiteral("suggestionRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 6, 10, 6);
        line->setSpacing(10);
        const std::optional<TransactionCategory> category = categoryOf(suggestion);
        // The description goes along because the category may be absent.
        line->addWidget(new CategoryIcon(
            {.visual = categoryVisualFor(category, suggestion.description), .size = 32, .glyphSize = 16}));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* title = new DeskLabel(suggestion.description, DeskTextStyle(14, 600));
        title->setObjectName(QStringLiteral("suggestionTitle"));
        auto* detail = new DeskLabel(detailLine(suggestion, category, french),
                                     DeskTextStyle(12, 400, DeskTextTone::muted));
        detail->setObjectName(QStringLiteral("suggestionDetail"));
        texts->addWidget(title);
        texts->addWidget(detail);
        // The stretch gives the texts the spare width and pushes the amount to the right edge.
        line->addLayout(texts, 1);
        // A suggestion without an amount gets no amount widget at all, rather than a zero.
        if (suggestion.amount) {
            auto* amount = new AmountText(QString(), DeskTextStyle(14, 700));
            // The label receives the plain and the masked text together; the panel itself does not
            // follow the setting that hides amounts.
            amount->setAmount(amountText(*suggestion.amount, suggestion.currency, false),
                              amountText(*suggestion.amount, suggestion.currency, true));
            amount->setObjectName(QStringLiteral("suggestionAmount"));
            amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            line->addWidget(amount);
        }
        m_layout->addWidget(row);
        // Holds only the suggestion rows, in their order; the heading is not part of it.
        m_rows.append(row);
    }
}

void ExpenseSuggestionsPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    paintDeskCard(painter, QRectF(rect()), dark, 14, QPen(DeskPalette::hairline(dark), 1));
}

void ExpenseSuggestionsPanel::changeEvent(QEvent* event)
{
    // The texts are fixed when the labels are built, so a new language needs new rows.
    if (event->type() == QEvent::LanguageChange)
        rebuild();
    QWidget::changeEvent(event);
}
