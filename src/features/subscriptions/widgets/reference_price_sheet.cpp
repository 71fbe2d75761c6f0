/*
 * Edits one subscription's reference price and cycle in a sheet, and offers the longer list of
 * currencies in a second, searchable one. The constructor copies the stored settings into members
 * and shows chips from a short starting list, which loadCurrencies() replaces once the server has
 * answered. chooseCurrency() and chooseCycle() change a member, then renderChips() rebuilds both
 * rows of chips from the members. Nothing is stored until runSave() has checked the amount and
 * passed price and cycle to the subscriptions notifier. Coroutines that wait check a QPointer
 * before they touch the sheet again, since it may have been closed meanwhile.
 */
#include "features/subscriptions/widgets/reference_price_sheet.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "features/subscriptions/providers/subscriptions_providers.h"
#include "features/subscriptions/utils/subscription_detection.h"
#include "features/subscriptions/utils/subscription_format.h"
#include "features/subscriptions/widgets/subscription_sheet.h"
#include "features/transactions/utils/amount_input.h"
#include "features/transactions/utils/amount_input_formatter.h"
#include "features/wallets/services/wallet_service.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_sheet_close_button.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/tile_wrap.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
const QColor kBlue{0xFF0A66C2};

QString pick(bool french, const char* fr, const char* en)
{
    // The literals contain accents and signs such as "€" and "…", so they are decoded explicitly
    // as UTF-8.
    return QString::fromUtf8(french ? fr : en);
}

