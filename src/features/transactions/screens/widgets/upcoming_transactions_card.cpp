/*
 * Keeps a short list of planned operations in step with the loaded rules. The rule watch, the
 * hide-amounts provider, a language change and a change of parent all lead to render, which asks
 * planned for the current list and rebuilds the rows from nothing. An empty list hides the whole
 * card. Taps on the header and on the rows meet in open, which runs the owner's action or else
 * pushes the planned-only list.
 */
#include "features/transactions/screens/widgets/upcoming_transactions_card.h"

#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/transactions/screens/recurring_transactions_screen.h"
#include "features/transactions/screens/widgets/recurring_rules_watch.h"
#include "features/transactions/screens/widgets/upcoming_transaction_row.h"
#include "features/transactions/widgets/sheet_option_row.h"
#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_hoverable.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_surface.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Adds the hover painting to a tappable strip; the card fills it with its own layout.
class HeaderRow : public DeskHoverable {
  public:
    HeaderRow() : DeskHoverable(150, nullptr) { setMinimumHeight(36); }

  protected:
    void paintEvent(QPaintEvent*) override { SheetOptionRow::paintHover(*this); }
};

class CountBadge : public DeskLabel {
  public:
    CountBadge() : DeskLabel(QString(), DeskTextStyle(11, 700, DeskTextTone::accent))
    {
        setAlignment(Qt::AlignCenter);
    }
    QSize sizeHint() const override
    {
        const QSize text = DeskLabel::sizeHint();
        // Six pixels of room on each side, and never narrower than it is high: a text 7 wide gives
        // 20, one 15 wide gives 27.
        return QSize(std::max(20, text.width() + 12), 20);
    }

  protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before the base class paints the number, because a
            // widget can have just one active painter at a time.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QColor tint(0xFF0A66C2);
            tint.setAlphaF(AppTheme::isDark(this) ? 0.25 : 0.12);
            DeskDecoration{tint, QColor(), 10}.paint(painter, QRectF(rect()));
        }
        DeskLabel::paintEvent(event);
    }
};
} // namespace

// Defined here so that the header needs no knowledge of the Subscription type.
class UpcomingTransactionsCard::Subscriptions {
  public:
    Subscription hideAmounts;
};

UpcomingTransactionsCard::UpcomingTransactionsCard(std::optional<qint64> walletId, QWidget* parent)
    : QWidget(parent), m_walletId(walletId), m_header(new HeaderRow),
      m_title(new DeskLabel(QString(), DeskTextStyle(15, 700))), m_badge(new CountBadge),
      m_seeAll(new DeskLabel(QString(), DeskTextStyle(13, 500, DeskTextTone::accent))),
      m_note(new DeskLabel(QString(), DeskTextStyle(12, 400, DeskTextTone::muted))),
      m_rowsBox(new QVBoxLayout), m_subscriptions(std::make_unique<Subscriptions>())
{
    setObjectName(QStringLiteral("upcomingTransactionsCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(6, 4, 6, 4);
    header->setSpacing(8);
    header->addWidget(new DeskGlyph(QStringLiteral("schedule"), 18, DeskTextTone::accent, 22));
    header->addWidget(m_title);
    header->addWidget(m_badge);
    header->addStretch();
    header->addWidget(m_seeAll);
    header->addWidget(new DeskGlyph(QStringLiteral("chevron_right"), 18, DeskTextTone::accent, 20));
    // The header member is a plain QWidget pointer, as HeaderRow is local to this file; the cast
    // is valid because the constructor always puts a HeaderRow there.
    static_cast<DeskHoverable*>(m_header)->setOnTap([this] { open(); });
    column->addWidget(m_header);
    m_note->setWrap(true);
    auto* noteBox = new QHBoxLayout;
    noteBox->setContentsMargins(6, 0, 6, 4);
    noteBox->addWidget(m_note);
    column->addLayout(noteBox);
    m_rowsBox->setContentsMargins(0, 0, 0, 0);
    m_rowsBox->setSpacing(0);
    column->addLayout(m_rowsBox);

    m_subscriptions->hideAmounts =
        ProviderContainer::current().listen(hideAmountsProvider, [this](bool, bool) { render(); });
    // Render reads the rules through m_watch, so the watch has to be in place before the first
    // direct call below.
    m_watch = std::make_unique<RecurringRulesWatch>([this] { render(); });
    render();
}

// Defaulted here, where RecurringRulesWatch and Subscriptions are complete types, as the
// unique_ptr members need for deletion.
UpcomingTransactionsCard::~UpcomingTransactionsCard() = default;

QList<RecurringTransaction> UpcomingTransactionsCard::planned() const
{
    // No rules yet reads the same as nothing planned, which makes render hide the card.
    if (!m_watch->rules())
        return {};
    QList<RecurringTransaction> kept;
    for (const RecurringTransaction& rule : plannedTransactions(*m_watch->rules())) {
        // Without a wallet id everything passes. With one, either side of a transfer counts: a
        // rule from wallet 5 to wallet 8 appears on the cards of both.
        if (!m_walletId || rule.walletId == *m_walletId || rule.walletReceiverId == m_walletId)
            kept.append(rule);
    }
    return kept;
}

int UpcomingTransactionsCard::badgeCount() const
{
    return m_badge->text().toInt();
}

void UpcomingTransactionsCard::render()
{
    const QList<RecurringTransaction> list = planned();
    // A tap on a row can lead back here, so the old rows are hidden at once but deleted later,
    // when control is back in the event loop; an immediate delete could destroy a row still
    // handling its click.
    for (UpcomingTransactionRow* row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    if (list.isEmpty()) {
        hide();
        return;
    }
    const bool french = UiLanguage::isFrench();
    const QString code = french ? QStringLiteral("fr") : QStringLiteral("en");
    const bool hidden = ProviderContainer::current().read(hideAmountsProvider);
    m_title->setText(french ? QStringLiteral("À venir") : QStringLiteral("Upcoming"));
    m_badge->setText(QString::number(list.size()));
    // The badge's width follows its text, so the layout is told to ask for the size again.
    m_badge->updateGeometry();
    m_seeAll->setText(french ? QStringLiteral("Tout voir") : QStringLiteral("See all"));
    m_note->setText(
        french ? QStringLiteral("Enregistrées automatiquement le jour venu, pas encore dans vos soldes.")
               : QStringLiteral("Recorded automatically on the day, not in your balances yet."));
    // The badge counts the full list while the rows stop at kShownRows: five planned operations
    // show a 5 above three rows.
    for (int i = 0; i < std::min<int>(kShownRows, int(list.size())); ++i) {
        auto* row = new UpcomingTransactionRow(list[i], code, hidden, [this] { open(); });
        // The row is created without a parent; the layout gives it to the card here.
        m_rowsBox->addWidget(row);
        m_rows.append(row);
    }
    // Not yet placed in a page, the card would open as a window of its own:
    // it shows with its page, and renders again when it gets one.
    if (!isWindow())
        show();
}

void UpcomingTransactionsCard::open()
{
    // Looked up at the tap, so an action set after the rows were built still applies to them.
    if (m_onOpen)
        m_onOpen();
    else
        openPlannedList();
}

void UpcomingTransactionsCard::openPlannedList()
{
    RecurringTransactionsScreen::push(true);
}

void UpcomingTransactionsCard::changeEvent(QEvent* event)
{
    // A new parent matters because render shows the card only when it is not a window of its own.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::ParentChange)
        render();
    QWidget::changeEvent(event);
}

void UpcomingTransactionsCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    DeskDecoration{deskSurface(dark), QColor(), 18}.paint(painter, QRectF(rect()));
}
