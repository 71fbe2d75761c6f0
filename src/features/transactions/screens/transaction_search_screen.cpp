/*
 * Finds the user's transactions that match the typed text and shows them as cards grouped by day,
 * from which one can be opened for editing. load() fills m_all from the memory cache, then from
 * the service, and render() derives the rest: it runs the search, picks one page of the stacked
 * body and hands the model light lines plus a function that turns a line into a painted entry. A
 * change of text, language, theme or amount hiding ends in render(), so state must be set before
 * it is called. Opening a result waits for the edit screen and then loads again. Coroutines
 * outlive events, so they hold a QPointer and check it after waiting.
 */
#include "features/transactions/screens/transaction_search_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/services/auth_storage_service.h"
#include "features/transactions/screens/edit_transaction_screen.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/utils/category_visuals.h"
#include "features/transactions/utils/desktop_history.h"
#include "features/transactions/utils/transaction_search.h"
#include "features/transactions/widgets/transaction_entries_model.h"
#include "features/transactions/widgets/transaction_entry_painter.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "ui/kit/desk_bare_input.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_load_error.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/kit/desk_search_results.h"
#include "ui/kit/desk_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme_follow.h"
#include "ui/widgets/page_navigator.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Tile colours of transfers: blue for internal ones, red for outgoing ones.
const QColor kBlue(0xFF3B82F6);
const QColor kRed(0xFFEF4444);
// Shared side margin: the list fills the page's width and the delegate insets the cards itself, so
// they line up with the search bar's right edge and the placeholder.
constexpr int kSide = 20;

