#pragma once
// The application's state container.
//
// Providers are global constants, declared `extern const` in a header and
// defined in its .cpp:
//
//   const NotifierProvider<WalletsNotifier> walletsProvider;
//   const StateProvider<int> selectedBottomNavIndexProvider(0);
//   const Provider<std::shared_ptr<BudgetSocketService>> budgetSocketServiceProvider(
//       [](Ref& ref) {
//           auto service = std::make_shared<BudgetSocketService>();
//           ref.onDispose([service] { service->disconnect(); });
//           return service;
//       },
//       {.autoDispose = true});
//   const ProviderFamily<FutureProvider<Goal>, int> goalProvider(
//       [](Ref& ref, const int& id) { return ref.read(goalServiceProvider)->getGoal(id); });
//
// One container, created by start-up, holds the values: `ProviderContainer::current()`.
// A value is created on its first read or listen, and lives until the container
// ends, unless the provider is invalidated (it is then created afresh: at once
// when something listens, otherwise on the next read) or auto-disposed.
//
//   auto& c = ProviderContainer::current();
//   int slot = c.read(selectedBottomNavIndexProvider);          // no listening
//   c.notifier(selectedBottomNavIndexProvider)->set(3);
//   m_subscriptions.push_back(c.listen(walletsProvider,
//       [this](const WalletsState& previous, const WalletsState& next) { render(next); }));
//   Goal goal = co_await c.future(goalProvider(7));
//   c.invalidate(walletsProvider);
//
// `listen` returns a Subscription: keep it as a member of the widget or service;
// it stops the callback when it goes. A listener hears every change after it
// subscribed, in subscription order, with the previous and the next value, and
// an invalidation of a listened provider as a change from the old value to the
// new one. Inside a provider's creation `Ref` reads others: `ref.watch(p)`
// re-creates this provider whenever p changes, `ref.read(p)` does not.
//
// Everything runs on the UI thread. In tests, install a fresh container with
// `ProviderContainer::setCurrent(std::make_shared<ProviderContainer>())`, and
// replace a provider with `overrideWith` before its first read.
#include "core/providers/provider.h"

#include <stdexcept>
#include <unordered_map>

namespace ProviderDetail {
class ContainerCore : public std::enable_shared_from_this<ContainerCore> {
  public:
    ContainerCore() = default;
    ContainerCore(const ContainerCore&) = delete;
    ContainerCore& operator=(const ContainerCore&) = delete;
    ~ContainerCore();

    void disposeAll();
    bool isClosed() const { return m_closed; }
    quint64 nextSequence() { return m_nextSequence++; }
    void forget(const ProviderKey& key, const NodeBase* node);

    template <typename P> std::shared_ptr<typename P::Node> node(const P& provider)
    {
        using Node = typename P::Node;
        const ProviderKey key = provider.key();
        std::shared_ptr<Node> node = std::static_pointer_cast<Node>(find(key));
        if (!node) {
            if (m_closed)
                throw std::logic_error("the provider container is gone");
            typename P::Create create = provider.create();
            if (const auto found = m_overrides.find(key); found != m_overrides.end())
                create = *std::static_pointer_cast<typename P::Create>(found->second);
            node = std::make_shared<Node>(weak_from_this(), key, provider.options(), std::move(create));
            insert(node);
        }
        if (node->isBuilding())
            throw std::logic_error("a provider depends on itself");
        if (!node->hasInstance()) {
            try {
                node->ensureBuilt();
            } catch (...) {
                if (node->listenerCount() == 0)
                    forget(key, node.get());
                throw;
            }
        }
        return node;
    }

    template <typename P> typename P::Value read(const P& provider)
    {
        const auto found = node(provider);
        typename P::Value value = found->current();
        found->scheduleDisposeIfUnused();
        return value;
    }

    template <typename N> std::shared_ptr<N> notifier(const NotifierProvider<N>& provider)
    {
        const auto found = node(provider);
        std::shared_ptr<N> notifier = found->notifier();
        found->scheduleDisposeIfUnused();
        return notifier;
    }

    template <typename T> QCoro::Task<T> future(const FutureProvider<T>& provider)
    {
        const auto found = node(provider);
        auto run = found->run();
        found->scheduleDisposeIfUnused();
        return awaitRun<T>(std::move(run));
    }

    template <typename P, typename F> Subscription listen(const P& provider, F&& callback)
    {
        const auto found = node(provider);
        auto inner = std::make_shared<Subscription>(found->listeners().add(std::forward<F>(callback)));
        found->listenerAdded();
        return Subscription([inner, weak = std::weak_ptr<NodeBase>(found)] {
            inner->reset();
            if (const auto node = weak.lock())
                node->listenerRemoved();
        });
    }

    template <typename P> void invalidate(const P& provider)
    {
        if (const std::shared_ptr<NodeBase> found = find(provider.key()))
            found->invalidate();
    }

    template <typename P> bool exists(const P& provider) const
    {
        const std::shared_ptr<NodeBase> found = find(provider.key());
        return found && found->hasInstance();
    }

