/*
 * Shows the help center: a searchable list of guides on the left and the page of one guide on the
 * right. Typing, picking a row, opening the first match and a language change all end in render(),
 * which works out the visible guides and the shown one from the query and the picked id, then
 * touches only what differs. The rows and the page each remember the language they were built in,
 * so either can be kept while the other is replaced. Replaying the tours is a coroutine that may
 * outlive the screen.
 */
#include "features/tutorial/screens/help_center_screen.h"

#include "core/platform/crash_hooks.h"
#include "features/tutorial/screens/help_guide_screen.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/tutorial/utils/help_search.h"
#include "features/tutorial/widgets/help_guide_row.h"
#include "ui/kit/desk_bare_input.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_link_button.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_search_results.h"
#include "ui/kit/glass_panel.h"
#include "ui/kit/hairline.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kListWidth = 320;

QString text(const char* key)
{
    return UiLanguage::text(QString::fromLatin1(key));
}
} // namespace

// The guides are taken once, at construction; later renders filter this list.
HelpCenterScreen::HelpCenterScreen(QWidget* parent) : QWidget(parent), m_guides(allHelpGuides())
{
    setObjectName(QStringLiteral("helpCenterScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 24);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    // The navigator is looked up at the click, not at construction, when this screen may not be
    // placed in one yet.
    m_back = new DeskIconButton(QStringLiteral("arrow_back"), QString(), [this] {
        if (PageNavigator* navigator = PageNavigator::of(this); navigator && navigator->canPop())
            navigator->maybePop();
    });
    m_back->setObjectName(QStringLiteral("helpCenterBack"));
    // Stays hidden until showEvent finds a page to go back to.
    m_back->hide();
    header->addWidget(m_back, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new DeskLabel(QString(), DeskTextStyle(20, 600));
    m_subtitle = new DeskLabel(QString(), DeskTextStyle(13, 400, DeskTextTone::muted));
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    m_replay = new DeskLinkButton({}, QStringLiteral("replay"));
    m_replay->setObjectName(QStringLiteral("helpReplayAll"));
    connect(m_replay, &QAbstractButton::clicked, this, [this] { startDetached(replayAll()); });
    header->addWidget(m_replay, 0, Qt::AlignVCenter);
    layout->addLayout(header);

    auto* panels = new QHBoxLayout;
    panels->setSpacing(16);
    auto* left = new GlassPanel(16);
    left->setObjectName(QStringLiteral("helpGuideList"));
    left->setFixedWidth(kListWidth);
    auto* leftInner = new QWidget;
    auto* leftColumn = new QVBoxLayout(leftInner);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(14, 10, 14, 10);
    searchRow->setSpacing(8);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("helpSearchField"));
    m_search->setFixedHeight(32);
    m_search->addAction(MaterialIcons::icon(QStringLiteral("search"), &DeskPalette::muted, 18),
                        QLineEdit::LeadingPosition);
    // Typing leaves the picked id alone, so clearing the search brings the picked guide back.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& typed) {
        m_query = typed;
        render();
    });
    searchRow->addWidget(m_search, 1);
    leftColumn->addLayout(searchRow);
    leftColumn->addWidget(new Hairline);
    m_listBody = new QWidget;
    m_listBody->setAttribute(Qt::WA_TranslucentBackground);
    m_list = new QVBoxLayout(m_listBody);
    m_list->setContentsMargins(6, 6, 6, 6);
    m_list->setSpacing(2);
    // The stretch stays last: render() inserts rows from index 0, ahead of it, which keeps a short
    // list packed at the top.
    m_list->addStretch(1);
    auto* scroll = new PlainScrollArea(m_listBody);
    m_listScroll = scroll;
    DeskSearchResults::attach(m_search, m_listBody, [this] { return openFirstMatch(); });
    leftColumn->addWidget(scroll, 1);
    m_empty = new DeskLabel(QString(), DeskTextStyle(13, 500, DeskTextTone::muted));
    m_empty->setObjectName(QStringLiteral("helpNoGuide"));
    m_empty->setAlignment(Qt::AlignCenter);
    // Takes the list's place: the search field stays on top.
    m_empty->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_empty->hide();
    leftColumn->addWidget(m_empty, 1);
    left->setChild(leftInner);
    panels->addWidget(left);

    auto* right = new GlassPanel(16);
    right->setObjectName(QStringLiteral("helpGuidePanel"));
    auto* rightInner = new QWidget;
    m_right = new QVBoxLayout(rightInner);
    m_right->setContentsMargins(0, 0, 0, 0);
    right->setChild(rightInner);
    panels->addWidget(right, 1);
    layout->addLayout(panels, 1);

    // Both calls use widgets made above, the list, the empty label and the right column among
    // them, so they must come last.
    buildTexts();
    render();
}

// Also runs on a palette change, because the search field's style holds a colour worked out for
// the current theme at the time of the call.
void HelpCenterScreen::buildTexts()
{
    m_title->setText(text("zelk_guide"));
    m_subtitle->setText(text("everything_zelk_can_do_step_by_step"));
    m_replay->setText(text("replay_all_tutorials"));
    m_back->setToolTip(text("back_2"));
    deskBareInput(m_search, text("search_guides"),
                  TextStyle{13, 400, DeskPalette::muted(AppTheme::isDark(this))});
    m_empty->setText(text("no_guide_found"));
}

