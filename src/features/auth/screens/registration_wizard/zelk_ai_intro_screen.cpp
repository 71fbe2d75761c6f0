/*
 * Builds a static page with a sample question in a bubble and three numbered cards, and hands
 * control on through one button. The constructor creates the widgets without wording or colours;
 * retranslate fills in the texts and restyle the colours, so a change of language or look needs no
 * rebuild. Both walk the card list made by the constructor, whose order matches the table of text
 * keys.
 */
#include "features/auth/screens/registration_wizard/zelk_ai_intro_screen.h"

#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_fields.h"
#include "features/auth/widgets/entry_palette.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/material_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// One row per card, title key first and description key second. Row 0 belongs to the card numbered
// 1. The constructor's loop repeats the count of three, so a new row needs that bound changed too.
const char* const kCardKeys[3][2] = {{"stop_impulse_spending", "stop_impulse_desc"},
                                     {"stay_on_top_bills", "stay_on_top_desc"},
                                     {"save_without_thinking", "save_without_desc"}};
} // namespace

ZelkAiIntroScreen::ZelkAiIntroScreen(std::function<void()> onContinue, QWidget* parent)
    : RegistrationStep(QStringLiteral("zelkAiIntroScreen"), Buttons::NextOnly, false, std::nullopt, parent),
      m_sample(new QWidget), m_sampleIcon(new PlainLabel), m_prompt(EntryFields::label(15, 400)),
      m_heading(EntryFields::label(17, 700))
{
    // restyle selects the bubble by this name; renaming it in one place alone would lose the
    // background.
    m_sample->setObjectName(QStringLiteral("sampleBubble"));
    // Makes the plain widget paint the background given by its style sheet.
    m_sample->setAttribute(Qt::WA_StyledBackground);
    m_sample->setMinimumHeight(52);
    auto* bubble = new QHBoxLayout(m_sample);
    bubble->setContentsMargins(14, 10, 16, 10);
    bubble->setSpacing(10);
    bubble->addWidget(m_sampleIcon, 0, Qt::AlignVCenter);
    m_prompt->setObjectName(QStringLiteral("samplePrompt"));
    // One short line: the bubble, aligned left, hugs it (wrapped, it took the bubble's hinted width
    // and lost its second line).
    m_prompt->setWordWrap(false);
    bubble->addWidget(m_prompt, 1);
    body()->addWidget(m_sample, 0, Qt::AlignLeft);
    body()->addSpacing(12);
    body()->addWidget(m_heading);
    for (int index = 0; index < 3; ++index) {
        Card card{new QWidget, EntryFields::label(22, 800), EntryFields::label(15, 700),
                  EntryFields::label(13, 400)};
        card.frame->setObjectName(QStringLiteral("powerCard"));
        card.frame->setAttribute(Qt::WA_StyledBackground);
        card.number->setText(QString::number(index + 1));
        // The same width for each number keeps the titles of the cards on one left edge.
        card.number->setFixedWidth(28);
        auto* row = new QHBoxLayout(card.frame);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(12);
        row->addWidget(card.number, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(card.title);
        texts->addWidget(card.text);
        row->addLayout(texts, 1);
        body()->addWidget(card.frame);
        // The list keeps plain pointers; the widgets belong to the page through its layouts. The
        // position in the list is also the row in kCardKeys.
        m_cards.append(card);
    }
    // The callback is moved into the connection, so the parameter is empty afterwards. It is
    // tested before the call because calling an empty std::function throws.
    connect(nextButton(), &QPushButton::clicked, this, [onContinue = std::move(onContinue)] {
        if (onContinue)
            onContinue();
    });
    // Stays after the labels and cards are built, since retranslate and restyle use them.
    follow();
    setButtonsState(true, true, false);
}

void ZelkAiIntroScreen::retranslate()
{
    setTitles(text(QStringLiteral("im_zelk_ai")), text(QStringLiteral("your_free_ai_coach")));
    m_prompt->setText(text(QStringLiteral("ask_me_anything")));
    m_heading->setText(text(QStringLiteral("my_ai_powers")));
    // Bounded by the cards that exist, so an empty list is harmless; each index must have a row in
    // kCardKeys.
    for (int index = 0; index < m_cards.size(); ++index) {
        m_cards[index].title->setText(text(QString::fromLatin1(kCardKeys[index][0])));
        m_cards[index].text->setText(text(QString::fromLatin1(kCardKeys[index][1])));
    }
    nextButton()->setLabel(text(QStringLiteral("next")));
}

void ZelkAiIntroScreen::restyle()
{
    // The base class does its own styling first, and the rules below then add what is particular
    // to this page.
    RegistrationStep::restyle();
    const auto css = &EntryPalette::css;
    const EntryPalette& colours = entryPalette();
    // A copy, so lowering the opacity to 12% leaves the palette's accent intact for the icon
    // below.
    QColor tint = colours.accent;
    tint.setAlphaF(0.12);
    // The selector names the bubble, which keeps the background and corners off its child labels.
    // Three corners have a radius of 16px and the lower left one 4px, which gives the speech
    // bubble its tail.
    m_sample->setStyleSheet(
        QStringLiteral(
            "QWidget#sampleBubble{background:%1;border-radius:16px;border-bottom-left-radius:4px;}")
            .arg(css(tint)));
    // The colour is drawn into the pixmap, so a new look needs a new image and not just a style
    // sheet.
    m_sampleIcon->setPixmap(
        MaterialIcons::icon(QStringLiteral("chat_bubble_outline"), colours.accent, 20).pixmap(20, 20));
    m_prompt->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(css(colours.foreground)));
    for (const Card& card : std::as_const(m_cards)) {
        card.frame->setStyleSheet(QStringLiteral("QWidget#powerCard{background:%1;border-radius:14px;}")
                                      .arg(css(colours.fieldFill)));
        // The main colour: the card's lighter fill leaves the secondary one under 4.5:1.
        card.text->setStyleSheet(QStringLiteral("color:%1;").arg(css(colours.foreground)));
    }
}
