/*
 * Builds the income entry form on top of CategorizedEntryForm, which supplies the amount, wallet,
 * category, date and submit widgets placed here. The constructor lays those widgets out, then runs
 * retranslate and refresh once to fill in texts and state. The refresh and retranslate overrides
 * run the base version first, then apply what differs for an income.
 */
#include "features/transactions/screens/income_form.h"

#include "core/models/category_visual.h"
#include "features/transactions/screens/desktop_form_columns.h"
#include "features/transactions/screens/desktop_form_submit.h"
#include "features/transactions/screens/entry_amount_field.h"
#include "features/transactions/screens/entry_selector.h"
#include "features/transactions/utils/category_visuals.h"
#include "features/transactions/widgets/attachments_field.h"
#include "features/transactions/widgets/recurrence_field.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/ui_language.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

IncomeForm::IncomeForm(QWidget* parent)
    : CategorizedEntryForm(EntryKind::income, QStringLiteral("income"), parent)
{
    setObjectName(QStringLiteral("incomeForm"));
    setUpChoices();
    QWidget* choices = walletAndCategoryRow();
    QWidget* date =
        labelled(sectionLabel(QStringLiteral("Date")), m_dateSelector, anchor(QStringLiteral("-date")));
    QWidget* description = labelled(sectionLabel(QStringLiteral("Description")), m_description);

    auto* columns = new DesktopFormColumns(m_amount, m_templateButton, {choices, date, m_repeat},
                                           {description, m_attachmentsField});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(columns, 1);
    column->addWidget(m_submit);
    followClockOnResume();
    requestTour(QStringLiteral("add_income"));
    retranslate();
    refresh();
}

// The income look replaces a visual that has the default icon and neither a logo nor an initial. A
// category with an initial keeps its own visual even when its icon is the default one.
CategoryVisual IncomeForm::visualFor(const std::optional<TransactionCategory>& category) const
{
    CategoryVisual visual = categoryVisualFor(category);
    // An income without a look of its own reads as money coming in.
    if (visual.icon == defaultCategoryVisual().icon && !visual.logoAsset && !visual.initial) {
        visual.icon = QStringLiteral("trending_up");
        visual.color = QColor(0xFF4CAF50);
    }
    return visual;
}

void IncomeForm::refresh()
{
    CategorizedEntryForm::refresh();
    // Attachments are offered only while effectiveRule gives no repeat rule.
    m_attachmentsField->setVisible(!effectiveRule());
}

void IncomeForm::retranslate()
{
    // The base goes first so that the income wording below has the last word on the two captions
    // and the submit button.
    CategorizedEntryForm::retranslate();
    if (auto* label = findChild<DeskLabel*>(QStringLiteral("walletLabel")))
        label->setText(UiLanguage::text(QStringLiteral("to_wallet")));
    if (auto* label = findChild<DeskLabel*>(QStringLiteral("categoryLabel")))
        label->setText(UiLanguage::text(QStringLiteral("category_2")));
    m_submit->setLabel(UiLanguage::isFrench() ? QStringLiteral("Ajouter le revenu")
                                              : QStringLiteral("Add income"));
}
