/*
 * Reads and writes the app's settings as short texts, either in a box or, when there is no store,
 * in a map held by the object. A null store is what selects the map, and the private get and put
 * make that choice, so loading, saving and the window geometry work the same way in both modes.
 * With a store, init must complete before the first read or write.
 */
#include "data/repositories/preferences_repository.h"

#include <algorithm>

#include "core/errors.h"
#include "data/repositories/box_store.h"

namespace lirma {

namespace {

const char* themeText(ThemeChoice theme) {
    switch (theme) {
        case ThemeChoice::Light:
            return "light";
        case ThemeChoice::Dark:
            return "dark";
        case ThemeChoice::System:
            break;
    }
    return "system";
}

}  // namespace

PreferencesRepository::PreferencesRepository() = default;

PreferencesRepository::PreferencesRepository(std::shared_ptr<BoxStore> store)
    : store_(std::move(store)) {
    // A null store would silently switch to the in-memory mode, so this constructor refuses it.
    if (!store_) throw LirmaException("No local store for the preferences");
}

QCoro::Task<> PreferencesRepository::init() {
    if (!store_) co_return;
    auto store = store_;
    box_ = co_await store->openBox(kBoxName);
}

std::optional<std::string> PreferencesRepository::get(const std::string& key) const {
    if (!store_) {
        auto it = memory_.find(key);
        if (it == memory_.end()) return std::nullopt;
        return it->second;
    }
    // This applies to load() as well: defaults replace unreadable values, not a box that was never
    // opened.
    if (!box_) throw LirmaException("The preferences store is not open");
    return box_->get(key);
}

QCoro::Task<> PreferencesRepository::put(std::string key, std::string value) {
    if (!store_) {
        memory_[std::move(key)] = std::move(value);
        co_return;
    }
    if (!box_) throw LirmaException("The preferences store is not open");
    auto box = box_;
    co_await box->put(std::move(key), std::move(value));
}

Preferences PreferencesRepository::load() const {
    // Anything unreadable falls back to its default: a damaged preference never stops a start.
    Preferences preferences;
    if (auto text = get(kLockAfterKey)) {
        const auto& choices = kLockAfterChoices;
        for (int minutes : choices) {
            // The text is compared whole and never parsed, so damaged input cannot throw: "15"
            // gives 15, while "015" or "10" matches no choice and leaves the default of 5.
            if (*text == std::to_string(minutes)) preferences.lockAfterMinutes = minutes;
        }
    }
    if (auto text = get(kThemeKey)) {
        if (*text == "light") preferences.theme = ThemeChoice::Light;
        if (*text == "dark") preferences.theme = ThemeChoice::Dark;
    }
    // Only the exact text "false" turns notices off; a damaged value reads as on, which is the
    // default.
    if (auto text = get(kNotifyOnReceiveKey)) preferences.notifyOnReceive = *text != "false";
    return preferences;
}

QCoro::Task<> PreferencesRepository::save(Preferences preferences) {
    const auto& choices = kLockAfterChoices;
    // Checked before the first write, so a refused value such as 10 leaves all the stored settings
    // as they were.
    if (std::find(choices.begin(), choices.end(), preferences.lockAfterMinutes) == choices.end()) {
        throw LirmaException("Not a choice of Lock after: " +
                             std::to_string(preferences.lockAfterMinutes));
    }
    // These are three separate writes, each awaited before the next: if the theme write fails, the
    // new lock time is already stored and the notice setting is untouched.
    co_await put(kLockAfterKey, std::to_string(preferences.lockAfterMinutes));
    co_await put(kThemeKey, themeText(preferences.theme));
    co_await put(kNotifyOnReceiveKey, preferences.notifyOnReceive ? "true" : "false");
}

std::optional<std::string> PreferencesRepository::windowGeometry() const {
    return get(kWindowGeometryKey);
}

QCoro::Task<> PreferencesRepository::saveWindowGeometry(std::string geometry) {
    co_await put(kWindowGeometryKey, std::move(geometry));
}

}  // namespace lirma