// Draws the rows of one day as a single continuous card although the view paints them one by one.
// The casts from index.model() are unchecked, so the view must use a TransactionEntriesModel
// directly, without a proxy model between.
class SearchDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Needs just the line's kind and group flag, so it does not ask the model for the full entry.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const auto* model = static_cast<const TransactionEntriesModel*>(index.model());
        const TransactionLine& line = model->lineAt(index.row());
        if (line.kind == TransactionEntry::Kind::heading)
            return {200, 40};
        // The last row of a day is 68 high instead of 64. paint() takes those 4 pixels off the
        // card again, so they become the gap below it.
        return {200, 64 + (line.lastInGroup ? 4 : 0)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* model = static_cast<const TransactionEntriesModel*>(index.model());
        const TransactionEntry entry = model->entryAt(index.row());
        const bool dark = AppTheme::isDark(option.widget);
        const QRectF box = QRectF(option.rect).adjusted(kSide, 0, -kSide, 0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QColor textColor = DeskPalette::text(dark);
        QColor half = textColor;
        half.setAlphaF(0.5);
        if (entry.kind == TransactionEntry::Kind::heading) {
            // Of the heading's 40 pixels, the top 14 stay empty to set it apart from the day
            // above.
            TransactionEntryPainter::paintText(*painter, box.adjusted(4, 14, 0, 0), entry.title,
                                               TransactionEntryPainter::font(13, 600), half);
            painter->restore();
            return;
        }
        QRectF card = box.adjusted(0, 0, 0, entry.lastInGroup ? -4 : 0);
        QPainterPath path;
        const qreal r = 14;
        // Where the card continues into a neighbouring row, the path runs 14 pixels past this row
        // and the clip cuts the rounded corners off. A middle row 64 high gets a path from -14 to
        // 78 clipped to 0 to 64, which leaves straight sides; a lone row keeps its four round
        // corners.
        path.addRoundedRect(card.adjusted(0, entry.firstInGroup ? 0 : -r, 0, entry.lastInGroup ? 0 : r), r,
                            r);
        painter->setClipRect(card);
        painter->fillPath(path, deskSurface(dark));
        // The row the keys are on shows as the pointer's, with the focus ring round it.
        const bool current = option.state & QStyle::State_HasFocus;
        if ((option.state & QStyle::State_MouseOver) || current)
            painter->fillPath(path, dark ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 8));
        // The lower row draws the separator at its own top, so the first row has none. It starts
        // at 68 = 16 margin + 40 tile + 12 gap, in line with the texts, and the half pixel puts
        // the 1-pixel pen on one pixel row.
        if (!entry.firstInGroup) {
            painter->setPen(QPen(DeskPalette::hairline(dark), 1));
            painter->drawLine(QPointF(card.left() + 68, card.top() + 0.5),
                              QPointF(card.right(), card.top() + 0.5));
        }
        painter->setClipping(false);
        if (current) {
            // A pen is centred on its path, so the path moves inward to keep the ring inside the
            // card, and the radius shrinks by the same amount to keep the corners parallel.
            const qreal inset = DeskFocusRing::kWidth / 2;
            painter->setPen(QPen(DeskFocusRing::colorOn(option.widget), DeskFocusRing::kWidth));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(card.adjusted(inset, inset, -inset, -inset), r - inset, r - inset);
        }
        const qreal mid = card.center().y();
        TransactionEntryPainter::paintTile(*painter, QRectF(card.left() + 16, mid - 20, 40, 40), entry.visual,
                                           dark);
        const QString amount = entry.trailing.value(0);
        const QFont amountFont = TransactionEntryPainter::font(15, 700);
        const qreal amountWidth = QFontMetricsF(amountFont).horizontalAdvance(amount) + 4;
        // The amount is measured first and the title gets what remains; 28 is the 16 right margin
        // plus a gap of 12. On a card 360 wide with an amount 80 wide, the text is 184 wide and
        // ends at 252, and the amount starts at 264.
        const QRectF textBox(card.left() + 68, card.top(), card.width() - 68 - amountWidth - 28,
                             card.height());
        // Without a subtitle the title gets the full row height; otherwise the two lines are
        // placed above and below the middle.
        if (entry.subtitle.isEmpty()) {
            TransactionEntryPainter::paintText(*painter, textBox, entry.title,
                                               TransactionEntryPainter::font(15, 600), textColor);
        } else {
            TransactionEntryPainter::paintText(
                *painter, QRectF(textBox.left(), mid - 20, textBox.width(), 20), entry.title,
                TransactionEntryPainter::font(15, 600), textColor);
            TransactionEntryPainter::paintText(*painter, QRectF(textBox.left(), mid + 1, textBox.width(), 18),
                                               entry.subtitle, TransactionEntryPainter::font(13, 400), half);
        }
        // An invalid or absent colour means the normal text colour; render() relies on this for
        // amounts that are not positive.
        const QColor color =
            entry.trailingColors.value(0).isValid() ? entry.trailingColors.value(0) : textColor;
        TransactionEntryPainter::paintText(
            *painter, QRectF(card.right() - 16 - amountWidth, card.top(), amountWidth, card.height()), amount,
            amountFont, color, Qt::AlignRight | Qt::AlignVCenter);
        painter->restore();
    }
};

// Enter or Space on the current row of the results opens it as a click does
// (the view's own activation would also come with a click on some desktops).
class RowKeys : public QObject {
  public:
    // The view is both the watched object and the parent, so the filter is deleted with it and
    // m_view needs no check.
    RowKeys(QAbstractItemView* view, std::function<void(const QModelIndex&)> open)
        : QObject(view), m_view(view), m_open(std::move(open))
    {
        view->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool opens =
            key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        // Enter on the number pad carries KeypadModifier, so that one is allowed; with Ctrl, Shift
        // or Alt the key goes on to the view.
        if (!opens || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
            !m_view->currentIndex().isValid())
            return false;
        m_open(m_view->currentIndex());
        // Consumes the key so that the view does not handle it as well.
        return true;
    }

  private:
    QAbstractItemView* m_view;
    std::function<void(const QModelIndex&)> m_open;
};

