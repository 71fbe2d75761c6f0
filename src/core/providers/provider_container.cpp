/*
 * Builds, replaces and tears down the values behind providers. A container core maps provider keys
 * to nodes, and a node builds its instance when first asked, handing the creation a Ref stamped
 * with the node's generation number. That number is how hooks and subscriptions arriving from an
 * older instance are told apart from those of the present one. Invalidation rebuilds a node in
 * place when it has listeners, and otherwise disposes it and drops it from the map. Closing the
 * core disposes the nodes one by one, highest sequence number first.
 */
#include "core/providers/provider_container.h"

#include "core/platform/crash_hooks.h"

#include <QTimer>
#include <algorithm>

void ProviderErrors::reportCallbackFailure(std::exception_ptr error)
{
    CrashHooks::reportUncaught(error);
}

namespace ProviderDetail {
bool ProviderKey::operator==(const ProviderKey& other) const
{
    if (identity != other.identity)
        return false;
    // Two keys without an argument match; a key with one never equals a key without.
    if (!argument || !other.argument)
        return !argument && !other.argument;
    return argument->equals(*other.argument);
}

std::size_t ProviderKeyHash::operator()(const ProviderKey& key) const
{
    const std::size_t base = std::hash<const void*>()(key.identity);
    // The multiplication spreads small argument hashes over the high bits before the xor. An
    // argument hash of 0 leaves the base unchanged, and equality then settles the collision.
    return key.argument ? base ^ (key.argument->hash() * 0x9e3779b97f4a7c15ULL) : base;
}

NodeBase::NodeBase(std::weak_ptr<ContainerCore> core, ProviderKey key, ProviderOptions options)
    : m_core(std::move(core)), m_key(std::move(key)), m_options(options)
{
}

NodeBase::~NodeBase() = default;

bool NodeBase::isMounted(quint64 generation) const
{
    // A node still building counts as mounted, so hooks and subscriptions registered during
    // creation are kept.
    return generation == m_generation && (m_hasInstance || m_building);
}

void NodeBase::ensureBuilt()
{
    if (!m_hasInstance)
        build();
}

void NodeBase::build()
{
    if (m_building)
        throw std::logic_error("a provider depends on itself");
    m_building = true;
    // Raised on build and again on disposal: the first build runs as 1, its disposal moves to 2,
    // and the rebuild runs as 3, so a Ref from generation 1 stays unmounted.
    ++m_generation;
    Ref ref(m_core, weak_from_this(), m_generation);
    try {
        buildInstance(ref);
    } catch (...) {
        m_building = false;
        m_hasInstance = true; // let disposeInstance undo what the failed creation registered
        disposeInstance();
        throw;
    }
    m_building = false;
    m_hasInstance = true;
    // Disposal at the end of the container follows the order of completed creations.
    if (const auto core = m_core.lock())
        m_sequence = core->nextSequence();
}

void NodeBase::disposeInstance()
{
    if (!m_hasInstance)
        return;
    // Both change before the hooks run: a hook sees its Ref unmounted, and a nested disposal
    // returns at once.
    m_hasInstance = false;
    ++m_generation;
    // Moved out first so the loop walks a list nothing else can alter; a hook that throws is
    // reported and the rest still run.
    const std::vector<std::function<void()>> hooks = std::exchange(m_disposeHooks, {});
    for (const auto& hook : hooks) {
        try {
            hook();
        } catch (...) {
            ProviderErrors::reportCallbackFailure(std::current_exception());
        }
    }
    // Dependencies are let go after the hooks and before the value itself, so hooks run while both
    // are still held.
    std::vector<Subscription> subscriptions = std::exchange(m_subscriptions, {});
    subscriptions.clear();
    releaseInstance();
}

void NodeBase::invalidate()
{
    if (m_building)
        return;
    // forget() may drop the map's owning pointer, so this one keeps the node alive until the
    // function returns.
    const std::shared_ptr<NodeBase> keep = shared_from_this();
    // If the rebuild throws, the node keeps its listeners and its place in the map without an
    // instance, and the next read tries to build again.
    if (m_listenerCount > 0) {
        try {
            rebuildAndPublish();
        } catch (...) {
            ProviderErrors::reportCallbackFailure(std::current_exception());
        }
        return;
    }
    disposeInstance();
    forget();
}

void NodeBase::dispose()
{
    disposeInstance();
    closeListeners();
}

void NodeBase::listenerRemoved()
{
    --m_listenerCount;
    scheduleDisposeIfUnused();
}

void NodeBase::scheduleDisposeIfUnused()
{
    if (!m_options.autoDispose || m_listenerCount > 0)
        return;
    if (const auto core = m_core.lock(); !core || core->isClosed())
        return;
    // The weak pointer keeps a pending timer from prolonging the node's life, and the conditions
    // are tested again because a listener may have arrived meanwhile.
    QTimer::singleShot(0, [weak = weak_from_this()] {
        const std::shared_ptr<NodeBase> node = weak.lock();
        if (!node || node->m_listenerCount > 0 || node->m_building)
            return;
        node->disposeInstance();
        node->forget();
    });
}

void NodeBase::addDisposeHook(quint64 generation, std::function<void()> hook)
{
    if (isMounted(generation)) {
        m_disposeHooks.push_back(std::move(hook));
        return;
    }
    try {
        hook();
    } catch (...) {
        ProviderErrors::reportCallbackFailure(std::current_exception());
    }
}

void NodeBase::holdSubscription(quint64 generation, Subscription subscription)
{
    // A subscription from an older generation is not stored, so it is cancelled when the parameter
    // is destroyed.
    if (isMounted(generation))
        m_subscriptions.push_back(std::move(subscription));
}

void NodeBase::forget()
{
    if (const auto core = m_core.lock())
        core->forget(m_key, this);
}

ContainerCore::~ContainerCore()
{
    disposeAll();
}

void ContainerCore::disposeAll()
{
    // Set first so that a dispose hook asking for a provider without a node gets an exception
    // instead of adding one to the map being emptied.
    m_closed = true;
    while (!m_nodes.empty()) {
        // Searched afresh each round because hooks may change the map. With sequences 0, 1 and 2,
        // the node numbered 2 goes first.
        auto latest = std::max_element(m_nodes.begin(), m_nodes.end(), [](const auto& a, const auto& b) {
            return a.second->sequence() < b.second->sequence();
        });
        const std::shared_ptr<NodeBase> node = latest->second;
        m_nodes.erase(latest);
        node->dispose();
    }
}

void ContainerCore::forget(const ProviderKey& key, const NodeBase* node)
{
    const auto found = m_nodes.find(key);
    // The key may by now belong to a newer node, which a late call from the old one must not
    // remove.
    if (found != m_nodes.end() && found->second.get() == node)
        m_nodes.erase(found);
}

std::shared_ptr<NodeBase> ContainerCore::find(const ProviderKey& key) const
{
    const auto found = m_nodes.find(key);
    return found == m_nodes.end() ? nullptr : found->second;
}

void ContainerCore::insert(std::shared_ptr<NodeBase> node)
{
    const ProviderKey key = node->key();
    m_nodes[key] = std::move(node);
}
} // namespace ProviderDetail

