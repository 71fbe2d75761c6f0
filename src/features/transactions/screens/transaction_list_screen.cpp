/*
 * Shows a user's transactions grouped by day, filtered by wallet and month, with totals, a wallet
 * card and live updates. Data moves one way: loads, socket events and file changes alter m_all,
 * applyFilters copies the matching rows to m_visible, and render builds the page from that. The
 * model holds light lines and a function that turns a line into a full entry, which ListDelegate
 * paints. Coroutines hold a QPointer to the screen and test it after waiting, since the page can
 * close meanwhile. The calendar shares the list's month and filtered rows.
 */
#include "features/transactions/screens/transaction_list_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_generation.h"
#include "core/utils/app_error_mapper.h"
#include "core/utils/app_exception.h"
#include "core/utils/format_zelk_amount.h"
#include "features/transactions/screens/calendar_sheet.h"
#include "features/transactions/screens/edit_transaction_screen.h"
#include "features/transactions/services/budget_local_update.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/services/transaction_file_service.h"
#include "features/transactions/services/transaction_socket_service.h"
#include "features/transactions/utils/category_visuals.h"
#include "features/transactions/utils/desktop_history.h"
#include "features/transactions/widgets/month_year_picker_sheet.h"
#include "features/transactions/widgets/transaction_details_sheet.h"
#include "features/transactions/widgets/transaction_entries_model.h"
#include "features/transactions/widgets/transaction_entry_painter.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_card.h"
#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_load_error.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/glass_panel.h"
#include "ui/kit/hairline.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme_follow.h"
#include "ui/widgets/amount_text.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/wallet_icon.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The typographic minus sign, U+2212, rather than the keyboard hyphen.
const QString kMinus = QString(QChar(0x2212));
// Side margin shared by the header, the cards and the painted rows, so that their edges line up.
constexpr int kSide = 20;

// One builder serves all the screens. Being a static inside a function, it is created at first
// use, so it can be set before a screen exists; while it is empty, showsUpcomingCard answers
// false.
TransactionListScreen::UpcomingCardBuilder& upcomingBuilder()
{
    static TransactionListScreen::UpcomingCardBuilder builder;
    return builder;
}

QColor positiveGreen(bool dark)
{
    return dark ? QColor(0xFF4ADE80) : QColor(0xFF15803D);
}

// The user's history read again, for the pages that show it; a failure leaves it as it was.
QCoro::Task<void> refreshHistory(qint64 userId)
{
    try {
        // The returned rows are dropped: the call is made for its effect on the history the
        // service keeps.
        TransactionApiService service;
        co_await service.getUserTransactions(userId);
    } catch (...) {
    }
}

ErrorFallback loadFallback()
{
    return {.en = QStringLiteral("Unable to load transactions."),
            .fr = QStringLiteral("Impossible de charger les transactions.")};
}

// The sort is stable, so rows with the same date and time keep their order. upsert relies on this:
// a new row is put first and stays ahead of older rows of the same moment.
void sortNewestFirst(QList<Transaction>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Transaction& a, const Transaction& b) {
        return a.dateTransaction > b.dateTransaction;
    });
}

// A list whose rows can be dragged towards the start; a drag past a third of
// the width asks for the row's deletion.
// A wallet's chip: its logo and its name, filled with the accent while selected.
class WalletChip : public QAbstractButton {
  public:
    // The selected look is fixed when the chip is built, so a change of selection needs new chips;
    // renderWallets sees to that by putting the selected wallet in its key.
    WalletChip(const Wallet& wallet, bool selected) : m_selected(selected)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedHeight(32);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 12, 0);
        row->setSpacing(6);
        auto* icon =
            new WalletIcon(wallet.iconKey(), 16, selected ? QColor(Qt::white) : DeskPalette::accent());
        // The icon and the name let the mouse through, so that clicks and hover reach the button
        // beneath them.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
        auto* name = new DeskLabel(wallet.name, DeskTextStyle(13, selected ? 600 : 500, DeskTextTone::text,
                                                              selected ? QColor(Qt::white) : QColor()));
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(name);
    }

  protected:
    // The hover tint is a second layer at 8 % over the fill: white on a selected chip, the text
    // colour on the others, so it shows on both.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        const QColor fill =
            m_selected ? DeskPalette::accent() : (dark ? QColor(0xFF262626) : QColor(Qt::white));
        DeskDecoration{fill, m_selected ? QColor() : DeskPalette::hairline(dark), 12}.paint(painter,
                                                                                            QRectF(rect()));
        if (underMouse())
            DeskDecoration{withOpacity(m_selected ? QColor(Qt::white) : DeskPalette::text(dark), 0.08),
                           QColor(), 12}
                .paint(painter, QRectF(rect()));
    }
    void enterEvent(QEnterEvent* event) override
    {
        // The hover layer is drawn by paintEvent, so entering and leaving must ask for a repaint.
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }

  private:
    bool m_selected;
};

// The view only tracks the drag: ListDelegate reads swipingRow and offset to draw the moved row,
// and onSwiped tells the screen when a drag went far enough. The offset is zero or negative, as
// rows move to the left only.
class SwipeListView : public QListView {
  public:
    std::function<void(int row)> onSwiped;
    int swipingRow() const { return m_row; }
    qreal offset() const { return m_offset; }

  protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_press = event->position().toPoint();
        // A press outside the rows gives row -1, which keeps mouseMoveEvent from starting a drag.
        m_row = indexAt(m_press).row();
        m_offset = 0;
        m_dragging = false;
        QListView::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Mouse tracking is on for this list, so moves also arrive with no button held; those must
        // not drag.
        if (m_row >= 0 && (event->buttons() & Qt::LeftButton)) {
            const qreal dx = event->position().x() - m_press.x();
            // A drag starts beyond 8 pixels to the left, so a slight tremble during a click still
            // counts as a click. A dx of -8 does not start it, -9 does.
            if (!m_dragging && dx < -8)
                m_dragging = true;
            if (m_dragging) {
                // Once begun, a drag back past its starting point stops at 0 instead of pushing
                // the row to the right.
                m_offset = std::min<qreal>(0, dx);
                viewport()->update();
                return;
            }
        }
        QListView::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_dragging) {
            // The row is copied before the state is reset, and the reset comes before the
            // callback, so the row is drawn back in place while the deletion is being confirmed.
            const int row = m_row;
            // In a viewport 600 pixels wide the drag must exceed 200 pixels; at exactly 200 the
            // row just springs back.
            const bool past = -m_offset > viewport()->width() / 3.0;
            m_dragging = false;
            m_row = -1;
            m_offset = 0;
            viewport()->update();
            if (past && onSwiped)
                onSwiped(row);
            // The release is kept from QListView, which would otherwise be able to report a click
            // and open the row's details after a swipe.
            return;
        }
        m_row = -1;
        QListView::mouseReleaseEvent(event);
    }

  private:
    QPoint m_press;
    int m_row = -1;
    qreal m_offset = 0;
    bool m_dragging = false;
};

