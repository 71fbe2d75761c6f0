/*
 * Stacks a header, the body and an optional footer in one column, where only the body takes the
 * spare height. The constructor settles the structure from the Spec, and setTexts() later changes
 * just the two labels. The expand flag is kept because sizeHint() needs it each time the sheet is
 * measured.
 */
#include "ui/kit/desk_sheet_frame.h"

#include "ui/kit/desk_label.h"
#include "ui/kit/desk_sheet_close_button.h"
#include "ui/kit/plain_scroll_area.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

DeskSheetFrame::DeskSheetFrame(Spec spec, QWidget* parent) : QWidget(parent), m_expand(spec.expand)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 12, 4);
    header->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    m_title = new DeskLabel(spec.title, DeskTextStyle(20, 700));
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    m_title->setWrap(true);
    titles->addWidget(m_title);
    m_subtitle = new DeskLabel(spec.subtitle, DeskTextStyle(13, 400, DeskTextTone::muted));
    m_subtitle->setObjectName(QStringLiteral("sheetSubtitle"));
    m_subtitle->setWrap(true);
    m_subtitle->setVisible(!spec.subtitle.isEmpty());
    const bool underTitle = spec.subtitlePlace == Subtitle::underTitle;
    if (underTitle)
        titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    m_close = new DeskSheetCloseButton;
    header->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(header);
    if (!underTitle) {
        auto* subtitleRow = new QHBoxLayout;
        subtitleRow->setContentsMargins(20, 0, 20, 8);
        subtitleRow->addWidget(m_subtitle);
        column->addLayout(subtitleRow);
    }

    auto* body = new QWidget;
    body->setAttribute(Qt::WA_TranslucentBackground);
    auto* bodyLayout = new QVBoxLayout(body);
    // With a footer, the 8 px here and the footer's own 8 px on top add up to the 16 px that a
    // body without one has below it.
    bodyLayout->setContentsMargins(16, underTitle ? 12 : 4, 16, spec.footer ? 8 : 16);
    if (spec.body)
        bodyLayout->addWidget(spec.body, spec.expand ? 1 : 0);
    // An expanding body is placed directly, so it gets the full height and has to do any scrolling
    // itself; otherwise the scroll area takes the spare height and the body keeps its own.
    if (spec.expand)
        column->addWidget(body, 1);
    else
        column->addWidget(new PlainScrollArea(body), 1);
    if (spec.footer) {
        auto* footer = new QWidget;
        auto* footerLayout = new QVBoxLayout(footer);
        footerLayout->setContentsMargins(16, 8, 16, 16);
        footerLayout->addWidget(spec.footer);
        column->addWidget(footer);
    }
}

void DeskSheetFrame::setTexts(const QString& title, const QString& subtitle)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

// Measured against the top-level window: at 1000 px high, an expanding sheet asks for 820 px,
// while another keeps a natural 600 px but has 1200 px cut to 880. A frame that is itself the
// window has nothing to measure against and keeps the plain hint.
QSize DeskSheetFrame::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (const QWidget* top = window(); top && top != this) {
        if (m_expand)
            hint.setHeight(int(top->height() * 0.82));
        else
            hint.setHeight(std::min(hint.height(), int(top->height() * 0.88)));
    }
    return hint;
}
