// The provider container: named, lazily created shared instances that every screen and holder
// reaches through one ProviderContainer.
//
//   // A provider names a shared instance and says how to build it. Define it once, globally:
//   inline const lirma::Provider<NodeRepository> nodeRepositoryProvider{
//       "nodeRepositoryProvider", [](lirma::Ref&) { return std::make_shared<NodeRepository>(); }};
//
//   // A family is one provider per string key (an address, a proposal id):
//   inline const lirma::ProviderFamily<TxHistoryNotifier> txHistoryProvider{
//       "txHistoryProvider", [](lirma::Ref& ref, const std::string& address) {
//           return std::make_shared<TxHistoryNotifier>(ref.read(nodeManagerProvider), address);
//       }};
//
//   // Start-up (and every test) builds a container, replacing what it must:
//   lirma::ProviderContainer container({walletRepositoryProvider.overrideWithValue(repo)});
//
//   auto wallets = container.read(walletsProvider);           // created on first read
//   auto history = container.read(txHistoryProvider(address));
//   container.invalidate(txHistoryProvider(address));         // the next read builds a new one
//
//   // A widget listens through the container and keeps the handle as a member; the listener
//   // follows the provider across invalidation and recreation, and stops when the handle dies.
//   sub_ = container.listen(balanceProvider, [this](const AsyncValue<BalanceModel>& v) { ... });
//
// Inside a factory, `ref.read` takes another instance, `ref.watch` takes it and rebuilds this
// instance every time the watched holder publishes, and `derive` builds a value that is
// recomputed from another holder's state (see `derive` below). Invalidating an instance also
// rebuilds everything that watched or derived from it. Instances that are state holders are
// disposed when invalidated and when the container ends (newest first).
//
// Everything runs on one thread; none of this is thread-safe.
#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "state/state_notifier.h"

namespace lirma {

class ProviderContainer;
class Ref;

// A replacement factory for one provider or for every member of a family.
struct Override {
    std::string name;
    bool family = false;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<void>(Ref&, const std::string& key)> factory;
};

template <typename T>
class Provider {
public:
    using Type = T;
    using Factory = std::function<std::shared_ptr<T>(Ref&)>;

    Provider(std::string name, Factory factory)
        : name_(std::move(name)), factory_(std::move(factory)) {}

    const std::string& name() const { return name_; }
    // For a family member: the family's name and the key; empty for a plain provider.
    const std::string& familyName() const { return familyName_; }
    const std::string& key() const { return key_; }
    const Factory& factory() const { return factory_; }

    Override overrideWith(Factory factory) const {
        return Override{name_, false, typeid(T),
                        [factory = std::move(factory)](Ref& ref, const std::string&) {
                            return std::static_pointer_cast<void>(factory(ref));
                        }};
    }
    Override overrideWithValue(std::shared_ptr<T> value) const {
        return overrideWith([value = std::move(value)](Ref&) { return value; });
    }

private:
    template <typename>
    friend class ProviderFamily;
    Provider(std::string name, Factory factory, std::string familyName, std::string key)
        : name_(std::move(name)),
          familyName_(std::move(familyName)),
          key_(std::move(key)),
          factory_(std::move(factory)) {}

    std::string name_;
    std::string familyName_;
    std::string key_;
    Factory factory_;
};

template <typename T>
class ProviderFamily {
public:
    using Type = T;
    using Factory = std::function<std::shared_ptr<T>(Ref&, const std::string& key)>;

    ProviderFamily(std::string name, Factory factory)
        : name_(std::move(name)), factory_(std::move(factory)) {}

    const std::string& name() const { return name_; }

    // The member for `key`; members with equal keys are the same instance in a container.
    Provider<T> operator()(const std::string& key) const {
        return Provider<T>(
            name_ + "(" + key + ")", [f = factory_, key](Ref& ref) { return f(ref, key); }, name_,
            key);
    }

    // Replaces the factory of every member.
    Override overrideWith(Factory factory) const {
        return Override{name_, true, typeid(T),
                        [factory = std::move(factory)](Ref& ref, const std::string& key) {
                            return std::static_pointer_cast<void>(factory(ref, key));
                        }};
    }

private:
    std::string name_;
    Factory factory_;
};

template <typename N>
concept Listenable = requires(N& n) {
    typename N::State;
    { n.state() } -> std::convertible_to<const typename N::State&>;
    n.listen(std::function<void(const typename N::State&)>{}, false);
};

class ProviderContainer {
public:
    explicit ProviderContainer(std::vector<Override> overrides = {}) {
        for (auto& o : overrides) addOverride(std::move(o));
    }
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;
    ~ProviderContainer() {
        *alive_ = false;
        watchers_.clear();
        while (!order_.empty()) {
            const std::string name = order_.back();
            order_.pop_back();
            auto it = entries_.find(name);
            if (it == entries_.end()) continue;
            Entry entry = std::move(it->second);
            entries_.erase(it);
            entry.upstream.clear();
            if (entry.disposable) entry.disposable->dispose();
        }
    }