// Draws and measures the three kinds of line: day headings, transaction rows and lines that hold a
// real widget. The heights in sizeHint and the offsets in paint are two halves of one layout, so a
// change to one needs the other checked.
class ListDelegate : public QStyledItemDelegate {
  public:
    explicit ListDelegate(SwipeListView* view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // The cast requires that the view uses a TransactionEntriesModel directly, with no proxy
        // in between. The height comes from the light line, without building the entry's texts.
        const auto* model = static_cast<const TransactionEntriesModel*>(index.model());
        const TransactionLine& line = model->lineAt(index.row());
        if (line.kind == TransactionEntry::Kind::widget) {
            // A widget line is as tall as its widget plus the gap below. With no widget set yet,
            // or one of no height, the line collapses to 0 and leaves no gap either.
            const QWidget* held = m_view->indexWidget(index);
            const int height = held ? held->sizeHint().height() : 0;
            return {200, height > 0 ? height + kWidgetGap : 0};
        }
        // A heading shows one net amount per line, 18 pixels each. One currency needs 22 + 18 = 40
        // and is raised to 44, two take 58, three take 76.
        if (line.kind == TransactionEntry::Kind::heading)
            return {200, std::max(44, 22 + 18 * line.trailingCount)};
        // The last row of a day is 6 pixels taller; paint takes them off the card again, which
        // leaves the space before the next heading.
        return {200, 64 + (line.lastInGroup ? 6 : 0)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* model = static_cast<const TransactionEntriesModel*>(index.model());
        const TransactionEntry entry = model->entryAt(index.row());
        // The widget draws itself over the line, so there is nothing to paint here.
        if (entry.kind == TransactionEntry::Kind::widget)
            return;
        const bool dark = AppTheme::isDark(option.widget);
        const QRectF box = QRectF(option.rect).adjusted(kSide, 0, -kSide, 0);
        const QColor textColor = DeskPalette::text(dark);
        const QColor muted = DeskPalette::muted(dark);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (entry.kind == TransactionEntry::Kind::heading) {
            TransactionEntryPainter::paintText(
                *painter, QRectF(box.left() + 4, box.top() + 14, box.width() / 2, 20), entry.title,
                TransactionEntryPainter::font(14, 700), textColor);
            // Amounts are stacked at the right, one per currency, starting level with the title.
            // An entry without a valid colour for a line falls back to the muted one.
            for (int i = 0; i < entry.trailing.size(); ++i) {
                const QColor color =
                    entry.trailingColors.value(i).isValid() ? entry.trailingColors.value(i) : muted;
                TransactionEntryPainter::paintText(
                    *painter, QRectF(box.center().x(), box.top() + 14 + 18 * i, box.width() / 2 - 4, 18),
                    entry.trailing[i], TransactionEntryPainter::font(13, 600), color,
                    Qt::AlignRight | Qt::AlignVCenter);
            }
            painter->restore();
            return;
        }
        const QRectF card = box.adjusted(0, 0, 0, entry.lastInGroup ? -6 : 0);
        const qreal r = 14;
        // The rows of a day look like one card. A row that is not first or last has its rounded
        // shape stretched 14 pixels past the card on that side, and the clip cuts the corners off,
        // leaving a straight edge.
        QPainterPath path;
        path.addRoundedRect(card.adjusted(0, entry.firstInGroup ? 0 : -r, 0, entry.lastInGroup ? 0 : r), r,
                            r);
        painter->setClipRect(card);
        painter->fillPath(path, deskCardColor(dark));
        const qreal offset = m_view->swipingRow() == index.row() ? m_view->offset() : 0;
        // Painted from back to front: the red ground, the bin icon at the right, then the card's
        // colour shifted by the offset. With an offset of -100, the rightmost 100 pixels show red.
        if (offset < 0) {
            painter->fillRect(card, QColor(0xFFEF4444));
            MaterialIcons::paint(*painter, QRectF(card.right() - 48, card.center().y() - 12, 24, 24),
                                 QStringLiteral("delete"), Qt::white, 22);
            painter->fillRect(card.translated(offset, 0), deskCardColor(dark));
        }
        // From here the texts, the icon tile and the separator move with the drag. The clip was
        // set before the translation, so it stays on the row's own card.
        painter->translate(offset, 0);
        if (!entry.firstInGroup) {
            painter->setPen(QPen(DeskPalette::hairline(dark), 1));
            painter->drawLine(QPointF(card.left() + 66, card.top() + 0.5),
                              QPointF(card.right(), card.top() + 0.5));
        }
        const qreal mid = card.center().y();
        TransactionEntryPainter::paintTile(*painter, QRectF(card.left() + 14, mid - 20, 40, 40), entry.visual,
                                           dark);
        const QString amount = entry.trailing.value(0);
        const QString note = entry.trailing.value(1); // a fee counted apart, under the amount
        const QFont amountFont = TransactionEntryPainter::font(15, 700);
        const QFont noteFont = TransactionEntryPainter::font(12, 400);
        // The column is as wide as the wider of the amount and its note, plus 4 pixels so that
        // rounding does not cut the text.
        const qreal amountWidth = std::max(QFontMetricsF(amountFont).horizontalAdvance(amount),
                                           QFontMetricsF(noteFont).horizontalAdvance(note)) +
                                  4;
        const qreal left = card.left() + 66;
        // Takes off 66 for the tile, the amount column, and 28 for the gap and the right margin.
        // On a card 400 wide with an amount of 90, the title gets 216 and ends at 282, while the
        // amount starts at 296.
        const qreal width = card.width() - 66 - amountWidth - 28;
        TransactionEntryPainter::paintText(*painter, QRectF(left, mid - 20, width, 20), entry.title,
                                           TransactionEntryPainter::font(15, 600), textColor);
        qreal detailLeft = left;
        if (entry.recurring) {
            MaterialIcons::paint(*painter, QRectF(left, mid + 2, 14, 16), QStringLiteral("repeat"), muted,
                                 13);
            detailLeft += 16;
        }
        const QFont detailFont = TransactionEntryPainter::font(12, 400);
        // The detail takes its natural width, up to the room left after the repeat icon and 16
        // pixels for the paper clip. The clip is drawn right after it, so it follows a short text
        // and is not pushed out by a long one.
        const qreal detailWidth = std::min(width - (detailLeft - left) - (entry.hasFiles ? 16 : 0),
                                           QFontMetricsF(detailFont).horizontalAdvance(entry.subtitle) + 2);
        TransactionEntryPainter::paintText(*painter, QRectF(detailLeft, mid + 1, detailWidth, 18),
                                           entry.subtitle, detailFont, muted);
        if (entry.hasFiles)
            MaterialIcons::paint(*painter, QRectF(detailLeft + detailWidth + 2, mid + 2, 14, 16),
                                 QStringLiteral("attach_file"), muted, 13);
        const QColor color =
            entry.trailingColors.value(0).isValid() ? entry.trailingColors.value(0) : textColor;
        const qreal amountLeft = card.right() - 14 - amountWidth;
        // A lone amount is centred on the row; with a note the two share the lines of the title
        // and the detail.
        if (note.isEmpty()) {
            TransactionEntryPainter::paintText(*painter,
                                               QRectF(amountLeft, card.top(), amountWidth, card.height()),
                                               amount, amountFont, color, Qt::AlignRight | Qt::AlignVCenter);
        } else {
            TransactionEntryPainter::paintText(*painter, QRectF(amountLeft, mid - 20, amountWidth, 20),
                                               amount, amountFont, color, Qt::AlignRight | Qt::AlignVCenter);
            TransactionEntryPainter::paintText(*painter, QRectF(amountLeft, mid + 1, amountWidth, 18), note,
                                               noteFont, muted, Qt::AlignRight | Qt::AlignVCenter);
        }
        painter->restore();
    }

    // The widgets of the list (the planned operations, the first row's tour
    // anchor) sit on their line within the rows' margins.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override
    {
        const auto* model = static_cast<const TransactionEntriesModel*>(index.model());
        // The gap that sizeHint added is taken off the widget again, but not more than the line's
        // height, so a collapsed line does not give a negative height. Ordinary rows have no gap.
        const int gap = model->lineAt(index.row()).kind == TransactionEntry::Kind::widget ? kWidgetGap : 0;
        editor->setGeometry(option.rect.adjusted(kSide, 0, -kSide, -std::min(gap, option.rect.height())));
    }

  private:
    static constexpr int kWidgetGap = 8;
    SwipeListView* m_view;
};

// A round icon button of the header.
DeskIconButton* roundButton(const QString& icon, const QString& name, std::function<void()> action)
{
    auto* button = new DeskIconButton(icon, QString(), std::move(action));
    button->setObjectName(name);
    button->setFixedSize(DeskIconButton::kSize, DeskIconButton::kSize);
    return button;
}

} // namespace

