// The provider container: lazily created shared instances that every screen and holder reaches
// through one ProviderContainer.
//
//   // A provider stands for a shared instance and says how to build it. Define it once,
//   // globally; the provider object itself is the instance's identity (its name is a label for
//   // messages only, so two providers never share an instance by an equal name):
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
// Everything runs on one thread; none of this is thread-safe. The types are checked by the
// compiler: a provider builds, reads and is overridden with instances of its own type only.
#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "state/state_notifier.h"

namespace lirma {

class ProviderContainer;
class Ref;

// Which instance a provider stands for: the provider object, or a family object and a key.
struct ProviderId {
    const void* origin = nullptr;
    std::string key;

    friend bool operator==(const ProviderId&, const ProviderId&) = default;
    friend bool operator<(const ProviderId& a, const ProviderId& b) {
        if (a.origin != b.origin) return std::less<const void*>{}(a.origin, b.origin);
        return a.key < b.key;
    }
};

// A replacement factory for one provider or for every member of a family. Made only by the
// provider's own overrideWith, so its factory builds the provider's type.
class Override {
private:
    template <typename>
    friend class Provider;
    template <typename>
    friend class ProviderFamily;
    friend class ProviderContainer;
    using Factory = std::function<std::shared_ptr<void>(Ref&, const std::string& key)>;
    Override(const void* origin, std::string name, bool family, Factory factory)
        : origin(origin), name(std::move(name)), family(family), factory(std::move(factory)) {}

    const void* origin;
    std::string name;
    bool family;
    Factory factory;
};

// A copy of a provider stands for the same instance as the provider it was copied from. A
// provider in a header is `inline const` (or declared `extern`), so that every unit sees the one
// object.
template <typename T>
class Provider {
public:
    using Type = T;
    using Factory = std::function<std::shared_ptr<T>(Ref&)>;

    Provider(std::string name, Factory factory)
        : name_(std::move(name)), factory_(std::move(factory)), id_{this, {}} {}

    const std::string& name() const { return name_; }
    const ProviderId& id() const { return id_; }
    // For a family member: the family and the key; null and empty for a plain provider.
    const void* family() const { return family_; }
    const std::string& key() const { return id_.key; }
    const Factory& factory() const { return factory_; }

    Override overrideWith(Factory factory) const {
        return Override(id_.origin, name_, false,
                        [factory = std::move(factory)](Ref& ref, const std::string&) {
                            return std::static_pointer_cast<void>(factory(ref));
                        });
    }
    Override overrideWithValue(std::shared_ptr<T> value) const {
        return overrideWith([value = std::move(value)](Ref&) { return value; });
    }

private:
    template <typename>
    friend class ProviderFamily;
    Provider(std::string name, Factory factory, const void* family, std::string key)
        : name_(std::move(name)),
          factory_(std::move(factory)),
          id_{family, std::move(key)},
          family_(family) {}

    std::string name_;
    Factory factory_;
    ProviderId id_;
    const void* family_ = nullptr;
};

template <typename T>
class ProviderFamily {
public:
    using Type = T;
    using Factory = std::function<std::shared_ptr<T>(Ref&, const std::string& key)>;

    ProviderFamily(std::string name, Factory factory)
        : name_(std::move(name)), factory_(std::move(factory)) {}
    // A family is its own identity: it lives where it is defined.
    ProviderFamily(const ProviderFamily&) = delete;
    ProviderFamily& operator=(const ProviderFamily&) = delete;

    const std::string& name() const { return name_; }

    // The member for `key`; members with equal keys are the same instance in a container.
    Provider<T> operator()(const std::string& key) const {
        return Provider<T>(
            name_ + "(" + key + ")", [f = factory_, key](Ref& ref) { return f(ref, key); }, this,
            key);
    }

    // Replaces the factory of every member.
    Override overrideWith(Factory factory) const {
        return Override(this, name_, true,
                        [factory = std::move(factory)](Ref& ref, const std::string& key) {
                            return std::static_pointer_cast<void>(factory(ref, key));
                        });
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
            const ProviderId id = order_.back();
            order_.pop_back();
            auto it = entries_.find(id);
            if (it == entries_.end()) continue;
            Entry entry = std::move(it->second);
            entries_.erase(it);
            entry.upstream.clear();
            if (entry.disposable) entry.disposable->dispose();
        }
    }

    // Installs an override; only allowed before the provider (or any family member) was read.
    void addOverride(Override o) {
        for (const auto& [id, entry] : entries_) {
            if (id.origin == o.origin) {
                throw std::logic_error("override of " + o.name + " after its first read");
            }
        }
        auto& overrides = o.family ? familyOverrides_ : overrides_;
        const void* origin = o.origin;
        overrides.insert_or_assign(origin, std::move(o));
    }

    // The instance of `provider`, built on first use.
    template <typename T>
    std::shared_ptr<T> read(const Provider<T>& provider);

    template <typename T>
    bool exists(const Provider<T>& provider) const {
        return entries_.count(provider.id()) > 0;
    }

