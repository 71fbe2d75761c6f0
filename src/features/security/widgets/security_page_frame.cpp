/*
 * Stacks a header over a scroll area that takes the remaining height. Pages add to m_body, which
 * is nested in an outer layout holding the padding and the stretch, so clearBody() can empty the
 * column and leave both in place.
 */
#include "features/security/widgets/security_page_frame.h"

#include "ui/kit/desk_window_header.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/widgets/ui_language.h"

#include <QScrollArea>
#include <QVBoxLayout>

SecurityPageFrame::SecurityPageFrame(const QString& title, QWidget* parent)
    : QWidget(parent), m_header(deskWindowHeader(title)), m_scroll(new QScrollArea), m_body(new QVBoxLayout)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("securityPageContent"));
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(20, 8, 20, 24);
    outer->setSpacing(0);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    outer->addLayout(m_body);
    // Takes the spare height, so a short page stays at the top.
    outer->addStretch(1);
    m_scroll->setWidget(content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which turns background filling on for the widget it receives.
    content->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
}

void SecurityPageFrame::clearBody()
{
    clearLayout(m_body);
}

QString securityLanguageCode()
{
    return UiLanguage::isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
}
