/*
 * Shows one stored rule as a table row and runs the service calls behind its controls. refresh()
 * derives the cells, the switch and the menu from m_rule, so setRule() and a language or palette
 * change simply run it again. setActive() and deleteRule() share m_busy, which swaps the switch
 * for the spinner while a call is pending. Neither edits m_rule on success: they invalidate the
 * shared list, and the row keeps its old values until setRule() is called. Both hold a QPointer,
 * because the row can be destroyed while they wait.
 */
#include "features/transactions/screens/widgets/recurring_rule_row.h"

#include "core/platform/crash_hooks.h"
#include "core/utils/app_error_mapper.h"
#include "features/transactions/providers/recurring_transaction_providers.h"
#include "features/transactions/screens/widgets/edit_recurring_sheet.h"
#include "features/transactions/screens/widgets/recurring_delete_question.h"
#include "features/transactions/screens/widgets/recurring_rules_watch.h"
#include "features/transactions/utils/recurring_rule_texts.h"
#include "ui/kit/desk_cell_text.h"
#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_elision.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_menu.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_row.h"
#include "ui/kit/desk_switch.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace {
// The kind's icon on a tile tinted with its colour.
class KindTile : public QWidget {
  public:
    KindTile() : m_glyph(new DeskGlyph(QString(), 16, DeskTextTone::text, 28, this)) { setFixedSize(28, 28); }
    void setLook(const RecurringKindLook& look)
    {
        m_color = look.color;
        m_glyph->setName(look.icon);
        m_glyph->setColorOnOwnWash(look.color);
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The alpha is set on a copy, so m_color stays as setLook() received it for the next
        // paint.
        QColor tint = m_color;
        tint.setAlphaF(0.14);
        DeskDecoration{tint, QColor(), 8}.paint(painter, QRectF(rect()));
    }

  private:
    DeskGlyph* m_glyph;
    QColor m_color;
};

QString lang()
{
    return UiLanguage::isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
}
} // namespace

RecurringRuleRow::RecurringRuleRow(const RecurringTransaction& rule, QWidget* parent)
    : QWidget(parent), m_rule(rule), m_tile(new KindTile), m_operation(new DeskCellText({})),
      m_repeat(new DeskCellText({})), m_next(new DeskCellText({})), m_amount(new DeskCellText({})),
      m_switch(
          new DeskSwitch(rule.isActive(), {.on = QColor(0xFF34C759), .disabledKnob = QColor(0xFFF2F2F2)})),
      m_spinner(new ProgressSpinner(16, QColor(0xFF0A66C2))), m_menu(new DeskMenu({}))
{
    setObjectName(QStringLiteral("recurringRuleRow"));
    // Nothing awaits the detached coroutine, so setActive() has to catch service failures and show
    // them itself.
    connect(m_switch, &DeskSwitch::changeRequested, this, [this](bool on) { startDetached(setActive(on)); });
    auto* operation = new QWidget;
    auto* operationRow = new QHBoxLayout(operation);
    operationRow->setContentsMargins(0, 0, 0, 0);
    operationRow->setSpacing(10);
    operationRow->addWidget(m_tile);
    operationRow->addWidget(m_operation, 1);

    auto* trailing = new QWidget;
    auto* controls = new QHBoxLayout(trailing);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(6);
    controls->addStretch();
    controls->addWidget(m_switch);
    controls->addWidget(m_spinner);
    controls->addWidget(m_menu);
    m_spinner->hide();

    // The cells follow the column order of columnFlexes(), and the 3 in endAligned is the
    // zero-based index of the amount cell.
    m_row = new DeskRow({.cells = {operation, m_repeat, m_next, m_amount},
                         .flexes = columnFlexes(),
                         .endAligned = {3},
                         .onTap = [this] { startDetached(openEditor()); },
                         .trailing = trailing,
                         .trailingWidth = 96});
    // A long repeat or pause reason is cut in its column at a narrow window; the whole shows as a tooltip.
    for (QWidget* cell : {static_cast<QWidget*>(m_operation), static_cast<QWidget*>(m_repeat),
                          static_cast<QWidget*>(m_next)})
        DeskElision::declare(cell);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_row);
    // The cells were created with empty specs, and this first call fills them. It needs the tile,
    // the switch and the menu to exist already.
    refresh();
}

void RecurringRuleRow::setRule(const RecurringTransaction& rule)
{
    m_rule = rule;
    refresh();
}