    template <typename P> void overrideWith(const P& provider, typename P::Create create)
    {
        const ProviderKey key = provider.key();
        m_overrides[key] = std::make_shared<typename P::Create>(create);
        if (const auto found = std::static_pointer_cast<typename P::Node>(find(key))) {
            found->setCreate(std::move(create));
            found->invalidate();
        }
    }

  private:
    std::shared_ptr<NodeBase> find(const ProviderKey& key) const;
    void insert(std::shared_ptr<NodeBase> node);

    std::unordered_map<ProviderKey, std::shared_ptr<NodeBase>, ProviderKeyHash> m_nodes;
    std::unordered_map<ProviderKey, std::shared_ptr<void>, ProviderKeyHash> m_overrides;
    quint64 m_nextSequence = 0;
    bool m_closed = false;
};
} // namespace ProviderDetail

// What a provider's creation receives: reads other providers, registers
// dependencies and dispose hooks. A notifier may keep it; once its provider was
// disposed or re-created, `mounted()` is false and hooks run at once.
class Ref {
  public:
    Ref(std::weak_ptr<ProviderDetail::ContainerCore> core, std::weak_ptr<ProviderDetail::NodeBase> node,
        quint64 generation)
        : m_core(std::move(core)), m_node(std::move(node)), m_generation(generation)
    {
    }

    // The value of `provider`; this provider is created afresh when it changes.
    template <typename P> typename P::Value watch(const P& provider)
    {
        const auto core = lockCore();
        const auto found = core->node(provider);
        holdIfMounted(
            core->listen(provider, [node = m_node, generation = m_generation](const auto&, const auto&) {
                if (const auto self = node.lock(); self && self->isMounted(generation) && self->hasInstance())
                    self->invalidate();
            }));
        return found->current();
    }

    template <typename P> typename P::Value read(const P& provider) { return lockCore()->read(provider); }

    template <typename N> std::shared_ptr<N> notifier(const NotifierProvider<N>& provider)
    {
        return lockCore()->notifier(provider);
    }

    template <typename T> QCoro::Task<T> future(const FutureProvider<T>& provider)
    {
        return lockCore()->future(provider);
    }

    // Listens for as long as this provider's current value lives.
    template <typename P, typename F> void listen(const P& provider, F&& callback)
    {
        holdIfMounted(lockCore()->listen(provider, std::forward<F>(callback)));
    }

    template <typename P> void invalidate(const P& provider) { lockCore()->invalidate(provider); }

    // Runs when this provider's value is disposed (invalidation, auto-disposal, end of the container).
    void onDispose(std::function<void()> hook);
    bool mounted() const;

  private:
    std::shared_ptr<ProviderDetail::ContainerCore> lockCore() const;
    void holdIfMounted(Subscription subscription);

    std::weak_ptr<ProviderDetail::ContainerCore> m_core;
    std::weak_ptr<ProviderDetail::NodeBase> m_node;
    quint64 m_generation;
};

class ProviderContainer {
  public:
    ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;
    // Disposes every value, most recently created first.
    ~ProviderContainer();

    // The application's container (created on first use when none was set).
    // Do not keep the reference: tests replace the container between tests.
    static ProviderContainer& current();
    static void setCurrent(std::shared_ptr<ProviderContainer> container);

    template <typename P> typename P::Value read(const P& provider) { return m_core->read(provider); }
    template <typename N> std::shared_ptr<N> notifier(const NotifierProvider<N>& provider)
    {
        return m_core->notifier(provider);
    }
    // Waits for the current run of a future provider (throws its error).
    template <typename T> QCoro::Task<T> future(const FutureProvider<T>& provider)
    {
        return m_core->future(provider);
    }
    // `callback(const Value& previous, const Value& next)` for every change.
    template <typename P, typename F> [[nodiscard]] Subscription listen(const P& provider, F&& callback)
    {
        return m_core->listen(provider, std::forward<F>(callback));
    }
    // Like listen, but calls back only when `select(value)` changes; the
    // callback gets the previous and the next selected values.
    template <typename P, typename S, typename F>
    [[nodiscard]] Subscription listenSelected(const P& provider, S select, F callback)
    {
        using Selected = std::decay_t<std::invoke_result_t<S, const typename P::Value&>>;
        auto last = std::make_shared<Selected>(select(read(provider)));
        return listen(provider, [last, select = std::move(select), callback = std::move(callback)](
                                    const typename P::Value&, const typename P::Value& next) {
            Selected selected = select(next);
            if (selected == *last)
                return;
            const Selected previous = std::exchange(*last, selected);
            callback(previous, selected);
        });
    }
    template <typename P> void invalidate(const P& provider) { m_core->invalidate(provider); }
    // Whether the provider currently holds a value in this container.
    template <typename P> bool exists(const P& provider) const { return m_core->exists(provider); }
    // Creates `provider` with `create` from now on (re-creating a value that exists).
    template <typename P> void overrideWith(const P& provider, typename P::Create create)
    {
        m_core->overrideWith(provider, std::move(create));
    }

  private:
    std::shared_ptr<ProviderDetail::ContainerCore> m_core;
};
