/*
 * Shows the onboarding pages side by side on a wide track that slides behind a fixed overlay of
 * buttons and dots. The next button, arrow keys, sideways wheel sweeps, drags and
 * setCurrentIndex() turn pages through slideTo(), which clamps the index and moves the track. At
 * rest the track stands at minus the index times the screen width, and layoutTrack() restores this
 * after a resize. Texts, dots and the next label are all refreshed by retranslate(), on a page
 * change as well as on a language change. Skip, and next on the last page, lead to "/auth".
 */
#include "app/onboarding/onboarding_screen.h"

#include "app/onboarding/onboarding_page.h"
#include "core/localization/localization_notifier.h"
#include "ui/kit/desk_fixed_surface.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/kit/desk_sliding_track.h"
#include "ui/navigation/router.h"
#include "ui/widgets/language_switcher.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
// Holds member function pointers instead of strings, so each text can be looked up again in
// whatever language is current.
struct PageContent {
    const char* image;
    QString (AppLocalizations::*title)() const;
    QString (AppLocalizations::*description)() const;
};

const PageContent kPages[OnboardingScreen::kPageCount] = {
    {":/assets/images/onboarding/stress.png", &AppLocalizations::onboardingTitle1,
     &AppLocalizations::onboardingDesc1},
    {":/assets/images/onboarding/level.png", &AppLocalizations::onboardingTitle2,
     &AppLocalizations::onboardingDesc2},
    {":/assets/images/onboarding/good.png", &AppLocalizations::onboardingTitle3,
     &AppLocalizations::onboardingDesc3},
};

// A drag or wheel sweep over this share of the width turns the page.
constexpr double kSwipeShare = 0.2;
// Sideways wheel movement is summed until it reaches this amount, in the units of angleDelta().
constexpr int kWheelStep = 120;

AppLocalizations texts()
{
    return ProviderContainer::current().read(localizationsProvider);
}
} // namespace

OnboardingScreen::OnboardingScreen(Router& router, QWidget* parent) : QWidget(parent), m_router(router)
{
    setObjectName(QStringLiteral("onboardingScreen"));
    // Its pages are pictures under white texts, the same in both themes.
    DeskFixedSurface::declare(this);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    const AppLocalizations t = texts();
    m_track = new QWidget(this);
    DeskSlidingTrack::declare(m_track);
    // Presses pass through the pictures to the screen, whose mouse handlers do the dragging.
    m_track->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const PageContent& page : kPages) {
        auto* view = new OnboardingPage(QString::fromLatin1(page.image), (t.*page.title)(),
                                        (t.*page.description)(), m_track);
        m_pageViews.append(view);
    }

    m_overlay = new QWidget(this);
    m_overlay->setAttribute(Qt::WA_TranslucentBackground);
    m_switcher = new LanguageSwitcher(Qt::white, m_overlay);
    m_skip = new QPushButton(m_overlay);
    m_skip->setObjectName(QStringLiteral("skipButton"));
    m_skip->setFlat(true);
    m_skip->setCursor(Qt::PointingHandCursor);
    m_skip->setMinimumHeight(40);
    // On a dark veil of its own: the top of a light picture would leave white text unread.
    m_skip->setStyleSheet(
        QStringLiteral("QPushButton { color: white; border: none; background: rgba(0,0,0,0.35); "
                       "border-radius: 14px; font-size: 15px; padding: 0 14px; }"));
    auto* top = new QHBoxLayout;
    top->addWidget(m_switcher);
    top->addStretch();
    top->addWidget(m_skip);

    auto* dots = new QHBoxLayout;
    dots->setSpacing(6);
    dots->addStretch();
    for (int i = 0; i < kPageCount; ++i) {
        auto* dot = new QWidget(m_overlay);
        dot->setFixedHeight(8);
        m_dots.append(dot);
        dots->addWidget(dot);
    }
    dots->addStretch();
    m_next = new QPushButton(m_overlay);
    m_next->setObjectName(QStringLiteral("nextButton"));
    m_next->setMinimumHeight(52);
    m_next->setCursor(Qt::PointingHandCursor);
    m_next->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #111; border: none;"
                                         " border-radius: 14px; font-size: 16px; font-weight: 600; }"));

    auto* overlayLayout = new QVBoxLayout(m_overlay);
    overlayLayout->setContentsMargins(24, 20, 24, 32);
    overlayLayout->addLayout(top);
    overlayLayout->addStretch();
    overlayLayout->addLayout(dots);
    overlayLayout->addSpacing(20);
    overlayLayout->addWidget(m_next);

    connect(m_skip, &QPushButton::clicked, this, [this] { m_router.go(QStringLiteral("/auth")); });
    connect(m_next, &QPushButton::clicked, this, &OnboardingScreen::next);
    DeskKeyboard::markMainAction(m_next);
    // The screen itself takes no focus (it is a picture, not a control): the
    // arrows turn the pages from whichever of its buttons has the focus.
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right}) {
        auto* arrow = new QShortcut(QKeySequence(key), this);
        // The shortcut also works while a child has the focus, which the default window context
        // would not limit to this screen.
        arrow->setContext(Qt::WidgetWithChildrenShortcut);
        connect(arrow, &QShortcut::activated, this, [this, key] { turnByArrow(key); });
    }
    // The language switcher sits on this very screen, so its texts have to follow a change at
    // once.
    m_language = ProviderContainer::current().listen(
        localizationProvider, [this](const AppLanguage&, const AppLanguage&) { retranslate(); });
    // Gives the skip and next buttons their first texts and the dots their widths; nothing above
    // does so.
    retranslate();
    layoutTrack();
}

