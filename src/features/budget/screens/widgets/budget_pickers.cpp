/*
 * Builds two pickers that each sit in a sheet and answer by popping a value off the PageNavigator
 * they find above themselves. The wallet picker keeps its ticks in m_draft: toggle() changes it,
 * then render() rebuilds the rows and the confirm button from it, so what is drawn follows the
 * draft. The currency lock is not stored but worked out from m_draft whenever it is needed. The
 * category picker builds its rows once, in its constructor, and closes on the first pick.
 */
#include "features/budget/screens/widgets/budget_pickers.h"

#include "core/providers/hide_amounts_notifier.h"
#include "core/utils/format_zelk_amount.h"
#include "features/budget/screens/widgets/budget_texts.h"
#include "features/budget/utils/budget_formats.h"
#include "features/transactions/utils/category_visuals.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_hoverable.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/widgets/category_icon.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/wallet_icon.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QColor kAccent(0xFF0A66C2);
const QColor kGrey(0xFF8E8E93);
// Longer lists also move to the row of a typed letter.
constexpr int kShortList = 8;

class PickerRow : public DeskHoverable {
  public:
    explicit PickerRow(std::function<void()> onTap) : DeskHoverable(0, nullptr)
    {
        // Rows that cannot be ticked pass an empty function, and no tap handler is set for them.
        if (onTap)
            setOnTap(std::move(onTap));
        setMinimumHeight(52);
    }
};

// The returned area becomes the owner of `inner`. Both callers give `inner` its layout before they
// hand it over.
QWidget* scrolling(QWidget* inner)
{
    auto* scroll = new QScrollArea;
    scroll->setWidget(inner);
    // Lets the list take the width of the sheet; otherwise it would keep its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget(), which turns background filling on for the widget it
    // receives. Set earlier, it would be undone and the list would paint over the sheet's
    // background.
    inner->setAutoFillBackground(false);
    return scroll;
}
} // namespace

// A global category's look is found by its English name, whatever language the app is in. If that
// name has no look, the accent colour and generic glyph are used, and still no photo, because the
// photo branch goes by isGlobal and not by whether a look was found.
CategoryVisual budgetCategoryVisual(const TransactionCategory& category)
{
    CategoryVisual visual;
    std::optional<CategoryVisual> global;
    if (category.isGlobal)
        global = globalCategoryVisual(category.value.value(QStringLiteral("en")));
    visual.color = global ? global->color : kAccent;
    visual.icon = global ? global->icon : QStringLiteral("category");
    if (global)
        visual.logoAsset = global->logoAsset;
    // The photo and the id are filled in for custom categories only.
    if (!category.isGlobal) {
        visual.photoUrl = categoryPhotoUrlFor(category);
        visual.categoryId = category.id;
    }
    return visual;
}