// The builder is read at the next render; a screen already open is not redrawn by this call.
void TransactionListScreen::setUpcomingCardBuilder(UpcomingCardBuilder builder)
{
    upcomingBuilder() = std::move(builder);
}

// Starts on the current month, with the given wallet selected if there is one. The widgets are all
// created before the subscriptions and the first render, because render writes to nearly all of
// them; loading starts last, through init.
TransactionListScreen::TransactionListScreen(std::optional<qint64> walletId, QWidget* parent)
    : QWidget(parent), m_wallet(walletId)
{
    setObjectName(QStringLiteral("transactionListScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    ProviderContainer& container = ProviderContainer::current();
    m_hidden = container.read(hideAmountsProvider);
    const QDate now = today();
    // m_month is kept on the first day of its month, or empty for all months.
    m_month = QDate(now.year(), now.month(), 1);
    m_calendarDay = now;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(10);
    // Header.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(kSide, 0, kSide, 0);
    header->setSpacing(8);
    header->addWidget(roundButton(QStringLiteral("arrow_back"), QStringLiteral("listBack"), [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->maybePop();
    }));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(new DeskLabel(QStringLiteral("Transactions"), DeskTextStyle(20, 700)));
    auto* pill = new QPushButton;
    pill->setObjectName(QStringLiteral("tuto-list-month"));
    pill->setFlat(true);
    pill->setCursor(Qt::PointingHandCursor);
    ThemeFollow::track(pill, [pill](bool dark) {
        pill->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;text-align:left;"
                                           "padding:0;color:%1;font-size:13px;font-weight:600;}")
                                .arg(DeskPalette::accentText(dark).name()));
        pill->setIcon(MaterialIcons::icon(QStringLiteral("expand_more"), DeskPalette::accentText(dark), 16));
    });
    // A push button puts its icon before the text; the right-to-left direction places the chevron
    // after it.
    pill->setLayoutDirection(Qt::RightToLeft);
    pill->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_monthPill = pill;
    connect(pill, &QPushButton::clicked, this, [this] { startDetached(showMonthPicker()); });
    // Aligned, the pill's own width does not cap the column, and the title keeps its room;
    // absolute, as the pill lays its chevron out right to left.
    titles->addWidget(pill, 0, Qt::AlignLeft | Qt::AlignAbsolute);
    header->addLayout(titles, 1);
    header->addWidget(roundButton(QStringLiteral("search"), QStringLiteral("tuto-list-search"), [this] {
        if (const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider))
            forgetPush(router->push(QStringLiteral("/search")));
    }));
    header->addWidget(roundButton(QStringLiteral("calendar_month"), QStringLiteral("tuto-list-calendar"),
                                  [this] { startDetached(showCalendar()); }));
    column->addLayout(header);

    // Wallet chips and card.
    m_chips = new QWidget;
    m_chips->setObjectName(QStringLiteral("tuto-list-wallets"));
    m_chipsLine = new FlowLayout(8, Qt::AlignLeft, m_chips);
    m_chipsLine->setContentsMargins(kSide, 0, kSide, 0);
    column->addWidget(m_chips);
    m_walletCard = new GlassPanel(16, QMargins(16, 12, 16, 12));
    m_walletCard->setObjectName(QStringLiteral("walletCard"));
    auto* cardBody = new QWidget;
    auto* cardLine = new QHBoxLayout(cardBody);
    cardLine->setContentsMargins(0, 0, 0, 0);
    cardLine->setSpacing(12);
    m_walletIconSlot = new QHBoxLayout;
    m_walletIconSlot->setContentsMargins(0, 0, 0, 0);
    cardLine->addLayout(m_walletIconSlot);
    auto* cardTitles = new QVBoxLayout;
    m_walletName = new DeskLabel(QString(), DeskTextStyle(15, 700));
    cardTitles->addWidget(m_walletName);
    m_walletCaption = new DeskLabel(QString(), DeskTextStyle(12, 400, DeskTextTone::muted));
    m_walletCaption->setObjectName(QStringLiteral("walletBalanceCaption"));
    cardTitles->addWidget(m_walletCaption);
    cardLine->addLayout(cardTitles, 1);
    m_walletBalance = new AmountText(QString(), DeskTextStyle(18, 800));
    m_walletBalance->setObjectName(QStringLiteral("walletBalance"));
    cardLine->addWidget(m_walletBalance);
    static_cast<GlassPanel*>(m_walletCard)->setChild(cardBody);
    auto* cardHost = new QHBoxLayout;
    cardHost->setContentsMargins(kSide, 0, kSide, 0);
    cardHost->addWidget(m_walletCard);
    column->addLayout(cardHost);

    // Body.
    auto* bodyHost = new QWidget;
    // One of four pages shows at a time: the skeleton, the list with its totals, the empty view or
    // the load error. render makes the choice.
    m_body = new QStackedLayout(bodyHost);
    auto* shapes = new QWidget;
    auto* shapesColumn = new QVBoxLayout(shapes);
    shapesColumn->setContentsMargins(kSide, 6, kSide, 6);
    shapesColumn->addWidget(new SkeletonLine(std::nullopt, 72));
    for (int group = 0; group < 3; ++group) {
        shapesColumn->addWidget(new SkeletonLine(120, 14));
        for (int row = 0; row < 3; ++row)
            shapesColumn->addWidget(new SkeletonListTile({}));
    }
    shapesColumn->addStretch(1);
    // It stands for a list that scrolls: in a low window it scrolls too instead of holding the page up.
    m_placeholder = new PlainScrollArea(new Skeleton(shapes));

    m_content = new QWidget;
    auto* contentColumn = new QVBoxLayout(m_content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(8);
    m_summary = new GlassPanel(16, QMargins(16, 12, 16, 12));
    m_summary->setObjectName(QStringLiteral("tuto-list-summary"));
    auto* summaryBody = new QWidget;
    auto* summaryLine = new QHBoxLayout(summaryBody);
    summaryLine->setContentsMargins(0, 0, 0, 0);
    // Builds one half of the totals card and stores its label and amount in the members passed by
    // reference, so that render can fill them later.
    const auto summaryColumn = [&](DeskLabel*& label, AmountText*& lines, const QString& icon,
                                   const QColor& tint) {
        auto* box = new QWidget;
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        auto* top = new QHBoxLayout;
        auto* glyph = new PlainLabel;
        glyph->setPixmap(MaterialIcons::icon(icon, tint, 16).pixmap(16, 16));
        top->addWidget(glyph);
        label = new DeskLabel(QString(), DeskTextStyle(12, 600, DeskTextTone::muted));
        top->addWidget(label, 1);
        boxColumn->addLayout(top);
        lines = new AmountText(QString(), DeskTextStyle(16, 700));
        lines->setWrap(true);
        boxColumn->addWidget(lines);
        summaryLine->addWidget(box, 1);
    };
    summaryColumn(m_incomeLabel, m_incomeValues, QStringLiteral("south_west"), QColor(0xFF22C55E));
    summaryLine->addWidget(new Hairline(Qt::Vertical));
    summaryColumn(m_spentLabel, m_spentValues, QStringLiteral("north_east"), QColor(0xFFEF4444));
    static_cast<GlassPanel*>(m_summary)->setChild(summaryBody);
    auto* summaryHost = new QHBoxLayout;
    summaryHost->setContentsMargins(kSide, 0, kSide, 0);
    summaryHost->addWidget(m_summary);
    contentColumn->addLayout(summaryHost);
    auto* list = new SwipeListView;
    m_list = list;
    m_model = new TransactionEntriesModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ListDelegate(list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    m_list->setStyleSheet(QStringLiteral(
        "QListView{background:transparent;}"
        "QScrollBar:vertical{background:transparent;width:10px;margin:2px;}"
        "QScrollBar::handle:vertical{background:rgba(128,128,128,0.45);border-radius:3px;min-height:24px;}"
        "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
        "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}"));
    // Headings and widget lines can be dragged too, but their entries carry no transaction, so
    // nothing happens for them.
    list->onSwiped = [this](int row) {
        const TransactionEntry entry = m_model->entryAt(row);
        if (entry.transaction)
            startDetached(swipeToDelete(entry.transaction->id));
    };
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        const TransactionEntry entry = m_model->entryAt(index.row());
        if (entry.transaction)
            openDetails(*entry.transaction);
    });
    contentColumn->addWidget(m_list, 1);

    m_empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(m_empty);
    m_emptyUpcomingSlot = new QVBoxLayout;
    m_emptyUpcomingSlot->setContentsMargins(kSide, 0, kSide, 0);
    emptyColumn->addLayout(m_emptyUpcomingSlot);
    emptyColumn->addStretch(1);
    auto* receipt = new PlainLabel;
    receipt->setAlignment(Qt::AlignCenter);
    receipt->setPixmap(
        MaterialIcons::icon(QStringLiteral("receipt_long"), DeskPalette::accent(), 40).pixmap(40, 40));
    emptyColumn->addWidget(receipt);
    m_emptyTitle = new DeskLabel(QString(), DeskTextStyle(16, 700));
    m_emptyTitle->setObjectName(QStringLiteral("emptyTitle"));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyHint = new DeskLabel(QString(), DeskTextStyle(13, 400, DeskTextTone::muted));
    m_emptyHint->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyTitle);
    emptyColumn->addWidget(m_emptyHint);
    emptyColumn->addStretch(2);

    // retryLoad clears m_loadFailure at once, so a second click does not start another load.
    m_loadErrorView = new DeskLoadError({.onRetry = [this] {
        if (m_loadFailure)
            retryLoad();
    }});
    m_loadErrorView->setObjectName(QStringLiteral("listLoadError"));
    // Centred as the empty view is, with its retry under its message.
    auto* errorPage = new QWidget;
    auto* errorColumn = new QVBoxLayout(errorPage);
    errorColumn->addStretch(1);
    errorColumn->addWidget(m_loadErrorView);
    errorColumn->addStretch(2);

    m_body->addWidget(m_placeholder);
    m_body->addWidget(m_content);
    m_body->addWidget(m_empty);
    m_body->addWidget(errorPage);
    column->addWidget(bodyHost, 1);

    // The language, the hidden amounts and the wallets change how rows look but not which ones
    // match, so these listeners render without filtering again.
    m_subscriptions.push_back(
        container.listen(localizationProvider, [this](const auto&, const auto&) { render(); }));
    // The totals and rows pick the theme's colours as they are built.
    connect(&ThemeFollow::instance(), &ThemeFollow::switched, this, &TransactionListScreen::render);
    m_subscriptions.push_back(container.listen(hideAmountsProvider, [this](const bool&, const bool& hidden) {
        m_hidden = hidden;
        render();
    }));
    m_subscriptions.push_back(
        container.listen(walletsProvider, [this](const auto&, const auto&) { render(); }));
    // The service announces new files for a transaction wherever they were changed. m_visible
    // holds copies, so the rows are filtered again for the change to reach the screen.
    m_live.append(connect(&TransactionFileService::changes(), &TransactionFileChanges::changed, this,
                          [this](const TransactionFilesChange& change) {
                              for (Transaction& row : m_all) {
                                  if (row.id == change.id)
                                      row = row.withFiles(change.files);
                              }
                              applyFilters();
                          }));
    // The first render comes before the data, so that the page has its texts and a body while init
    // waits.
    render();
    startDetached(init());
}

