/*
 * Builds the sheet from top to bottom in the constructor: heading, balance card, detail rows, then
 * the buttons for the actions on offer. The small widgets declared first paint themselves from
 * colours and texts the sheet hands them. The balance and the reserved part get their text in
 * showAmounts, which runs once at the end of the constructor and again when the hide-amounts
 * switch changes, so masked and plain figures take the same path. A click on an action button goes
 * through closeWith, which passes the action to the page navigator as a number.
 */
#include "features/wallets/widgets/wallet_details_sheet.h"

#include "core/localization/app_locale.h"
#include "core/localization/text_tables.h"
#include "core/providers/hide_amounts_notifier.h"
#include "features/wallets/utils/wallet_display.h"
#include "features/wallets/widgets/wallet_type_image.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_fill_ink.h"
#include "ui/kit/desk_fixed_surface.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_window_header.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/spoken_amount.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// Marks a savings wallet in the heading: the tile, the glyph and the label. The card's own colours
// come from walletCardGradient, so a change here does not reach them.
const QColor kGold(0xFFD4AF37);

// The balance card: a rounded box with a diagonal gradient, veiled under white texts or bare under texts of
// its own deep tone.
class BalanceCard : public QWidget {
  public:
    BalanceCard(QColor from, QColor to, bool veiled) : m_from(from), m_to(to), m_veiled(veiled) {}
    QColor from() const { return m_from; }
    QColor to() const { return m_to; }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Built from the current rect at each paint, so the diagonal still runs corner to corner
        // after a resize.
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, m_from);
        gradient.setColorAt(1, m_to);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 18, 18);
        painter.fillPath(path, gradient);
        // A veil under the white texts: a light wallet colour (sky) would leave them unread.
        if (m_veiled)
            painter.fillPath(path, QColor(0, 0, 0, 90));
    }

  private:
    QColor m_from;
    QColor m_to;
    bool m_veiled;
};

// A tile tinted with the wallet's colour around its type image.
class TintedTile : public QWidget {
  public:
    // Takes the child over as its own and centres it once, from the size it has at that moment: a
    // 28 px image lands at (48 - 28) / 2 = 10. The child must therefore have its final size before
    // it is passed in.
    TintedTile(QColor tint, QWidget* child) : m_tint(tint)
    {
        setFixedSize(48, 48);
        child->setParent(this);
        child->move((48 - child->width()) / 2, (48 - child->height()) / 2);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 14, 14);
        painter.fillPath(path, m_tint);
    }

  private:
    QColor m_tint;
};