    // Installs an override; only allowed before the provider (or any family member) was read.
    void addOverride(Override o) {
        for (const auto& [name, entry] : entries_) {
            if (name == o.name || (o.family && entry.familyName == o.name)) {
                throw std::logic_error("override of " + o.name + " after its first read");
            }
        }
        (o.family ? familyOverrides_ : overrides_)[o.name] = std::move(o);
    }

    // The instance of `provider`, built on first use.
    template <typename T>
    std::shared_ptr<T> read(const Provider<T>& provider);

    template <typename T>
    bool exists(const Provider<T>& provider) const {
        return entries_.count(provider.name()) > 0;
    }

    // Drops the instance (disposing a state holder) and everything built from it. Listeners
    // attached through `listen` are moved to a fresh instance at once; otherwise the next read
    // builds it.
    template <typename T>
    void invalidate(const Provider<T>& provider) {
        invalidateNamed(provider.name());
    }
    // Drops every member of a family.
    template <typename T>
    void invalidate(const ProviderFamily<T>& family) {
        std::vector<std::string> members;
        for (const auto& [name, entry] : entries_) {
            if (entry.familyName == family.name()) members.push_back(name);
        }
        for (const auto& name : members) invalidateNamed(name);
    }

    // Listens to the state of a holder provider, following it across invalidations (the
    // listener then receives the new holder's state). Cancelled when the handle is destroyed.
    template <typename N>
    requires Listenable<N> Subscription
    listen(const Provider<N>& provider, std::function<void(const typename N::State&)> listener,
           bool fireImmediately = true) {
        auto watcher = std::make_shared<Watcher>();
        watcher->attach = [this, provider, listener](bool fire) {
            return read(provider)->listen(listener, fire);
        };
        watchers_[provider.name()].push_back(watcher);
        watcher->inner = watcher->attach(fireImmediately);
        std::weak_ptr<bool> alive = alive_;
        std::weak_ptr<Watcher> weakWatcher = watcher;
        const std::string name = provider.name();
        return Subscription([this, alive, weakWatcher, name] {
            auto flag = alive.lock();
            auto w = weakWatcher.lock();
            if (!flag || !*flag || !w) return;
            w->inner.reset();
            auto it = watchers_.find(name);
            if (it == watchers_.end()) return;
            std::erase(it->second, w);
            if (it->second.empty()) watchers_.erase(it);
        });
    }

private:
    friend class Ref;

    struct Entry {
        std::shared_ptr<void> instance;
        std::type_index type = typeid(void);
        std::string familyName;
        Disposable* disposable = nullptr;
        std::vector<Subscription> upstream;   // subscriptions to watched holders
        std::set<std::string> upstreamNames;  // providers this one was built from
        std::set<std::string> dependents;     // providers built from this one
    };
    struct Watcher {
        std::function<Subscription(bool fire)> attach;
        Subscription inner;
    };

    void invalidateNamed(const std::string& name) {
        auto it = entries_.find(name);
        if (it == entries_.end()) return;
        Entry entry = std::move(it->second);
        entries_.erase(it);
        std::erase(order_, name);
        entry.upstream.clear();
        for (const auto& source : entry.upstreamNames) {
            if (auto s = entries_.find(source); s != entries_.end())
                s->second.dependents.erase(name);
        }
        if (entry.disposable) entry.disposable->dispose();
        for (const auto& dependent : entry.dependents) invalidateNamed(dependent);
        reattach(name);
    }

    void reattach(const std::string& name) {
        auto it = watchers_.find(name);
        if (it == watchers_.end()) return;
        const auto watchers = it->second;  // attaching may add or cancel watchers
        for (const auto& w : watchers) {
            w->inner.reset();
            w->inner = w->attach(true);
        }
    }

    std::map<std::string, Override> overrides_;
    std::map<std::string, Override> familyOverrides_;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> order_;  // creation order, for disposal newest first
    std::set<std::string> building_;  // to report cycles instead of recursing forever
    std::map<std::string, std::vector<std::shared_ptr<Watcher>>> watchers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// What a factory receives: access to other providers, recording what it was built from.
class Ref {
public:
    ProviderContainer& container() { return container_; }
    // The family key of the instance being built (empty for a plain provider).
    const std::string& key() const { return key_; }

