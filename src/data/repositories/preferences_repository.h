#pragma once

// The app's own settings that are no secret (window placement, idle lock, theme, notices), in
// the box "preferences". Reads are immediate; writes complete once the change is on disk.

#include "core/task.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace lirma {

class Box;
class BoxStore;

enum class ThemeChoice { System, Light, Dark };

struct Preferences {
    // Minutes of no input before the wallet locks; 0 is off.
    int lockAfterMinutes = 5;
    ThemeChoice theme = ThemeChoice::System;
    // A desktop notice when funds arrive on a wallet.
    bool notifyOnReceive = true;
    bool operator==(const Preferences&) const = default;
};

class PreferencesRepository {
public:
    static constexpr const char* kBoxName = "preferences";
    static constexpr const char* kWindowGeometryKey = "window_geometry";
    static constexpr const char* kLockAfterKey = "lock_after_minutes";
    static constexpr const char* kThemeKey = "theme";
    static constexpr const char* kNotifyOnReceiveKey = "notify_on_receive";
    // The choices "Lock after" offers; a stored value outside them reads as the default.
    static constexpr std::array<int, 5> kLockAfterChoices = {0, 1, 5, 15, 60};

    // Kept in memory only, for runs without a store (tests of other parts).
    PreferencesRepository();
    explicit PreferencesRepository(std::shared_ptr<BoxStore> store);

    // Opens the box (nothing to do for the in-memory one).
    QCoro::Task<> init();

    Preferences load() const;
    QCoro::Task<> save(Preferences preferences);

    // The main window's size and place, as the window saved it (opaque text).
    std::optional<std::string> windowGeometry() const;
    QCoro::Task<> saveWindowGeometry(std::string geometry);

private:
    std::optional<std::string> get(const std::string& key) const;
    QCoro::Task<> put(std::string key, std::string value);

    std::shared_ptr<BoxStore> store_;
    std::shared_ptr<Box> box_;
    std::map<std::string, std::string> memory_;
};

}  // namespace lirma