// Builds an icon above a line of text. The box has no parent until the caller puts it in a layout,
// and the label comes back through textOut because render() sets its words in the current
// language.
QWidget* centredHint(const QString& icon, DeskLabel** textOut)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    auto* glyph = new PlainLabel;
    glyph->setAlignment(Qt::AlignCenter);
    column->addWidget(glyph);
    auto* text = new DeskLabel(QString(), DeskTextStyle(15, 500, DeskTextTone::text));
    text->setAlignment(Qt::AlignCenter);
    // Both colours are baked in, one into the pixmap and one into the text style, so they are
    // rebuilt when the theme changes.
    ThemeFollow::track(glyph, [glyph, text, icon](bool dark) {
        glyph->setPixmap(
            MaterialIcons::icon(icon, withOpacity(DeskPalette::text(dark), 0.25), 56).pixmap(56, 56));
        text->setTextStyle(
            DeskTextStyle(15, 500, DeskTextTone::text, withOpacity(DeskPalette::text(dark), 0.5)));
    });
    *textOut = text;
    column->addWidget(*textOut);
    // Stretches of 1 above and 2 below leave a third of the free height above the hint.
    column->addStretch(2);
    return box;
}

// Imitates two days of results, one with three rows and one with two, each under a heading bar.
QWidget* loadingPlaceholder()
{
    auto* shapes = new QWidget;
    auto* column = new QVBoxLayout(shapes);
    column->setContentsMargins(kSide, 16, kSide, 16);
    column->setSpacing(10);
    for (int tiles : {3, 2}) {
        column->addWidget(new SkeletonLine(110, 12));
        for (int i = 0; i < tiles; ++i)
            column->addWidget(new SkeletonListTile({}));
    }
    column->addStretch(1);
    return new Skeleton(shapes);
}
} // namespace

