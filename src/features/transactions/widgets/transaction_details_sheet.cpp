/*
 * Turns one transaction into a scrolling card between a fixed header and an action bar, and runs
 * that card as a sheet whose result picks the callback to call. The constructor builds the rows
 * once from the spec but leaves the amounts blank; showAmounts fills them, and runs again when the
 * hide-amounts setting or the palette changes. Headline, sign and colour are worked out on demand
 * from the spec. A place known only by its id arrives later through loadPlace, in a slot kept for
 * it. The buttons pop an Action number, which runDetailsSheet awaits.
 */
#include "features/transactions/widgets/transaction_details_sheet.h"

#include "core/localization/text_tables.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/utils/date_pattern.h"
#include "core/utils/format_zelk_amount.h"
#include "features/transactions/services/transaction_place_lookup.h"
#include "features/transactions/utils/category_visuals.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/kit/hairline.h"
#include "ui/kit/wallet_badge.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/amount_text.h"
#include "ui/widgets/category_glyph.h"
#include "ui/widgets/category_icon.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The typographic minus, U+2212, rather than the keyboard's hyphen.
const QString kMinus = QString(QChar(0x2212));
const QColor kBlue(0xFF3B82F6);
const QColor kRed(0xFFEF4444);

// A rounded box with a faint fill and a thin border.
class SoftBox : public QWidget {
  public:
    explicit SoftBox(QWidget* parent = nullptr) : QWidget(parent)
    {
        // Leaves the corners outside the rounded path unpainted, so the parent shows through them.
        setAttribute(Qt::WA_TranslucentBackground);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        QPainterPath path;
        // A one pixel pen is centred on its path, so the half pixel inset keeps the border sharp
        // and inside the widget: at a width of 100 the path runs from 0.5 to 99.5 and the stroke
        // covers 0 to 100.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        painter.fillPath(path, dark ? QColor(255, 255, 255, 10) : QColor(0, 0, 0, 6));
        painter.setPen(QPen(DeskPalette::hairline(dark), 1));
        painter.drawPath(path);
    }
};

// The wallet's type icon among the app's assets, else its initial, in a
// 20 px rounded square.
QWidget* walletIcon(const Wallet& wallet)
{
    const QString icon = wallet.category && wallet.category->icon ? *wallet.category->icon : QString();
    auto* badge = new WalletBadge(wallet.name, icon);
    badge->setObjectName(QStringLiteral("walletIcon"));
    return badge;
}

// One builder shared by all sheets. As a static inside the function it is created at the first
// call, so it can be set during start-up whatever the order of other static objects.
TransactionDetailsSheet::PlaceMapBuilder& placeMapSlot()
{
    static TransactionDetailsSheet::PlaceMapBuilder builder;
    return builder;
}

// As tall as its content asks, so the sheet grows with it up to its cap and
// scrolls beyond.
class FittingScroll : public QScrollArea {
  public:
    QSize sizeHint() const override
    {
        // QScrollArea's own hint is capped at a size taken from the font height, which would cut a
        // long card short; this one passes on the full height of the content plus the frame above
        // and below.
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return {content.width(), content.height() + 2 * frameWidth()};
    }
};

// Puts the label at the left and the value at the right, with `leading` (may be null) forced to 20
// by 20 just before the value. The row has no parent until the caller adds it to a layout.
// `valueOut` hands back the value's label for a text that is filled in later, as the fee is.
QWidget* detailRow(const QString& label, const QString& value, QWidget* leading,
                   DeskLabel** valueOut = nullptr)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("detailRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(8);
    line->addWidget(new DeskLabel(label, DeskTextStyle(14, 400, DeskTextTone::muted)));
    line->addStretch(1);
    if (leading) {
        leading->setFixedSize(20, 20);
        line->addWidget(leading);
    }
    auto* shown = new DeskLabel(value, DeskTextStyle(14, 700));
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shown->setMaximumWidth(300);
    line->addWidget(shown);
    if (valueOut)
        *valueOut = shown;
    return row;
}

