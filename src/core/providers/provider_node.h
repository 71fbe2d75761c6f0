#pragma once
// Internals of the provider container: the key of a provider and the node that
// holds one provider's current value inside a container. Not used directly.
#include "core/providers/change_listeners.h"

#include <QHashFunctions>
#include <functional>
#include <memory>
#include <vector>

class Ref;

struct ProviderOptions {
    // Disposed once nothing listens to it any more (checked when the event loop
    // next runs, so a read or a quick re-listen keeps it).
    bool autoDispose = false;
};

namespace ProviderDetail {
class ContainerCore;

struct FamilyArgument {
    virtual ~FamilyArgument() = default;
    virtual bool equals(const FamilyArgument& other) const = 0;
    virtual std::size_t hash() const = 0;
};

template <typename A> struct FamilyArgumentOf final : FamilyArgument {
    explicit FamilyArgumentOf(A argument) : value(std::move(argument)) {}
    bool equals(const FamilyArgument& other) const override
    {
        const auto* same = dynamic_cast<const FamilyArgumentOf*>(&other);
        return same && same->value == value;
    }
    std::size_t hash() const override { return qHash(value); }
    A value;
};

struct ProviderKey {
    const void* identity = nullptr;
    std::shared_ptr<const FamilyArgument> argument; // null outside a family
    bool operator==(const ProviderKey& other) const;
};

struct ProviderKeyHash {
    std::size_t operator()(const ProviderKey& key) const;
};

// One provider inside one container. The node stays while it is listened to;
// its instance (value, notifier, dispose hooks, dependencies) is replaced on
// invalidation.
class NodeBase : public std::enable_shared_from_this<NodeBase> {
  public:
    NodeBase(std::weak_ptr<ContainerCore> core, ProviderKey key, ProviderOptions options);
    NodeBase(const NodeBase&) = delete;
    NodeBase& operator=(const NodeBase&) = delete;
    virtual ~NodeBase();

    const ProviderKey& key() const { return m_key; }
    quint64 generation() const { return m_generation; }
    quint64 sequence() const { return m_sequence; }
    bool hasInstance() const { return m_hasInstance; }
    bool isBuilding() const { return m_building; }
    bool isMounted(quint64 generation) const;
    int listenerCount() const { return m_listenerCount; }

    void ensureBuilt();
    void invalidate();
    // For good: the instance is disposed and every listener dropped.
    void dispose();

    void listenerAdded() { ++m_listenerCount; }
    void listenerRemoved();
    void scheduleDisposeIfUnused();

    void addDisposeHook(quint64 generation, std::function<void()> hook);
    void holdSubscription(quint64 generation, Subscription subscription);

  protected:
    virtual void buildInstance(Ref& ref) = 0;
    virtual void releaseInstance() = 0;
    virtual void rebuildAndPublish() = 0;
    virtual void closeListeners() = 0;

    void build();
    void disposeInstance();

  private:
    void forget();

    std::weak_ptr<ContainerCore> m_core;
    ProviderKey m_key;
    ProviderOptions m_options;
    quint64 m_generation = 0;
    quint64 m_sequence = 0;
    int m_listenerCount = 0;
    bool m_hasInstance = false;
    bool m_building = false;
    std::vector<std::function<void()>> m_disposeHooks;
    std::vector<Subscription> m_subscriptions;
};

template <typename V> class ValueNode : public NodeBase {
  public:
    using NodeBase::NodeBase;
    virtual V current() const = 0;
    ChangeListeners<V>& listeners() { return m_listeners; }

  protected:
    void publish(const V& previous, const V& next) { m_listeners.publish(previous, next); }

    void rebuildAndPublish() override
    {
        if (!hasInstance()) {
            build();
            return;
        }
        const V previous = current();
        disposeInstance();
        build();
        m_listeners.publish(previous, current());
    }
    void closeListeners() override { m_listeners.close(); }

  private:
    ChangeListeners<V> m_listeners;
};
} // namespace ProviderDetail
