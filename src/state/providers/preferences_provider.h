#pragma once

#include <memory>

#include "core/task.h"

#include "data/repositories/preferences_repository.h"
#include "state/provider_container.h"

namespace lirma {

// The app's preferences as state: the settings screens change them here, and what follows them
// (the idle lock, the theme, the notices) listens. A change is written to the store, then
// published; a failed write is thrown to the caller and the published value stays.
class PreferencesNotifier : public StateNotifier<Preferences> {
public:
    explicit PreferencesNotifier(std::shared_ptr<PreferencesRepository> repository);

    QCoro::Task<> update(Preferences preferences);

private:
    std::shared_ptr<PreferencesRepository> repository_;
};

// The opened store of the run; by default one kept in memory only.
extern const Provider<PreferencesRepository> preferencesRepositoryProvider;
extern const Provider<PreferencesNotifier> preferencesProvider;

}  // namespace lirma