// Disconnected by hand because the handlers use members: QObject would drop the connections by
// itself, but only after this class's members are destroyed.
TransactionListScreen::~TransactionListScreen()
{
    for (const auto& connection : m_live)
        disconnect(connection);
}

bool TransactionListScreen::isFrench() const
{
    return ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
}

QString TransactionListScreen::languageCode() const
{
    return isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
}

QDate TransactionListScreen::today() const
{
    return historyNow().date();
}

// French month names are written in lower case, so the first letter is raised: "juillet 2025"
// becomes "Juillet 2025".
QString TransactionListScreen::monthLabel(const QDate& month) const
{
    const QLocale locale(isFrench() ? QLocale::French : QLocale::English);
    const QString text = locale.toString(month, QStringLiteral("MMMM yyyy"));
    return text.left(1).toUpper() + text.mid(1);
}

QString TransactionListScreen::monthPillText() const
{
    return m_month ? monthLabel(*m_month) : (isFrench() ? QStringLiteral("Tous") : QStringLiteral("All"));
}

// The steps follow one another: the user's id, the rows, then the live updates. loadTransactions
// handles its own failures, so the socket is set up even after a failed load. The wallets come
// last and are not waited for, since the list works without them.
QCoro::Task<void> TransactionListScreen::init()
{
    QPointer<TransactionListScreen> guard(this);
    AuthStorageService storage;
    const std::optional<qint64> userId = co_await storage.getUserId();
    if (!guard)
        co_return;
    m_userId = userId;
    co_await loadTransactions();
    if (!guard)
        co_return;
    initWebSocket();
    startDetached(ensureWalletsLoaded());
}

// Shows what is at hand first, then replaces it with the server's answer. It also serves as the
// reload after an edit or a deletion: m_all then has rows, the cache step is skipped and the old
// rows stay until the new ones arrive. A failure is put aside and handled after the try block,
// where the rows at hand decide how it is shown.
QCoro::Task<void> TransactionListScreen::loadTransactions()
{
    QPointer<TransactionListScreen> guard(this);
    std::exception_ptr failure;
    try {
        if (!m_userId) {
            AuthStorageService storage;
            const std::optional<qint64> stored = co_await storage.getUserId();
            if (!guard)
                co_return;
            m_userId = stored;
        }
        // A missing user takes the same path as a failed request, so it ends in the error view or
        // the snack bar.
        if (!m_userId)
            throw AppException(QStringLiteral("User not logged in"));
        const qint64 userId = *m_userId;
        if (m_all.isEmpty()) {
            // The history in memory, else the newest rows kept on disk: all there is offline.
            auto cached = TransactionApiService::cachedUserTransactions(userId);
            if (!cached || cached->isEmpty())
                cached = TransactionApiService::keptUserTransactions(userId);
            if (cached && !cached->isEmpty()) {
                m_all = *cached;
                sortNewestFirst(m_all);
                // With kept rows to show, the skeleton is not needed even though the request is
                // still to come.
                m_listLoading = false;
            } else {
                m_listLoading = true;
            }
            applyFilters();
        }
        TransactionApiService service;
        QList<Transaction> fetched = co_await service.getUserTransactions(userId);
        // Up to the guard only local data is touched; the members may be written after it.
        sortNewestFirst(fetched);
        if (!guard)
            co_return;
        // The answer replaces the whole list, so rows deleted elsewhere disappear, and a success
        // clears an earlier failure.
        m_all = fetched;
        m_listLoading = false;
        m_loadFailure = nullptr;
        applyFilters();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && guard) {
        m_listLoading = false;
        // With nothing to show, the failure takes the list's place; rows kept stay, and it passes by.
        if (m_all.isEmpty()) {
            m_loadFailure = failure;
            render();
        } else {
            render();
            ZelkSnackBar::show(this, AppErrorMapper::toUserMessage(failure, languageCode(), loadFallback()));
        }
    }
}

// The failure is cleared and the loading flag set before render, so the skeleton replaces the
// error at once instead of when the load ends.
void TransactionListScreen::retryLoad()
{
    m_loadFailure = nullptr;
    m_listLoading = true;
    render();
    startDetached(loadTransactions());
}

