/*
 * Builds the page of one budget from the status handed to the constructor, without asking the
 * server for newer figures. When the language, the hiding of amounts or the wallets change,
 * render() drops the page and builds another, but the transactions section is made once and moved
 * from page to page. place() sets that section and the summary side by side or one above the
 * other, and a resize calls it again when the width crosses the limit. Edit and Delete run as
 * detached coroutines, so the delete checks after each wait that the screen still exists.
 */
#include "features/budget/screens/budget_detail_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/budget/providers/budget_actions.h"
#include "features/budget/screens/create_budget_screen.h"
#include "features/budget/screens/widgets/budget_texts.h"
#include "features/budget/screens/widgets/budget_transactions_section.h"
#include "features/budget/utils/budget_currency.h"
#include "features/budget/utils/budget_formats.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/glass_panel.h"
#include "ui/kit/hairline.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <cmath>

namespace {
const QString kMinus = QString(QChar(0x2212));

QString text(const char* key)
{
    return BudgetTexts::text(QString::fromUtf8(key));
}

// Two bars on one track: the pale one what spending and planned operations
// will take, the solid one what is used.
class UsageBar : public QWidget {
  public:
    UsageBar(qreal back, qreal front, QColor color) : m_back(back), m_front(front), m_color(color)
    {
        setFixedHeight(10);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = AppTheme::isDark(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.setClipPath(clip);
        // The colour 0x14000000 is black with alpha 20 of 255; it goes through fromRgba because
        // the QColor constructor taking a QRgb ignores the alpha and would give solid black.
        painter.fillRect(rect(), dark ? QColor(255, 255, 255, 26) : QColor::fromRgba(0x14000000));
        QColor pale = m_color;
        pale.setAlphaF(0.3);
        // The pale bar goes first and the solid one covers its start, so only the difference stays
        // pale. With back 0.8 and front 0.6 on 300 px, pale reaches 240, solid 180, and 60 px show
        // as still to come. The clip rounds the ends of both.
        painter.fillRect(QRectF(0, 0, width() * m_back, height()), pale);
        painter.fillRect(QRectF(0, 0, width() * m_front, height()), m_color);
    }

  private:
    qreal m_back;
    qreal m_front;
    QColor m_color;
};

QWidget* factRow(const QString& label, const QString& value, DeskTextTone tone = DeskTextTone::text)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    line->addWidget(new DeskLabel(label, DeskTextStyle(13, 400, DeskTextTone::muted)));
    auto* shown = new DeskLabel(value, DeskTextStyle(13, 500, tone));
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(shown, 1);
    return row;
}
} // namespace

