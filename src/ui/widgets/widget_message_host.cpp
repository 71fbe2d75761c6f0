/*
 * Passes messages on to FloatingMessageBar; once the screen is destroyed its QPointer is null and
 * both calls do nothing.
 */
#include "ui/widgets/widget_message_host.h"

#include "ui/widgets/floating_message_bar.h"

void WidgetMessageHost::hideCurrent()
{
    if (m_screen)
        FloatingMessageBar::hideAll(m_screen);
}

void WidgetMessageHost::show(const FloatingMessage& message)
{
    if (m_screen)
        FloatingMessageBar::show(m_screen, message);
}