// Subscribes to created, updated and deleted transactions, or does nothing without a user. init
// calls it once: a second call would add the connections again and handle each event twice.
void TransactionListScreen::initWebSocket()
{
    if (!m_userId)
        return;
    TransactionSocketService& socket = TransactionSocketService::instance();
    socket.connect(*m_userId);
    m_live.append(connect(&socket, &TransactionSocketService::onTransactionCreated, this,
                          [this](const Transaction& t) { upsert(t); }));
    m_live.append(connect(&socket, &TransactionSocketService::onTransactionUpdated, this,
                          [this](const Transaction& t) { upsert(t); }));
    m_live.append(connect(&socket, &TransactionSocketService::onTransactionDeleted, this, [this](qint64 id) {
        // Removing an id that is not in the list changes nothing, so the event for a deletion made
        // here does no harm.
        m_all.removeIf([id](const Transaction& row) { return row.id == id; });
        applyFilters();
    }));
}

// Created and updated events share this path, so a creation that the list already holds replaces
// its row instead of doubling it. The sort is needed for updates as well, since an edit can move
// the date.
void TransactionListScreen::upsert(const Transaction& transaction)
{
    bool replaced = false;
    for (Transaction& row : m_all) {
        if (row.id == transaction.id) {
            row = transaction;
            replaced = true;
        }
    }
    if (!replaced)
        m_all.prepend(transaction);
    sortNewestFirst(m_all);
    applyFilters();
}

// Fetches the wallets when no one has loaded them yet. They go to the shared provider, not to this
// screen, and the listener set in the constructor then draws the chips and the card.
QCoro::Task<void> TransactionListScreen::ensureWalletsLoaded()
{
    QPointer<TransactionListScreen> guard(this);
    ProviderContainer& container = ProviderContainer::current();
    if (container.notifier(walletsProvider)->hasData())
        co_return;
    // The list belongs to the session that asked for it.
    const quint64 session = SessionGeneration::current();
    try {
        std::optional<qint64> userId = m_userId;
        if (!userId) {
            AuthStorageService storage;
            userId = co_await storage.getUserId();
        }
        if (!userId)
            co_return;
        WalletService service;
        QList<Wallet> wallets = co_await service.getUserWallets(*userId);
        // If the user signed out or changed during the request, these wallets belong to the
        // earlier session and are dropped.
        if (guard && SessionGeneration::isCurrent(session))
            container.notifier(walletsProvider)->setWallets(wallets);
    } catch (...) {
        // The page does without chips and wallet card.
    }
}

// A transfer counts for both its wallets: one from wallet 5 to wallet 3 is listed under either.
// The wallet and month tests must both pass, and an empty filter lets everything through.
bool TransactionListScreen::shouldInclude(const Transaction& t) const
{
    if (m_wallet && t.walletId != *m_wallet && t.walletReceiverId != *m_wallet)
        return false;
    if (m_month) {
        const QDate day = t.dateTransaction.date();
        if (day.year() != m_month->year() || day.month() != m_month->month())
            return false;
    }
    return true;
}

// To be called after a change to m_all, m_wallet or m_month, as m_visible is a copy. It keeps the
// order of m_all and ends with a render, so callers need not add one.
void TransactionListScreen::applyFilters()
{
    m_visible.clear();
    for (const Transaction& t : m_all) {
        if (shouldInclude(t))
            m_visible.append(t);
    }
    render();
}

// Choosing the wallet already selected stops here and saves a full render.
void TransactionListScreen::selectWallet(std::optional<qint64> walletId)
{
    if (walletId == m_wallet)
        return;
    m_wallet = walletId;
    applyFilters();
}

// Any day of a month may be passed: 17 March selects March and puts the calendar on the 1st. An
// empty value lists all months and puts the calendar on today.
void TransactionListScreen::chooseMonth(std::optional<QDate> month)
{
    if (month) {
        m_month = QDate(month->year(), month->month(), 1);
        m_calendarDay = *m_month;
    } else {
        m_month.reset();
        m_calendarDay = today();
    }
    applyFilters();
}

// The calendar needs a real month, so with all months listed it falls back to the current one.
QDate TransactionListScreen::calendarMonth() const
{
    const QDate base = m_month.value_or(today());
    return QDate(base.year(), base.month(), 1);
}

// The calendar and the list share m_month, so paging filters the list as well, and paging from
// "All" settles on a single month. From January 2025, a delta of -1 gives December 2024.
void TransactionListScreen::pageCalendar(int delta)
{
    m_month = calendarMonth().addMonths(delta);
    applyFilters();
}

// The chosen day does not filter the list, so a render is enough.
void TransactionListScreen::selectCalendarDay(const QDate& day)
{
    m_calendarDay = day;
    render();
}

QList<std::optional<QDate>> TransactionListScreen::calendarCells() const
{
    return WalletMonthTotals::daysInMonth(calendarMonth());
}

// Reads the filtered rows, so the wallet filter applies and a day outside the chosen month gives
// nothing.
QList<Transaction> TransactionListScreen::transactionsOn(const QDate& day) const
{
    QList<Transaction> rows;
    for (const Transaction& t : m_visible) {
        if (t.dateTransaction.date() == day)
            rows.append(t);
    }
    return rows;
}

bool TransactionListScreen::hasTransactionsOn(const QDate& day) const
{
    return std::any_of(m_visible.begin(), m_visible.end(),
                       [&day](const Transaction& t) { return t.dateTransaction.date() == day; });
}

// The day comes before the month in French and after it in English: "RÉSUMÉ DU 14 JUILLET" and
// "SUMMARY OF JULY 14".
QString TransactionListScreen::calendarHeading() const
{
    if (m_calendarDay == today())
        return isFrench() ? QStringLiteral("RÉSUMÉ D'AUJOURD'HUI") : QStringLiteral("TODAY'S SUMMARY");
    if (isFrench())
        return QStringLiteral("RÉSUMÉ DU ") +
               QLocale(QLocale::French).toString(m_calendarDay, QStringLiteral("d MMMM")).toUpper();
    return QStringLiteral("SUMMARY OF ") +
           QLocale(QLocale::English).toString(m_calendarDay, QStringLiteral("MMMM d")).toUpper();
}

CurrencyTotals TransactionListScreen::calendarRevenues() const
{
    return WalletMonthTotals(m_wallet).dayRevenues(transactionsOn(m_calendarDay));
}

CurrencyTotals TransactionListScreen::calendarExpenses() const
{
    return WalletMonthTotals(m_wallet).dayExpenses(transactionsOn(m_calendarDay));
}

// With a wallet selected there is no such figure at all, which nullopt tells apart from an empty
// total.
std::optional<CurrencyTotals> TransactionListScreen::calendarInternalTransfers() const
{
    if (m_wallet)
        return std::nullopt;
    return WalletMonthTotals(m_wallet).dayInternalTransfers(transactionsOn(m_calendarDay));
}

// Gives 25 entries: "All" first, then the current month and the 23 before it. In March 2025 the
// last one is April 2023. Counting from the first of the month keeps addMonths from adjusting the
// day in shorter months.
QList<std::optional<QDate>> TransactionListScreen::monthPickerEntries() const
{
    QList<std::optional<QDate>> entries{std::nullopt};
    const QDate now = today();
    const QDate first(now.year(), now.month(), 1);
    for (int i = 0; i < 24; ++i)
        entries.append(first.addMonths(-i));
    return entries;
}

// The labels are built in the order of the entries, so the index the sheet returns leads straight
// back to a month. The entries live in the coroutine and stay unchanged while the sheet is open.
QCoro::Task<void> TransactionListScreen::showMonthPicker()
{
    QPointer<TransactionListScreen> guard(this);
    const QList<std::optional<QDate>> entries = monthPickerEntries();
    QStringList labels;
    // Stays at -1 when the chosen month is older than the entries, which paging the calendar can
    // bring about.
    int selected = -1;
    for (int i = 0; i < entries.size(); ++i) {
        labels.append(entries[i] ? monthLabel(*entries[i])
                                 : (isFrench() ? QStringLiteral("Tous") : QStringLiteral("All")));
        const bool same = entries[i] ? (m_month && m_month->year() == entries[i]->year() &&
                                        m_month->month() == entries[i]->month())
                                     : !m_month;
        if (same)
            selected = i;
    }
    const QString title =
        isFrench() ? QStringLiteral("Sélectionner mois/année") : QStringLiteral("Select month/year");
    std::function<QWidget*()> builder = [title, labels, selected] {
        return new MonthYearPickerSheet(title, labels, selected);
    };
    const ZelkSheetConstraints constraints{.maxWidth = 420};
    const std::optional<int> chosen = co_await showZelkSheet<int>(std::move(builder), this, constraints);
    if (guard && chosen && *chosen >= 0 && *chosen < entries.size())
        chooseMonth(entries[*chosen]);
}

