/*
 * Lets the user reorder and hide home's wallets on a working copy, then sends that copy to the
 * server. The constructor fills m_entries, and rebuildRows turns it into row widgets whose index
 * equals the entry's position. A row's handle feeds beginDrag, dragTo and endDrag, which lead to
 * moveEntry; its switch leads to setShown. savePreferences locks the sheet through m_saving and
 * starts the save coroutine, which updates the shared wallets and closes the page on success, or
 * shows an error and unlocks on failure. Code that resumes after the request checks m_alive before
 * touching the widget.
 */
#include "features/home/widgets/home_widgets_sheet.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "core/services/session_generation.h"
#include "core/utils/app_error_mapper.h"
#include "core/utils/app_exception.h"
#include "core/utils/format_zelk_amount.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_switch.h"
#include "ui/kit/drag_scrolling.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/wallet_icon.h"
#include "ui/widgets/widget_message_host.h"
#include "ui/widgets/zelk_sheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QColor kAccent(0xFF0A66C2);

// Turns mouse events on a row's handle into the sheet's drag calls. The position is fixed at
// construction, so a handle is good until the next rebuildRows, which makes new ones.
class Handle : public QWidget {
  public:
    Handle(HomeWidgetsSheet* sheet, int position, QWidget* parent)
        : QWidget(parent), m_sheet(sheet), m_position(position)
    {
        setFixedSize(24, 24);
        setCursor(Qt::OpenHandCursor);
        // Its drag moves the row, even when the list could scroll.
        DragScrolling::keepDrags(this);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        MaterialIcons::paint(p, QRectF(rect()), QStringLiteral("drag_indicator"),
                             AppTheme::isDark(this) ? QColor(0xFF9E9E9E) : QColor(0xFF474747), 20);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Another button starts no drag, and the moves that follow it do nothing because dragTo
        // needs m_dragFrom.
        if (event->button() == Qt::LeftButton)
            m_sheet->beginDrag(m_position);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The row boxes are measured in the sheet's coordinates, so the pointer is converted to
        // them. Qt keeps sending moves here while the button is held, even once the pointer has
        // left the handle.
        m_sheet->dragTo(m_sheet->mapFromGlobal(event->globalPosition().toPoint()).y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release point counts too, so a quick drag lands where the button went up, not at the
        // last move event.
        m_sheet->dragTo(m_sheet->mapFromGlobal(event->globalPosition().toPoint()).y());
        m_sheet->endDrag();
    }

  private:
    HomeWidgetsSheet* m_sheet;
    int m_position;
};

QString balanceText(const Wallet& wallet)
{
    // Without a relation, or with an empty symbole in it, the wallet's devise stands in, both for
    // the formatting and for the suffix.
    const QString symbol = wallet.deviseRelation && !wallet.deviseRelation->symbole.isEmpty()
                               ? wallet.deviseRelation->symbole
                               : wallet.devise;
    return formatZelkAmount(symbol, wallet.montant) + u' ' + symbol;
}
} // namespace

HomeWidgetsSheet::HomeWidgetsSheet(QList<Wallet> wallets, std::optional<qint64> userId, QWidget* parent)
    : QWidget(parent), m_userId(userId),
      m_french(ProviderContainer::current().read(localizationProvider) == AppLanguage::french)
{
    setObjectName(QStringLiteral("homeWidgetsSheet"));
    // The switches edit the entry's own hidden flag; the wallet copy keeps the value it came with.
    for (const Wallet& wallet : wallets)
        m_entries.append({wallet, wallet.isHiddenHome});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(6);
    column->addWidget(
        new DeskLabel(zelkText(m_french, QStringLiteral("home_widgets_title")), DeskTextStyle(18, 700)));
    auto* subtitle = new DeskLabel(zelkText(m_french, QStringLiteral("home_widgets_subtitle")),
                                   DeskTextStyle(13, 400, DeskTextTone::muted));
    subtitle->setWrap(true);
    column->addWidget(subtitle);
    column->addSpacing(10);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list = new QWidget;
    m_list->setAttribute(Qt::WA_TranslucentBackground);
    // Neither the viewport nor the list paints a background, so the sheet's own shows behind the
    // rows.
    scroll->viewport()->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    scroll->setWidget(m_list);
    // The stretch gives the list the height that is left, so the save button stays in view while
    // the rows scroll.
    column->addWidget(scroll, 1);
    column->addSpacing(10);

    m_save = new DeskButton({.label = zelkText(m_french, QStringLiteral("save")),
                             .onPressed = [this] { savePreferences(); },
                             .primary = true});
    m_save->setObjectName(QStringLiteral("homeWidgetsSave"));
    m_save->setMinimumHeight(44);
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The spinner sits in the middle of the button; showSaving empties the label while it shows,
    // so the two do not overlap.
    auto* saveLayout = new QHBoxLayout(m_save);
    saveLayout->setContentsMargins(0, 0, 0, 0);
    m_spinner = new ProgressSpinner(18, Qt::white, 2, m_save);
    saveLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_spinner->hide();
    column->addWidget(m_save);
    rebuildRows();
}

