#pragma once
// The listener list behind notifiers and providers. Safe against the changes a
// callback may make: listeners removed or added while it runs, a nested change
// (queued and delivered in order after the current one) and the owner being
// destroyed (delivery stops).
#include "core/providers/subscription.h"

#include <QtGlobal>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ProviderErrors {
// A listener or dispose hook threw: reported as an uncaught error, the others still run.
void reportCallbackFailure(std::exception_ptr error);
} // namespace ProviderErrors

template <typename T> class ChangeListeners {
  public:
    using Callback = std::function<void(const T& previous, const T& next)>;

    ChangeListeners() = default;
    ChangeListeners(const ChangeListeners&) = delete;
    ChangeListeners& operator=(const ChangeListeners&) = delete;
    ~ChangeListeners() { close(); }

    Subscription add(Callback callback)
    {
        if (m_core->closed)
            return {};
        const quint64 id = m_core->nextId++;
        m_core->entries.push_back({id, std::make_shared<const Callback>(std::move(callback))});
        return Subscription([weak = std::weak_ptr<Core>(m_core), id] {
            if (const auto core = weak.lock())
                core->remove(id);
        });
    }

    void publish(const T& previous, const T& next)
    {
        const std::shared_ptr<Core> core = m_core; // outlives an owner destroyed by a callback
        if (core->closed)
            return;
        core->queue.emplace_back(previous, next);
        if (core->dispatching)
            return;
        core->dispatching = true;
        while (!core->queue.empty() && !core->closed) {
            const std::pair<T, T> change = std::move(core->queue.front());
            core->queue.pop_front();
            // Listeners added by a callback hear only the later changes.
            const std::size_t count = core->entries.size();
            for (std::size_t i = 0; i < count && !core->closed; ++i) {
                const std::shared_ptr<const Callback> callback = core->entries[i].callback;
                if (!callback)
                    continue;
                try {
                    (*callback)(change.first, change.second);
                } catch (...) {
                    ProviderErrors::reportCallbackFailure(std::current_exception());
                }
            }
        }
        core->queue.clear();
        core->dispatching = false;
        core->compact();
    }

    // Drops every listener; nothing is delivered any more, not even a change in progress.
    void close()
    {
        m_core->closed = true;
        m_core->queue.clear();
        if (m_core->dispatching) {
            for (Entry& entry : m_core->entries)
                entry.callback.reset();
        } else {
            m_core->entries.clear();
        }
    }

  private:
    struct Entry {
        quint64 id;
        std::shared_ptr<const Callback> callback; // null once removed during a delivery
    };
    struct Core {
        std::vector<Entry> entries;
        std::deque<std::pair<T, T>> queue;
        quint64 nextId = 1;
        bool dispatching = false;
        bool closed = false;

        void remove(quint64 id)
        {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->id != id)
                    continue;
                if (dispatching)
                    it->callback.reset();
                else
                    entries.erase(it);
                return;
            }
        }
        void compact()
        {
            std::erase_if(entries, [](const Entry& entry) { return !entry.callback; });
        }
    };
    std::shared_ptr<Core> m_core = std::make_shared<Core>();
};
