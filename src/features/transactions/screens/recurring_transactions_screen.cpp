/*
 * Shows the rules held by RecurringRulesWatch as an error, a skeleton, an empty panel or a table.
 * The watch calls render, which reads the rules again, picks one of the four contents and hands
 * its widget to setContent, which retires the one before. The table is treated apart: it stays in
 * place across renders, and its rows are matched by rule id and reused. The row map, the row order
 * and the table's layout belong to that table and are dropped with it.
 */
#include "features/transactions/screens/recurring_transactions_screen.h"

#include "core/network/server_reachability.h"
#include "core/platform/crash_hooks.h"
#include "features/transactions/screens/widgets/recurring_rule_row.h"
#include "features/transactions/screens/widgets/recurring_rules_watch.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/desk_row.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/desk_switch.h"
#include "ui/kit/glass_panel.h"
#include "ui/kit/hairline.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kTourId = QStringLiteral("recurring");
constexpr int kTrailingWidth = 96;

// The header takes its column flexes from RecurringRuleRow so that the titles sit over the cells.
// The empty trailing widget keeps 96 pixels free at the end of the line, and index 3, the amount,
// is aligned to the end.
DeskRow* headerRow(bool french)
{
    QList<QWidget*> cells;
    const QStringList labels = french ? QStringList{QStringLiteral("Opération"), QStringLiteral("Répétition"),
                                                    QStringLiteral("Prochaine"), QStringLiteral("Montant")}
                                      : QStringList{QStringLiteral("Transaction"), QStringLiteral("Repeats"),
                                                    QStringLiteral("Next"), QStringLiteral("Amount")};
    for (const QString& label : labels)
        cells.append(new DeskLabel(label, DeskTextStyle(12, 500, DeskTextTone::muted)));
    auto* row = new DeskRow({.cells = cells,
                             .flexes = RecurringRuleRow::columnFlexes(),
                             .endAligned = {3},
                             .trailing = new QWidget,
                             .trailingWidth = kTrailingWidth});
    row->setObjectName(QStringLiteral("recurringHeader"));
    row->setMinimumHeight(36);
    return row;
}
} // namespace