// Rows are read back from the widget tree, with no separate list to keep in step. Their order is
// that of insertion, which render() makes the order of the visible guides.
QList<HelpGuideRow*> HelpCenterScreen::rows() const
{
    return m_listBody->findChildren<HelpGuideRow*>(Qt::FindDirectChildrenOnly);
}

// isVisibleTo ignores whether the screen itself is shown, so the answer is right before the first
// show too.
QString HelpCenterScreen::emptyText() const
{
    return m_empty->isVisibleTo(this) ? m_empty->text() : QString();
}

// An id that matches no visible guide is kept, and render() shows the first visible one instead.
void HelpCenterScreen::select(const QString& guideId)
{
    m_selected = guideId;
    render();
}

bool HelpCenterScreen::openFirstMatch()
{
    const QList<HelpGuideRow*> shown = rows();
    if (shown.isEmpty())
        return true;
    // select() renders before it returns, so m_page below is already the page of the picked guide.
    select(shown.first()->guideId());
    // The guide opens for the keyboard too: the focus goes to its action, else to its row.
    if (QPushButton* action = m_page ? m_page->showMeButton() : nullptr)
        action->setFocus(Qt::TabFocusReason);
    else if (!rows().isEmpty())
        rows().first()->setFocus(Qt::TabFocusReason);
    return true;
}

void HelpCenterScreen::render()
{
    QList<HelpGuide> visible;
    for (const HelpGuide& guide : std::as_const(m_guides)) {
        if (HelpSearch::matches(guide, m_query))
            visible.append(guide);
    }
    // Points into `visible`, which must not change while this is used. With guides A, B and C and
    // B picked, a query that matches A and C shows A; once the query is cleared, B is shown again.
    const HelpGuide* shown = nullptr;
    for (const HelpGuide& guide : std::as_const(visible)) {
        if (m_selected && guide.id == *m_selected)
            shown = &guide;
    }
    if (!shown && !visible.isEmpty())
        shown = &visible.first();

    const bool french = UiLanguage::isFrench();
    const QList<HelpGuideRow*> listed = rows();
    QStringList listedIds;
    for (const HelpGuideRow* row : listed)
        listedIds.append(row->guideId());
    QStringList visibleIds;
    for (const HelpGuide& guide : std::as_const(visible))
        visibleIds.append(guide.id);
    // Order counts in this comparison. The language is part of it because a row receives it when
    // it is made.
    if (listedIds == visibleIds && french == m_rowsFrench) {
        // The same rows: only the shown one changes, and a row picked from the keyboard keeps the focus.
        for (HelpGuideRow* row : listed)
            row->setSelected(shown && row->guideId() == shown->id);
    } else {
        // A row may be the sender of the click that got here: it goes later.
        for (HelpGuideRow* row : listed) {
            row->hide();
            // deleteLater leaves the row alive until the event loop runs; without this detachment
            // rows() would still find it among the new ones.
            row->setParent(nullptr);
            row->deleteLater();
        }
        int index = 0;
        for (const HelpGuide& guide : std::as_const(visible)) {
            auto* row = new HelpGuideRow(guide, french, shown && guide.id == shown->id);
            // The id is captured by value, since `guide` belongs to a list that ends with this
            // call.
            connect(row, &QAbstractButton::clicked, this, [this, id = guide.id] { select(id); });
            m_list->insertWidget(index++, row);
        }
        m_rowsFrench = french;
    }
    m_listScroll->setVisible(!visible.isEmpty());
    m_empty->setVisible(visible.isEmpty());

    const QString shownId = shown ? shown->id : QString();
    // Typing that still leads to the same guide keeps its page as it is. The last test compares
    // the presence of a page with the need for one, so a first guide gets its page and an emptied
    // list loses it.
    if (shownId == m_shownId && french == m_shownFrench && (m_page != nullptr) == (shown != nullptr))
        return;
    m_shownId = shownId;
    m_shownFrench = french;
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
        // Cleared at once, so that nothing reaches the page while it waits for deletion. Being
        // hidden, it takes no room in the layout beside its successor.
        m_page = nullptr;
    }
    if (shown) {
        m_page = new HelpGuideScreen(*shown, true);
        m_right->addWidget(m_page);
        // Shown now rather than after the layout's turn, so that the keyboard can go into it at once.
        if (isVisible())
            m_page->show();
    }
}

QCoro::Task<void> HelpCenterScreen::replayAll()
{
    // The screen can be destroyed while the reset is awaited, and the pointer then turns null.
    QPointer<HelpCenterScreen> self(this);
    TutorialService& tutorials = TutorialService::instance();
    co_await tutorials.resetAll();
    // Done before the check on the screen: the tours are enabled again even if the user has left.
    tutorials.setEnabled(true);
    if (!self)
        co_return;
    render();
    ZelkSnackBar::show(this, text("done_each_screen_will_introduce_itself_again"),
                       ZelkSnackBar::Tone::Success);
}

void HelpCenterScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Decided at each show, as the navigator may have a different stack of pages than last time.
    const PageNavigator* navigator = PageNavigator::of(parentWidget());
    m_back->setVisible(navigator && navigator->canPop());
}

void HelpCenterScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        buildTexts();
        // Rows and page hold texts in the old language, so render() replaces them. A palette
        // change needs only the search field's new colour.
        render();
    } else if (event->type() == QEvent::PaletteChange) {
        buildTexts();
    }
}