    // Drops the instance (disposing a state holder) and everything built from it. Listeners
    // attached through `listen` are moved to a fresh instance at once; otherwise the next read
    // builds it.
    template <typename T>
    void invalidate(const Provider<T>& provider) {
        invalidateId(provider.id());
    }
    // Drops every member of a family.
    template <typename T>
    void invalidate(const ProviderFamily<T>& family) {
        std::vector<ProviderId> members;
        for (const auto& [id, entry] : entries_) {
            if (entry.family == &family) members.push_back(id);
        }
        for (const auto& id : members) invalidateId(id);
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
        watchers_[provider.id()].push_back(watcher);
        watcher->inner = watcher->attach(fireImmediately);
        std::weak_ptr<bool> alive = alive_;
        std::weak_ptr<Watcher> weakWatcher = watcher;
        const ProviderId id = provider.id();
        return Subscription([this, alive, weakWatcher, id] {
            auto flag = alive.lock();
            auto w = weakWatcher.lock();
            if (!flag || !*flag || !w) return;
            w->inner.reset();
            auto it = watchers_.find(id);
            if (it == watchers_.end()) return;
            std::erase(it->second, w);
            if (it->second.empty()) watchers_.erase(it);
        });
    }

private:
    friend class Ref;

    struct Entry {
        std::shared_ptr<void> instance;
        const void* family = nullptr;
        Disposable* disposable = nullptr;
        std::vector<Subscription> upstream;  // subscriptions to watched holders
        std::set<ProviderId> upstreamIds;    // providers this one was built from
        std::set<ProviderId> dependents;     // providers built from this one
    };
    struct Watcher {
        std::function<Subscription(bool fire)> attach;
        Subscription inner;
    };

    void invalidateId(const ProviderId& id) {
        auto it = entries_.find(id);
        if (it == entries_.end()) return;
        Entry entry = std::move(it->second);
        entries_.erase(it);
        std::erase(order_, id);
        entry.upstream.clear();
        for (const auto& source : entry.upstreamIds) {
            if (auto s = entries_.find(source); s != entries_.end()) s->second.dependents.erase(id);
        }
        if (entry.disposable) entry.disposable->dispose();
        for (const auto& dependent : entry.dependents) invalidateId(dependent);
        reattach(id);
    }

    void reattach(const ProviderId& id) {
        auto it = watchers_.find(id);
        if (it == watchers_.end()) return;
        const auto watchers = it->second;  // attaching may add or cancel watchers
        for (const auto& w : watchers) {
            w->inner.reset();
            w->inner = w->attach(true);
        }
    }

    std::map<const void*, Override, std::less<>> overrides_;
    std::map<const void*, Override, std::less<>> familyOverrides_;
    std::map<ProviderId, Entry> entries_;
    std::vector<ProviderId> order_;  // creation order, for disposal newest first
    std::set<ProviderId> building_;  // to report cycles instead of recursing forever
    std::map<ProviderId, std::vector<std::shared_ptr<Watcher>>> watchers_;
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
        const ProviderId self = self_;
        ProviderContainer* c = &container_;
        std::weak_ptr<bool> alive = container_.alive_;
        upstream_.push_back(source->listen([c, self, alive](const typename N::State&) {
            if (auto flag = alive.lock(); flag && *flag) c->invalidateId(self);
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
    Ref(ProviderContainer& c, ProviderId self, std::string key)
        : container_(c), self_(std::move(self)), key_(std::move(key)) {}

    template <typename T>
    std::shared_ptr<T> dependOn(const Provider<T>& provider) {
        auto source = container_.read(provider);
        sources_.insert(provider.id());
        return source;
    }

    ProviderContainer& container_;
    ProviderId self_;
    std::string key_;
    std::vector<Subscription> upstream_;
    std::set<ProviderId> sources_;
};

template <typename T>
std::shared_ptr<T> ProviderContainer::read(const Provider<T>& provider) {
    const ProviderId& id = provider.id();
    // One provider object builds one type, so the stored instance is a T.
    if (auto it = entries_.find(id); it != entries_.end()) {
        return std::static_pointer_cast<T>(it->second.instance);
    }
    if (!building_.insert(id).second) {
        throw std::logic_error("provider cycle at " + provider.name());
    }
    struct Unmark {
        std::set<ProviderId>& set;
        const ProviderId& id;
        ~Unmark() { set.erase(id); }
    } unmark{building_, id};

    Ref ref(*this, id, provider.key());
    std::shared_ptr<T> instance;
    const Override* o = nullptr;
    if (auto it = overrides_.find(id.origin); it != overrides_.end()) {
        o = &it->second;
    } else if (provider.family()) {
        if (auto f = familyOverrides_.find(provider.family()); f != familyOverrides_.end()) {
            o = &f->second;
        }
    }
    if (o) {
        instance = std::static_pointer_cast<T>(o->factory(ref, provider.key()));
    } else {
        instance = provider.factory()(ref);
    }
    if (!instance) throw std::logic_error("provider " + provider.name() + " built nothing");

    Entry entry;
    entry.instance = instance;
    entry.family = provider.family();
    if constexpr (std::is_base_of_v<Disposable, T>) entry.disposable = instance.get();
    entry.upstream = std::move(ref.upstream_);
    entry.upstreamIds = std::move(ref.sources_);
    for (const auto& source : entry.upstreamIds) {
        if (auto s = entries_.find(source); s != entries_.end()) s->second.dependents.insert(id);
    }
    entries_.emplace(id, std::move(entry));
    order_.push_back(id);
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