// One line that never wraps: the reserved part, then the free part (bold and
// in `negative` when below zero); the font shrinks until the line fits.
class ReservedLineView : public QWidget {
  public:
    ReservedLineView(QColor colour, QColor negative, qreal size)
        : m_colour(colour), m_negative(negative), m_size(size)
    {
        // Room for one line at full size: 13 gives int(19.5) = 19 px. Shrinking the font later
        // does not change this height.
        setMinimumHeight(int(size * 1.5));
    }
    // Takes a finished line, masked or not; the view does no formatting of its own. The accessible
    // name is set with it, so what is spoken changes together with what is painted.
    void setLine(const ReservedLine& line)
    {
        m_line = line;
        // Painted, so a screen reader would get nothing, and never the bullets.
        setAccessibleName(spokenText(line.text()));
        update();
    }
    const ReservedLine& line() const { return m_line; }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Starts again from the full size at each paint, so a line that had shrunk grows back when
        // the sheet gets wider.
        qreal size = m_size;
        QFont plain = DeskTextStyle(size, 500).font();
        QFont bold = DeskTextStyle(size, 800).font();
        // Measures the free part in the font it will be drawn in: a negative one is bold and so
        // usually wider, and measuring it plain could let the line run past the edge.
        const auto widthAt = [&](const QFont& p, const QFont& b) {
            return QFontMetricsF(p).horizontalAdvance(m_line.lead + m_line.tail) +
                   QFontMetricsF(m_line.freeNegative ? b : p).horizontalAdvance(m_line.free);
        };
        // Steps down by half a unit until the line fits, rebuilding both fonts so that they keep
        // the same size. From 13 it can go 13, 12.5, 12 and so on down to 6, where it stops; a
        // line still too wide there is cut at the widget's edge.
        while (size > 6 && widthAt(plain, bold) > width()) {
            size -= 0.5;
            plain = DeskTextStyle(size, 500).font();
            bold = DeskTextStyle(size, 800).font();
        }
        qreal x = 0;
        // Centres the height of the plain font: with a height of 20, an ascent of 12 and a descent
        // of 4 the baseline is at 14, leaving 2 px above and below. The bold part shares this
        // baseline.
        const qreal baseline =
            (height() + QFontMetricsF(plain).ascent() - QFontMetricsF(plain).descent()) / 2;
        // Moves x on by the width just drawn, so the calls below must stay in reading order: lead,
        // free, tail.
        const auto draw = [&](const QString& text, const QFont& font, const QColor& colour) {
            painter.setFont(font);
            painter.setPen(colour);
            painter.drawText(QPointF(x, baseline), text);
            x += QFontMetricsF(font).horizontalAdvance(text);
        };
        draw(m_line.lead, plain, m_colour);
        if (m_line.freeNegative)
            draw(m_line.free, bold, m_negative);
        else
            draw(m_line.free, plain, m_colour);
        draw(m_line.tail, plain, m_colour);
    }

  private:
    QColor m_colour;
    QColor m_negative;
    qreal m_size;
    ReservedLine m_line;
};

// Works on its own copy, so the caller's colour keeps its alpha.
QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

// A full-width button of the sheet in the wallet's colour: filled with white
// text, or outlined with the text in the colour.
class WalletActionButton : public QAbstractButton {
  public:
    WalletActionButton(const QString& icon, const QString& label, QColor colour, bool filled)
        : m_icon(icon), m_colour(colour), m_filled(filled)
    {
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(44);
    }
    QColor colour() const { return m_colour; }
    bool isFilled() const { return m_filled; }

  protected:
    // paintEvent picks the hover look from underMouse(), so entering and leaving have to ask for a
    // repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Pulled in by half of the 1.5 px outline, which is drawn centred on the path and would
        // otherwise be cut at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        QPainterPath path;
        path.addRoundedRect(box, 12, 12);
        if (m_filled)
            painter.fillPath(path, underMouse() ? m_colour.darker(110) : m_colour);
        else if (underMouse())
            painter.fillPath(path, withAlpha(m_colour, 0.08));
        if (!m_filled) {
            painter.setPen(QPen(m_colour, 1.5));
            painter.drawPath(path);
        }
        // White on a deep fill, the fill's own deep tone on a light one (the savings gold).
        const QColor ink = m_filled ? DeskFillInk::on({m_colour}) : m_colour;
        const QFont font = DeskTextStyle(14, 600).font();
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text());
        // Centres icon (18), gap (8) and text as one block. In a 300 px button with a 100 px text
        // the block starts at (300 - 126) / 2 = 87, and the text at 87 + 26 = 113. The text box
        // gets 2 px to spare so that rounding does not clip the last letter.
        const qreal start = (width() - (18 + 8 + textWidth)) / 2;
        MaterialIcons::paint(painter, QRectF(start, (height() - 18) / 2.0, 18, 18), m_icon, ink, 18);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(start + 26, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         text());
    }

  private:
    QString m_icon;
    QColor m_colour;
    bool m_filled;
};
} // namespace