QCoro::Task<void> TransactionListScreen::showCalendar()
{
    QPointer<TransactionListScreen> screen(this);
    // The sheet may take 70 % of the window's height: 560 pixels in a window 800 high.
    const qreal height = window() ? window()->height() * 0.7 : 560;
    std::function<QWidget*()> builder = [screen] { return new CalendarSheet(screen); };
    const ZelkSheetConstraints constraints{.maxWidth = 460, .maxHeight = height};
    co_await showZelkSheet<int>(std::move(builder), this, constraints);
}

// The row is hidden as soon as the user confirms, before the server has answered;
// deleteTransaction brings it back if the request fails.
QCoro::Task<void> TransactionListScreen::swipeToDelete(qint64 id)
{
    QPointer<TransactionListScreen> guard(this);
    const bool fr = isFrench();
    const ConfirmDialog::Spec question{
        .title = zelkText(fr, QStringLiteral("delete_2")),
        .message = zelkText(fr, QStringLiteral("do_you_want_to_delete_this_transaction")),
        .cancel = zelkText(fr, QStringLiteral("cancel")),
        .confirm = zelkText(fr, QStringLiteral("delete"))};
    const bool confirmed = co_await showConfirmDialog(this, question);
    if (!guard || !confirmed)
        co_return;
    m_swiped.insert(id);
    render();
    co_await deleteTransaction(id);
}