void OnboardingScreen::setCurrentIndex(int index)
{
    slideTo(index);
}

// Makes the index current and brings the track to it. Calling it with the current index is useful
// too: it sends a half-dragged track back to its place.
void OnboardingScreen::slideTo(int index)
{
    // Callers may pass one step beyond either end; the index then stays on the first or last page.
    index = std::clamp(index, 0, kPageCount - 1);
    const bool changed = index != m_index;
    m_index = index;
    // The running slide must end first, or two animations would both set the track's position.
    if (m_slide)
        m_slide->stop();
    const QPoint target(-m_index * width(), 0);
    // Before the screen is visible the track jumps, since there is no slide to see.
    if (m_track->pos() != target && isVisible()) {
        m_slide = new QPropertyAnimation(m_track, "pos", this);
        m_slide->setDuration(kSlideMs);
        m_slide->setEasingCurve(QEasingCurve::InOutCubic);
        m_slide->setEndValue(target);
        m_slide->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        m_track->move(target);
    }
    // The dots and the next label depend on the index, so they are refreshed even though the
    // language is the same.
    if (changed)
        retranslate();
}

void OnboardingScreen::next()
{
    if (m_index == kPageCount - 1) {
        m_router.go(QStringLiteral("/auth"));
        return;
    }
    slideTo(m_index + 1);
}

// Places everything for the current size. At width 800 and index 1 the track starts at x = -800
// and page 1, at 800 inside it, fills the view.
void OnboardingScreen::layoutTrack()
{
    // A running slide still aims at an offset computed from the old width.
    if (m_slide)
        m_slide->stop();
    m_track->setGeometry(-m_index * width(), 0, kPageCount * width(), height());
    for (int i = 0; i < kPageCount; ++i)
        m_pageViews[i]->setGeometry(i * width(), 0, width(), height());
    m_overlay->setGeometry(rect());
    m_overlay->raise();
}

void OnboardingScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutTrack();
}

void OnboardingScreen::turnByArrow(Qt::Key key)
{
    // Right means forward in a left-to-right layout and back in a right-to-left one; Left is the
    // reverse.
    const bool forward = (key == Qt::Key_Right) != (layoutDirection() == Qt::RightToLeft);
    slideTo(m_index + (forward ? 1 : -1));
}

void OnboardingScreen::wheelEvent(QWheelEvent* event)
{
    // Horizontal sweeps of a trackpad turn pages; vertical scrolling does not.
    const QPoint delta = event->angleDelta();
    if (std::abs(delta.x()) <= std::abs(delta.y())) {
        // Ignored events go on to the parent, so vertical scrolling is not swallowed here.
        event->ignore();
        return;
    }
    m_wheelDelta += delta.x();
    // Deltas of -50, -40 and -40 add up to -130 and turn one page forward. The sum then restarts
    // at 0, dropping the excess of 10.
    if (std::abs(m_wheelDelta) >= kWheelStep) {
        slideTo(m_index + (m_wheelDelta < 0 ? 1 : -1));
        m_wheelDelta = 0;
    }
    event->accept();
}

void OnboardingScreen::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Catches a moving track where it is; m_dragTrackX then starts from that position and the drag
    // begins without a jump.
    if (m_slide)
        m_slide->stop();
    m_dragStartX = qRound(event->position().x());
    m_dragTrackX = m_track->x();
}

void OnboardingScreen::mouseMoveEvent(QMouseEvent* event)
{
    // An empty m_dragStartX means that no left-button drag is under way.
    if (!m_dragStartX)
        return QWidget::mouseMoveEvent(event);
    const int dx = qRound(event->position().x()) - *m_dragStartX;
    // The track cannot be pulled past its ends: with three pages of 800 its x stays between -1600
    // and 0.
    const int x = std::clamp(m_dragTrackX + dx, -(kPageCount - 1) * width(), 0);
    m_track->move(x, 0);
}

void OnboardingScreen::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragStartX)
        return QWidget::mouseReleaseEvent(event);
    const int dx = qRound(event->position().x()) - *m_dragStartX;
    // Ends the drag before the page turns, so later moves no longer pull the track.
    m_dragStartX.reset();
    // At a width of 1000 the threshold is 200: a drag of -200 goes to the next page, while one of
    // -150 returns to the current page.
    const int threshold = qRound(width() * kSwipeShare);
    if (dx <= -threshold)
        slideTo(m_index + 1);
    else if (dx >= threshold)
        slideTo(m_index - 1);
    else
        slideTo(m_index); // springs back
}

// Rewrites everything that depends on the language or the current page, so both kinds of change
// can share it.
void OnboardingScreen::retranslate()
{
    const AppLocalizations t = texts();
    for (int i = 0; i < kPageCount; ++i) {
        m_pageViews[i]->setTexts((t.*kPages[i].title)(), (t.*kPages[i].description)());
        const bool current = i == m_index;
        // The current page's dot is stretched to 24 and painted solid; the others stay 8 wide and
        // half transparent.
        m_dots[i]->setFixedWidth(current ? 24 : 8);
        m_dots[i]->setStyleSheet(
            current ? QStringLiteral("background: white; border-radius: 4px;")
                    : QStringLiteral("background: rgba(255,255,255,128); border-radius: 4px;"));
    }
    m_skip->setText(t.skip());
    m_next->setText(m_index == kPageCount - 1 ? t.getStarted() : t.next());
}
