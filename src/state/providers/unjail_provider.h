#pragma once

#include <optional>
#include <string>

#include "state/future_notifier.h"
#include "state/provider_container.h"

namespace lirma {

// Whether the validator of an account address is jailed: true, false, or nothing when the chain
// has no such validator (or no node is active). Asked again when the active node changes, and
// after an accepted unjail (the transaction holder drops it); invalidate it to ask again.
extern const ProviderFamily<FutureNotifier<std::optional<bool>>> validatorJailedProvider;

}  // namespace lirma
