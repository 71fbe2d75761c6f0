#pragma once
// The screen of "/onboarding": three pages, then sign-in ("/auth").
#include "core/providers/subscription.h"

#include <QList>
#include <QWidget>

class OnboardingPage;
class QPushButton;
class QStackedWidget;
class QWidget;
class Router;

class OnboardingScreen : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kPageCount = 3;

    explicit OnboardingScreen(Router& router, QWidget* parent = nullptr);

    int currentIndex() const { return m_index; }
    // Shows page `index`, as a swipe does.
    void setCurrentIndex(int index);
    QPushButton* nextButton() const { return m_next; }
    QPushButton* skipButton() const { return m_skip; }

  private:
    void next();
    void retranslate();

    Router& m_router;
    int m_index = 0;
    QStackedWidget* m_pages;
    QList<OnboardingPage*> m_pageViews;
    QList<QWidget*> m_dots;
    QPushButton* m_skip;
    QPushButton* m_next;
    Subscription m_language;
};