// Releasing m_alive here is what tells a save still waiting for its answer that the sheet has
// gone.
HomeWidgetsSheet::~HomeWidgetsSheet() = default;

QSize HomeWidgetsSheet::sizeHint() const
{
    // A sheet that is its own window has no outer height to go by and takes 600. Inside another
    // window, a height of 800 gives 600, and 1000 gives 750, cut to 640.
    const int height = window() != this ? window()->height() * 3 / 4 : 600;
    return {QWidget::sizeHint().width(), std::min(height, 640)};
}

// Must run after a change of order: switches and handles hold their position as a plain number, so
// a row kept across a move would act on the wrong entry.
void HomeWidgetsSheet::rebuildRows()
{
    clearLayout(m_rows);
    m_rowWidgets.clear();
    for (int position = 0; position < m_entries.size(); ++position) {
        const Entry& entry = m_entries[position];
        auto* row = new QWidget(m_list);
        row->setObjectName(QStringLiteral("homeWidgetsRow%1").arg(entry.wallet.id));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 6, 4, 6);
        line->setSpacing(12);
        line->addWidget(new WalletIcon(entry.wallet.iconKey(), 28, kAccent, row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(new DeskLabel(entry.wallet.name, DeskTextStyle(14, 600)));
        // The balance shows here whatever the hide-amounts setting says.
        auto* balance = new DeskLabel(balanceText(entry.wallet), DeskTextStyle(12, 400, DeskTextTone::muted));
        balance->setObjectName(QStringLiteral("balance"));
        texts->addWidget(balance);
        line->addLayout(texts, 1);
        auto* toggle = new DeskSwitch(!entry.hidden,
                                      {.size = {36, 20},
                                       .inset = {},
                                       .offLight = QColor(0, 0, 0, 40),
                                       .offDark = QColor(255, 255, 255, 50),
                                       .disabledOpacity = 0.5},
                                      row);
        // The switch turns only after setShown has stored the change, so a refused request leaves
        // it as it was. Positions stay the same, so no rebuild is needed.
        connect(toggle, &DeskSwitch::changeRequested, this, [this, position, toggle](bool on) {
            if (setShown(position, on))
                toggle->setOn(on);
        });
        toggle->setObjectName(QStringLiteral("shown"));
        toggle->setEnabled(!m_saving);
        line->addWidget(toggle);
        auto* handle = new Handle(this, position, row);
        handle->setObjectName(QStringLiteral("handle"));
        line->addWidget(handle);
        m_rows->addWidget(row);
        m_rowWidgets.append(row);
    }
    // Takes up the spare height, so that a short list stays at the top instead of spreading out.
    m_rows->addStretch(1);
}

QAbstractButton* HomeWidgetsSheet::switchAt(int position) const
{
    // value() gives null for a position out of range, which is passed on to the caller as null.
    QWidget* row = m_rowWidgets.value(position);
    return row ? row->findChild<QAbstractButton*>(QStringLiteral("shown")) : nullptr;
}

QWidget* HomeWidgetsSheet::handleAt(int position) const
{
    QWidget* row = m_rowWidgets.value(position);
    return row ? row->findChild<QWidget*>(QStringLiteral("handle")) : nullptr;
}

QString HomeWidgetsSheet::balanceTextAt(int position) const
{
    QWidget* row = m_rowWidgets.value(position);
    auto* label = row ? row->findChild<DeskLabel*>(QStringLiteral("balance")) : nullptr;
    return label ? label->text() : QString();
}

bool HomeWidgetsSheet::moveEntry(int from, int to)
{
    // The target may equal the size, which means after the last row; the source may not.
    if (m_saving || from < 0 || from >= m_entries.size() || to < 0 || to > m_entries.size())
        return false;
    const Entry moved = m_entries.takeAt(from);
    // Taking the entry out shifts the later ones down by one, hence the correction. With A, B, C,
    // moving 0 to 2 inserts A at 1 and gives B, A, C; moving 2 to 0 needs no correction and gives
    // C, A, B.
    m_entries.insert(to > from ? to - 1 : to, moved);
    rebuildRows();
    return true;
}

bool HomeWidgetsSheet::setShown(int position, bool shown)
{
    if (m_saving || position < 0 || position >= m_entries.size())
        return false;
    m_entries[position].hidden = !shown;
    return true;
}

QList<WalletHomePreference> HomeWidgetsSheet::preferences() const
{
    // The index becomes the order, so positions run from 0 without gaps and hidden wallets hold
    // one too. B then a hidden A gives B at 0 and A at 1 with its hidden flag set.
    QList<WalletHomePreference> records;
    for (int position = 0; position < m_entries.size(); ++position)
        records.append({m_entries[position].wallet.id, position, m_entries[position].hidden});
    return records;
}

int HomeWidgetsSheet::dropSlotAt(int y) const
{
    // A slot is a gap between rows, from 0 before the first to the row count after the last. With
    // row centres at 100, 150 and 200, a y of 120 gives slot 1 and a y of 230 gives slot 3. mapTo
    // takes the scroll offset into account.
    for (int i = 0; i < m_rowWidgets.size(); ++i) {
        const QRect box(m_rowWidgets[i]->mapTo(this, QPoint(0, 0)), m_rowWidgets[i]->size());
        if (y < box.center().y())
            return i;
    }
    return int(m_rowWidgets.size());
}

void HomeWidgetsSheet::beginDrag(int position)
{
    if (m_saving)
        return;
    m_dragFrom = position;
    m_dropSlot.reset();
}

void HomeWidgetsSheet::dragTo(int y)
{
    if (m_dragFrom)
        m_dropSlot = dropSlotAt(y);
}

void HomeWidgetsSheet::endDrag()
{
    // Copied first, since the drag state is cleared before the delayed move runs. Slots from and
    // from + 1 are the gaps on either side of the dragged row, so dropping row 1 at slot 1 or 2
    // changes nothing.
    const std::optional<int> from = m_dragFrom;
    const std::optional<int> to = m_dropSlot;
    m_dragFrom.reset();
    m_dropSlot.reset();
    // The rows are rebuilt after the handle's own event has ended.
    if (from && to && *to != *from && *to != *from + 1)
        QTimer::singleShot(0, this, [this, from, to] { moveEntry(*from, *to); });
}

void HomeWidgetsSheet::showSaving(bool saving)
{
    m_saving = saving;
    m_save->setLabel(saving ? QString() : zelkText(m_french, QStringLiteral("save")));
    // The handler is removed as well, so a press during the save does not reach savePreferences.
    if (saving)
        m_save->setOnPressed({});
    else
        m_save->setOnPressed([this] { savePreferences(); });
    m_spinner->setVisible(saving);
    // The rows are locked in place rather than rebuilt. The handles only change cursor, because
    // beginDrag itself refuses while m_saving is set.
    for (int i = 0; i < m_rowWidgets.size(); ++i) {
        if (QAbstractButton* toggle = switchAt(i))
            toggle->setEnabled(!saving);
        if (QWidget* handle = handleAt(i))
            handle->setCursor(saving ? Qt::ArrowCursor : Qt::OpenHandCursor);
    }
}

void HomeWidgetsSheet::savePreferences()
{
    if (m_saving)
        return;
    // Locks before the coroutine starts, so that the records it collects can no longer change and
    // a second call returns above.
    showSaving(true);
    startDetached(save());
}

QCoro::Task<void> HomeWidgetsSheet::save()
{
    // These are taken before the wait: once it is over the sheet may be destroyed, and only the
    // coroutine's own locals can be used until alive has been checked.
    const std::weak_ptr<int> alive = m_alive;
    const QList<WalletHomePreference> records = preferences();
    const quint64 session = SessionGeneration::current();
    std::exception_ptr failure;
    try {
        // Thrown inside the try, so a missing user takes the same path as a failed request: a
        // message, then the sheet unlocks.
        if (!m_userId)
            throw AppException(QStringLiteral("User ID not found"));
        const qint64 userId = *m_userId;
        const QList<Wallet> answer = co_await WalletService().updateWalletHomePreferences(records, userId);
        // An answer that arrives after the session has changed must not put its wallets into the
        // new session's state.
        if (!SessionGeneration::isCurrent(session))
            co_return;
        const std::shared_ptr<WalletsNotifier> wallets =
            ProviderContainer::current().notifier(walletsProvider);
        // Done before the alive check: the server has accepted the change, so the shared wallets
        // must follow even if the sheet was closed meanwhile.
        for (const Wallet& wallet : answer)
            wallets->updateWallet(wallet);
        if (alive.expired())
            co_return;
        showSaving(false);
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(true);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // The message and the unlocking both use this, so a sheet that has gone ends here in silence.
    if (alive.expired())
        co_return;
    const QString language = m_french ? QStringLiteral("fr") : QStringLiteral("en");
    WidgetMessageHost(this).show({.text = AppErrorMapper::toUserMessage(
                                      failure, language,
                                      {QStringLiteral("Failed to update home widgets. Please try again."),
                                       QStringLiteral("Erreur lors de la mise à jour des widgets")}),
                                  .isError = true});
    // m_entries was left untouched, so the user's order and switches are still there for another
    // try.
    showSaving(false);
}