// m_symbol reads m_wallet, not the parameter, which has been moved from by then. This relies on
// m_wallet being declared before m_symbol in the class.
WalletDetailsSheet::WalletDetailsSheet(Wallet wallet, double reserved, bool french, Offered offered,
                                       QWidget* parent)
    : QWidget(parent), m_wallet(std::move(wallet)), m_reserved(reserved), m_french(french),
      m_symbol(m_wallet.currencySign())
{
    setObjectName(QStringLiteral("walletDetailsSheet"));
    const auto text = [french](const char* key) { return zelkText(french, QString::fromLatin1(key)); };
    const QColor primary = walletPrimaryColor(m_wallet);
    const bool savings = m_wallet.isEpargne;
    const QString languageCode = french ? QStringLiteral("fr") : QStringLiteral("en");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);
    column->addWidget(deskWindowHeader(QString()));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 0, 20, 0);
    body->setSpacing(14);

    // Heading.
    auto* heading = new QHBoxLayout;
    heading->setSpacing(14);
    const QColor tileColour = savings ? kGold : primary;
    // Stays empty for a wallet without a category; WalletTypeImage then shows the generic wallet
    // glyph.
    std::optional<WalletCategory> type;
    if (m_wallet.category)
        type = *m_wallet.category;
    heading->addWidget(new TintedTile(withAlpha(tileColour, savings ? 0.20 : 0.12),
                                      new WalletTypeImage(type, tileColour, 28)));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    auto* name = new DeskLabel(m_wallet.name, DeskTextStyle(22, 800));
    name->setObjectName(QStringLiteral("walletName"));
    titles->addWidget(name);
    if (savings) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        auto* icon = new DeskGlyph(QStringLiteral("savings"), 16, DeskTextTone::text);
        icon->setColor(kGold);
        line->addWidget(icon);
        auto* label =
            new DeskLabel(text("savings_wallet"), DeskTextStyle(13, 600, DeskTextTone::text, kGold));
        label->setObjectName(QStringLiteral("savingsLine"));
        line->addWidget(label);
        line->addStretch(1);
        titles->addLayout(line);
    }
    heading->addLayout(titles, 1);
    body->addLayout(heading);

    // Balance card.
    // The savings gold stays gold in both themes, with texts of its own deep brown; a white text would
    // read at 2:1 on it.
    const auto [from, to] = walletCardGradient(m_wallet);
    // Veil and ink go together: white texts need the veil, while on a savings card the ink is
    // worked out from the bare gradient colours and a veil would darken the ground under it.
    auto* card = new BalanceCard(from, to, !savings);
    card->setObjectName(QStringLiteral("balanceCard"));
    if (savings)
        DeskFixedSurface::declare(card);
    m_card = card;
    const QColor ink = savings ? DeskFillInk::on({from, to}) : QColor(Qt::white);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(20, 18, 20, 18);
    cardColumn->setSpacing(6);
    cardColumn->addWidget(
        new DeskLabel(text("total_balance"),
                      DeskTextStyle(13, 500, DeskTextTone::text, savings ? ink : withAlpha(ink, 0.9))));
    m_balance = new DeskLabel(QString(), DeskTextStyle(28, 800, DeskTextTone::text, ink));
    m_balance->setObjectName(QStringLiteral("balance"));
    cardColumn->addWidget(m_balance);
    // With nothing reserved m_reservedLine stays null and reservedText() stays empty; showAmounts
    // tests for this.
    if (m_reserved > 0) {
        // The colour for a free part below zero follows the ground: dark red on the light gold,
        // pale red on the veiled card.
        m_reservedLine = new ReservedLineView(savings ? ink : withAlpha(ink, 0.8),
                                              savings ? QColor(0xFF8B0000) : QColor(0xFFFFB4A8), 13);
        m_reservedLine->setObjectName(QStringLiteral("reservedLine"));
        cardColumn->addWidget(m_reservedLine);
    }
    body->addWidget(card);

    // Detail rows.
    const QString typeName = m_wallet.category ? m_wallet.category->displayName(languageCode) : QString();
    // A wallet without a category keeps its type row, with an empty value. The creation date is
    // turned to local time before the day is taken: 23:30 UTC on 31 January reads as 1 February at
    // UTC+1.
    m_rows = {{text("wallet_type"), typeName},
              {text("currency"), m_symbol},
              {text("created_at"), appLocale(french).toString(m_wallet.dateCreation.toLocalTime().date(),
                                                              QStringLiteral("dd MMMM yyyy"))}};
    // Matched to m_rows by position, so a row added or moved there needs the same change here; a
    // missing icon would make icons[i] run past the end.
    const QStringList icons{QStringLiteral("category"), QStringLiteral("payments"), QStringLiteral("event")};
    for (int i = 0; i < m_rows.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* icon = new DeskGlyph(icons[i], 18, DeskTextTone::accent);
        row->addWidget(icon);
        row->addWidget(new DeskLabel(m_rows[i].first, DeskTextStyle(14, 400, DeskTextTone::muted)));
        row->addStretch(1);
        row->addWidget(new DeskLabel(m_rows[i].second, DeskTextStyle(14, 700)));
        body->addLayout(row);
    }
    body->addSpacing(4);

    // Actions.
    if (savings && offered.interest) {
        // Needs both a savings wallet and an opener that can add interest. Otherwise the pointer
        // stays null, as it does for the other two buttons when they are not offered.
        m_interest = new WalletActionButton(QStringLiteral("savings"), text("add_interest"), primary, false);
        m_interest->setObjectName(QStringLiteral("addInterest"));
        connect(m_interest, &QAbstractButton::clicked, this, [this] { closeWith(Action::addInterest); });
        body->addWidget(m_interest);
    }
    if (offered.transactions) {
        m_transactions =
            new WalletActionButton(QStringLiteral("receipt_long"), text("view_transactions"), primary, true);
        m_transactions->setObjectName(QStringLiteral("viewTransactions"));
        connect(m_transactions, &QAbstractButton::clicked, this,
                [this] { closeWith(Action::viewTransactions); });
        body->addWidget(m_transactions);
    }
    if (offered.remove) {
        m_delete = new WalletActionButton(QStringLiteral("delete_outline"), text("delete_wallet"),
                                          QColor(0xFFEF4444), false);
        m_delete->setObjectName(QStringLiteral("deleteWallet"));
        connect(m_delete, &QAbstractButton::clicked, this, [this] { closeWith(Action::remove); });
        body->addWidget(m_delete);
    }
    column->addLayout(body);

    ProviderContainer& container = ProviderContainer::current();
    // Comes after the card is built, since showAmounts writes to m_balance and m_reservedLine. The
    // first call fills in the texts, which are empty until then; the listener repeats it with the
    // new value of the switch.
    showAmounts(container.read(hideAmountsProvider));
    m_hideAmounts = container.listen(hideAmountsProvider, [this](bool, bool hidden) { showAmounts(hidden); });
}