BudgetDetailScreen::BudgetDetailScreen(BudgetStatus status, QWidget* parent)
    : QWidget(parent), m_status(std::move(status))
{
    setObjectName(QStringLiteral("budgetDetailScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    // Made before the first render(), whose place() puts it into the layout. It has no parent
    // until then.
    m_section = new BudgetTransactionsSection(m_status.budget.id, currency());
    auto& container = ProviderContainer::current();
    // Generic parameters let one callback serve three providers with different state types. It
    // ignores the values it is given, since render() reads the current ones itself.
    const auto follow = [this](const auto&, const auto&) { render(); };
    m_subscriptions.push_back(container.listen(localizationProvider, follow));
    m_subscriptions.push_back(container.listen(hideAmountsProvider, follow));
    m_subscriptions.push_back(container.listen(walletsProvider, follow));
    // The callback is empty because nothing on the page is drawn from this state; the subscription
    // is simply held as long as the screen.
    m_subscriptions.push_back(container.listen(budgetActionsProvider, [](const auto&, const auto&) {}));
    render();
}

QString BudgetDetailScreen::currency() const
{
    return budgetCurrency(m_status.budget, ProviderContainer::current().read(walletsProvider).wallets);
}

// Takes the name in the current language, then the one in the other language, and the plain word
// for a category when both are empty or the budget has none.
QString BudgetDetailScreen::categoryName() const
{
    const auto& category = m_status.budget.category;
    if (category) {
        const QString fr = category->value.value(QStringLiteral("fr"));
        const QString en = category->value.value(QStringLiteral("en"));
        const QString first = BudgetTexts::isFrench() ? fr : en;
        const QString second = BudgetTexts::isFrench() ? en : fr;
        if (!first.isEmpty())
            return first;
        if (!second.isEmpty())
            return second;
    }
    return BudgetTexts::pair(QStringLiteral("Catégorie"), QStringLiteral("Category"));
}

// Names follow the order of the tracked ids, and an id that matches no loaded wallet is left out.
// When none matches, for instance while the wallets are not loaded, the wallet sent with the
// budget gives the name, and a dash stands when that is missing too.
QString BudgetDetailScreen::walletsText() const
{
    const QList<Wallet> wallets = ProviderContainer::current().read(walletsProvider).wallets;
    QStringList names;
    for (qint64 id : m_status.budget.trackedWalletIds()) {
        for (const Wallet& w : wallets) {
            if (w.id == id)
                names.append(w.name);
        }
    }
    if (!names.isEmpty())
        return names.join(QStringLiteral(", "));
    if (m_status.budget.wallet)
        return m_status.budget.wallet->name;
    return QStringLiteral("-");
}

QString BudgetDetailScreen::periodLabel() const
{
    return BudgetFormats::periodName(m_status.budget.periode, BudgetTexts::isFrench());
}

// The digits are made from the absolute value and the sign is put before them, so -1250 gives the
// minus sign, the digits of 1250, a space and the currency. The mask takes the place of the digits
// only.
QString BudgetDetailScreen::money(double value, const QString& currency, bool hidden)
{
    const QString digits = hidden ? kAmountMask : BudgetFormats::frenchAmount(currency, std::fabs(value));
    return (value < 0 ? kMinus : QString()) + digits + u' ' + currency;
}

QString BudgetDetailScreen::subtitle() const
{
    const auto date = [](const QDateTime& d) {
        return BudgetFormats::writtenDate(d).toString(QStringLiteral("dd/MM/yyyy"));
    };
    return categoryName() + QStringLiteral(" · ") + periodLabel() + QStringLiteral(" · ") +
           date(m_status.budget.dateDebut) + QStringLiteral(" – ") + date(m_status.budget.dateFin);
}

QString BudgetDetailScreen::caption() const
{
    return text(m_status.montantRestant >= 0 ? "left" : "over_by");
}

// The amount is shown without a sign because caption() already tells the direction: a remainder of
// -30 reads as "over by" with 30. Both switch at zero, and exactly zero counts as left.
QString BudgetDetailScreen::headline() const
{
    const bool hidden = ProviderContainer::current().read(hideAmountsProvider);
    return money(std::fabs(m_status.montantRestant), currency(), hidden);
}

DeskTextTone BudgetDetailScreen::headlineTone() const
{
    return m_status.montantRestant >= 0 ? DeskTextTone::text : DeskTextTone::danger;
}

QString BudgetDetailScreen::usageCaption() const
{
    return QString::number(std::lround(m_status.pourcentageUtilise)) + QStringLiteral(" % ") + text("used_3");
}

// Overspent is tested before the alert, so a status with both flags set is red.
QColor BudgetDetailScreen::statusColor() const
{
    if (m_status.estDepasse)
        return QColor(0xFFEF4444);
    if (m_status.estEnAlerte)
        return QColor(0xFFFF9500);
    return QColor(0xFF0A66C2);
}

// Share of the budget taken once the planned operations have happened. For an amount of 200 with
// 80 left and 40 planned, spent is 120 and the result is (120 + 40) / 200 = 0.8. An amount of zero
// or less gives an empty bar instead of a division by zero, and anything beyond the budget stops
// at a full one.
qreal BudgetDetailScreen::backFill() const
{
    const double amount = m_status.budget.montant;
    if (amount <= 0)
        return 0;
    const double spent = amount - m_status.montantRestant;
    return std::clamp((spent + m_status.montantPrevu) / amount, 0.0, 1.0);
}

// Taken from the status's own percentage, not worked out from the amounts as backFill() does: 60
// gives 0.6, and 130 is held at 1.
qreal BudgetDetailScreen::frontFill() const
{
    return std::clamp(m_status.pourcentageUtilise / 100.0, 0.0, 1.0);
}

QWidget* BudgetDetailScreen::usagePanel()
{
    const bool hidden = ProviderContainer::current().read(hideAmountsProvider);
    const QString cur = currency();
    const double amount = m_status.budget.montant;
    const double remaining = m_status.montantRestant;
    const double spent = amount - remaining;
    auto* panel = new GlassPanel(16, QMargins(20, 18, 20, 18));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new DeskLabel(caption(), DeskTextStyle(12, 500, DeskTextTone::muted)));
    auto* big = new DeskLabel(headline(), DeskTextStyle(30, 600, headlineTone()));
    big->setObjectName(QStringLiteral("budgetHeadline"));
    column->addWidget(big);
    column->addWidget(new UsageBar(backFill(), frontFill(), statusColor()));
    // In the status's colour as a text colour: the accent's and the red's lighter tones on dark, taken when
    // painted.
    const DeskTextStyle usageStyle = m_status.estDepasse ? DeskTextStyle(13, 600, DeskTextTone::danger)
                                     : m_status.estEnAlerte
                                         ? DeskTextStyle(13, 600, DeskTextTone::text, statusColor())
                                         : DeskTextStyle(13, 600, DeskTextTone::accent);
    column->addWidget(new DeskLabel(usageCaption(), usageStyle));
    column->addWidget(new Hairline);
    // Emptied first because the list is a member and each render() fills it again; without this
    // the rows would pile up at every language or wallet change.
    m_usageRows.clear();
    m_usageRows.append({text("budget_2"), money(amount, cur, hidden)});
    m_usageRows.append({text("spent"), money(spent, cur, hidden)});
    if (m_status.montantPrevu > 0) {
        m_usageRows.append(
            {BudgetTexts::pair(QStringLiteral("Prévu (%1 à venir)"), QStringLiteral("Planned (%1 upcoming)"))
                 .arg(m_status.nombrePrevus),
             money(m_status.montantPrevu, cur, hidden)});
        // The remainder does not count planned operations yet, so they are taken off here: 80 left
        // with 40 planned gives 40, and 80 left with 100 planned gives 20 with a minus sign.
        m_usageRows.append(
            {text("left_after_planned"), money(remaining - m_status.montantPrevu, cur, hidden)});
    }
    // Index 1 is the spent row, the only one in the danger tone. A row inserted before it would
    // take the colour over, so the order of the appends above matters.
    for (int i = 0; i < m_usageRows.size(); ++i)
        column->addWidget(factRow(m_usageRows.at(i).first, m_usageRows.at(i).second,
                                  i == 1 ? DeskTextTone::danger : DeskTextTone::text));
    panel->setChild(inner);
    return panel;
}

QWidget* BudgetDetailScreen::factsPanel()
{
    const auto date = [](const QDateTime& d) {
        return BudgetFormats::writtenDate(d).toString(QStringLiteral("dd/MM/yyyy"));
    };
    m_factRows.clear();
    m_factRows.append({text("wallet"), walletsText()});
    m_factRows.append({text("category"), categoryName()});
    m_factRows.append({text("budget_period"), periodLabel()});
    m_factRows.append({text("from_2"), date(m_status.budget.dateDebut)});
    m_factRows.append({text("to_2"), date(m_status.budget.dateFin)});
    // A budget without a threshold of its own shows 80 %.
    m_factRows.append(
        {text("alert_threshold"),
         QString::number(m_status.budget.alertePercentage.value_or(80)) + QStringLiteral(" %")});
    auto* panel = new GlassPanel(16, QMargins(20, 14, 20, 14));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (const auto& [label, value] : m_factRows)
        column->addWidget(factRow(label, value));
    panel->setChild(inner);
    return panel;
}

void BudgetDetailScreen::render()
{
    if (m_page) {
        // The section is detached before the page is given up, otherwise it would be deleted along
        // with it as a descendant and m_section would dangle. Keeping it also keeps whatever it
        // has already loaded.
        m_section->setParent(nullptr);
        // Deletion waits for the event loop, so the old page and its buttons still exist while
        // this call runs; the layout lets go of it at once to make room for the new one.
        m_page->deleteLater();
        layout()->removeWidget(m_page);
    }
    auto* edit =
        new DeskButton({.label = text("edit_budget"), .icon = QStringLiteral("edit"), .onPressed = [this] {
                            editBudget();
                        }});
    edit->setObjectName(QStringLiteral("editBudgetButton"));
    auto* remove = new DeskButton({.label = text("delete"),
                                   .icon = QStringLiteral("delete_outline"),
                                   .onPressed = [this] { startDetached(confirmDelete()); },
                                   .danger = true});
    remove->setObjectName(QStringLiteral("deleteBudgetButton"));

    m_content = new QWidget;
    m_contentLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(16);
    m_summary = new QWidget;
    auto* summaryColumn = new QVBoxLayout(m_summary);
    summaryColumn->setContentsMargins(0, 0, 0, 0);
    summaryColumn->setSpacing(16);
    summaryColumn->addWidget(usagePanel());
    summaryColumn->addWidget(factsPanel());
    summaryColumn->addStretch();

    m_page = new DeskPage({.title = m_status.budget.name,
                           .subtitle = subtitle(),
                           .actions = {edit, remove},
                           .children = {m_content}});
    layout()->addWidget(m_page);
    place();
}

// Puts the section and the summary into the content layout for the present width. Both are taken
// out first, so that the order and the stretch factors can change; on a fresh layout that holds
// neither, the removal does nothing. Wide gives the section three fifths on the left, narrow puts
// the summary on top.
void BudgetDetailScreen::place()
{
    if (!m_contentLayout)
        return;
    m_wide = availableWidth() >= kWideLayout;
    m_contentLayout->removeWidget(m_section);
    m_contentLayout->removeWidget(m_summary);
    if (m_wide) {
        m_contentLayout->setDirection(QBoxLayout::LeftToRight);
        m_contentLayout->addWidget(m_section, 3, Qt::AlignTop);
        m_contentLayout->addWidget(m_summary, 2, Qt::AlignTop);
    } else {
        m_contentLayout->setDirection(QBoxLayout::TopToBottom);
        m_contentLayout->addWidget(m_summary);
        m_contentLayout->addWidget(m_section);
    }
    // Losing its parent in render() hid the section, and Qt does not show it again by itself when
    // it gets a new one.
    m_section->show();
}

int BudgetDetailScreen::availableWidth() const
{
    // The page's column: at most 1100 wide, with 28 px side margins.
    return std::min(width(), 1100) - 56;
}

void BudgetDetailScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layout is touched only when the limit is crossed. With 56 px of margins and a limit of
    // 860 that happens at a width of 916: 900 leaves 844 and stacks, 920 leaves 864 and goes side
    // by side.
    if ((availableWidth() >= kWideLayout) != m_wide)
        place();
}

