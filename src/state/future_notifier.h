// A holder for a value fetched once: it starts loading when built and publishes the data or the
// failure. Invalidate its provider to fetch again.
//
//   inline const ProviderFamily<FutureNotifier<bool>> validatorJailedProvider{
//       "validatorJailedProvider", [](Ref& ref, const std::string& address) {
//           auto nodes = ref.read(nodeManagerProvider);
//           return std::make_shared<FutureNotifier<bool>>(
//               [nodes, address]() -> QCoro::Task<bool> { co_return co_await ...; });
//       }};
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "core/task.h"

#include "core/detached_task.h"
#include "state/async_value.h"
#include "state/state_notifier.h"

namespace lirma {

template <typename T>
class FutureNotifier : public StateNotifier<AsyncValue<T>> {
public:
    using Loader = std::function<QCoro::Task<T>()>;

    explicit FutureNotifier(Loader loader)
        : StateNotifier<AsyncValue<T>>(AsyncValue<T>::loading()) {
        startDetached(nullptr, run(std::move(loader)), lcState(), "value load");
    }

private:
    QCoro::Task<> run(Loader loader) {
        const AliveToken alive = this->aliveToken();
        AsyncValue<T> result = AsyncValue<T>::loading();
        try {
            result = AsyncValue<T>::data(co_await loader());
        } catch (...) {
            result = AsyncValue<T>::currentError();
        }
        if (alive.alive()) this->setState(std::move(result));
    }
};

}  // namespace lirma