// Stacks the value under its label and lets it wrap, for text too long to share a line with the
// label as in detailRow.
QWidget* noteRow(const QString& label, const QString& value)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("noteRow"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(4);
    column->addWidget(new DeskLabel(label, DeskTextStyle(14, 400, DeskTextTone::muted)));
    auto* text = new DeskLabel(value, DeskTextStyle(14, 700));
    text->setWrap(true);
    column->addWidget(text);
    return row;
}

// A transaction without a wallet, or whose wallet has an empty devise, counts as MGA, so the
// figures are never shown without a currency.
QString currencyOf(const Transaction& transaction)
{
    if (transaction.wallet && !transaction.wallet->devise.isEmpty())
        return transaction.wallet->devise;
    return QStringLiteral("MGA");
}
} // namespace

// Only the exact code "fr" selects French; any other code takes the other branch of the text
// table.
QString TransactionDetailsSheet::text(const char* key) const
{
    return zelkText(isFrench(), QString::fromLatin1(key));
}

bool TransactionDetailsSheet::isTransfer() const
{
    return m_spec.transaction.type && m_spec.transaction.type->isTransfer;
}

// A transfer whose isFeeInternal is missing counts as external, since the absent flag reads as
// false.
bool TransactionDetailsSheet::isInternalTransfer() const
{
    return isTransfer() && m_spec.transaction.isFeeInternal.value_or(false);
}

// Also true for a transaction that is no transfer but has isFeeExternal set. With both flags set
// on a transfer this and isInternalTransfer are true together, so callers must test the internal
// case first, as sign, kindTitle and the constructor do.
bool TransactionDetailsSheet::isExternalTransfer() const
{
    return (isTransfer() && !m_spec.transaction.isFeeInternal.value_or(false)) ||
           m_spec.transaction.isFeeExternal.value_or(false);
}

// Money that stays between own wallets gets no sign. External transfers, expenses and transactions
// without a category get the minus; the plus is left for a category of any other type.
QString TransactionDetailsSheet::sign() const
{
    if (isInternalTransfer())
        return {};
    const Transaction& t = m_spec.transaction;
    const bool outgoing = t.isFeeExternal.value_or(false) || !t.categorie || t.categorie->type == u"expense";
    return isExternalTransfer() || outgoing ? kMinus : QStringLiteral("+");
}

// The first case that fits wins, so a transfer is named as a transfer even when it has a category;
// the fixed word is used when there is no category either.
QString TransactionDetailsSheet::kindTitle() const
{
    if (isInternalTransfer())
        return text("internal_transfer_2");
    if (isExternalTransfer())
        return text("external_transfer_2");
    if (m_spec.transaction.categorie)
        return m_spec.transaction.categorie->getName(m_spec.languageCode);
    return QStringLiteral("Transaction");
}

// Trimmed, so a note made only of spaces counts as none in the headline and in the length test for
// the note row.
QString TransactionDetailsSheet::note() const
{
    return m_spec.transaction.description.value_or(QString()).trimmed();
}

// Takes effect for place cards built afterwards; a card already on screen keeps what it has. An
// empty builder turns the map off.
void TransactionDetailsSheet::setPlaceMapBuilder(PlaceMapBuilder builder)
{
    placeMapSlot() = std::move(builder);
}

// The user's own words come first: a note "Rent" in a category "Housing" gives the headline "Rent"
// with the subtitle "Housing", while without the note "Housing" moves up and the subtitle is
// empty.
QString TransactionDetailsSheet::headline() const
{
    return note().isEmpty() ? kindTitle() : note();
}

// Comparing the texts, rather than asking whether there is a note, also avoids showing the same
// words twice when the note equals the kind's title.
QString TransactionDetailsSheet::subtitle() const
{
    return headline() == kindTitle() ? QString() : kindTitle();
}

QString TransactionDetailsSheet::currency() const
{
    return currencyOf(m_spec.transaction);
}

QString TransactionDetailsSheet::zelkAmount(double amount, const QString& currency)
{
    return formatZelkAmount(currency, amount);
}