void RecurringRuleRow::refresh()
{
    const QString code = lang();
    const bool french = code == u"fr";
    const QString kind = m_rule.kind();
    const RecurringKindLook look = recurringKindLook(kind);
    // m_tile is a plain QWidget pointer in the header because KindTile is local to this file. The
    // cast holds as long as the constructor stores nothing else in it.
    static_cast<KindTile*>(m_tile)->setLook(look);

    QString walletLine;
    // A transfer with a receiver reads "source → receiver". Without a receiver it falls back to
    // the source wallet's name like the other kinds, and with no wallet either the line stays
    // empty.
    if (kind == u"transfer" && m_rule.walletReceiver)
        walletLine = (m_rule.wallet ? m_rule.wallet->name : QString()) + QStringLiteral(" → ") +
                     m_rule.walletReceiver->name;
    else if (m_rule.wallet)
        walletLine = m_rule.wallet->name;
    m_operation->setSpec({.text = recurringRuleTitle(m_rule, code), .secondary = walletLine});

    QString repeat;
    // refresh() also runs in the constructor, so an exception escaping here would stop the row
    // from being built. The dash lets the remaining cells still be filled.
    try {
        repeat = m_rule.recurrence().describe(code, m_rule.time);
    } catch (const std::exception&) {
        repeat = QStringLiteral("—"); // a frequency this version does not know
    }
    m_repeat->setSpec({.text = repeat, .muted = true});

    DeskCellTextSpec next{.muted = true};
    // The order matters: an ended rule reads as ended even if it also counts as paused, and the
    // next date is looked at only when neither applies.
    if (m_rule.isEnded()) {
        next.text = french ? QStringLiteral("Terminée") : QStringLiteral("Ended");
    } else if (m_rule.isPaused()) {
        next.text = recurringPausedReasonLabel(m_rule.pausedReason, french);
        // A pause that carries a reason stands out in red; one without a reason keeps the muted
        // look.
        if (m_rule.pausedReason) {
            next.muted = false;
            next.color = QColor(0xFFEF4444);
        }
    } else {
        next.text = m_rule.nextRunAt ? recurringWhenLabel(*m_rule.nextRunAt, code) : QStringLiteral("—");
    }
    m_next->setSpec(next);

    const bool dark = AppTheme::isDark(this);
    DeskCellTextSpec amount{.text = look.sign + formatRecurringAmount(m_rule.montant) + u' ' +
                                    recurringCurrency(m_rule),
                            .strong = true,
                            .alignEnd = true};
    if (kind == u"income")
        amount.color = dark ? QColor(0xFF90CA90) : QColor(0xFF2F7D33);
    m_amount->setSpec(amount);

    m_switch->setOn(m_rule.isActive());
    // An ended rule keeps a visible switch that cannot be used, while its menu still offers edit
    // and delete.
    m_switch->setEnabled(!m_rule.isEnded());
    // Visibility follows m_busy here too, so a setRule() that arrives during a call does not bring
    // the switch back early.
    m_switch->setVisible(!m_busy);
    m_spinner->setVisible(m_busy);
    m_menu->setItems({{.label = french ? QStringLiteral("Modifier") : QStringLiteral("Edit"),
                       .onTap = [this] { startDetached(openEditor()); }},
                      {.label = french ? QStringLiteral("Supprimer") : QStringLiteral("Delete"),
                       .onTap = [this] { startDetached(deleteRule()); },
                       .danger = true}});
}

void RecurringRuleRow::setBusy(bool busy)
{
    m_busy = busy;
    m_switch->setVisible(!busy);
    m_spinner->setVisible(busy);
}

void RecurringRuleRow::showError(const std::exception_ptr& error)
{
    ZelkSnackBar::show(this, AppErrorMapper::toUserMessage(error, lang()), ZelkSnackBar::Tone::Error);
}

QCoro::Task<void> RecurringRuleRow::setActive(bool on)
{
    // A second request during a running call is dropped, not queued. setBusy(true) comes before
    // the first co_await, so no other event can slip in between the check and the flag.
    if (m_busy)
        co_return;
    QPointer<RecurringRuleRow> self = this;
    setBusy(true);
    const auto service = ProviderContainer::current().read(recurringTransactionServiceProvider);
    const qint64 id = m_rule.id;
    std::exception_ptr failure;
    try {
        auto changing = on ? service->resume(id) : service->pause(id);
        co_await std::move(changing);
    } catch (...) {
        // The failure is stored instead of shown here, because the row may be gone by now and has
        // to be checked first.
        failure = std::current_exception();
    }
    // This runs before the check of self: the stored rule has changed, so the list must reload
    // even if this row no longer exists.
    if (!failure)
        RecurringRulesWatch::reload();
    if (!self)
        co_return;
    if (failure)
        showError(failure);
    setBusy(false);
}

QCoro::Task<void> RecurringRuleRow::deleteRule()
{
    QPointer<RecurringRuleRow> self = this;
    // Named: a temporary inside co_await is destroyed twice by this compiler.
    const ConfirmDialog::Spec question = recurringDeleteQuestion(m_rule, UiLanguage::isFrench());
    auto asking = showConfirmDialog(this, question);
    const bool confirmed = co_await std::move(asking);
    // The state is checked after the dialog because it can change while the question is open: the
    // row may be destroyed, or the switch may have started a call.
    if (!self || !confirmed || m_busy)
        co_return;
    setBusy(true);
    const auto service = ProviderContainer::current().read(recurringTransactionServiceProvider);
    const qint64 id = m_rule.id;
    std::exception_ptr failure;
    try {
        auto deleting = service->del(id);
        co_await std::move(deleting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        RecurringRulesWatch::reload();
    if (!self)
        co_return;
    if (failure)
        showError(failure);
    setBusy(false);
}

QCoro::Task<void> RecurringRuleRow::openEditor()
{
    // The sheet gets its own copy, so a setRule() while it is open does not change what is being
    // edited.
    const RecurringTransaction rule = m_rule;
    std::function<QWidget*()> builder = [rule] { return new EditRecurringSheet(rule); };
    auto editing = showZelkSheet<bool>(std::move(builder), this);
    const std::optional<bool> saved = co_await std::move(editing);
    // Closing without an answer and answering false both leave the list alone. No QPointer is
    // needed, since nothing after the wait touches the row.
    if (saved && *saved)
        RecurringRulesWatch::reload();
}

void RecurringRuleRow::changeEvent(QEvent* event)
{
    // The language decides the texts and the menu labels; the palette decides the green used for
    // an income amount.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        refresh();
    QWidget::changeEvent(event);
}
