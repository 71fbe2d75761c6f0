/*
 * Holds one replaceable content widget in a layout without margins; each rebuild detaches the old
 * one before a new column is filled and put in its place.
 */
#include "ui/kit/desk_body.h"

#include <QVBoxLayout>

DeskBody::DeskBody(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void DeskBody::rebuild(const std::function<void(QVBoxLayout* column)>& fill)
{
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Runs before the new content joins this widget, so `fill` cannot reach the body through
    // parents.
    fill(column);
    column->addStretch(1);
    m_layout->addWidget(m_content);
}
