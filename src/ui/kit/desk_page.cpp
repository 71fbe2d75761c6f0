/*
 * Nests a column in a scrolled body: a title row on top, then the page's children, then a stretch
 * that keeps them at the top. The body follows the viewport's width, and each of its resizes is
 * caught by an event filter that recomputes the side margins around the column. The back button
 * and its gap are brought in line with the navigator at construction, on show and on a change of
 * parent.
 */
#include "ui/kit/desk_page.h"

#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/page_navigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kSideMargin = 28;
constexpr int kBottomMargin = 40;
} // namespace

DeskPage::DeskPage(Spec spec, QWidget* parent)
    : QWidget(parent), m_maxWidth(spec.maxWidth), m_scroll(new QScrollArea(this)), m_body(new QWidget),
      m_column(new QWidget(m_body)),
      m_back(new DeskIconButton(QStringLiteral("arrow_back"), QStringLiteral("Retour"),
                                [this] {
                                    // Looked up at each press, since the page can be moved under
                                    // another navigator after it is built.
                                    if (PageNavigator* navigator = PageNavigator::of(this))
                                        navigator->maybePop();
                                })),
      m_title(new DeskLabel(spec.title, {20, 600, DeskTextTone::text, QColor(), -0.3})),
      m_subtitle(new DeskLabel(spec.subtitle, {13, 400, DeskTextTone::muted}))
{
    setObjectName(QStringLiteral("deskPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Never below what its children ask for: a page too tall for the window scrolls.
    m_body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_scroll->setWidget(m_body);
    // Has to follow setWidget, which turns the background fill on.
    m_body->setAutoFillBackground(false);
    outer->addWidget(m_scroll);

    auto* bodyLayout = new QHBoxLayout(m_body);
    bodyLayout->setContentsMargins(kSideMargin, 0, kSideMargin, kBottomMargin);
    bodyLayout->addWidget(m_column);

    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_titleRow = new QHBoxLayout;
    m_titleRow->setSpacing(0);
    m_titleRow->addWidget(m_back, 0, Qt::AlignVCenter);
    m_backGap = new QSpacerItem(12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_titleRow->addItem(m_backGap);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // Beside the page's actions in a narrow window, they take more lines rather than lose their end.
    m_title->setWrap(true);
    m_subtitle->setWrap(true);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    m_subtitle->setVisible(!spec.subtitle.isEmpty());
    m_titleRow->addLayout(titles, 1);
    for (QWidget* action : spec.actions)
        addAction(action);
    column->addLayout(m_titleRow);
    column->addSpacing(18);
    m_children = new QVBoxLayout;
    m_children->setSpacing(0);
    column->addLayout(m_children);
    column->addStretch(1);
    for (QWidget* child : spec.children)
        addChild(child);

    // Installed once both layouts exist, because placeColumn reaches through the body's layout.
    m_body->installEventFilter(this);
    followNavigator();
}

void DeskPage::setTitle(const QString& title)
{
    m_title->setText(title);
}

void DeskPage::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void DeskPage::addChild(QWidget* child)
{
    m_children->addWidget(child);
}

void DeskPage::addAction(QWidget* action)
{
    // The gap goes before each action but the first, so none trails at the end of the row.
    if (m_actions++ > 0)
        m_titleRow->addSpacing(8);
    m_titleRow->addWidget(action, 0, Qt::AlignVCenter);
}

// Without a navigator above the page the button is hidden, as it is when there is nothing to go
// back to.
void DeskPage::followNavigator()
{
    const PageNavigator* navigator = PageNavigator::of(this);
    const bool canGoBack = navigator && navigator->canPop();
    m_back->setVisible(canGoBack);
    // The 12 px after the back button goes with it.
    m_backGap->changeSize(canGoBack ? 12 : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // A spacer's new size takes effect only when its layout is told to compute again.
    m_column->layout()->invalidate();
}

void DeskPage::placeColumn()
{
    // Centred, at most maxWidth wide, never closer than 28 px to the sides.
    const int free = m_body->width() - int(m_maxWidth);
    // With a maximum of 1100, a 1400 px body leaves 300 and gets 150 px a side; a 1000 px body
    // gives -50, so the 28 px minimum holds and the column is 944 px wide.
    const int side = qMax(kSideMargin, free / 2);
    m_body->layout()->setContentsMargins(side, 0, side, kBottomMargin);
}

bool DeskPage::event(QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        followNavigator();
    return QWidget::event(event);
}

bool DeskPage::eventFilter(QObject* watched, QEvent* event)
{
    // Watches the body rather than the page, as the body's width is the one placeColumn measures.
    // The event is passed on, so the body still handles its resize.
    if (watched == m_body && event->type() == QEvent::Resize)
        placeColumn();
    return QWidget::eventFilter(watched, event);
}