// The mask stands alone, without the sign. Otherwise the sign goes before the formatted figures:
// an expense of 1500 without a formatter reads "−1500".
QString TransactionDetailsSheet::amountText() const
{
    if (m_hidden)
        return kAmountMask;
    const QString figures = m_spec.formatAmount ? m_spec.formatAmount(m_spec.transaction.montant, currency())
                                                : QString::number(m_spec.transaction.montant);
    return sign() + figures;
}

// Only a plus is green, in a lighter shade on the dark theme; outgoing amounts and internal
// transfers share the normal text colour.
QColor TransactionDetailsSheet::amountColor(bool dark) const
{
    if (sign() == u"+")
        return dark ? QColor(0xFF4ADE80) : QColor(0xFF15803D);
    return DeskPalette::text(dark);
}

// The pattern comes from the text table and the day and month names from the locale. French writes
// those names in lower case, hence the capital put on the first letter afterwards.
QString TransactionDetailsSheet::dateLine() const
{
    const QLocale locale(isFrench() ? QLocale::French : QLocale::English,
                         isFrench() ? QLocale::France : QLocale::UnitedStates);
    return capitalizeFirst(
        formatDateTimePattern(m_spec.transaction.dateTransaction, text("eeee_d_mmmm_y_at_hh_mm"), locale));
}

// A plain copy of the rows on screen, kept in step by hand: the constructor appends here beside
// each addRow, and showAmounts updates the fee's entry.
QList<std::pair<QString, QString>> TransactionDetailsSheet::detailRows() const
{
    return m_rows;
}