// The order matters: render() touches the field, the clear button, the body's pages and the model,
// so these are built before the signals are connected and before the first render(). load() starts
// last.
TransactionSearchScreen::TransactionSearchScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("transactionSearchScreen"));
    ProviderContainer& container = ProviderContainer::current();
    // Read once here so that the first render() already knows whether amounts are hidden; the
    // listener below keeps it current.
    m_hidden = container.read(hideAmountsProvider);
    // A plain QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(6);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 0, kSide, 0);
    bar->setSpacing(8);
    auto* back = new DeskIconButton(
        QStringLiteral("arrow_back"), isFrench() ? QStringLiteral("Retour") : QStringLiteral("Back"), [this] {
            if (PageNavigator* navigator = PageNavigator::of(this); navigator && navigator->canPop())
                navigator->maybePop();
        });
    back->setObjectName(QStringLiteral("searchBack"));
    bar->addWidget(back);
    auto* field = new QWidget;
    // The name is also the selector of the field's style sheet below, so the two must change
    // together.
    field->setObjectName(QStringLiteral("tuto-search-field"));
    field->setFixedHeight(40);
    auto* fieldLine = new QHBoxLayout(field);
    fieldLine->setContentsMargins(12, 0, 6, 0);
    auto* icon = new PlainLabel;
    fieldLine->addWidget(icon);
    // The selector names this class, so the background applies to the page and not to its child
    // widgets; renaming the class means changing it here too.
    ThemeFollow::track(this, [this, field, icon](bool dark) {
        // A page's shade, drawn by a style sheet: the app's sheet puts palettes back on a switch.
        setStyleSheet(QStringLiteral("TransactionSearchScreen{background:%1;}")
                          .arg(dark ? QStringLiteral("black") : QStringLiteral("#F2F3F7")));
        // On the desktop the page sits on a grey glass panel: a black field would be a hole in it, so
        // in dark the field is a lighter tint of the panel with a hairline side.
        field->setStyleSheet(
            QStringLiteral("#tuto-search-field{background:%1;border:1px solid %2;border-radius:12px;}")
                .arg(dark ? QStringLiteral("rgba(255,255,255,15)") : QStringLiteral("white"),
                     DeskPalette::hairline(dark).name(QColor::HexArgb)));
        icon->setPixmap(
            MaterialIcons::icon(QStringLiteral("search"), DeskPalette::muted(dark), 20).pixmap(20, 20));
    });
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("searchField"));
    DeskKeyboard::markSearchField(m_search);
    deskBareInput(m_search, QString(), TextStyle{15, 400, {}});
    fieldLine->addWidget(m_search, 1);
    auto* clear = new DeskPlainIconButton(QStringLiteral("close"), 18, 28);
    clear->setObjectName(QStringLiteral("searchClear"));
    // Clearing emits textChanged, so render() then shows the hint and hides this button.
    connect(clear, &QAbstractButton::clicked, this, [this] { m_search->clear(); });
    m_clear = clear;
    fieldLine->addWidget(clear);
    bar->addWidget(field, 1);
    column->addLayout(bar);

    auto* bodyHost = new QWidget;
    m_body = new QStackedLayout(bodyHost);
    m_hint = centredHint(QStringLiteral("manage_search"), &m_hintText);
    m_skeleton = loadingPlaceholder();
    m_empty = centredHint(QStringLiteral("search_off"), &m_emptyText);
    // retry() resets m_loadFailed at once, so a second press while the new load runs does nothing.
    m_error = new DeskLoadError({.onRetry = [this] {
        if (m_loadFailed)
            retry();
    }});
    m_error->setObjectName(QStringLiteral("searchLoadError"));
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("searchResults"));
    m_model = new TransactionEntriesModel(m_list);
    m_list->setModel(m_model);
    // setItemDelegate() does not take ownership, so the list is given as the parent.
    m_list->setItemDelegate(new SearchDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows are not selected, but the current index still moves with the keys; the focus ring and
    // RowKeys depend on that one.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAttribute(Qt::WA_Hover);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    m_list->setStyleSheet(QStringLiteral(
        "QListView{background:transparent;}"
        "QScrollBar:vertical{background:transparent;width:10px;margin:2px;}"
        "QScrollBar::handle:vertical{background:rgba(128,128,128,0.45);border-radius:3px;min-height:24px;}"
        "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
        "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}"));
    // A click, or Enter on the row the keys are on, opens the operation.
    const auto openRow = [this](const QModelIndex& index) {
        // Day headings carry no transaction, so a click or Enter on them does nothing.
        const TransactionEntry entry = m_model->entryAt(index.row());
        if (entry.transaction)
            startDetached(open(*entry.transaction));
    };
    connect(m_list, &QListView::clicked, this, openRow);
    new RowKeys(m_list, openRow);
    // Down from the field goes into the results, Up from the first one back, Enter in the field opens the
    // first.
    DeskSearchResults::attach(m_search, m_list, [this] {
        // m_results can hold matches while the skeleton is still showing, so the visible page is
        // checked too. The first result is also the first row, because the days follow the order
        // of their first result.
        if (m_body->currentWidget() != m_list || m_results.isEmpty())
            return false;
        startDetached(open(m_results.first()));
        return true;
    });
    m_body->addWidget(m_hint);
    m_body->addWidget(m_skeleton);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_error);
    m_body->addWidget(m_list);
    column->addWidget(bodyHost, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this] { render(); });
    m_subscriptions.push_back(
        container.listen(localizationProvider, [this](const auto&, const auto&) { render(); }));
    // The rows pick the theme's colours as they are built.
    connect(&ThemeFollow::instance(), &ThemeFollow::switched, this, &TransactionSearchScreen::render);
    m_subscriptions.push_back(container.listen(hideAmountsProvider, [this](const bool&, const bool& hidden) {
        m_hidden = hidden;
        render();
    }));
    render();
    m_search->setFocus();
    startDetached(load());
}

bool TransactionSearchScreen::isFrench() const
{
    return ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
}

