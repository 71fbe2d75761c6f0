/*
 * A provider carries only a key, options and a creation function; the matching node type holds the
 * live value for one container. Nodes make their value in buildInstance and drop it in
 * releaseInstance, and they pass changes on through publish. A future node also shares a run
 * object with its coroutine and its waiting callers, so a result can still reach them after the
 * node has let go of it. Families make provider objects on demand that share one identity and
 * differ by argument.
 */
#pragma once
// The kinds of provider. A provider is a global constant that describes how to
// create a value; each container holds its own value for it (see
// provider_container.h for the whole picture).
//
//   Provider<T>          a value made once (a service, the router)
//   NotifierProvider<N>  a StateNotifier subclass; listeners hear its state
//   StateProvider<T>     a plain settable value (StateController<T>)
//   FutureProvider<T>    a coroutine's result as AsyncValue<T> (void gives std::monostate)
//   ProviderFamily<P, A> one provider of kind P per argument (needs == and qHash on A)
#include "core/providers/async_value.h"
#include "core/providers/provider_node.h"
#include "core/providers/state_notifier.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>
#include <optional>
#include <type_traits>
#include <variant>

template <typename P, typename A> class ProviderFamily;

// Copies of a provider share the identity pointer and so have the same key.
class ProviderBase {
  public:
    ProviderDetail::ProviderKey key() const { return {m_identity.get(), m_argument}; }
    const ProviderOptions& options() const { return m_options; }

  protected:
    explicit ProviderBase(ProviderOptions options) : m_options(options) {}

  private:
    template <typename P, typename A> friend class ProviderFamily;

    // Only the address matters, not the character. Shared ownership keeps that address from being
    // reused while a copy of the provider or a key made from it could still compare against it.
    std::shared_ptr<const char> m_identity = std::make_shared<const char>('\0');
    // Null except for a provider made by a family.
    std::shared_ptr<const ProviderDetail::FamilyArgument> m_argument;
    ProviderOptions m_options;
};

namespace ProviderDetail {
// Holds the created value itself; it has no source of later changes of its own.
template <typename T> class ProviderNode final : public ValueNode<T> {
  public:
    using Create = std::function<T(Ref&)>;
    ProviderNode(std::weak_ptr<ContainerCore> core, ProviderKey key, ProviderOptions options, Create create)
        : ValueNode<T>(std::move(core), std::move(key), options), m_create(std::move(create))
    {
    }
    // Disposal runs here, while the members and the releaseInstance override still exist; from the
    // base destructor the virtual call could no longer reach them.
    ~ProviderNode() override { this->dispose(); }
    // Affects the next build only; a value already made stays.
    void setCreate(Create create) { m_create = std::move(create); }
    // Needs a built instance: the optional is dereferenced unchecked.
    T current() const override { return *m_value; }

  private:
    void buildInstance(Ref& ref) override { m_value.emplace(m_create(ref)); }
    void releaseInstance() override { m_value.reset(); }

    Create m_create;
    // Optional, so T needs no default constructor and can be dropped and made again.
    std::optional<T> m_value;
};

// Owns a notifier and relays its changes to the node's own listeners, so they subscribe to the
// node rather than to the notifier.
template <typename N> class NotifierNode final : public ValueNode<typename N::State> {
  public:
    using State = typename N::State;
    using Create = std::function<std::shared_ptr<N>(Ref&)>;
    NotifierNode(std::weak_ptr<ContainerCore> core, ProviderKey key, ProviderOptions options, Create create)
        : ValueNode<State>(std::move(core), std::move(key), options), m_create(std::move(create))
    {
    }
    ~NotifierNode() override { this->dispose(); }
    void setCreate(Create create) { m_create = std::move(create); }
    State current() const override { return m_notifier->state(); }
    std::shared_ptr<N> notifier() const { return m_notifier; }

  private:
    void buildInstance(Ref& ref) override
    {
        m_notifier = m_create(ref);
        // Checked before listening, and current() relies on it, since it dereferences the notifier
        // unchecked.
        if (!m_notifier)
            throw std::logic_error("a notifier provider created no notifier");
        m_forward = m_notifier->listen(
            [this](const State& previous, const State& next) { this->publish(previous, next); });
    }
    void releaseInstance() override
    {
        // The relay captures this node, so it ends before the notifier goes; another owner may
        // keep the notifier alive and changing.
        m_forward.reset();
        m_notifier.reset();
    }

    Create m_create;
    std::shared_ptr<N> m_notifier;
    Subscription m_forward;
};

// Tells waiting callers that one run of a future provider ended.
class RunSignal : public QObject {
    Q_OBJECT
  signals:
    void finished();
};

// Void cannot be stored in an optional, so a placeholder type takes its place.
template <typename T> using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// One execution of the coroutine: loading at first, then filled once with a value or an error.
template <typename T> struct FutureRun {
    AsyncValue<Stored<T>> result = AsyncValue<Stored<T>>::loading();
    RunSignal signal;
};

// Taking the run by value keeps the result and its signal alive while the caller is suspended.
template <typename T> QCoro::Task<T> awaitRun(std::shared_ptr<FutureRun<T>> run)
{
    // Waits only while loading: the signal fires once per run, so waiting on a finished run would
    // never end.
    if (run->result.isLoading())
        co_await qCoro(&run->signal, &RunSignal::finished);
    if (run->result.hasError())
        std::rethrow_exception(run->result.error());
    if constexpr (!std::is_void_v<T>)
        co_return run->result.value();
}

// Each build starts a new run. Its coroutine holds the node weakly, so pending work does not keep
// a node alive.
template <typename T> class FutureNode final : public ValueNode<AsyncValue<Stored<T>>> {
  public:
    using Value = AsyncValue<Stored<T>>;
    using Create = std::function<QCoro::Task<T>(Ref&)>;
    FutureNode(std::weak_ptr<ContainerCore> core, ProviderKey key, ProviderOptions options, Create create)
        : ValueNode<Value>(std::move(core), std::move(key), options), m_create(std::move(create))
    {
    }
    ~FutureNode() override { this->dispose(); }
    void setCreate(Create create) { m_create = std::move(create); }
    Value current() const override { return m_run->result; }
    std::shared_ptr<FutureRun<T>> run() const { return m_run; }

  private:
    void buildInstance(Ref& ref) override
    {
        // Set before the coroutine starts, because it runs at once up to its first suspension and
        // may even finish within this call.
        m_run = std::make_shared<FutureRun<T>>();
        [[maybe_unused]] auto detached =
            drive(m_create(ref), m_run, std::static_pointer_cast<FutureNode>(this->shared_from_this()),
                  this->generation());
    }
    // Drops the node's share only; the coroutine and waiting callers keep theirs.
    void releaseInstance() override { m_run.reset(); }

    // Runs detached; the run outlives the node so that callers awaiting it
    // still get its result after an invalidation.
    static QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<FutureRun<T>> run,
                                   std::weak_ptr<FutureNode> node, quint64 generation)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                run->result = Value::fromValue(std::monostate{});
            } else {
                run->result = Value::fromValue(co_await std::move(task));
            }
        } catch (...) {
            // Failures of the task become a result here, so nothing escapes into the detached
            // coroutine.
            run->result = Value::fromError(std::current_exception());
        }
        // Locked only now, after the wait, as the node may have been destroyed meanwhile.
        const std::shared_ptr<FutureNode> owner = node.lock();
        // The generation was taken at build time. A run that ends after the node was invalidated
        // keeps its result for its own callers but does not announce it as the node's value.
        if (owner && owner->isMounted(generation) && owner->hasInstance())
            owner->publish(Value::loading(), run->result);
        // Emitted last: resumed callers need the result in place, and the node's listeners have
        // then already heard it.
        emit run->signal.finished();
    }

    Create m_create;
    std::shared_ptr<FutureRun<T>> m_run;
};
} // namespace ProviderDetail