// Serves both the swipe and the details sheet. The request goes on if the page closes, so the work
// that matters beyond the page, the budgets and the history, is done before the guard is tested;
// the messages and the reload come after it.
QCoro::Task<void> TransactionListScreen::deleteTransaction(qint64 id)
{
    // A second request for an id whose deletion is still running is ignored.
    if (m_deleting.contains(id))
        co_return;
    m_deleting.insert(id);
    QPointer<TransactionListScreen> guard(this);
    // Copied before waiting, because the members cannot be read once the page has gone. The
    // session tells whether the same user is still signed in afterwards.
    const std::optional<qint64> userId = m_userId;
    const quint64 session = SessionGeneration::current();
    std::exception_ptr failure;
    try {
        TransactionApiService service;
        co_await service.deleteTransaction(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // The budgets and the history follow a deletion that was made, even when the page has gone.
        ProviderContainer::current().read(budgetLocalUpdateProvider)->refreshSoon();
        if (!guard && userId && SessionGeneration::isCurrent(session))
            startDetached(refreshHistory(*userId));
    }
    if (!guard)
        co_return;
    m_deleting.remove(id);
    if (failure) {
        // A row swiped away comes back: it was not deleted.
        m_swiped.remove(id);
        render();
        ZelkSnackBar::show(this, AppErrorMapper::toUserMessage(
                                     failure, languageCode(),
                                     {.en = QStringLiteral("Unable to delete transaction. Please try again."),
                                      .fr = QStringLiteral("Suppression impossible. Veuillez réessayer.")}));
        co_return;
    }
    // The row leaves m_all with this reload, which also brings the totals up to date.
    startDetached(loadTransactions());
    ZelkSnackBar::show(this, isFrench() ? QStringLiteral("Transaction supprimée")
                                        : QStringLiteral("Transaction deleted"));
}

// The sheet's callbacks can run after the page has closed or the list has been replaced. They
// therefore hold a guarded pointer and copies of the id and the transaction, not references to a
// row.
void TransactionListScreen::openDetails(const Transaction& transaction)
{
    QPointer<TransactionListScreen> guard(this);
    TransactionDetailsSheet::Spec spec{.transaction = transaction,
                                       .languageCode = languageCode(),
                                       .formatAmount = TransactionDetailsSheet::zelkAmount,
                                       .attachments = AttachmentsBackend::fromServices()};
    const qint64 id = transaction.id;
    std::function<void()> onDelete = [guard, id] {
        if (guard)
            startDetached(guard->deleteTransaction(id));
    };
    std::function<void()> onEdit = [guard, transaction] {
        if (!guard)
            return;
        // The screen and the transaction are parameters, not captures: a coroutine copies its
        // parameters into its own frame, while captures belong to the lambda, which is gone once
        // the call first suspends.
        startDetached([](QPointer<TransactionListScreen> screen, Transaction t) -> QCoro::Task<void> {
            const bool saved = co_await openEditTransactionScreen(screen, std::move(t));
            if (screen && saved)
                startDetached(screen->loadTransactions());
        }(guard, transaction));
    };
    startDetached(showTransactionDetailsSheet(this, spec, std::move(onDelete), std::move(onEdit)));
}

// Empty both when no wallet is selected and when the selected one is not among the loaded wallets;
// in either case the card is hidden.
std::optional<Wallet> TransactionListScreen::findWallet() const
{
    if (!m_wallet)
        return std::nullopt;
    for (const Wallet& wallet : ProviderContainer::current().read(walletsProvider).wallets) {
        if (wallet.id == *m_wallet)
            return wallet;
    }
    return std::nullopt;
}

bool TransactionListScreen::showsWalletChips() const
{
    return ProviderContainer::current().read(walletsProvider).wallets.size() >= 2;
}

bool TransactionListScreen::showsWalletCard() const
{
    return findWallet().has_value();
}

// Planned operations lie ahead, so the card goes with the current month or with all months, and
// only once a builder has been set.
bool TransactionListScreen::showsUpcomingCard() const
{
    const QDate now = today();
    const bool due = !m_month || (m_month->year() == now.year() && m_month->month() == now.month());
    return due && upcomingBuilder();
}

QString TransactionListScreen::walletCardBalance() const
{
    return findWallet() ? m_walletBalance->text() : QString();
}

// Names the wallet when one is selected and known; otherwise the title speaks of the month.
QString TransactionListScreen::emptyTitle() const
{
    if (const std::optional<Wallet> wallet = findWallet())
        return (isFrench() ? QStringLiteral("Aucune transaction pour ")
                           : QStringLiteral("No transactions for ")) +
               wallet->name;
    return isFrench() ? QStringLiteral("Aucune transaction ce mois-ci")
                      : QStringLiteral("No transactions this month");
}

QString TransactionListScreen::bodyState() const
{
    QWidget* shown = m_body->currentWidget();
    if (shown == m_placeholder)
        return QStringLiteral("loading");
    // The error view sits inside a page that centres it, so that page is what the stack shows and
    // what is compared here.
    if (shown == m_loadErrorView->parentWidget())
        return QStringLiteral("error");
    return shown == m_content ? QStringLiteral("list") : QStringLiteral("empty");
}

// The mask takes the place of the sign as well as the number, so a hidden amount does not tell
// income from spending; the currency stays visible.
QString TransactionListScreen::amountLine(const QString& sign, const QString& currency, double amount,
                                          bool hidden)
{
    return (hidden ? kAmountMask : sign + formatZelkAmount(currency, amount)) + u' ' + currency;
}

// render runs often, so the chips are rebuilt only when something they show has changed: the
// selection, the language, or a wallet's id, name or icon. These are joined into a key, with -1
// for no selection, and compared with the last one.
void TransactionListScreen::renderWallets()
{
    const QList<Wallet> wallets = ProviderContainer::current().read(walletsProvider).wallets;
    QString chipsKey = QString::number(m_wallet.value_or(-1)) + (isFrench() ? u'f' : u'e');
    for (const Wallet& wallet : wallets)
        chipsKey +=
            QStringLiteral("|%1:%2:%3").arg(wallet.id).arg(wallet.name, wallet.iconKey().value_or(QString()));
    // The balance is not part of the key, so the card is brought up to date even when the chips
    // stay.
    if (chipsKey == m_chipsKey) {
        updateWalletCard();
        return;
    }
    m_chipsKey = chipsKey;
    // A chip's own click renders the strip again.
    clearLayout(m_chipsLine);
    // With a single wallet there is nothing to choose, so the strip is hidden.
    m_chips->setVisible(wallets.size() >= 2);
    if (wallets.size() >= 2) {
        const auto chip = [this](const QString& label, std::optional<qint64> id, const Wallet* wallet) {
            const auto select = [this, id] { selectWallet(id); };
            QAbstractButton* button = nullptr;
            if (wallet) {
                button = new WalletChip(*wallet, m_wallet == id);
                connect(button, &QAbstractButton::clicked, this, select);
            } else {
                button = new DeskButton({.label = label, .onPressed = select, .primary = m_wallet == id});
            }
            button->setObjectName(id ? QStringLiteral("walletChip%1").arg(*id)
                                     : QStringLiteral("walletChipAll"));
            m_chipsLine->addWidget(button);
        };
        chip(isFrench() ? QStringLiteral("Tous") : QStringLiteral("All"), std::nullopt, nullptr);
        for (const Wallet& wallet : wallets)
            chip(wallet.name, wallet.id, &wallet);
    }
    updateWalletCard();
}

// The card has its own icon key, so the icon is made again only for another wallet or a changed
// icon, while the texts are set each time.
void TransactionListScreen::updateWalletCard()
{
    const std::optional<Wallet> wallet = findWallet();
    m_walletCard->setVisible(wallet.has_value());
    if (wallet) {
        const QString iconKey = QString::number(wallet->id) + u':' + wallet->iconKey().value_or(QString());
        if (iconKey != m_walletIconKey) {
            m_walletIconKey = iconKey;
            clearLayout(m_walletIconSlot);
            m_walletIconSlot->addWidget(new WalletIcon(wallet->iconKey(), 32, DeskPalette::accent()));
        }
        m_walletName->setText(wallet->name);
        m_walletCaption->setText(isFrench() ? QStringLiteral("Solde actuel")
                                            : QStringLiteral("Current balance"));
        // The amount is formatted by the currency's code, but shown with its symbol when the
        // wallet has one; without it the code is shown.
        const QString symbol = wallet->deviseRelation && !wallet->deviseRelation->symbole.isEmpty()
                                   ? wallet->deviseRelation->symbole
                                   : wallet->devise;
        m_walletBalance->setAmount(formatZelkAmount(wallet->devise, wallet->montant) + u' ' + symbol,
                                   kAmountMask + u' ' + symbol);
    }
}

// Brings the whole page in line with the current state. It changes no filter and loads nothing, so
// it can be called after any change of language, theme, wallets or rows. Callers must have
// m_visible up to date, since the totals and the list both come from it.
void TransactionListScreen::render()
{
    const bool fr = isFrench();
    m_monthPill->setText(monthPillText());
    renderWallets();
    const WalletMonthTotals totals(m_wallet);
    const bool dark = AppTheme::isDark(this);
    m_incomeLabel->setText(zelkText(fr, QStringLiteral("income_3")));
    m_spentLabel->setText(zelkText(fr, QStringLiteral("spent_3")));
    const CurrencyTotals income = totals.monthlyRevenues(m_visible);
    const CurrencyTotals spent = totals.monthlyExpenses(m_visible);
    // Each column as shown and as masked, one line per currency.
    const auto column = [this](const CurrencyTotals& totals, bool signed_, AmountText* values) {
        QStringList shown;
        QStringList masked;
        // A month without rows has no currency of its own to show, so a plain zero stands there,
        // the same whether amounts are hidden or not.
        if (totals.isEmpty())
            shown = masked = QStringList{QStringLiteral("0 MGA")};
        // Totals in different currencies are not added up; each has its own line. Only the income
        // column asks for a plus, and a total of zero goes without one.
        for (const auto& [currency, total] : totals) {
            shown.append(
                amountLine(signed_ && total > 0 ? QStringLiteral("+") : QString(), currency, total, false));
            masked.append(amountLine(QString(), currency, total, true));
        }
        values->setAmount(shown.join(u'\n'), masked.join(u'\n'));
        // The widget gets both versions, while the returned lines are those that match the current
        // setting.
        return m_hidden ? masked : shown;
    };
    m_incomeLines = column(income, true, m_incomeValues);
    m_spentLines = column(spent, false, m_spentValues);
    // One positive currency is enough to turn the whole income column green.
    const bool incomePositive =
        std::any_of(income.begin(), income.end(), [](const auto& e) { return e.second > 0; });
    m_incomeValues->setTextStyle(
        DeskTextStyle(16, 700, DeskTextTone::text, incomePositive ? positiveGreen(dark) : QColor()));
    m_emptyTitle->setText(emptyTitle());
    m_emptyHint->setText(fr ? QStringLiteral("Changez de mois ou ajoutez une opération.")
                            : QStringLiteral("Pick another month or add a transaction."));

    // The planned operations card: the list's first line, or over the empty view.
    clearLayout(m_emptyUpcomingSlot);
    m_loadErrorView->message()->setText(
        m_loadFailure ? AppErrorMapper::toUserMessage(m_loadFailure, languageCode(), loadFallback())
                      : QString());
    m_loadErrorView->retryButton()->setLabel(zelkText(fr, QStringLiteral("try_again")));
    // The order matters: loading hides everything else, and a failure shows only when there are no
    // rows at all. Rows that exist but do not match the filters lead to the empty view, not to the
    // error.
    if (m_listLoading) {
        m_body->setCurrentWidget(m_placeholder);
    } else if (m_loadFailure && m_all.isEmpty()) {
        m_model->setEntries({});
        m_body->setCurrentWidget(m_loadErrorView->parentWidget());
    } else if (!m_visible.isEmpty()) {
        renderEntries();
        m_body->setCurrentWidget(m_content);
    } else {
        m_model->setEntries({});
        // The list is not shown here, so the planned operations card is built over the empty view
        // instead. The builder may return no card.
        if (showsUpcomingCard()) {
            if (QWidget* card = upcomingBuilder()(m_wallet, m_empty))
                m_emptyUpcomingSlot->addWidget(card);
        }
        m_body->setCurrentWidget(m_empty);
    }
}

bool TransactionListScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The planned operations card grows or goes as its rules arrive: its line follows.
    if (event->type() == QEvent::LayoutRequest && m_model->rowCount() > 0 &&
        m_list->indexWidget(m_model->index(0)) == watched)
        emit m_list->itemDelegate()->sizeHintChanged(m_model->index(0));
    return QWidget::eventFilter(watched, event);
}

