#include "ui/widgets/button_loading_label.h"

#include "ui/widgets/progress_spinner.h"

#include <QHBoxLayout>

ButtonLoadingLabel::ButtonLoadingLabel(QWidget* label, QColor color, qreal size, QWidget* parent)
    : QWidget(parent), m_label(label), m_spinner(new ProgressSpinner(size, color, 2, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label, 0, Qt::AlignCenter);
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    // Outside the layout: the spinner never changes the label's size.
    m_spinner->hide();
}

void ButtonLoadingLabel::setLoading(bool loading)
{
    m_loading = loading;
    m_label->setVisible(!loading);
    m_spinner->setVisible(loading);
    m_spinner->raise();
}

// Room for the spinner too, loading or not, so that it is never clipped and the size never jumps.
QSize ButtonLoadingLabel::sizeHint() const
{
    return m_label->sizeHint().expandedTo(m_spinner->size());
}

QSize ButtonLoadingLabel::minimumSizeHint() const
{
    return m_label->minimumSizeHint().expandedTo(m_spinner->size());
}

void ButtonLoadingLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}