// Reads the label itself, so it returns the mask while amounts are hidden.
QString WalletDetailsSheet::balanceText() const
{
    return m_balance->text();
}

QString WalletDetailsSheet::reservedText() const
{
    return m_reservedText;
}

// Rewrites both amounts from the values stored at construction, so switching back and forth loses
// nothing. The currency sign stays visible beside the mask.
void WalletDetailsSheet::showAmounts(bool hidden)
{
    m_hidden = hidden;
    m_balance->setText((hidden ? kAmountMask : walletSheetAmount(m_wallet.montant, m_french)) + u' ' +
                       m_symbol);
    if (m_reservedLine) {
        const ReservedLine line =
            walletReservedLine(m_french, m_symbol, m_wallet.montant, m_reserved, hidden);
        // The member is a plain QWidget pointer because ReservedLineView exists only in this
        // source file. The cast holds as long as the constructor stores nothing else in it.
        static_cast<ReservedLineView*>(m_reservedLine)->setLine(line);
        m_reservedText = line.text();
    }
}

// Sends the action as an int, so the opener has to read an int and turn it back into an Action:
// addInterest arrives as 1, remove as 3. Without a navigator above the sheet the click does
// nothing.
void WalletDetailsSheet::closeWith(Action action)
{
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop(QVariant::fromValue(int(action)));
}