// Shows cached rows at once, if there are any, and then replaces them with fetched ones. It does
// not set m_loading to true: after an edit the results stay visible while it runs, and retry()
// sets the flag itself to get the skeleton.
QCoro::Task<void> TransactionSearchScreen::load()
{
    QPointer<TransactionSearchScreen> guard(this);
    // Newest first, and the stable sort keeps rows with the same date and time in the order
    // received. The list is taken by value, so the caller's copy is not reordered.
    const auto sorted = [](QList<Transaction> rows) {
        std::stable_sort(rows.begin(), rows.end(), [](const Transaction& a, const Transaction& b) {
            return a.dateTransaction > b.dateTransaction;
        });
        return rows;
    };
    AuthStorageService storage;
    const std::optional<qint64> userId = co_await storage.getUserId();
    if (!guard)
        co_return;
    // Without a user there is nothing to fetch; loading must still end, or the skeleton would
    // stay.
    if (!userId) {
        m_loading = false;
        render();
        co_return;
    }
    if (const auto cached = TransactionApiService::cachedUserTransactions(*userId)) {
        m_all = sorted(*cached);
        m_loading = false;
        render();
    }
    QList<Transaction> fetched;
    // The outcome is kept in a flag so that no member is touched before the guard has been
    // checked, whether the fetch succeeded or threw.
    bool ok = true;
    try {
        TransactionApiService service;
        fetched = co_await service.getUserTransactions(*userId);
    } catch (...) {
        // A failed fetch keeps what is shown.
        ok = false;
    }
    if (!guard)
        co_return;
    // A successful fetch replaces the rows even when it is empty, so deleted transactions
    // disappear. After a failure, the kept rows are used just when the cache gave none.
    if (ok) {
        m_all = sorted(fetched);
    } else if (m_all.isEmpty()) {
        // As the history: the newest rows kept from the last run, else the failure shows.
        if (const auto kept = TransactionApiService::keptUserTransactions(*userId))
            m_all = sorted(*kept);
    }
    // A failure counts only when there is nothing to show; with cached or kept rows, the search
    // goes on over those. A later success resets the flag.
    m_loadFailed = !ok && m_all.isEmpty();
    m_loading = false;
    render();
}

// Both flags change before render(), so a typed query shows the skeleton instead of the old error
// while load() runs.
void TransactionSearchScreen::retry()
{
    m_loadFailed = false;
    m_loading = true;
    render();
    startDetached(load());
}

// Read from the page actually on top rather than from the flags, so it reports what the user sees.
QString TransactionSearchScreen::bodyState() const
{
    QWidget* shown = m_body->currentWidget();
    if (shown == m_hint)
        return QStringLiteral("hint");
    if (shown == m_skeleton)
        return QStringLiteral("loading");
    if (shown == m_empty)
        return QStringLiteral("empty");
    if (shown == m_error)
        return QStringLiteral("error");
    return QStringLiteral("results");
}

