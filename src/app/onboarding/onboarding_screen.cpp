#include "app/onboarding/onboarding_screen.h"

#include "app/onboarding/onboarding_page.h"
#include "app/router/router.h"
#include "core/localization/localization_notifier.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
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

AppLocalizations texts()
{
    return ProviderContainer::current().read(localizationsProvider);
}
} // namespace

OnboardingScreen::OnboardingScreen(Router& router, QWidget* parent) : QWidget(parent), m_router(router)
{
    setObjectName(QStringLiteral("onboardingScreen"));
    const AppLocalizations t = texts();
    m_pages = new QStackedWidget(this);
    for (const PageContent& page : kPages) {
        auto* view = new OnboardingPage(QString::fromLatin1(page.image), (t.*page.title)(),
                                        (t.*page.description)(), m_pages);
        m_pageViews.append(view);
        m_pages->addWidget(view);
    }

    auto* overlay = new QWidget(this);
    overlay->setAttribute(Qt::WA_TranslucentBackground);
    m_skip = new QPushButton(overlay);
    m_skip->setObjectName(QStringLiteral("skipButton"));
    m_skip->setFlat(true);
    m_skip->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; font-size: 15px; }"));
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(m_skip);

    auto* dots = new QHBoxLayout;
    dots->addStretch();
    for (int i = 0; i < kPageCount; ++i) {
        auto* dot = new QWidget(overlay);
        dot->setFixedHeight(8);
        m_dots.append(dot);
        dots->addWidget(dot);
    }
    dots->addStretch();
    m_next = new QPushButton(overlay);
    m_next->setObjectName(QStringLiteral("nextButton"));
    m_next->setMinimumHeight(52);
    m_next->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #111; border-radius: 14px;"
                                         " font-size: 16px; font-weight: 600; }"));

    auto* overlayLayout = new QVBoxLayout(overlay);
    overlayLayout->setContentsMargins(24, 20, 24, 32);
    overlayLayout->addLayout(top);
    overlayLayout->addStretch();
    overlayLayout->addLayout(dots);
    overlayLayout->addSpacing(20);
    overlayLayout->addWidget(m_next);

    auto* stack = new QStackedLayout(this);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(overlay);
    stack->addWidget(m_pages);
    overlay->raise();

    connect(m_skip, &QPushButton::clicked, this, [this] { m_router.go(QStringLiteral("/auth")); });
    connect(m_next, &QPushButton::clicked, this, &OnboardingScreen::next);
    m_language = ProviderContainer::current().listen(
        localizationProvider, [this](const AppLanguage&, const AppLanguage&) { retranslate(); });
    retranslate();
}

void OnboardingScreen::setCurrentIndex(int index)
{
    m_index = std::clamp(index, 0, kPageCount - 1);
    m_pages->setCurrentIndex(m_index);
    retranslate();
}

void OnboardingScreen::next()
{
    if (m_index == kPageCount - 1) {
        m_router.go(QStringLiteral("/auth"));
        return;
    }
    setCurrentIndex(m_index + 1);
}

void OnboardingScreen::retranslate()
{
    const AppLocalizations t = texts();
    for (int i = 0; i < kPageCount; ++i) {
        m_pageViews[i]->setTexts((t.*kPages[i].title)(), (t.*kPages[i].description)());
        const bool current = i == m_index;
        m_dots[i]->setFixedWidth(current ? 24 : 8);
        m_dots[i]->setStyleSheet(
            current ? QStringLiteral("background: white; border-radius: 4px;")
                    : QStringLiteral("background: rgba(255,255,255,128); border-radius: 4px;"));
    }
    m_skip->setText(t.skip());
    m_next->setText(m_index == kPageCount - 1 ? t.getStarted() : t.next());
}