void Ref::onDispose(std::function<void()> hook)
{
    if (const auto node = m_node.lock()) {
        node->addDisposeHook(m_generation, std::move(hook));
        return;
    }
    try {
        hook();
    } catch (...) {
        ProviderErrors::reportCallbackFailure(std::current_exception());
    }
}

bool Ref::mounted() const
{
    const auto node = m_node.lock();
    return node && node->isMounted(m_generation);
}

std::shared_ptr<ProviderDetail::ContainerCore> Ref::lockCore() const
{
    auto core = m_core.lock();
    if (!core)
        throw std::logic_error("the provider container is gone");
    return core;
}

void Ref::holdIfMounted(Subscription subscription)
{
    if (const auto node = m_node.lock())
        node->holdSubscription(m_generation, std::move(subscription));
}

namespace {
std::shared_ptr<ProviderContainer>& currentContainer()
{
    // A function-local static is constructed on first use, so it is ready even for callers running
    // during static initialisation.
    static std::shared_ptr<ProviderContainer> container;
    return container;
}
} // namespace

ProviderContainer::ProviderContainer() : m_core(std::make_shared<ProviderDetail::ContainerCore>()) {}

ProviderContainer::~ProviderContainer()
{
    // Explicit because a caller holding a locked core could outlive this object and delay
    // disposal; the core's own destructor then finds the map empty.
    m_core->disposeAll();
}

ProviderContainer& ProviderContainer::current()
{
    std::shared_ptr<ProviderContainer>& container = currentContainer();
    if (!container)
        container = std::make_shared<ProviderContainer>();
    return *container;
}

void ProviderContainer::setCurrent(std::shared_ptr<ProviderContainer> container)
{
    currentContainer() = std::move(container);
}