// Rebuilds the page from the current state and can be called at any time after construction. The
// checks run in a fixed order: blank query, loading, failure, no match, results. A blank field
// therefore shows the hint even while loading or after a failure.
void TransactionSearchScreen::render()
{
    const bool fr = isFrench();
    m_search->setPlaceholderText(zelkText(fr, QStringLiteral("search_transactions")));
    m_clear->setVisible(!m_search->text().isEmpty());
    m_hintText->setText(zelkText(fr, QStringLiteral("description_category_wallet_or_amount")));
    m_emptyText->setText(zelkText(fr, QStringLiteral("no_results")));
    m_error->message()->setText(zelkText(fr, QStringLiteral("couldn_t_load_transactions")));
    m_error->retryButton()->setLabel(zelkText(fr, QStringLiteral("try_again")));
    const QString query = m_search->text();
    // Done before the early returns, so m_results matches the current text whichever page is
    // shown.
    m_results = TransactionSearch::results(m_all, query, &m_index);
    // A query of spaces counts as blank.
    if (query.trimmed().isEmpty()) {
        m_body->setCurrentWidget(m_hint);
        m_model->setEntries({});
        return;
    }
    if (m_loading) {
        m_body->setCurrentWidget(m_skeleton);
        return;
    }
    if (m_loadFailed) {
        m_body->setCurrentWidget(m_error);
        m_model->setEntries({});
        return;
    }
    if (m_results.isEmpty()) {
        m_body->setCurrentWidget(m_empty);
        m_model->setEntries({});
        return;
    }
    // Groups in the order of their first result.
    QList<QDate> days;
    // The hash has no order of its own, so days keeps it; the groups hold positions in m_results.
    // Results dated 5, 3 and 5 May give days 5, 3 and groups 5: 0, 2 and 3: 1, so the later match
    // of 5 May moves up under the first heading.
    QHash<QDate, QList<int>> groups;
    for (int i = 0; i < m_results.size(); ++i) {
        const QDate day = m_results[i].dateTransaction.date();
        if (!groups.contains(day))
            days.append(day);
        groups[day].append(i);
    }
    QList<TransactionLine> lines;
    for (int d = 0; d < days.size(); ++d) {
        // For a heading, source is a position in days; for a row it is a position in m_results.
        // The function given to setLines() tells them apart by kind.
        lines.append({.kind = TransactionEntry::Kind::heading, .trailingCount = 0, .source = d});
        const QList<int>& rows = groups[days[d]];
        // A day with one result has both flags set, which gives a card rounded on all four
        // corners.
        for (int k = 0; k < rows.size(); ++k)
            lines.append({.kind = TransactionEntry::Kind::row,
                          .firstInGroup = k == 0,
                          .lastInGroup = k == rows.size() - 1,
                          .source = rows[k],
                          .id = m_results[rows[k]].id});
    }
    // The function holds its own copies of the days and results, so the source positions stay
    // valid after m_results is replaced. Language, theme, hiding and today's date are fixed in it
    // as well, which is why a change of those needs a new render().
    m_model->setLines(std::move(lines), [days, results = m_results, hidden = m_hidden, fr,
                                         dark = AppTheme::isDark(this),
                                         today = historyNow().date()](const TransactionLine& line) {
        TransactionEntry entry;
        if (line.kind == TransactionEntry::Kind::heading) {
            entry.title = TransactionSearch::dayLabel(days[line.source], today, fr);
            return entry;
        }
        const Transaction& t = results[line.source];
        const bool transfer = t.type && t.type->isTransfer;
        const bool internal = transfer && t.isFeeInternal.value_or(false);
        // A transfer marked internal gets the swap icon. A transfer without that mark, or any
        // transaction marked isFeeExternal, gets the red send icon; internal is tested first and
        // wins if both marks are set. The rest take the look of their category.
        const bool outgoing = (transfer && !internal) || t.isFeeExternal.value_or(false);
        if (internal) {
            entry.visual.icon = QStringLiteral("swap_horiz");
            entry.visual.color = kBlue;
        } else if (outgoing) {
            entry.visual.icon = QStringLiteral("send");
            entry.visual.color = kRed;
        } else {
            entry.visual = categoryVisualFor(t.categorie, t.description);
        }
        entry.title = TransactionSearch::title(t, fr);
        entry.subtitle = TransactionSearch::subtitle(t, fr);
        entry.trailing.append(TransactionSearch::amountText(t, hidden));
        entry.amountsHidden = hidden;
        const bool positive = TransactionSearch::sign(t) == u"+";
        // Positive amounts are green, lighter in the dark theme; the others get an invalid colour,
        // which the delegate replaces with the text colour.
        entry.trailingColors.append(positive ? (dark ? QColor(0xFF4ADE80) : QColor(0xFF15803D)) : QColor());
        // Set on rows and not on headings; openRow uses it to tell what can be opened.
        entry.transaction = t;
        return entry;
    });
    // Switched after the model is filled, so the list does not appear with the rows of an earlier
    // query.
    m_body->setCurrentWidget(m_list);
}

// Takes the transaction by value because m_results may be replaced while the edit screen is open.
// The list is loaded again when that screen closes, whether or not something was changed, provided
// this page still exists.
QCoro::Task<void> TransactionSearchScreen::open(Transaction transaction)
{
    QPointer<TransactionSearchScreen> guard(this);
    co_await openEditTransactionScreen(this, std::move(transaction));
    if (guard)
        co_await load();
}

// The field takes the focus whenever the page is shown, but the tour is requested once per screen
// object.
void TransactionSearchScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_search->setFocus();
    if (m_tourAsked)
        return;
    // Set before the timer runs, so a second show event cannot queue another request.
    m_tourAsked = true;
    // Waits for the event loop so that the show event is finished first. With this as the context,
    // the call is dropped if the page is destroyed before then.
    QTimer::singleShot(0, this, [this] {
        if (std::optional<TutorialTour> tour = tutorialTourById(QStringLiteral("search")))
            startDetached(TutorialService::instance().maybeShow(this, *tour));
    });
}
