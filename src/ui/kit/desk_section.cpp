/*
 * Lays the heading out as one row, in which the title takes the spare width and the optional
 * trailing view keeps its own.
 */
#include "ui/kit/desk_section.h"

#include "ui/kit/desk_label.h"

#include <QHBoxLayout>

DeskSection::DeskSection(const QString& title, QWidget* trailing, int topSpacing, QWidget* parent)
    : QWidget(parent), m_title(new DeskLabel(title, {14, 600})), m_trailing(trailing)
{
    setObjectName(QStringLiteral("deskSection"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, topSpacing, 2, 10);
    layout->setSpacing(0);
    // Ignored lets a long title shrink below its text width instead of widening the page.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(m_title, 1);
    if (trailing)
        layout->addWidget(trailing, 0, Qt::AlignVCenter);
}

void DeskSection::setTitle(const QString& title)
{
    m_title->setText(title);
}
