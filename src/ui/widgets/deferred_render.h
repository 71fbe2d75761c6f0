#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// Folds the render requests of one turn of the event loop into one render, so that
// several provider changes in a row draw a screen once. Lives as a member of its owner:
// the owner is the timer's context, so nothing runs once the owner is gone.
class DeferredRender {
public:
    DeferredRender(QObject* owner, std::function<void()> render) : m_owner(owner), m_render(std::move(render)) {}
    DeferredRender(const DeferredRender&) = delete;
    DeferredRender& operator=(const DeferredRender&) = delete;

    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, m_owner, [this] {
            m_pending = false;
            m_render();
        });
    }

private:
    QObject* m_owner;
    std::function<void()> m_render;
    bool m_pending = false;
};