// Pairs a creation function with the node type that a container makes for it.
template <typename T> class Provider : public ProviderBase {
  public:
    using Value = T;
    using Create = std::function<T(Ref&)>;
    using Node = ProviderDetail::ProviderNode<T>;

    explicit Provider(Create create, ProviderOptions options = {})
        : ProviderBase(options), m_create(std::move(create))
    {
    }
    const Create& create() const { return m_create; }

  private:
    Create m_create;
};

// Its value is the notifier's state, not the notifier, which the node exposes separately.
template <typename N> class NotifierProvider : public ProviderBase {
  public:
    using Notifier = N;
    using Value = typename N::State;
    using Create = std::function<std::shared_ptr<N>(Ref&)>;
    using Node = ProviderDetail::NotifierNode<N>;

    explicit NotifierProvider(Create create, ProviderOptions options = {})
        : ProviderBase(options), m_create(std::move(create))
    {
    }
    // A notifier made with its default constructor.
    explicit NotifierProvider(ProviderOptions options = {}) requires std::is_default_constructible_v<N>
        : NotifierProvider([](Ref&) { return std::make_shared<N>(); }, options)
    {
    }
    const Create& create() const { return m_create; }

  private:
    Create m_create;
};

template <typename T> class StateProvider : public NotifierProvider<StateController<T>> {
  public:
    // The initial value is copied into the creation function, so every new build starts from it
    // again.
    explicit StateProvider(T initial, ProviderOptions options = {})
        : NotifierProvider<StateController<T>>(
              [initial](Ref&) { return std::make_shared<StateController<T>>(initial); }, options)
    {
    }
};

// Readers get the asynchronous state at once; the task's own result comes through the node's run.
template <typename T> class FutureProvider : public ProviderBase {
  public:
    using Value = AsyncValue<ProviderDetail::Stored<T>>;
    using Create = std::function<QCoro::Task<T>(Ref&)>;
    using Node = ProviderDetail::FutureNode<T>;

    explicit FutureProvider(Create create, ProviderOptions options = {})
        : ProviderBase(options), m_create(std::move(create))
    {
    }
    const Create& create() const { return m_create; }

  private:
    Create m_create;
};

// Stores no providers: each call builds a new object, and only its key ties it to earlier ones.
template <typename P, typename A> class ProviderFamily {
  public:
    using Result = typename P::Create::result_type;
    using Create = std::function<Result(Ref&, const A&)>;

    explicit ProviderFamily(Create create, ProviderOptions options = {})
        : m_create(std::move(create)), m_options(options)
    {
    }

    // The family's provider for `argument`: equal arguments give the same provider.
    P operator()(const A& argument) const
    {
        // Function and argument are copied in, so the provider does not depend on the family
        // object or the caller's argument.
        P provider([create = m_create, argument](Ref& ref) { return create(ref, argument); }, m_options);
        // Replaces the identity the new provider made for itself. Calling a family twice with 7
        // gives two objects with equal keys, while 8 shares the identity but differs in argument.
        provider.m_identity = m_identity;
        provider.m_argument = std::make_shared<const ProviderDetail::FamilyArgumentOf<A>>(argument);
        return provider;
    }

  private:
    Create m_create;
    ProviderOptions m_options;
    // Separates this family from others whose arguments are equal.
    std::shared_ptr<const char> m_identity = std::make_shared<const char>('\0');
};