// A choice pill: blue-tinted with a blue label when selected.
class Chip : public QAbstractButton {
  public:
    Chip(const QString& text, bool selected, std::function<void()> onTap, const QString& icon = {})
        : m_selected(selected), m_icon(icon)
    {
        setObjectName(QStringLiteral("choiceChip"));
        setText(text);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
    bool selected() const { return m_selected; }
    QSize sizeHint() const override
    {
        // The width is the text plus 14 px on each side, and 18 px more for an icon (16 px wide
        // and a 2 px gap). A text 40 px wide gives 68, or 86 with an icon.
        const QFontMetricsF metrics(DeskTextStyle(13, 600).font());
        const qreal icon = m_icon.isEmpty() ? 0 : 18;
        return {int(std::ceil(metrics.horizontalAdvance(text()) + 28 + icon)), 34};
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        QPainterPath path;
        // The radius is half the 34 px height from sizeHint(), which makes both ends fully round.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 17, 17);
        QColor fill = kBlue;
        fill.setAlphaF(m_selected ? 0.14 : 0.0);
        painter.fillPath(path, m_selected ? fill : (dark ? QColor(255, 255, 255, 16) : QColor(0, 0, 0, 10)));
        if (m_selected)
            painter.setPen(QPen(kBlue, 1.2));
        else
            painter.setPen(Qt::NoPen);
        painter.drawPath(path);
        const QColor ink =
            m_selected ? DeskPalette::accentText(dark) : (dark ? QColor(0xFFE5E7EB) : QColor(0xFF111827));
        qreal x = 14;
        if (!m_icon.isEmpty()) {
            MaterialIcons::paint(painter, QRectF(x, 0, 16, height()), m_icon, ink, 16);
            x += 18;
        }
        painter.setFont(DeskTextStyle(13, m_selected ? 700 : 600).font());
        painter.setPen(ink);
        // The right margin is 10 px, not the 14 that sizeHint() counts. The 4 px gained leave room
        // for the selected label, which is drawn at weight 700 but measured at 600.
        painter.drawText(QRectF(x, 0, width() - x - 10, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

  private:
    bool m_selected;
    QString m_icon;
};

DeskLabel* capsLabel(const QString& text)
{
    auto* label = new DeskLabel(text.toUpper(), DeskTextStyle(11.5, 700, DeskTextTone::muted, {}, 0.6));
    return label;
}

QCoro::Task<void> storeEdits(QString key, std::optional<ReferencePrice> price,
                             std::optional<SubscriptionCycle> cycle)
{
    // A free function with parameters taken by value: the coroutine owns its copies and the
    // notifier pointer, so it does not depend on the sheet while it waits. The price is stored
    // before the cycle, one after the other. An empty optional means that the subscription has no
    // such setting.
    const std::shared_ptr<SubscriptionsNotifier> notifier =
        ProviderContainer::current().notifier(subscriptionsProvider);
    co_await notifier->setReferencePrice(key, price);
    co_await notifier->setCycleOverride(key, cycle);
}
} // namespace

QString ReferencePriceSheet::plain(double amount)
{
    // Infinity equals its own floor, so the finite test must come first to keep it from the
    // integer cast. 5.0 gives "5", and 7.5 goes on to the two-decimal form, "7.50".
    if (std::isfinite(amount) && amount == std::floor(amount))
        return QString::number(qint64(amount));
    return QString::number(amount, 'f', 2);
}

ReferencePriceSheet::ReferencePriceSheet(DetectedSubscription subscription, QWidget* parent)
    : QWidget(parent), m_subscription(std::move(subscription))
{
    setObjectName(QStringLiteral("referencePriceSheet"));
    const bool french = language() == u"fr";
    const std::optional<ReferencePrice>& price = m_subscription.referencePrice;
    // Without a stored price, the sheet proposes a currency that differs from that of the
    // payments, since a rate only makes sense between two currencies: USD for payments in EUR, EUR
    // for payments in MGA.
    if (price)
        m_currency = price->currency;
    else
        m_currency = m_subscription.devise == u"EUR" ? QStringLiteral("USD") : QStringLiteral("EUR");
    // m_cycle holds only a cycle the user has set. Left empty, it means automatic, and
    // renderChips() then selects the "Auto" chip.
    if (m_subscription.cycleOverridden)
        m_cycle = m_subscription.cycle;

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* amountPanel = new QWidget;
    amountPanel->setObjectName(QStringLiteral("amountPanel"));
    amountPanel->setAttribute(Qt::WA_StyledBackground);
    amountPanel->setStyleSheet(
        QStringLiteral("#amountPanel{background: rgba(127,127,127,0.10); border-radius: 18px;}"));
    auto* amountRow = new QHBoxLayout(amountPanel);
    amountRow->setContentsMargins(16, 10, 16, 10);
    m_amount = new QLineEdit;
    m_amount->setObjectName(QStringLiteral("referenceAmount"));
    m_amount->setPlaceholderText(QStringLiteral("5.99"));
    m_amount->setFont(DeskTextStyle(30, 800).font());
    m_amount->setFrame(false);
    m_amount->setStyleSheet(QStringLiteral("QLineEdit{background: transparent; border: none;}"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Lets through digits, spaces, dots and commas, so both "5.99" and "5,99" can be typed but a
    // sign or a letter cannot. This limits the characters only; runSave() decides whether the text
    // is a valid amount.
    m_amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\d\\s.,]*")), m_amount));
    if (price)
        m_amount->setText(plain(price->amount));
    // textEdited fires for the user's edits but not for setText(), so writing the formatted text
    // back below does not call this handler again.
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString& text) {
        const TextEditingValue after = TextEditingValue::withCaret(text, m_amount->cursorPosition());
        const TextEditingValue formatted = AmountInputFormatter().formatEditUpdate({}, after);
        if (formatted.text == text)
            return;
        // setText() moves the caret to the end, so the formatter's position is applied afterwards,
        // limited to the length of the new text.
        m_amount->setText(formatted.text);
        m_amount->setCursorPosition(std::clamp(formatted.selectionEnd, 0, int(formatted.text.size())));
    });
    amountRow->addWidget(m_amount, 1);
    m_currencyLabel = new DeskLabel(m_currency, DeskTextStyle(18, 700, DeskTextTone::muted));
    m_currencyLabel->setObjectName(QStringLiteral("amountCurrency"));
    amountRow->addWidget(m_currencyLabel);
    column->addWidget(amountPanel);

    column->addSpacing(4);
    column->addWidget(capsLabel(pick(french, "Devise du prix", "Price currency")));
    m_currencyChips = new TileWrap(8);
    m_currencyChips->setObjectName(QStringLiteral("currencyChips"));
    column->addWidget(m_currencyChips);
    // Created once and kept; renderChips() shows or hides it as the currency changes.
    m_sameCurrency = new DeskLabel(pick(french, "Même devise que vos paiements : aucun taux à calculer.",
                                        "Same currency as your payments: no rate to compute."),
                                   DeskTextStyle(12.5, 400, DeskTextTone::muted));
    m_sameCurrency->setObjectName(QStringLiteral("sameCurrencyNote"));
    m_sameCurrency->setWrap(true);
    column->addWidget(m_sameCurrency);

    column->addSpacing(4);
    column->addWidget(capsLabel(pick(french, "Rythme", "Cycle")));
    m_cycleChips = new TileWrap(8);
    m_cycleChips->setObjectName(QStringLiteral("cycleChips"));
    column->addWidget(m_cycleChips);

    auto* footer = new QWidget;
    auto* buttons = new QVBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    m_save = new DeskButton({.label = pick(french, "Enregistrer", "Save"), .primary = true});
    m_save->setObjectName(QStringLiteral("saveReferencePrice"));
    m_save->setOnPressed([this] { save(false); });
    m_save->setMinimumHeight(40);
    buttons->addWidget(m_save);
    // The button exists only when the subscription had a stored price or cycle at opening.
    // Otherwise m_reset stays null, which showsReset() reports and runSave() must allow for.
    if (price || m_subscription.cycleOverridden) {
        m_reset =
            new DeskButton({.label = pick(french, "Tout réinitialiser", "Reset everything"), .danger = true});
        m_reset->setObjectName(QStringLiteral("resetReferencePrice"));
        m_reset->setOnPressed([this] { save(true); });
        buttons->addWidget(m_reset);
    }

    frameSubscriptionSheet(
        this,
        {.title = pick(french, "Prix de référence", "Reference price"),
         .subtitle = pick(french,
                          "Le prix affiché par le service (ex. 5,99 € pour Spotify). Zelk en déduit le taux "
                          "réellement payé par votre carte à chaque paiement.",
                          "The price listed by the service (e.g. €5.99 for Spotify). Zelk works out the rate "
                          "your card actually paid on each payment."),
         .body = body,
         .footer = footer});

    // Needs the label, both chip containers and the note created above. It shows the starting
    // currencies at once, so the sheet is usable before the server answers.
    renderChips();
    if (!price)
        m_amount->setFocus();
    // Comes last because loadCurrencies() ends in renderChips(), which needs the finished sheet.
    startDetached(loadCurrencies());
}

QCoro::Task<void> ReferencePriceSheet::show(QWidget* context, DetectedSubscription subscription)
{
    // The builder keeps its own copy of the subscription, so it does not rely on the caller's
    // object.
    std::function<QWidget*()> builder = [subscription] { return new ReferencePriceSheet(subscription); };
    co_await showSubscriptionSheet(std::move(builder), context);
}

QString ReferencePriceSheet::language() const
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

QCoro::Task<void> ReferencePriceSheet::loadCurrencies()
{
    // Taken before the wait: if the sheet is destroyed during the request, the pointer becomes
    // null and the coroutine ends without using its members.
    QPointer<ReferencePriceSheet> guard(this);
    QList<WalletDevise> devises;
    try {
        WalletService service;
        devises = co_await service.getDevises();
    } catch (...) {
        co_return; // the starting list stays
    }
    if (!guard)
        co_return;
    // Codes are trimmed, and blank or repeated ones dropped, so that no currency is offered twice.
    QStringList server;
    for (const WalletDevise& devise : devises) {
        const QString code = devise.symbole.trimmed();
        if (!code.isEmpty() && !server.contains(code))
            server.append(code);
    }
    // An empty answer is treated like a failed request: the starting list stays, so there is still
    // something to choose.
    if (server.isEmpty())
        co_return;
    // The three starting currencies come first in this fixed order, if the server has them; the
    // others follow in the server's order.
    QStringList list;
    for (const QString& code : {QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("MGA")}) {
        if (server.contains(code))
            list.append(code);
    }
    for (const QString& code : server) {
        if (!list.contains(code))
            list.append(code);
    }
    // The selected currency must stay in the list even if the server does not know it. With GBP,
    // MGA and EUR from the server and USD selected, the list becomes USD, EUR, MGA, GBP.
    if (!list.contains(m_currency))
        list.prepend(m_currency);
    m_currencies = list;
    renderChips();
}

// Rebuilds every chip from m_currency, m_currencies and m_cycle. A Chip's selection is fixed when
// it is constructed, so a new choice needs new chips. Any change to those members must be followed
// by a call to this method to be seen.
void ReferencePriceSheet::renderChips()
{
    const bool french = language() == u"fr";
    m_currencyLabel->setText(m_currency);
    QList<QWidget*> currencyTiles;
    // The quick chips follow the order of kQuickCurrencies, not that of m_currencies, and a code
    // missing from m_currencies gets none.
    for (const QString& code : kQuickCurrencies) {
        if (m_currencies.contains(code))
            currencyTiles.append(new Chip(code, code == m_currency, [this, code] { chooseCurrency(code); }));
    }
    // A selected currency outside the quick ones gets a chip of its own, or the row would show no
    // selection. With JPY selected, a JPY chip follows the quick chips.
    if (!kQuickCurrencies.contains(m_currency)) {
        const QString code = m_currency;
        currencyTiles.append(new Chip(code, true, [this, code] { chooseCurrency(code); }));
    }
    // The chip that opens the search appears only if the list has a code beyond the quick ones.
    // With the starting EUR, USD and MGA it is absent.
    const bool others = std::any_of(m_currencies.begin(), m_currencies.end(),
                                    [](const QString& code) { return !kQuickCurrencies.contains(code); });
    if (others) {
        auto* other = new Chip(
            pick(french, "Autre…", "Other…"), false, [this] { pickOtherCurrency(); },
            QStringLiteral("search"));
        other->setObjectName(QStringLiteral("otherCurrencyChip"));
        currencyTiles.append(other);
    }
    m_currencyChips->setTiles(currencyTiles);
    m_sameCurrency->setVisible(m_currency == m_subscription.devise);

    // The cycle is inferred again from the payment dates because m_subscription.cycle may be the
    // user's override. The "Auto" chip thus names what the payments themselves suggest.
    QList<QDateTime> dates;
    for (const SubscriptionPayment& payment : m_subscription.payments)
        dates.append(payment.date);
    const SubscriptionCycle inferred = inferCycle(dates);
    QList<QWidget*> cycleTiles;
    cycleTiles.append(new Chip(QStringLiteral("Auto (") + cycleName(inferred, language()).toLower() + u')',
                               !m_cycle, [this] { chooseCycle(std::nullopt); }));
    // An empty m_cycle equals none of these values, so exactly one of "Auto" and the fixed cycles
    // is selected.
    for (const SubscriptionCycle cycle : SubscriptionCycles::kAll)
        cycleTiles.append(
            new Chip(cycleName(cycle, language()), m_cycle == cycle, [this, cycle] { chooseCycle(cycle); }));
    m_cycleChips->setTiles(cycleTiles);
    // The number and width of the chips may have changed, so the parent layout is told to ask for
    // the size again.
    updateGeometry();
}

void ReferencePriceSheet::chooseCurrency(const QString& code)
{
    m_currency = code;
    renderChips();
}

void ReferencePriceSheet::chooseCycle(std::optional<SubscriptionCycle> cycle)
{
    m_cycle = cycle;
    renderChips();
}

namespace {
// The cast is unchecked and relies on renderChips() putting nothing but chips into the two
// containers.
QStringList chipTexts(const TileWrap* wrap)
{
    QStringList texts;
    for (const QWidget* tile : wrap->tiles())
        texts.append(static_cast<const QAbstractButton*>(tile)->text());
    return texts;
}

// Returns the text of the first selected chip, or an empty string if there is none. Since it is
// the text as displayed, the automatic cycle comes back as "Auto (…)" with the inferred cycle's
// name, not as a cycle value.
QString selectedChip(const TileWrap* wrap)
{
    for (const QWidget* tile : wrap->tiles()) {
        const auto* chip = static_cast<const Chip*>(tile);
        if (chip->selected())
            return chip->text();
    }
    return {};
}
} // namespace

QStringList ReferencePriceSheet::currencyChips() const
{
    return chipTexts(m_currencyChips);
}

QStringList ReferencePriceSheet::cycleChips() const
{
    return chipTexts(m_cycleChips);
}

QString ReferencePriceSheet::selectedCurrencyChip() const
{
    return selectedChip(m_currencyChips);
}

QString ReferencePriceSheet::selectedCycleChip() const
{
    return selectedChip(m_cycleChips);
}

bool ReferencePriceSheet::showsSameCurrencyNote() const
{
    // Asks whether the note itself was hidden, not whether it is on screen: isVisible() would be
    // false as long as the sheet has not been shown.
    return !m_sameCurrency->isHidden();
}

bool ReferencePriceSheet::showsReset() const
{
    return m_reset != nullptr;
}

void ReferencePriceSheet::save(bool remove)
{
    // A second press while edits are being stored is ignored, so one sheet does not run two saves
    // at once.
    if (m_saving)
        return;
    startDetached(runSave(remove));
}

QCoro::Task<void> ReferencePriceSheet::runSave(bool remove)
{
    std::optional<ReferencePrice> price;
    const QString text = m_amount->text().trimmed();
    // An empty field is valid and leaves `price` empty, so saving it clears the reference price
    // but keeps the chosen cycle. A reset skips the field altogether, so invalid text cannot block
    // it.
    if (!remove && !text.isEmpty()) {
        const std::optional<double> amount = parseAmountInput(text);
        // Written as !(x > 0) so that NaN is refused along with zero and negative numbers; the
        // finite test refuses infinity. Returning here, before m_saving is set, leaves the sheet
        // open for a correction.
        if (!amount || !(*amount > 0) || !std::isfinite(*amount)) {
            ZelkSnackBar::show(this, pick(language() == u"fr", "Prix invalide", "Invalid price"),
                               ZelkSnackBar::Tone::Error);
            co_return;
        }
        price = ReferencePrice{*amount, m_currency};
    }
    // Set only once the input is accepted. The handlers are removed as well, so neither button
    // acts while the edits are being stored.
    m_saving = true;
    m_save->setOnPressed({});
    if (m_reset)
        m_reset->setOnPressed({});
    QPointer<ReferencePriceSheet> guard(this);
    // A reset passes neither a price nor a cycle, so both settings are cleared together, whatever
    // the chips show.
    const std::optional<SubscriptionCycle> cycle = remove ? std::nullopt : m_cycle;
    co_await storeEdits(m_subscription.key, price, cycle);
    // The user may have closed the sheet during the wait; there is then nothing left to close.
    if (!guard)
        co_return;
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->maybePop();
}

void ReferencePriceSheet::pickOtherCurrency()
{
    startDetached(runPickOther());
}

QCoro::Task<void> ReferencePriceSheet::runPickOther()
{
    QPointer<ReferencePriceSheet> guard(this);
    const bool french = language() == u"fr";
    // The codes and texts are copied into the builder, so the search sheet works from the list as
    // it was on opening, even if loadCurrencies() replaces m_currencies meanwhile.
    const QStringList codes = m_currencies;
    const QString chosen = m_currency;
    const QString title = pick(french, "Choisir une devise", "Choose a currency");
    const QString hint = pick(french, "Rechercher : USD, GBP, BTC…", "Search: USD, GBP, BTC…");
    std::function<QWidget*()> builder = [codes, chosen, title, hint] {
        return new CurrencySearchSheet(codes, chosen, title, hint);
    };
    const std::optional<QVariant> result = co_await showSubscriptionSheet(std::move(builder), this);
    // Closing the search without a choice gives no usable result, and the current currency then
    // stays.
    if (!guard || !result || !result->isValid())
        co_return;
    const QString code = result->toString();
    if (!code.isEmpty())
        chooseCurrency(code);
}

// ---- CurrencySearchSheet

namespace {
// One line of the search list, with the current currency in bold blue and marked with a check.
class CodeRow : public QWidget {
  public:
    CodeRow(const QString& code, bool chosen, std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("currencyRow"));
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        auto* label = new DeskLabel(code, chosen ? DeskTextStyle(15, 700, DeskTextTone::text, kBlue)
                                                 : DeskTextStyle(15, 500));
        label->setObjectName(QStringLiteral("currencyCode"));
        row->addWidget(label, 1);
        if (chosen) {
            auto* check = new DeskGlyph(QStringLiteral("check"), 18, DeskTextTone::accent, 20);
            check->setColor(kBlue);
            row->addWidget(check);
        }
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Acts on release, and only inside the row, so a press can be cancelled by moving the
        // pointer off the row before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

  private:
    std::function<void()> m_onTap;
};
} // namespace

CurrencySearchSheet::CurrencySearchSheet(QStringList codes, QString chosen, const QString& title,
                                         const QString& hint, QWidget* parent)
    : QWidget(parent), m_codes(std::move(codes)), m_chosen(std::move(chosen))
{
    setObjectName(QStringLiteral("currencySearchSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addWidget(new DeskLabel(title, DeskTextStyle(18, 700)), 1);
    header->addWidget(new DeskSheetCloseButton);
    column->addLayout(header);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("currencySearch"));
    m_search->setPlaceholderText(hint);
    m_search->setStyleSheet(QStringLiteral("QLineEdit{background: rgba(127,127,127,0.12); border: none; "
                                           "border-radius: 12px; padding: 9px 12px;}"));
    m_search->setInputMethodHints(Qt::ImhUppercaseOnly);
    // Unlike textEdited, textChanged also fires when code sets the text, so the list follows the
    // field in both cases.
    connect(m_search, &QLineEdit::textChanged, this, [this] { render(); });
    column->addWidget(m_search);
    auto* list = new QWidget;
    list->setAttribute(Qt::WA_TranslucentBackground);
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    auto* scroll = new PlainScrollArea(list);
    scroll->setMinimumHeight(320);
    column->addWidget(scroll, 1);
    m_search->setFocus();
    // The first render needs m_rows, created above, and lists every code because the search is
    // still empty.
    render();
}

QStringList CurrencySearchSheet::shownCodes() const
{
    // The search ignores case and surrounding spaces and matches anywhere in the code. Among EUR,
    // USD, MGA and GBP, "g" finds GBP and MGA.
    const QString query = m_search->text().trimmed().toUpper();
    QStringList shown;
    for (const QString& code : m_codes) {
        if (query.isEmpty() || code.toUpper().contains(query))
            shown.append(code);
    }
    // Sorts the result alphabetically, so the order in which the codes were passed in does not
    // matter here.
    std::sort(shown.begin(), shown.end());
    return shown;
}

void CurrencySearchSheet::choose(const QString& code)
{
    // Closes the sheet with the code as its result, which runPickOther() reads as a string and
    // passes to chooseCurrency(). Outside a navigator, nothing happens.
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->maybePop(code);
}

void CurrencySearchSheet::render()
{
    // The old rows are cleared first, or each keystroke would add another list below the last.
    clearLayout(m_rows);
    for (const QString& code : shownCodes())
        m_rows->addWidget(new CodeRow(code, code == m_chosen, [this, code] { choose(code); }));
    // Takes up the space left over, so that a short result stays at the top instead of spreading
    // over the sheet's height.
    m_rows->addStretch(1);
}