RecurringTransactionsScreen::RecurringTransactionsScreen(bool plannedOnly, QWidget* parent)
    : QWidget(parent), m_plannedOnly(plannedOnly), m_page(new DeskPage({})), m_holder(new QVBoxLayout)
{
    setObjectName(QStringLiteral("recurringTransactionsScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    auto* holder = new QWidget;
    holder->setLayout(m_holder);
    m_holder->setContentsMargins(0, 0, 0, 0);
    m_page->addChild(holder);
    // The first render comes after this assignment because it reads m_watch.
    m_watch = std::make_unique<RecurringRulesWatch>([this] { render(); });
    render();
}

// Defined here, where RecurringRulesWatch is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
RecurringTransactionsScreen::~RecurringTransactionsScreen() = default;

// Opens the screen as a page of the current router and does nothing when there is none. The flag
// is captured by value because the builder may run after this call has returned.
void RecurringTransactionsScreen::push(bool plannedOnly)
{
    const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
    if (!router)
        return;
    PageBuilder builder = [plannedOnly](const RouteMatch&, Router&) -> QWidget* {
        return new RecurringTransactionsScreen(plannedOnly);
    };
    forgetPush(router->pushPage(QStringLiteral("recurring-transactions"), std::move(builder)));
}

// Gives an empty list both before the first load and when there are no rules, so a caller that
// must tell the two apart checks m_watch->rules() itself, as render does.
QList<RecurringTransaction> RecurringTransactionsScreen::listed() const
{
    if (!m_watch->rules())
        return {};
    return m_plannedOnly ? plannedTransactions(*m_watch->rules()) : *m_watch->rules();
}

// The hash has no order, so m_order keeps the ids as they were last laid out; render replaces the
// two together.
QList<RecurringRuleRow*> RecurringTransactionsScreen::rows() const
{
    QList<RecurringRuleRow*> ordered;
    for (const qint64 id : m_order)
        ordered.append(m_rows.value(id));
    return ordered;
}

QString RecurringTransactionsScreen::titleText() const
{
    return m_page->titleLabel()->text();
}

// isVisibleTo asks whether the label would show along with the page, so the answer holds even
// while the page itself is not on screen.
QString RecurringTransactionsScreen::subtitleText() const
{
    return m_page->subtitleLabel()->isVisibleTo(m_page) ? m_page->subtitleLabel()->text() : QString();
}

// Passing the widget already shown changes the state alone. The table has its own branch because
// its layout, rows and order go with it: a later render must not reuse rows that are about to be
// deleted. Deletion is deferred since the call can come from inside the widget being replaced, for
// instance from its Retry button.
void RecurringTransactionsScreen::setContent(Content content, QWidget* widget)
{
    m_content = content;
    if (m_shown == widget)
        return;
    if (m_shown && m_shown != m_table) {
        m_shown->deleteLater();
        m_shown->hide();
    }
    if (m_table && widget != m_table) {
        m_table->deleteLater();
        m_table->hide();
        m_table = nullptr;
        m_tableRows = nullptr;
        m_rows.clear();
        m_order.clear();
    }
    m_shown = widget;
    m_empty = qobject_cast<DeskEmpty*>(widget);
    m_holder->addWidget(widget);
}

// The checks run in a fixed order: failed with nothing loaded, not loaded yet, loaded but empty,
// then the table. A failure therefore matters only while there is no list to show.
void RecurringTransactionsScreen::render()
{
    const bool french = UiLanguage::isFrench();
    m_page->setTitle(
        m_plannedOnly
            ? (french ? QStringLiteral("Opérations à venir") : QStringLiteral("Upcoming transactions"))
            : (french ? QStringLiteral("Opérations récurrentes") : QStringLiteral("Recurring transactions")));
    const bool loaded = m_watch->rules().has_value();
    const QList<RecurringTransaction> rules = listed();
    QString subtitle;
    if (loaded) {
        const int n = int(rules.size());
        if (m_plannedOnly) {
            // French agrees in number from two upwards: 1 gives "1 prévue, enregistrée le jour
            // venu", 3 gives "3 prévues, enregistrées le jour venu". The second arg call fills
            // both %2 places.
            const QString s = n >= 2 ? QStringLiteral("s") : QString();
            subtitle = french ? QStringLiteral("%1 prévue%2, enregistrée%2 le jour venu").arg(n).arg(s)
                              : QStringLiteral("%1 planned, recorded on the day").arg(n);
        } else {
            // With 5 rules of which 2 are active, the line reads "2 of 5 active".
            const int active = int(std::count_if(rules.begin(), rules.end(),
                                                 [](const RecurringTransaction& r) { return r.isActive(); }));
            subtitle =
                french ? QStringLiteral("%1 active%2 sur %3").arg(active).arg(active >= 2 ? "s" : "").arg(n)
                       : QStringLiteral("%1 of %2 active").arg(active).arg(n);
        }
    }
    m_page->setSubtitle(subtitle);

    if (!loaded && m_watch->failed()) {
        auto* retry = new DeskButton({.label = french ? QStringLiteral("Réessayer") : QStringLiteral("Retry"),
                                      .icon = QString(),
                                      .onPressed = [] { RecurringRulesWatch::reload(); }});
        retry->setObjectName(QStringLiteral("recurringRetry"));
        // The same reload also runs without a click when the server can be reached again.
        ServerReachability::whenBackOnline(retry, [] { RecurringRulesWatch::reload(); });
        setContent(Content::error,
                   new DeskEmpty(
                       {.icon = QStringLiteral("cloud_off"),
                        .title = french ? QStringLiteral("Impossible de charger les opérations récurrentes.")
                                        : QStringLiteral("Unable to load recurring transactions."),
                        .action = retry}));
        return;
    }
    if (!loaded) {
        // A skeleton already on screen is left alone. m_content starts as loading before there is
        // a widget, hence the test on m_shown for the first render.
        if (m_content != Content::loading || !m_shown)
            setContent(Content::loading, new DeskSkeletonRows(6, true, true));
        return;
    }
    if (rules.isEmpty()) {
        const QString title = m_plannedOnly ? (french ? QStringLiteral("Aucune opération prévue")
                                                      : QStringLiteral("Nothing planned"))
                                            : (french ? QStringLiteral("Aucune opération récurrente")
                                                      : QStringLiteral("No recurring transaction"));
        const QString hint =
            french ? QStringLiteral("Choisissez « Répéter » ou une date future en ajoutant une "
                                    "opération : Zelk l’enregistrera tout seul le jour venu.")
                   : QStringLiteral("Pick “Repeat” or a future date when adding a transaction: Zelk "
                                    "records it on the day.");
        // The empty panel is reused with new texts, for example after a language change. m_empty
        // also points to the error panel, so the state has to be checked with it.
        if (m_content == Content::empty && m_empty) {
            m_empty->setTexts(title, hint);
            return;
        }
        setContent(Content::empty,
                   new DeskEmpty({.icon = QStringLiteral("repeat"), .title = title, .hint = hint}));
        return;
    }

    if (!m_table) {
        auto* panel = new GlassPanel(16);
        auto* inner = new QWidget;
        m_tableRows = new QVBoxLayout(inner);
        m_tableRows->setContentsMargins(0, 0, 0, 4);
        m_tableRows->setSpacing(0);
        panel->setChild(inner);
        setContent(Content::table, panel);
        m_table = panel;
    }
    m_content = Content::table;
    // Rows are kept by rule id, so that a row whose call runs keeps its state through a reload.
    QHash<qint64, RecurringRuleRow*> kept;
    QList<qint64> order;
    for (const RecurringTransaction& rule : rules) {
        // Reused rows are taken out of m_rows, so what remains there afterwards has no rule any
        // more. Going from rules 1, 2, 3 to 2, 3, 4 reuses 2 and 3, creates 4 and leaves 1 to be
        // deleted.
        RecurringRuleRow* row = m_rows.take(rule.id);
        if (row)
            row->setRule(rule);
        else
            row = new RecurringRuleRow(rule);
        kept.insert(rule.id, row);
        order.append(rule.id);
    }
    for (RecurringRuleRow* gone : std::as_const(m_rows))
        gone->deleteLater();
    // The layout is emptied and filled again in the new order. Headers and hairlines are made
    // anew, so the old ones are deleted; rule rows are spared, since deleting a layout item does
    // not delete its widget.
    while (QLayoutItem* item = m_tableRows->takeAt(0)) {
        if (QWidget* widget = item->widget(); widget && !qobject_cast<RecurringRuleRow*>(widget))
            widget->deleteLater();
        delete item;
    }
    m_tableRows->addWidget(headerRow(french));
    m_tableRows->addWidget(new Hairline);
    for (int i = 0; i < order.size(); ++i) {
        if (i > 0)
            m_tableRows->addWidget(new Hairline(Qt::Horizontal, 16));
        RecurringRuleRow* row = kept.value(order[i]);
        // The tour points at the first rule only, and only among the rules; rows
        // are kept across reloads.
        const bool first = i == 0 && !m_plannedOnly;
        // The names are set on each row at each render because a row that was first may have moved
        // down and must give the tour's name back.
        row->deskRow()->setObjectName(first ? QStringLiteral("tuto-recurring-card")
                                            : QStringLiteral("deskRow"));
        row->activeSwitch()->setObjectName(first ? QStringLiteral("tuto-recurring-toggle") : QString());
        row->menu()->setObjectName(first ? QStringLiteral("tuto-recurring-delete")
                                         : QStringLiteral("deskMenu"));
        m_tableRows->addWidget(row);
    }
    m_rows = kept;
    m_order = order;
}

// The tour is asked for once per screen and not on the planned-only list. The zero timer lets the
// show event finish first, and the screen may be gone or hidden by the time it fires.
void RecurringTransactionsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_plannedOnly || m_tourAsked)
        return;
    m_tourAsked = true;
    QTimer::singleShot(0, this, [self = QPointer<RecurringTransactionsScreen>(this)] {
        if (!self || !self->isVisible())
            return;
        std::optional<TutorialTour> tour = tutorialTourById(kTourId);
        if (tour)
            startDetached(TutorialService::instance().maybeShow(self, std::move(*tour)));
    });
}

// The texts are set in render, so a language change runs it again; the event still goes on to
// QWidget.
void RecurringTransactionsScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        if (m_content == Content::error || m_content == Content::table) {
            // Rebuilt in the new language.
            if (m_content == Content::error)
                m_content = Content::loading;
        }
        render();
    }
    QWidget::changeEvent(event);
}