// Groups the visible rows by day and hands the model a flat list of lines. Two rows on 5 July and
// one on 4 July give heading, row, row, heading, row, with a widget line in front when the planned
// operations card shows. Groups hold indexes into m_visible, not copies of the rows.
void TransactionListScreen::renderEntries()
{
    QList<QDate> days;
    QHash<QDate, QList<int>> groups;
    for (int i = 0; i < m_visible.size(); ++i) {
        // A row swiped away stays out of the list while its deletion runs, and its day gets no
        // heading if it was the only one.
        if (m_swiped.contains(m_visible[i].id))
            continue;
        const QDate day = m_visible[i].dateTransaction.date();
        if (!groups.contains(day))
            days.append(day);
        groups[day].append(i);
    }
    std::sort(days.begin(), days.end(), std::greater<QDate>());
    QList<TransactionLine> lines;
    QList<QList<int>> dayRows;
    const bool upcoming = showsUpcomingCard();
    if (upcoming)
        lines.append({.kind = TransactionEntry::Kind::widget, .trailingCount = 0});
    for (int d = 0; d < days.size(); ++d) {
        const QList<int>& rows = groups[days[d]];
        // The number of currencies sets the heading's height in sizeHint, without working out the
        // amounts. It is held in 8 bits, hence the cap at 255.
        QSet<QString> currencies;
        for (int i : rows)
            currencies.insert(WalletMonthTotals::currencyOf(m_visible[i]));
        // source means two things: for a heading it is the position of the day in days, for a row
        // the index in m_visible.
        lines.append({.kind = TransactionEntry::Kind::heading,
                      .trailingCount = quint8(std::min<qsizetype>(currencies.size(), 255)),
                      .source = d});
        dayRows.append(rows);
        for (int k = 0; k < rows.size(); ++k)
            lines.append({.kind = TransactionEntry::Kind::row,
                          .firstInGroup = k == 0,
                          .lastInGroup = k == rows.size() - 1,
                          .source = rows[k],
                          .id = m_visible[rows[k]].id});
    }
    const QLocale locale(isFrench() ? QLocale::French : QLocale::English);
    // The function builds a full entry from a line when one is wanted. It captures copies of the
    // rows, days and settings, so it stays in step with these lines even if m_visible changes
    // before the next render.
    m_model->setLines(
        std::move(lines),
        [days, dayRows, visible = m_visible, totals = WalletMonthTotals(m_wallet), hidden = m_hidden,
         fr = isFrench(), code = languageCode(), dark = AppTheme::isDark(this), now = today(), locale,
         muted = DeskPalette::muted(AppTheme::isDark(this))](const TransactionLine& line) {
            TransactionEntry entry;
            entry.amountsHidden = hidden;
            if (line.kind == TransactionEntry::Kind::widget)
                return entry;
            if (line.kind == TransactionEntry::Kind::heading) {
                const QDate day = days[line.source];
                if (day == now)
                    entry.title = (fr ? QStringLiteral("Aujourd'hui, ") : QStringLiteral("Today, ")) +
                                  locale.toString(day, QStringLiteral("d MMM"));
                else if (day == now.addDays(-1))
                    entry.title = (fr ? QStringLiteral("Hier, ") : QStringLiteral("Yesterday, ")) +
                                  locale.toString(day, QStringLiteral("d MMM"));
                else {
                    const QString label = locale.toString(day, QStringLiteral("d MMMM"));
                    entry.title = label.left(1).toUpper() + label.mid(1);
                }
                QList<Transaction> rows;
                for (int i : dayRows[line.source])
                    rows.append(visible[i]);
                // The sign is written apart from the number, so the absolute value is formatted: a
                // net of -500 gets the minus sign and 500. A net of zero has no sign and, like a
                // negative one, the muted colour.
                for (const auto& [currency, net] : totals.dayNet(rows)) {
                    const QString sign = net > 0 ? QStringLiteral("+") : net < 0 ? kMinus : QString();
                    entry.trailing.append(
                        (hidden ? kAmountMask : sign + formatZelkAmount(currency, std::abs(net))) + u' ' +
                        currency);
                    entry.trailingColors.append(net > 0 ? positiveGreen(dark) : muted);
                }
                return entry;
            }
            const Transaction& t = visible[line.source];
            QString kindLabel;
            // The kind depends on the selected wallet, which totals holds, as well as on the
            // transaction. Transfers have fixed icons and colours; other rows take the look of
            // their category.
            switch (totals.kindOf(t)) {
            case WalletMonthTotals::RowKind::received:
                entry.visual.icon = QStringLiteral("call_received");
                entry.visual.color = QColor(0xFF22C55E);
                kindLabel = zelkText(fr, QStringLiteral("transfer_received"));
                break;
            case WalletMonthTotals::RowKind::internalTransfer:
                entry.visual.icon = QStringLiteral("swap_horiz");
                entry.visual.color = QColor(0xFF3B82F6);
                kindLabel = zelkText(fr, QStringLiteral("internal_transfer_2"));
                break;
            case WalletMonthTotals::RowKind::externalTransfer:
                entry.visual.icon = QStringLiteral("send");
                entry.visual.color = QColor(0xFFEF4444);
                kindLabel = zelkText(fr, QStringLiteral("external_transfer_2"));
                break;
            case WalletMonthTotals::RowKind::other:
                entry.visual = categoryVisualFor(t.categorie, t.description);
                kindLabel = QStringLiteral("Transaction");
                break;
            }
            const QString category = t.categorie ? t.categorie->getName(code) : QString();
            const QString description = t.description.value_or(QString()).trimmed();
            // The title is the description, else the category, else the kind of operation.
            entry.title = !description.isEmpty() ? description : !category.isEmpty() ? category : kindLabel;
            QString first;
            if (!description.isEmpty())
                first = category.isEmpty() ? kindLabel : category;
            else if (!category.isEmpty())
                first = kindLabel;
            // The detail adds what the title has not said. "Lunch" in Food at Central at 12:30
            // gives "Food • Central • 12:30"; without a description Food becomes the title and is
            // not repeated. The plain word "Transaction" is left out, as it tells nothing.
            QStringList detail;
            if (!first.isEmpty() && first != u"Transaction")
                detail.append(first);
            if (t.place && !t.place->name.isEmpty())
                detail.append(t.place->name);
            detail.append(t.dateTransaction.time().toString(QStringLiteral("HH:mm")));
            entry.subtitle = detail.join(QStringLiteral(" • "));
            entry.recurring = t.recurringId.has_value();
            entry.hasFiles = t.hasFiles();
            const QString sign = totals.sign(t);
            const QString currency = WalletMonthTotals::currencyOf(t);
            entry.trailing.append(hidden ? kAmountMask + u' ' + currency
                                         : sign + formatZelkAmount(currency, t.montant) + u' ' + currency);
            // An invalid colour makes the delegate use the normal text colour, so only money
            // coming in stands out.
            entry.trailingColors.append(sign == u"+" ? positiveGreen(dark) : QColor());
            // The fee is the second trailing text, which the delegate draws under the amount. It
            // is left out while amounts are hidden, since it is a figure too.
            if (const QString fee = totals.feeApartText(t, fr); !hidden && !fee.isEmpty()) {
                entry.trailing.append(fee);
                entry.trailingColors.append(QColor());
            }
            entry.transaction = t;
            return entry;
        });

    // The model's reset took the line widgets away.
    if (upcoming) {
        // The card sits in a holder because the builder may return nothing and the card may change
        // size. The event filter on the holder then lets the line follow its height.
        auto* holder = new QWidget(m_list->viewport());
        auto* holderColumn = new QVBoxLayout(holder);
        holderColumn->setContentsMargins(0, 0, 0, 0);
        if (QWidget* card = upcomingBuilder()(m_wallet, holder))
            holderColumn->addWidget(card);
        holder->installEventFilter(this);
        m_list->setIndexWidget(m_model->index(0), holder);
    }
    // The tour points at the first row of the first day.
    const int firstRow = upcoming ? 2 : 1;
    if (firstRow < m_model->rowCount()) {
        auto* anchor = new QWidget(m_list->viewport());
        anchor->setObjectName(QStringLiteral("tuto-list-first-row"));
        // The anchor lies over a real row, so it must let clicks and drags through to the list.
        anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_list->setIndexWidget(m_model->index(firstRow), anchor);
    }
}

void TransactionListScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_tourAsked)
        return;
    m_tourAsked = true;
    // Waits until the show event has been handled. With the screen as its context, the timer does
    // not fire once the screen is destroyed.
    QTimer::singleShot(0, this, [this] {
        if (std::optional<TutorialTour> tour = tutorialTourById(QStringLiteral("transactions_list")))
            startDetached(TutorialService::instance().maybeShow(this, *tour));
    });
}

// The wallet's id is captured by value because the page is built by the navigation code, not here.
QCoro::Task<void> openTransactionListScreen(qint64 walletId)
{
    const QString name = QStringLiteral("transaction-list");
    PageBuilder page = [walletId](const RouteMatch&, Router&) -> QWidget* {
        return new TransactionListScreen(walletId);
    };
    co_await pushRoutePage(name, std::move(page));
}