    // Another instance, without depending on it.
    template <typename T>
    std::shared_ptr<T> read(const Provider<T>& provider) {
        return container_.read(provider);
    }

    // Another holder; this instance is rebuilt whenever it publishes or is invalidated.
    template <typename N>
    requires Listenable<N> std::shared_ptr<N> watch(const Provider<N>& provider) {
        auto source = dependOn(provider);
        const std::string self = self_;
        ProviderContainer* c = &container_;
        std::weak_ptr<bool> alive = container_.alive_;
        upstream_.push_back(source->listen([c, self, alive](const typename N::State&) {
            if (auto flag = alive.lock(); flag && *flag) c->invalidateNamed(self);
        }));
        return source;
    }

    // Calls `listener` with every state another holder publishes, for as long as this instance
    // lives; this instance is rebuilt when that holder is invalidated.
    template <typename N>
    requires Listenable<N> std::shared_ptr<N> listen(
        const Provider<N>& provider, std::function<void(const typename N::State&)> listener) {
        auto source = dependOn(provider);
        upstream_.push_back(source->listen(std::move(listener)));
        return source;
    }

private:
    friend class ProviderContainer;
    Ref(ProviderContainer& c, std::string self, std::string key)
        : container_(c), self_(std::move(self)), key_(std::move(key)) {}

    template <typename T>
    std::shared_ptr<T> dependOn(const Provider<T>& provider) {
        auto source = container_.read(provider);
        sources_.insert(provider.name());
        return source;
    }

    ProviderContainer& container_;
    std::string self_;
    std::string key_;
    std::vector<Subscription> upstream_;
    std::set<std::string> sources_;
};

template <typename T>
std::shared_ptr<T> ProviderContainer::read(const Provider<T>& provider) {
    const std::string& name = provider.name();
    if (auto it = entries_.find(name); it != entries_.end()) {
        if (it->second.type != std::type_index(typeid(T))) {
            throw std::logic_error("provider " + name + " read with another type");
        }
        return std::static_pointer_cast<T>(it->second.instance);
    }
    if (!building_.insert(name).second) throw std::logic_error("provider cycle at " + name);
    struct Unmark {
        std::set<std::string>& set;
        const std::string& name;
        ~Unmark() { set.erase(name); }
    } unmark{building_, name};

    Ref ref(*this, name, provider.key());
    std::shared_ptr<T> instance;
    const Override* o = nullptr;
    if (auto it = overrides_.find(name); it != overrides_.end()) {
        o = &it->second;
    } else if (!provider.familyName().empty()) {
        if (auto f = familyOverrides_.find(provider.familyName()); f != familyOverrides_.end()) {
            o = &f->second;
        }
    }
    if (o) {
        if (o->type != std::type_index(typeid(T))) {
            throw std::logic_error("override of " + name + " has another type");
        }
        instance = std::static_pointer_cast<T>(o->factory(ref, provider.key()));
    } else {
        instance = provider.factory()(ref);
    }
    if (!instance) throw std::logic_error("provider " + name + " built nothing");

    Entry entry;
    entry.instance = instance;
    entry.type = typeid(T);
    entry.familyName = provider.familyName();
    if constexpr (std::is_base_of_v<Disposable, T>) entry.disposable = instance.get();
    entry.upstream = std::move(ref.upstream_);
    entry.upstreamNames = std::move(ref.sources_);
    for (const auto& source : entry.upstreamNames) {
        if (auto s = entries_.find(source); s != entries_.end()) s->second.dependents.insert(name);
    }
    entries_.emplace(name, std::move(entry));
    order_.push_back(name);
    return instance;
}

// A holder whose value is computed from another holder's state and recomputed every time that
// holder publishes; it publishes only when the computed value changes (when values compare).
//
//   inline const Provider<ValueNotifier<std::optional<WalletModel>>> activeWalletProvider{
//       "activeWalletProvider", [](Ref& ref) {
//           return derive<std::optional<WalletModel>>(ref, walletsProvider, pickActive);
//       }};
template <typename R, typename N, typename F>
requires Listenable<N> std::shared_ptr<ValueNotifier<R>> derive(Ref& ref, const Provider<N>& source,
                                                                F compute) {
    auto holder = ref.read(source);
    auto out = std::make_shared<ValueNotifier<R>>(compute(holder->state()));
    std::weak_ptr<ValueNotifier<R>> weak = out;
    ref.listen(source, [weak, compute](const typename N::State& s) {
        auto target = weak.lock();
        if (!target) return;
        R next = compute(s);
        if constexpr (std::equality_comparable<R>) {
            if (next == target->state()) return;
        }
        target->set(std::move(next));
    });
    return out;
}

}  // namespace lirma