void BudgetDetailScreen::editBudget()
{
    // The screen and the budget are passed as parameters, not captured: parameters are copied into
    // the coroutine's frame, while captures would die with the temporary lambda at the end of this
    // statement. The QPointer turns null if the screen goes away meanwhile.
    startDetached([](QPointer<QWidget> context, Budget budget) -> QCoro::Task<void> {
        co_await openCreateBudgetScreen(context, budget);
    }(this, m_status.budget));
}

QCoro::Task<void> BudgetDetailScreen::confirmDelete()
{
    // One delete at a time: a second click while asking or deleting does nothing.
    if (m_deleting)
        co_return;
    // Set before the first wait, so that a click handled while the dialog is open already finds
    // it. Cancelling and failing both clear it, which lets the user try again.
    m_deleting = true;
    QPointer<BudgetDetailScreen> guard(this);
    const ConfirmDialog::Spec spec{.title = text("delete_budget"),
                                   .message = text("delete_budget_confirm"),
                                   .cancel = text("cancel"),
                                   .confirm = text("delete")};
    const bool confirmed = co_await showConfirmDialog(this, spec);
    // The screen may have been destroyed during the wait. The guard is a local of the coroutine
    // and can still be asked, whereas touching a member first would read freed memory.
    if (!guard)
        co_return;
    if (!confirmed) {
        m_deleting = false;
        co_return;
    }
    const auto actions = ProviderContainer::current().notifier(budgetActionsProvider);
    const QString id = QString::number(m_status.budget.id);
    bool ok = true;
    try {
        co_await actions->deleteBudget(id);
    } catch (...) {
        // Only noted here, so that the guard is checked in one place for success and failure
        // before anything touches the screen.
        ok = false;
    }
    if (!guard)
        co_return;
    m_deleting = false;
    if (!ok) {
        ZelkSnackBar::show(this, text("error_occurred"), ZelkSnackBar::Tone::Error);
        co_return;
    }
    // Shown on the window because this page is about to close; the error message above goes on the
    // page itself, which stays open.
    ZelkSnackBar::show(window(), text("budget_deleted"), ZelkSnackBar::Tone::Success);
    emit deleted();
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop(QVariant(true));
}