TransactionDetailsSheet::TransactionDetailsSheet(Spec spec, QWidget* parent)
    : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("transactionDetailsSheet"));
    const Transaction& t = m_spec.transaction;
    ProviderContainer& container = ProviderContainer::current();
    // The starting state only; the listener set at the end of the constructor carries later
    // changes.
    m_hidden = container.read(hideAmountsProvider);

    CategoryVisual visual = categoryVisualFor(t.categorie, t.description);
    // For transfers the direction matters more than the category, so its icon and colour are
    // replaced: a blue swap for internal, a red send for external.
    if (isInternalTransfer() || isExternalTransfer()) {
        visual = CategoryVisual();
        visual.icon = isInternalTransfer() ? QStringLiteral("swap_horiz") : QStringLiteral("send");
        visual.color = isInternalTransfer() ? kBlue : kRed;
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 12, 14);
    header->setSpacing(12);
    header->addWidget(new CategoryIcon({.visual = visual, .size = 40, .glyphSize = 20}));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* headlineLabel = new DeskLabel(headline(), DeskTextStyle(17, 700));
    headlineLabel->setObjectName(QStringLiteral("headline"));
    titles->addWidget(headlineLabel);
    if (!subtitle().isEmpty()) {
        auto* sub = new DeskLabel(subtitle(), DeskTextStyle(13, 400, DeskTextTone::muted));
        sub->setObjectName(QStringLiteral("subtitle"));
        titles->addWidget(sub);
    }
    header->addLayout(titles, 1);
    auto* close = new DeskPlainIconButton(QStringLiteral("close"), 20, 36);
    close->setToolTip(text("close_2"));
    close->setAccessibleName(text("close_2"));
    m_close = close;
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(new Hairline);

    // Body.
    auto* body = new QWidget;
    body->setAttribute(Qt::WA_TranslucentBackground);
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(20, 18, 20, 18);
    content->setSpacing(12);
    auto* amountLine = new QHBoxLayout;
    amountLine->setSpacing(0);
    // Both labels start empty and get text, colour and accessible name from showAmounts at the end
    // of the constructor.
    m_amount = new DeskLabel(QString(), DeskTextStyle(30, 800));
    m_amount->setObjectName(QStringLiteral("amount"));
    m_currency = new DeskLabel(QString(), DeskTextStyle(16, 700));
    m_currency->setObjectName(QStringLiteral("currency"));
    amountLine->addWidget(m_amount, 0, Qt::AlignBaseline);
    amountLine->addWidget(m_currency, 0, Qt::AlignBottom);
    amountLine->addStretch(1);
    content->addLayout(amountLine);
    auto* date = new DeskLabel(dateLine(), DeskTextStyle(14, 400, DeskTextTone::muted));
    date->setObjectName(QStringLiteral("dateLine"));
    content->addWidget(date);

    auto* box = new SoftBox;
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 2, 0, 2);
    rows->setSpacing(0);
    // Puts a hairline before every row but the first, so optional rows can come or go without
    // leaving a line at either end: three rows get two hairlines.
    const auto addRow = [&](QWidget* row) {
        if (rows->count() > 0)
            rows->addWidget(new Hairline(Qt::Horizontal, 14));
        rows->addWidget(row);
    };
    auto* categoryGlyph = new CategoryGlyph(visual, 16);
    addRow(detailRow(text("category_2"), kindTitle(),
                     new CategoryIcon({.visual = visual, .size = 20, .child = categoryGlyph})));
    m_rows.append({text("category_2"), kindTitle()});
    if (t.wallet) {
        const QString label = isTransfer() ? text("from") : text("wallet_2");
        addRow(detailRow(label, t.wallet->name, walletIcon(*t.wallet)));
        m_rows.append({label, t.wallet->name});
    }
    if (isTransfer() && t.walletReceiver) {
        addRow(detailRow(text("to"), t.walletReceiver->name, walletIcon(*t.walletReceiver)));
        m_rows.append({text("to"), t.walletReceiver->name});
    }
    // A missing, zero or negative fee gets no row and leaves m_feeValue null, which is how
    // showAmounts knows there is nothing to fill.
    if (t.fee && *t.fee > 0) {
        addRow(detailRow(text("fee_2"), QString(), nullptr, &m_feeValue));
        m_feeValue->setObjectName(QStringLiteral("feeValue"));
        m_rows.append({text("fee_2"), QString()});
    }
    if (t.recurringId) {
        auto* repeat = new DeskGlyph(QStringLiteral("repeat"), 16, DeskTextTone::muted, 20);
        addRow(detailRow(text("recurring"), text("yes"), repeat));
        m_rows.append({text("recurring"), text("yes")});
    }
    // A short note is already readable in full as the headline, so only a longer one gets a row of
    // its own: 28 characters stay in the headline alone, 29 appear in both.
    if (note().size() > 28) {
        addRow(noteRow(text("note"), note()));
        m_rows.append({text("note"), note()});
    }
    content->addWidget(box);

    // The place's card goes here; a record that carries only the place's id
    // gets it once the place is found.
    m_placeSlot = new QVBoxLayout;
    m_placeSlot->setContentsMargins(0, 0, 0, 0);
    content->addLayout(m_placeSlot);
    // A place carried by the record is shown at once. With only an id the lookup runs detached and
    // the constructor does not wait for it; the slot, already in the layout, keeps the card above
    // the attachments however late it comes.
    if (t.place)
        showPlace(*t.place);
    else if (t.placeId)
        startDetached(loadPlace());
    // A negative id gets no attachments block, and attachments() then returns null.
    if (t.id >= 0) {
        m_attachments = new TransactionAttachmentsManager(
            {.transaction = t, .framed = true, .backend = m_spec.attachments});
        content->addWidget(m_attachments);
    }
    // Takes up the spare height when the view is taller than the content, so the blocks stay
    // together at the top.
    content->addStretch(1);

    auto* scroll = new FittingScroll;
    scroll->setObjectName(QStringLiteral("detailsBody"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(body);
    // Must come after setWidget, which switches automatic filling on for the widget it is given;
    // set earlier, it would be undone and the body would paint over the sheet's background.
    body->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    column->addWidget(new Hairline);

    // Action bar.
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(16, 12, 16, 14);
    actions->setSpacing(10);
    auto* remove =
        new DeskButton({.label = text("delete_2"), .icon = QStringLiteral("delete_outline"), .danger = true});
    remove->setObjectName(QStringLiteral("deleteButton"));
    m_delete = remove;
    actions->addWidget(remove);
    actions->addStretch(1);
    auto* closeButton = new DeskButton({.label = text("close_2")});
    closeButton->setObjectName(QStringLiteral("closeButton"));
    actions->addWidget(closeButton);
    auto* edit = new DeskButton({.label = text("edit_2"), .icon = QStringLiteral("edit"), .primary = true});
    edit->setObjectName(QStringLiteral("editButton"));
    // The sheet opens with the focus on editing, never on deleting.
    DeskKeyboard::markMainAction(edit);
    m_edit = edit;
    actions->addWidget(edit);
    column->addLayout(actions);

    // The navigator is looked up at the press, because a sheet made by runDetailsSheet has no
    // parent yet while it is being built. The action travels as an int, the type showZelkSheet is
    // asked for there; closing without an action passes no value.
    const auto closeWith = [this](std::optional<Action> action) {
        if (PageNavigator* navigator = PageNavigator::of(this)) {
            if (action)
                navigator->pop(QVariant::fromValue(int(*action)));
            else
                navigator->maybePop();
        }
    };
    connect(close, &QAbstractButton::clicked, this, [closeWith] { closeWith(std::nullopt); });
    closeButton->setOnPressed([closeWith] { closeWith(std::nullopt); });
    edit->setOnPressed([closeWith] { closeWith(Action::edit); });
    remove->setOnPressed([closeWith] { closeWith(Action::remove); });

    // Comes last because it writes to the amount, currency and fee labels, which must all exist by
    // now.
    showAmounts(m_hidden);
    m_hideAmounts = container.listen(hideAmountsProvider, [this](bool, bool hidden) { showAmounts(hidden); });
}

// Used both by the constructor and by loadPlace. Setting m_place at the end marks the slot as
// taken, so a lookup that finishes later adds no second card.
void TransactionDetailsSheet::showPlace(const Place& place)
{
    auto* card = new SoftBox;
    card->setObjectName(QStringLiteral("placeCard"));
    auto* placeColumn = new QVBoxLayout(card);
    placeColumn->setContentsMargins(14, 12, 14, 14);
    placeColumn->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(new DeskGlyph(QStringLiteral("place"), 16, DeskTextTone::muted, 18));
    top->addWidget(new DeskLabel(text("place_label"), DeskTextStyle(12, 600, DeskTextTone::muted)), 1);
    placeColumn->addLayout(top);
    auto* name = new DeskLabel(place.name, DeskTextStyle(15, 700));
    name->setObjectName(QStringLiteral("placeName"));
    placeColumn->addWidget(name);
    // An address that is missing or blank gets no label, which would otherwise leave an empty line
    // in the card.
    if (place.address && !place.address->trimmed().isEmpty()) {
        auto* address = new DeskLabel(*place.address, DeskTextStyle(13, 400, DeskTextTone::muted));
        address->setObjectName(QStringLiteral("placeAddress"));
        address->setWrap(true);
        placeColumn->addWidget(address);
    }
    if (const PlaceMapBuilder& map = placeMapSlot())
        placeColumn->addWidget(map(place));
    m_placeSlot->addWidget(card);
    m_place = card;
}

QCoro::Task<void> TransactionDetailsSheet::loadPlace()
{
    QPointer<TransactionDetailsSheet> guard(this);
    const std::optional<Place> place = co_await TransactionPlaceLookup::placeOf(m_spec.transaction);
    // The sheet may have been closed during the lookup, so the guard is tested before any member
    // is touched. A place that was not found leaves the slot empty.
    if (guard && place && !m_place)
        showPlace(*place);
}

// Writes every text that depends on the hidden state or the theme. It can be called any number of
// times, since it replaces texts and never adds widgets.
void TransactionDetailsSheet::showAmounts(bool hidden)
{
    // Stored first, because amountText reads the member and not the argument.
    m_hidden = hidden;
    const bool dark = AppTheme::isDark(this);
    const QColor colour = amountColor(dark);
    QColor faded = colour;
    faded.setAlphaF(0.55);
    // The currency follows the figures in smaller, lighter type.
    m_amount->setTextStyle(DeskTextStyle(30, 800, DeskTextTone::text, colour));
    m_amount->setText(amountText());
    m_amount->setAccessibleName(spokenAmount(m_amount->text(), hidden));
    m_currency->setTextStyle(DeskTextStyle(16, 700, DeskTextTone::text, faded));
    m_currency->setText(QStringLiteral("  ") + currency());
    // The label sits at the bottom of the line; five pixels beneath it lift the small type towards
    // the baseline of the large figures.
    m_currency->setContentsMargins(0, 0, 0, 5);
    // The label exists only when the constructor found a fee above zero, so the fee has a value
    // wherever it is dereferenced below. It is written without a sign.
    if (m_feeValue) {
        const QString fee =
            hidden ? kAmountMask
                   : (m_spec.formatAmount ? m_spec.formatAmount(*m_spec.transaction.fee, currency())
                                          : QString::number(*m_spec.transaction.fee));
        m_feeValue->setText(fee + u' ' + currency());
        m_feeValue->setAccessibleName(spokenAmount(m_feeValue->text(), hidden));
        // The fee's entry is found by its label, so the text used here must be the same key the
        // constructor appended.
        for (auto& row : m_rows) {
            if (row.first == text("fee_2"))
                row.second = m_feeValue->text();
        }
    }
}

namespace {
// Everything is taken by value, since the coroutine outlives the call that started it. The opener
// is held weakly and reads as null once that widget is destroyed.
QCoro::Task<void> runDetailsSheet(QPointer<QWidget> opener, TransactionDetailsSheet::Spec spec,
                                  std::function<void()> onDelete, std::function<void()> onEdit)
{
    QWidget* context = opener;
    // Read before the spec is moved into the builder below, which leaves its strings unspecified;
    // the confirmation still needs the language.
    const bool french = spec.languageCode == u"fr";
    // Arguments of a coroutine called inside co_await are named values, never
    // temporaries: this compiler destroys such temporaries twice.
    std::function<QWidget*()> builder = [spec = std::move(spec)] {
        return new TransactionDetailsSheet(spec);
    };
    const std::optional<int> action = co_await showZelkSheet<int>(std::move(builder), context);
    // No value means the sheet was closed without choosing an action, so neither callback runs.
    if (!action)
        co_return;
    if (*action == int(TransactionDetailsSheet::Action::edit)) {
        if (onEdit)
            onEdit();
        co_return;
    }
    // The opener may have gone while the sheet was up; without it there is nothing to show the
    // question over, and nothing is deleted.
    if (!opener)
        co_return;
    // Named, not braced inside the co_await: see showTransactionDetailsSheet.
    const ConfirmDialog::Spec question{
        .title = zelkText(french, QStringLiteral("delete_2")),
        .message = zelkText(french, QStringLiteral("do_you_want_to_delete_this_transaction")),
        .cancel = zelkText(french, QStringLiteral("cancel_2")),
        .confirm = zelkText(french, QStringLiteral("delete_2"))};
    const bool confirmed = co_await showConfirmDialog(opener, question);
    if (confirmed && onDelete)
        onDelete();
}

} // namespace

// showAmounts sets explicit colours, which do not follow a theme change by themselves. The test on
// m_amount covers events that arrive before the label is built.
void TransactionDetailsSheet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && m_amount)
        showAmounts(m_hidden);
    QWidget::changeEvent(event);
}

// The spec is copied from a named value: a braced one handed straight to a
// coroutine is destroyed twice by the compiler this project builds with.
QCoro::Task<void> showTransactionDetailsSheet(QWidget* context, const TransactionDetailsSheet::Spec& spec,
                                              std::function<void()> onDelete, std::function<void()> onEdit)
{
    // Not a coroutine itself: the spec is copied into the inner one's parameter during this call,
    // so the caller's object need not live until the sheet closes.
    return runDetailsSheet(context, spec, std::move(onDelete), std::move(onEdit));
}
