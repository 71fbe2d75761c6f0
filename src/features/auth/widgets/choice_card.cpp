/*
 * Draws a selectable card by hand, with a child label for the text and optional leading widget.
 * The chosen flag drives the label's weight, the border and the mark; setChosen updates them
 * together, and a click alone does not change it. Colours are looked up from the card's
 * surroundings, at each paint and again when its parent or style changes.
 */
#include "features/auth/widgets/choice_card.h"

#include "features/auth/widgets/entry_palette.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/material_icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
// Diameter of the round mark, shared by the layout and the painting so that the text stays clear
// of it.
constexpr int kMark = 24;
} // namespace

ChoiceCard::ChoiceCard(const QString& label, QWidget* leading, Look look, QWidget* parent)
    : QAbstractButton(parent), m_label(new PlainLabel(label)), m_look(look)
{
    setObjectName(QStringLiteral("choiceCard"));
    DeskFocusRing::setRadius(this, look.radius);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(look.height);
    setAccessibleName(label);
    m_label->setWordWrap(true);
    // Lets mouse events pass through the label to the button, so a click on the text counts as a
    // click on the card.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    // The right margin is 16 + 24 + 12 = 52: the gap to the edge, the mark, and the gap before the
    // label.
    row->setContentsMargins(16, 0, 16 + kMark + 12, 0);
    row->setSpacing(12);
    if (leading) {
        leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(leading);
    }
    row->addWidget(m_label, 1);
    restyle();
}

void ChoiceCard::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    DeskKeyboard::markSelectedChoice(this, chosen);
    restyle();
    update();
}

QString ChoiceCard::label() const
{
    return m_label->text();
}

bool ChoiceCard::event(QEvent* event)
{
    // The palette depends on where the card sits. restyle sets a style sheet on the label only, so
    // it does not trigger this event on the card again.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::StyleChange)
        restyle();
    return QAbstractButton::event(event);
}

void ChoiceCard::restyle()
{
    const EntryPalette colours = EntryPalette::of(this);
    m_label->setFont(AppFonts::text(16, m_chosen ? m_look.chosenWeight : 400));
    m_label->setStyleSheet(
        QStringLiteral("color:%1;background:transparent;").arg(EntryPalette::css(colours.foreground)));
}

void ChoiceCard::paintEvent(QPaintEvent*)
{
    const EntryPalette colours = EntryPalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so half the chosen border keeps the stroke inside the widget.
    // The same inset serves unchosen cards, so the box does not move when chosen.
    const qreal inset = m_look.chosenBorder / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setBrush(colours.fieldFill);
    painter.setPen(m_chosen ? QPen(colours.accent, m_look.chosenBorder) : QPen(colours.fieldBorder, 1));
    painter.drawRoundedRect(box, m_look.radius, m_look.radius);

    // On a card 400 wide and 64 high the mark starts at x = 360, y = 20.
    const QRectF mark(width() - 16 - kMark, (height() - kMark) / 2.0, kMark, kMark);
    if (m_chosen) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.accent);
        painter.drawEllipse(mark);
        MaterialIcons::paint(painter, mark, QStringLiteral("check"), colours.onAccent, 16);
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colours.secondary, 1.5));
        // Pulled in by 1, more than half the 1.5 stroke, so the ring stays within the mark's
        // square.
        painter.drawEllipse(mark.adjusted(1, 1, -1, -1));
    }
}