BudgetWalletPicker::BudgetWalletPicker(QList<Wallet> offered, QList<qint64> selected, QWidget* parent)
    : QWidget(parent), m_offered(std::move(offered)), m_draft(std::move(selected))
{
    setObjectName(QStringLiteral("budgetWalletPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    column->addWidget(
        new DeskLabel(BudgetTexts::text(QStringLiteral("select_wallet")), DeskTextStyle(18, 700)));
    auto* hint =
        new DeskLabel(BudgetTexts::text(QStringLiteral("tick_every_wallet_you_pay_this_expense_with")),
                      DeskTextStyle(13, 400, DeskTextTone::muted));
    hint->setAlignment(Qt::AlignHCenter);
    hint->setWrap(true);
    column->addWidget(hint);
    auto* list = new QWidget;
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    // Several wallets: Space ticks one, Enter confirms once one is ticked.
    DeskKeyboard::markChoiceList(list, m_offered.size() > kShortList, true);
    column->addWidget(scrolling(list), 1);
    // Made without a label or a handler: render() sets both, so the button must exist before the
    // render() call that ends this constructor.
    m_confirm = new DeskButton({.primary = true});
    m_confirm->setMinimumHeight(52);
    DeskKeyboard::markMainAction(m_confirm);
    column->addWidget(m_confirm);
    render();
}

// The lock follows the first id of the draft. With wallet 7 (MGA) ticked it is MGA; once 7 is
// unticked the draft is empty, there is no lock and wallets of other currencies can be ticked
// again.
std::optional<QString> BudgetWalletPicker::lockCurrency() const
{
    if (m_draft.isEmpty())
        return std::nullopt;
    for (const Wallet& w : m_offered) {
        if (w.id == m_draft.first())
            return w.devise;
    }
    return std::nullopt;
}

bool BudgetWalletPicker::isEnabled(qint64 walletId) const
{
    const auto lock = lockCurrency();
    for (const Wallet& w : m_offered) {
        // Without a lock each offered wallet is enabled. A ticked wallet of the lock's currency
        // stays enabled too, so it can be unticked.
        if (w.id == walletId)
            return !lock || w.devise == *lock;
    }
    // An id that is not among the offered wallets counts as disabled, which also makes toggle()
    // ignore it.
    return false;
}

QString BudgetWalletPicker::subtitle(qint64 walletId) const
{
    const auto lock = lockCurrency();
    for (const Wallet& w : m_offered) {
        if (w.id != walletId)
            continue;
        // A wallet shut out by the lock shows the reason in place of its balance.
        if (lock && w.devise != *lock)
            return BudgetTexts::pair(QStringLiteral("Autre devise ("), QStringLiteral("Other currency (")) +
                   w.devise + u')';
        // Read at each render and not listened to, so a change of this setting shows at the next
        // toggle.
        const bool hidden = ProviderContainer::current().read(hideAmountsProvider);
        return maskAmount(formatZelkAmount(w.devise, w.montant), hidden) + u' ' + w.devise;
    }
    return {};
}

QString BudgetWalletPicker::confirmLabel() const
{
    // The number appears from two wallets on: one ticked gives the plain text, three give "Confirm
    // (3 wallets)".
    if (m_draft.size() <= 1)
        return BudgetTexts::text(QStringLiteral("confirm"));
    return BudgetTexts::pair(QStringLiteral("Valider (%1 portefeuilles)"),
                             QStringLiteral("Confirm (%1 wallets)"))
        .arg(m_draft.size());
}

void BudgetWalletPicker::toggle(qint64 walletId)
{
    // Checked here as well as in render(), since this method is public and can be called without a
    // row.
    if (!isEnabled(walletId))
        return;
    if (m_draft.contains(walletId))
        m_draft.removeAll(walletId);
    else
        m_draft.append(walletId);
    render();
}

void BudgetWalletPicker::confirm()
{
    if (m_draft.isEmpty())
        return;
    QList<qint64> chosen;
    // The draft is the outer loop so that the answer keeps ticking order: with 4 and 9 offered and
    // 9 ticked before 4, the result is 9, 4.
    for (qint64 id : m_draft) {
        for (const Wallet& w : m_offered) {
            if (w.id == id)
                chosen.append(id);
        }
    }
    // The value travels as a QList<qint64>, and the code that opened the sheet must read it back
    // as that type. Without a navigator nothing happens.
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop(QVariant::fromValue(chosen));
}

void BudgetWalletPicker::render()
{
    // The rows are rebuilt whole because one tick can change the lock, and with it the state and
    // subtitle of other rows.
    clearLayout(m_rows);
    for (const Wallet& w : m_offered) {
        const bool ticked = m_draft.contains(w.id);
        const bool enabled = isEnabled(w.id);
        // The id is captured by value, as `w` ends with the loop step.
        auto* row = new PickerRow(enabled ? std::function<void()>([this, id = w.id] { toggle(id); })
                                          : std::function<void()>());
        row->setObjectName(QStringLiteral("walletRow%1").arg(w.id));
        row->setEnabled(enabled);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(6, 4, 6, 4);
        line->setSpacing(12);
        auto* tile = new QWidget;
        tile->setFixedSize(56, 40);
        auto* tileLine = new QHBoxLayout(tile);
        tileLine->setContentsMargins(0, 0, 0, 0);
        tileLine->addWidget(new WalletIcon(w.iconKey(), 20, ticked ? kAccent : kGrey), 0, Qt::AlignCenter);
        line->addWidget(tile);
        auto* texts = new QWidget;
        auto* column = new QVBoxLayout(texts);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(
            new DeskLabel(w.name, DeskTextStyle(14, 600, DeskTextTone::text, ticked ? kAccent : QColor())));
        column->addWidget(new DeskLabel(subtitle(w.id), DeskTextStyle(12, 400, DeskTextTone::muted)));
        line->addWidget(texts, 1);
        auto* mark =
            new DeskGlyph(ticked ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked"),
                          22, ticked ? DeskTextTone::accent : DeskTextTone::muted);
        line->addWidget(mark);
        if (!enabled)
            row->setWindowOpacity(0.5);
        m_rows->addWidget(row);
        // Comes after addWidget(), which gives the row its parent. Shown before that, the row
        // would open as a window of its own.
        row->show();
    }
    // Takes up the spare height, so that a short list stays at the top.
    m_rows->addStretch();
    m_confirm->setLabel(confirmLabel());
    // An empty handler goes to the button while nothing is ticked; confirm() makes the same check
    // for direct calls.
    m_confirm->setOnPressed(canConfirm() ? std::function<void()>([this] { confirm(); })
                                         : std::function<void()>());
}

BudgetCategoryPicker::BudgetCategoryPicker(QList<TransactionCategory> categories,
                                           std::optional<qint64> selected, QWidget* parent)
    : QWidget(parent), m_categories(std::move(categories))
{
    setObjectName(QStringLiteral("budgetCategoryPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    column->addWidget(
        new DeskLabel(BudgetTexts::text(QStringLiteral("choose_category")), DeskTextStyle(18, 700)));
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    // The sheet opens on the chosen category, else the first; the arrows and letters move.
    DeskKeyboard::markChoiceList(list, m_categories.size() > kShortList);
    // One name per category in the same order, so the index `i` fits both lists.
    const QStringList shown = names();
    for (int i = 0; i < m_categories.size(); ++i) {
        const TransactionCategory& c = m_categories.at(i);
        const CategoryVisual visual = budgetCategoryVisual(c);
        const bool isSelected = selected && *selected == c.id;
        // The row keeps an index, not an id. It stays right because m_categories is not changed
        // after construction.
        auto* row = new PickerRow([this, i] { pick(i); });
        DeskKeyboard::markSelectedChoice(row, isSelected);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(6, 4, 6, 4);
        line->setSpacing(12);
        line->addWidget(new CategoryIcon({.visual = visual, .size = 40, .glyphSize = 26, .radius = 10}));
        line->addWidget(new DeskLabel(shown.at(i), DeskTextStyle(14, 600, DeskTextTone::text,
                                                                 isSelected ? visual.color : QColor())),
                        1);
        if (isSelected) {
            auto* mark = new DeskGlyph(QStringLiteral("check_circle"), 22, DeskTextTone::accent);
            mark->setColor(visual.color);
            line->addWidget(mark);
        }
        rows->addWidget(row);
    }
    rows->addStretch();
    column->addWidget(scrolling(list), 1);
}

QStringList BudgetCategoryPicker::names() const
{
    const QString code = BudgetTexts::languageCode();
    QStringList out;
    for (const TransactionCategory& c : m_categories) {
        // A missing translation falls back to French; the name stays empty if that is missing too,
        // so that the list keeps its length.
        QString name = c.value.value(code);
        if (name.isEmpty())
            name = c.value.value(QStringLiteral("fr"));
        out.append(name);
    }
    return out;
}

void BudgetCategoryPicker::pick(int index)
{
    if (index < 0 || index >= m_categories.size())
        return;
    // The answer is a single qint64, where the wallet picker gives a list.
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop(QVariant::fromValue(m_categories.at(index).id));
}
