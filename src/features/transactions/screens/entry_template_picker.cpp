/*
 * Runs a template choice from load to answer. pick() opens the sheet with a picker that shares a
 * list with it; the picker loads the templates, copies them into that list and makes one row for
 * each. A click closes the sheet with the row's index, which pick() turns back into a template
 * through the shared list. The status label stands in for the rows while loading, after a failure
 * and when there are no templates.
 */
#include "features/transactions/screens/entry_template_picker.h"

#include "app/desktop/desk_button.h"
#include "app/desktop/desk_glyph.h"
#include "app/desktop/desk_hoverable.h"
#include "app/desktop/desk_label.h"
#include "app/desktop/desk_window_header.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/ui_language.h"
#include "core/widgets/zelk_sheet.h"
#include "features/transactions/providers/transaction_template_providers.h"
#include "features/transactions/screens/entry_form_rules.h"
#include "features/transactions/widgets/sheet_option_row.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
class TemplateRow : public DeskHoverable {
  public:
    TemplateRow(const TransactionTemplate& t, std::function<void()> onTap) : DeskHoverable(120, nullptr)
    {
        setObjectName(QStringLiteral("entryTemplateRow"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        row->addWidget(new DeskGlyph(QStringLiteral("bookmark"), 20, DeskTextTone::accent, 36));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new DeskLabel(t.name, DeskTextStyle(14, 600)));
        // A description made only of blanks gets no label, so the name is not followed by an empty
        // line.
        if (t.description && !t.description->trimmed().isEmpty())
            texts->addWidget(new DeskLabel(*t.description, DeskTextStyle(12, 400, DeskTextTone::muted)));
        row->addLayout(texts, 1);
        // An amount of 1500 with a devise of "EUR" reads "1 500 EUR"; without a devise the number
        // stands alone, and without an amount the row has no right-hand label.
        if (t.montant) {
            const QString amount = entryAmountText(*t.montant) + (t.devise ? u' ' + *t.devise : QString());
            row->addWidget(new DeskLabel(amount, DeskTextStyle(14, 600)));
        }
        setMinimumHeight(56);
        setOnTap(std::move(onTap));
    }

  protected:
    void paintEvent(QPaintEvent*) override { SheetOptionRow::paintHover(*this); }
};
} // namespace

EntryTemplatePicker::EntryTemplatePicker(QString kind, std::shared_ptr<QList<TransactionTemplate>> shown,
                                         QWidget* parent)
    : QWidget(parent), m_kind(std::move(kind)), m_shown(std::move(shown)), m_rows(new QVBoxLayout),
      m_status(new DeskLabel(QString(), DeskTextStyle(14, 400, DeskTextTone::muted)))
{
    setObjectName(QStringLiteral("entryTemplatePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    column->addWidget(deskWindowHeader(UiLanguage::text(QStringLiteral("load_template_2"))));
    m_rows->setContentsMargins(8, 0, 8, 0);
    m_rows->setSpacing(2);
    column->addLayout(m_rows);
    m_status->setObjectName(QStringLiteral("entryTemplateStatus"));
    m_status->setWrap(true);
    auto* statusBox = new QVBoxLayout;
    statusBox->setContentsMargins(20, 8, 20, 0);
    statusBox->addWidget(m_status);
    column->addLayout(statusBox);
    // Comes last because load() shows m_status at once: by now the layouts have made it a child of
    // the picker, while show() on a label without a parent would open a window of its own.
    startDetached(load());
}

QString EntryTemplatePicker::statusText() const
{
    // isHidden() is true only after an explicit hide, so the text can be read even before the
    // sheet itself is on screen; isVisible() would be false then.
    return m_status->isHidden() ? QString() : m_status->text();
}

// One load at a time: a call made while another is running returns at once. Both outcomes clear
// m_loading, so a retry can start after a failure.
QCoro::Task<void> EntryTemplatePicker::load()
{
    if (m_loading)
        co_return;
    m_loading = true;
    const bool french = UiLanguage::isFrench();
    m_status->setText(french ? QStringLiteral("Chargement…") : QStringLiteral("Loading…"));
    m_status->show();
    // The sheet can be closed while the service answers. Every path after the wait checks this
    // pointer before touching a member.
    QPointer<EntryTemplatePicker> self = this;
    const auto service = ProviderContainer::current().read(transactionTemplateServiceProvider);
    try {
        const QList<TransactionTemplate> loaded = co_await service->getAllTemplates(m_kind);
        if (!self)
            co_return;
        m_templates = loaded;
        // Filled before the rows exist, so any index a click can return already has its template
        // in the caller's list.
        if (m_shown)
            *m_shown = loaded;
        m_loading = false;
        showTemplates();
    } catch (...) {
        if (!self)
            co_return;
        m_loading = false;
        m_status->setText(french ? QStringLiteral("Impossible de charger les modèles.")
                                 : QStringLiteral("Could not load the templates."));
        auto* retry = new DeskButton({.label = french ? QStringLiteral("Réessayer") : QStringLiteral("Retry"),
                                      .onPressed = [this] { startDetached(load()); }});
        retry->setObjectName(QStringLiteral("entryTemplateRetry"));
        m_rows->addWidget(retry, 0, Qt::AlignLeft);
        // Listed with the rows so that showTemplates() removes the button after a successful
        // retry.
        m_rowWidgets.append(retry);
    }
}

void EntryTemplatePicker::showTemplates()
{
    // Deleted later rather than at once: a load that ends without waiting can get here while the
    // retry button is still inside its own press handler.
    for (QWidget* row : m_rowWidgets)
        row->deleteLater();
    m_rowWidgets.clear();
    for (int i = 0; i < m_templates.size(); ++i) {
        auto* row = new TemplateRow(m_templates[i], [this, i] { choose(i); });
        m_rows->addWidget(row);
        m_rowWidgets.append(row);
    }
    const bool french = UiLanguage::isFrench();
    m_status->setText(french ? QStringLiteral("Aucun modèle pour le moment.")
                             : QStringLiteral("No templates yet."));
    // The text is set either way but seen only for an empty list; hiding the label also clears the
    // loading text.
    m_status->setVisible(m_templates.isEmpty());
}

// Closes the sheet with the row's index, an int because pick() waits for showZelkSheet<int>.
// Outside a navigator it does nothing.
void EntryTemplatePicker::choose(int index)
{
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop(index);
}

QCoro::Task<std::optional<TransactionTemplate>> EntryTemplatePicker::pick(QWidget* context, QString kind)
{
    // The sheet is gone once it answers: the list it showed outlives it here.
    auto shown = std::make_shared<QList<TransactionTemplate>>();
    std::function<QWidget*()> builder = [shown, kind] { return new EntryTemplatePicker(kind, shown); };
    const std::optional<int> index =
        co_await showZelkSheet<int>(std::move(builder), context, {.maxWidth = 520});
    // A sheet closed without a choice gives no index; the range test keeps at() from being called
    // outside the list.
    if (!index || *index < 0 || *index >= shown->size())
        co_return std::nullopt;
    co_return shown->at(*index);
}
