/*
 * Builds the whole page in the constructor: an optional header, then a scroll area whose column
 * takes the icon, title, summary, action button and one card per section. buildSection turns a
 * section's body into labels through HelpBody::parse and adds the tip boxes. Both append the texts
 * they show to m_texts as they go, so the order of the building code is also the order that
 * texts() returns. Nothing is rebuilt later, so another language needs a new page.
 */
#include "features/tutorial/screens/help_guide_screen.h"

#include "core/platform/crash_hooks.h"
#include "features/tutorial/utils/help_body.h"
#include "features/tutorial/utils/tutorial_desktop_wording.h"
#include "features/tutorial/widgets/help_guide_icon.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_window_header.h"
#include "ui/kit/glass_panel.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme_follow.h"
#include "ui/widgets/ui_language.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Guide texts pass through here: the language is picked first, so tutorialDesktopWording gets the
// text of one language.
QString shown(const L& text, bool french)
{
    return tutorialDesktopWording(text.of(french));
}
} // namespace

HelpGuideScreen::HelpGuideScreen(HelpGuide guide, bool embedded, QWidget* parent)
    : QWidget(parent), m_guide(std::move(guide))
{
    setObjectName(QStringLiteral("helpGuideScreen"));
    // Read once: the labels keep this language for the life of the page.
    const bool french = UiLanguage::isFrench();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The header repeats the guide's title, which m_texts lists once, from the label in the
    // column.
    if (!embedded)
        layout->addWidget(deskWindowHeader(shown(m_guide.title, french)));

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("helpGuideScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The body takes the viewport's width, which the wrapped labels need since sideways scrolling
    // is off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(28, 24, 28, 32);
    column->setSpacing(0);

    column->addWidget(new HelpGuideIcon(m_guide.icon, m_guide.color, 56));
    column->addSpacing(14);
    auto* title = new DeskLabel(shown(m_guide.title, french), DeskTextStyle(26, 800));
    title->setObjectName(QStringLiteral("helpGuideTitle"));
    title->setWrap(true);
    column->addWidget(title);
    column->addSpacing(6);
    auto* summary = new DeskLabel(shown(m_guide.summary, french),
                                  DeskTextStyle(15, 400, DeskTextTone::muted, {}, 0, 1.45));
    summary->setWrap(true);
    column->addWidget(summary);
    m_texts << title->text() << summary->text();

    if (m_guide.open) {
        // Only an embedded setup guide gets the start label; the same guide on its own page keeps
        // the show-me label.
        const bool setup = embedded && m_guide.id == u"setup";
        m_showMe = new QPushButton(
            UiLanguage::text(setup ? QStringLiteral("start_the_setup") : QStringLiteral("show_me")));
        m_showMe->setObjectName(QStringLiteral("helpShowMe"));
        m_showMe->setCursor(Qt::PointingHandCursor);
        m_showMe->setFixedHeight(52);
        m_showMe->setIcon(MaterialIcons::icon(QStringLiteral("play_arrow"), Qt::white, 22));
        m_showMe->setIconSize(QSize(22, 22));
        m_showMe->setStyleSheet(
            QStringLiteral("QPushButton{background:%1;color:white;border:none;"
                           "border-radius:14px;font-size:15px;font-weight:600;padding:0 22px;}"
                           "QPushButton:hover{background:%2;}")
                .arg(DeskPalette::accent().name(), DeskPalette::accent().lighter(112).name()));
        // The coroutine lambda captures nothing and takes its data as parameters: these are copied
        // into the coroutine's frame, while captures would die with the temporary lambda at the
        // first suspension. The copied action also stays valid if the page goes away while it
        // runs.
        connect(m_showMe, &QPushButton::clicked, this, [this] {
            // A failed action leaves the help center as it is; nothing is reported here.
            startDetached([](HelpGuide::OpenAction open, QWidget* context) -> QCoro::Task<void> {
                try {
                    co_await open(context);
                } catch (const std::exception&) {
                }
            }(m_guide.open, this));
        });
        column->addSpacing(20);
        column->addWidget(m_showMe);
        m_texts << m_showMe->text();
    }

    // buildSection also appends to m_texts, so it must run once per section and in display order.
    for (const HelpSection& section : m_guide.sections) {
        column->addSpacing(16);
        column->addWidget(buildSection(section, french));
    }
    column->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
}

QWidget* HelpGuideScreen::buildSection(const HelpSection& section, bool french)
{
    auto* card = new GlassPanel(16, QMargins(20, 18, 20, 18));
    card->setObjectName(QStringLiteral("helpSection"));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new DeskLabel(shown(section.title, french), DeskTextStyle(17, 700));
    title->setWrap(true);
    column->addWidget(title);
    column->addSpacing(8);
    m_texts << title->text();

    for (const HelpParagraph& paragraph : HelpBody::parse(shown(section.body, french))) {
        // A gap has no label and no m_texts entry. After a paragraph it adds 6 to the 4 already
        // left there, so 10 in all.
        if (paragraph.kind == HelpParagraph::Kind::gap) {
            column->addSpacing(6);
            continue;
        }
        auto* text = new DeskLabel(paragraph.text, DeskTextStyle(14, 400, DeskTextTone::text, {}, 0, 1.45));
        text->setWrap(true);
        if (paragraph.kind == HelpParagraph::Kind::item) {
            auto* row = new QHBoxLayout;
            row->setSpacing(0);
            auto* marker =
                new DeskLabel(paragraph.marker, DeskTextStyle(14, 700, DeskTextTone::accent, {}, 0, 1.45));
            marker->setObjectName(QStringLiteral("helpItemMarker"));
            // The fixed width lines up the item texts whatever their marker, and wrapped lines
            // stay clear of the marker's column.
            marker->setFixedWidth(22);
            row->addWidget(marker, 0, Qt::AlignTop);
            row->addWidget(text, 1);
            column->addLayout(row);
            // The marker goes in before its text, as it is read on screen.
            m_texts << paragraph.marker;
        } else {
            column->addWidget(text);
        }
        m_texts << paragraph.text;
        column->addSpacing(4);
    }

    for (const L& tip : section.tips) {
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("helpTip"));
        ThemeFollow::track(box, [box](bool dark) {
            QColor tint = DeskPalette::accent();
            tint.setAlphaF(dark ? 0.16 : 0.07);
            // The object name in the selector keeps the tint off the labels inside the box, and
            // HexArgb keeps the alpha that a plain name() would drop.
            box->setStyleSheet(QStringLiteral("QFrame#helpTip{background:%1;border-radius:12px;}")
                                   .arg(tint.name(QColor::HexArgb)));
        });
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        row->addWidget(new DeskGlyph(QStringLiteral("lightbulb"), 18, DeskTextTone::accent, 20), 0,
                       Qt::AlignTop);
        auto* text =
            new DeskLabel(shown(tip, french), DeskTextStyle(13, 400, DeskTextTone::text, {}, 0, 1.4));
        text->setWrap(true);
        row->addWidget(text, 1);
        column->addSpacing(8);
        column->addWidget(box);
        m_texts << text->text();
    }
    card->setChild(inner);
    return card;
}

QStringList HelpGuideScreen::texts() const
{
    return m_texts;
}
