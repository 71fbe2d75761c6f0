/*
 * Shows a busy indicator, then sends the router to the target location from the event loop, once
 * per page.
 */
#include "app/router/progress_redirect_page.h"

#include "ui/navigation/router.h"

#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

ProgressRedirectPage::ProgressRedirectPage(Router& router, QString target, QWidget* parent)
    : QWidget(parent), m_router(&router), m_target(std::move(target))
{
    setObjectName(QStringLiteral("progressRedirect"));
    auto* layout = new QVBoxLayout(this);
    auto* progress = new QProgressBar(this);
    // Two bounds of 0 make Qt draw a busy bar without progress steps.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    layout->addWidget(progress, 0, Qt::AlignCenter);
}

void ProgressRedirectPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A page can be shown again after being hidden; the flag keeps that from starting a second
    // redirect.
    if (m_redirecting)
        return;
    m_redirecting = true;
    // After the frame that shows the indicator.
    QTimer::singleShot(0, this, [this] {
        if (m_router)
            m_router->go(m_target);
    });
}
