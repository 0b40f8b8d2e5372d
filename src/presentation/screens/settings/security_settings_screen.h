#pragma once

#include <QPointer>

#include <exception>

#include <optional>

#include "core/task.h"

#include "presentation/navigation/screen_env.h"
#include "presentation/widgets/page_scaffold.h"
#include "state/state_notifier.h"

namespace lirma {

class SettingsTile;
class ToggleSwitch;

// Change PIN, "Lock after" (minutes of no input), the biometric switch (only where biometrics
// are available) and the erase switch.
class SecuritySettingsScreen : public PageScaffold {
    Q_OBJECT
public:
    explicit SecuritySettingsScreen(ScreenEnv& env);

    bool isLoaded() const { return loaded_; }
    QCoro::Task<> changePin();
    QCoro::Task<> setBiometric(bool on);
    QCoro::Task<> setErase(bool on);
    // Minutes of no input before the wallet locks, one of PreferencesRepository's choices.
    QCoro::Task<> setLockAfter(int minutes);

signals:
    void loaded();
    void preferenceStored();

private:
    QCoro::Task<> load();
    void showValues();
    void showLockAfter(int minutes);
    static void failed(QPointer<SecuritySettingsScreen> self, std::exception_ptr failure);

    ScreenEnv& env_;
    SettingsTile* biometricTile_;
    ToggleSwitch* biometric_;
    ToggleSwitch* erase_;
    class QComboBox* lockAfter_;
    Subscription lockAfterSub_;
    bool loaded_ = false;
    bool biometricEnabled_ = false;
    bool biometricAvailable_ = false;
    bool eraseEnabled_ = true;
};

}  // namespace lirma
