/*
 * Collapses the wrapper and hides its child while DesktopLayout::of() holds for it, and undoes
 * both otherwise. follow() does all of this: at construction, on a new parent or a show, and
 * whenever the scope it found reports a change.
 */
#include "ui/kit/desk_hide.h"

#include "ui/kit/desktop_layout.h"

#include <QEvent>
#include <QVBoxLayout>

DeskHide::DeskHide(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    follow();
}

bool DeskHide::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        follow();
    return QWidget::event(event);
}

void DeskHide::follow()
{
    DesktopLayout* scope = DesktopLayout::find(this);
    if (scope != m_scope) {
        // Without this, a scope left behind by a reparent would go on calling follow().
        if (m_scope)
            disconnect(m_scope, nullptr, this, nullptr);
        m_scope = scope;
        if (scope)
            connect(scope, &DesktopLayout::changed, this, &DeskHide::follow);
    }
    m_hides = DesktopLayout::of(this);
    if (m_child)
        m_child->setVisible(!m_hides);
    setSizePolicy(m_hides ? QSizePolicy::Ignored : QSizePolicy::Preferred,
                  m_hides ? QSizePolicy::Ignored : QSizePolicy::Preferred);
    // QWIDGETSIZE_MAX is Qt's "no limit", so it lifts the zero cap again.
    setMaximumSize(m_hides ? QSize(0, 0) : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}
