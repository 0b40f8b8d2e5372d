/*
 * Publishes the stored preferences and changes them by writing to the repository first and
 * updating the state after.
 */
#include "state/providers/preferences_provider.h"

namespace lirma {

// The base class is initialised first, so load runs on the parameter before it is moved into the
// member.
PreferencesNotifier::PreferencesNotifier(std::shared_ptr<PreferencesRepository> repository)
    : StateNotifier(repository->load()), repository_(std::move(repository)) {}

QCoro::Task<> PreferencesNotifier::update(Preferences preferences) {
    // Keeps the repository alive through the save if the notifier is disposed of meanwhile.
    auto repository = repository_;
    const AliveToken alive = aliveToken();
    // Written first: a value the store refuses is never shown as the setting.
    co_await repository->save(preferences);
    if (alive.alive()) setState(preferences);
}

const Provider<PreferencesRepository> preferencesRepositoryProvider{
    "preferencesRepositoryProvider",
    [](Ref&) { return std::make_shared<PreferencesRepository>(); }};

const Provider<PreferencesNotifier> preferencesProvider{
    "preferencesProvider", [](Ref& ref) {
        return std::make_shared<PreferencesNotifier>(ref.read(preferencesRepositoryProvider));
    }};

}  // namespace lirma
