/*
 * Declares the widget that holds the page index, the page, dot and button widgets, and the drag
 * and wheel state that must last from one input event to the next.
 */
#pragma once
// The screen of "/onboarding": three pages side by side that slide (Next, a
// horizontal drag or wheel, the arrow keys), then sign-in ("/auth").
#include "core/providers/subscription.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class LanguageSwitcher;
class OnboardingPage;
class QPropertyAnimation;
class QPushButton;
class Router;

class OnboardingScreen : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kPageCount = 3;
    static constexpr int kSlideMs = 300;

    explicit OnboardingScreen(Router& router, QWidget* parent = nullptr);

    int currentIndex() const { return m_index; }
    // Slides to page `index`, as a swipe does.
    void setCurrentIndex(int index);
    QPushButton* nextButton() const { return m_next; }
    QPushButton* skipButton() const { return m_skip; }
    LanguageSwitcher* languageSwitcher() const { return m_switcher; }
    // An index outside the list gives null, not a failed assertion: with three pages in it,
    // page(2) is the last and page(3) is null.
    OnboardingPage* page(int index) const { return m_pageViews.value(index); }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void next();
    void turnByArrow(Qt::Key key);
    void retranslate();
    void layoutTrack();
    void slideTo(int index);

    Router& m_router;
    int m_index = 0;
    QWidget* m_track;
    QWidget* m_overlay;
    QList<OnboardingPage*> m_pageViews;
    QList<QWidget*> m_dots;
    LanguageSwitcher* m_switcher;
    QPushButton* m_skip;
    QPushButton* m_next;
    // Turns null by itself when the animation is deleted, so test it before use.
    QPointer<QPropertyAnimation> m_slide;
    // Empty means that no drag start is stored; 0 could not say so, since it is itself a valid x
    // position.
    std::optional<int> m_dragStartX;
    int m_dragTrackX = 0;
    int m_wheelDelta = 0;
    Subscription m_language;
};
