/*
 * Builds the security page and carries changes to the stores behind it. The constructor lays out
 * the tiles, then starts load(), which fills fields that mirror the stored biometric and erase
 * settings; showValues() copies them to the widgets. A change goes to its flow first, and the
 * field and switch move after the store has accepted it, so a failed write only has to redraw from
 * the fields. The lock delay has no field here: its box follows the preferences provider.
 * Coroutines can outlive the page, hence the QPointer checks.
 */
#include "presentation/screens/settings/security_settings_screen.h"

#include <QComboBox>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "core/detached_task.h"
#include "core/errors.h"
#include "core/log_categories.h"
#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/screens/settings/settings_tile.h"
#include "presentation/widgets/notice.h"
#include "presentation/widgets/toggle_switch.h"
#include "state/flows/biometric_flow.h"
#include "state/flows/flow_providers.h"
#include "state/flows/pin_flow.h"
#include "state/providers/preferences_provider.h"

namespace lirma {

SecuritySettingsScreen::SecuritySettingsScreen(ScreenEnv& env) : env_(env) {
    setObjectName("SecuritySettingsScreen");
    setTitle(tr("Security"));
    setBackMode(BackMode::Always);
    setBackAction([this] { env_.router->popOr(std::string(routes::settings.pattern)); });
    QVBoxLayout* column = setScrollingColumn(16);
    column->setSpacing(4);

    auto* pin = new SettingsTile(Icon::Lock, tr("Change PIN"));
    pin->setObjectName("changePinTile");
    pin->setAction([this] { startDetached(this, changePin(), "PIN change"); });
    column->addWidget(pin);

    // Beside locking on minimise: the idle time after which the wallet locks by itself.
    auto* lockAfter = new SettingsTile(Icon::Lock, tr("Lock after"),
                                       tr("Minutes without input before the wallet locks"));
    lockAfter->setObjectName("lockAfterTile");
    lockAfter_ = new QComboBox(lockAfter);
    lockAfter_->setObjectName("lockAfterChoice");
    lockAfter_->setAccessibleName(tr("Lock after"));
    // The minutes travel as item data, so lookups and writes do not depend on the translated text:
    // 0 reads "Off", 1 reads "1 minute" and 5 would read "5 minutes".
    for (int minutes : PreferencesRepository::kLockAfterChoices) {
        const QString text = minutes == 0   ? tr("Off")
                             : minutes == 1 ? tr("1 minute")
                                            : tr("%n minutes", nullptr, minutes);
        lockAfter_->addItem(text, minutes);
    }
    lockAfter->addTrailing(lockAfter_);
    column->addWidget(lockAfter);
    lockAfterSub_ = env_.container->listen(
        preferencesProvider,
        [this](const Preferences& preferences) { showLockAfter(preferences.lockAfterMinutes); });
    showLockAfter(env_.container->read(preferencesProvider)->state().lockAfterMinutes);
    // activated fires for a choice by the user and not for setCurrentIndex, so showing a stored
    // value does not trigger a write.
    connect(lockAfter_, &QComboBox::activated, this, [this](int index) {
        startDetached(this, setLockAfter(lockAfter_->itemData(index).toInt()), "lock delay");
    });

    biometricTile_ = new SettingsTile(Icon::Fingerprint, tr("Biometric Authentication"));
    biometricTile_->setObjectName("biometricTile");
    biometric_ = new ToggleSwitch(biometricTile_);
    biometric_->setObjectName("biometricSwitch");
    biometric_->setAccessibleName(tr("Biometric Authentication"));
    biometricTile_->addTrailing(biometric_);
    biometricTile_->hide();
    column->addWidget(biometricTile_);

    auto* erase = new SettingsTile(Icon::Trash, tr("Erase wallets after failed PIN"),
                                   tr("Delete all wallets after 5 wrong attempts"));
    erase->setObjectName("eraseTile");
    erase_ = new ToggleSwitch(erase);
    erase_->setObjectName("eraseSwitch");
    erase_->setAccessibleName(tr("Erase wallets after failed PIN"));
    erase->addTrailing(erase_);
    column->addWidget(erase);
    column->addStretch(1);

    // A switch shows the stored value only: a press asks for the change, and the switch
    // follows once it is stored.
    connect(biometric_, &ToggleSwitch::clicked, this, [this](bool on) {
        // on is the state after the press. Pressing a switch that is off gives on = true, so it is
        // set back to false here and turns on in showValues() once setBiometric(true) has
        // succeeded.
        biometric_->setChecked(!on);
        startDetached(this, setBiometric(on), "biometric setting");
    });
    connect(erase_, &ToggleSwitch::clicked, this, [this](bool on) {
        erase_->setChecked(!on);
        startDetached(this, setErase(on), "erase setting");
    });
    showValues();
    // Once mounted: a store that answers at once must still find the screen shown.
    QTimer::singleShot(0, this, [this] { startDetached(this, load(), "security settings"); });
}

void SecuritySettingsScreen::showValues() {
    biometric_->setChecked(biometricEnabled_);
    biometricTile_->setVisible(biometricAvailable_);
    erase_->setChecked(eraseEnabled_);
}

// The values are gathered in locals and reach the fields together, so a read that throws halfway
// changes none of them; loaded_ then stays false and loaded() is not emitted.
QCoro::Task<> SecuritySettingsScreen::load() {
    QPointer<SecuritySettingsScreen> self(this);
    auto biometrics = env_.container->read(biometricFlowProvider);
    auto pins = env_.container->read(pinFlowProvider);
    bool enabled = false, available = false, erase = true;
    try {
        enabled = co_await biometrics->isEnabled();
        available = co_await biometrics->isAvailable();
        erase = co_await pins->erasesOnFailedAttempts();
    } catch (...) {
        // An unreadable store leaves the defaults shown; nothing was changed.
        qCWarning(lcUi) << "security settings unreadable:"
                        << errorText(std::current_exception()).c_str();
        co_return;
    }
    if (!self || !isMounted()) co_return;
    biometricEnabled_ = enabled;
    biometricAvailable_ = available;
    eraseEnabled_ = erase;
    // Set before the signal, so that a slot on loaded() already finds isLoaded() true.
    loaded_ = true;
    showValues();
    emit loaded();
}

namespace {
// A preference that could not be stored: the switch goes back to the stored value and says so.
void failedWrite(SecuritySettingsScreen* screen, std::exception_ptr failure) {
    const std::string text = errorText(failure);
    qCWarning(lcUi) << "security setting not stored:" << text.c_str();
    if (screen) {
        showNotice(screen, QObject::tr("Setting not saved: %1").arg(QString::fromStdString(text)));
    }
}
}  // namespace

// findData gives -1 for a stored delay that is not among the choices; the box then keeps the entry
// it had.
void SecuritySettingsScreen::showLockAfter(int minutes) {
    const int index = lockAfter_->findData(minutes);
    if (index >= 0) lockAfter_->setCurrentIndex(index);
}

QCoro::Task<> SecuritySettingsScreen::setLockAfter(int minutes) {
    QPointer<SecuritySettingsScreen> self(this);
    auto preferences = env_.container->read(preferencesProvider);
    // The update takes the whole record, so the change starts from a copy of the current one and
    // the other preferences keep their values.
    Preferences next = preferences->state();
    next.lockAfterMinutes = minutes;
    try {
        co_await preferences->update(next);
    } catch (...) {
        // The box has already moved to the user's pick, so it is put back to the delay the
        // provider holds.
        if (self) showLockAfter(preferences->state().lockAfterMinutes);
        failedWrite(self.data(), std::current_exception());
        co_return;
    }
    if (self) emit preferenceStored();
}

QCoro::Task<> SecuritySettingsScreen::changePin() {
    QPointer<SecuritySettingsScreen> self(this);
    const QVariant result = co_await env_.router->pushForResult(routes::authPinChange);
    if (!self || !isMounted()) co_return;
    // The type is checked as well because toBool() also turns other values into true, such as the
    // number 1. An empty QVariant counts as not changed.
    const bool changed = result.metaType() == QMetaType::fromType<bool>() && result.toBool();
    showNotice(this, changed ? tr("PIN changed") : tr("PIN not changed"));
}

// Static and given a QPointer, so a coroutine may call it after the screen is gone: the redraw and
// the notice are then skipped and the failure is still logged.
void SecuritySettingsScreen::failed(QPointer<SecuritySettingsScreen> self,
                                    std::exception_ptr failure) {
    if (self) self->showValues();
    failedWrite(self.data(), failure);
}

// A false answer from setEnabled ends the change without a notice. The fields are untouched, and
// the click handler has already put the switch back.
QCoro::Task<> SecuritySettingsScreen::setBiometric(bool on) {
    QPointer<SecuritySettingsScreen> self(this);
    auto biometrics = env_.container->read(biometricFlowProvider);
    try {
        // Turning it on must prove the biometric works first; turning it off needs no prompt.
        if (!co_await biometrics->setEnabled(on)) co_return;
    } catch (...) {
        failed(self, std::current_exception());
        co_return;
    }
    if (!self) co_return;
    biometricEnabled_ = on;
    showValues();
    emit preferenceStored();
}

// Switching on skips both the PIN query and the prompt, because !on is tested first. Switching off
// with a PIN set waits for the verify page, and without a PIN it goes straight to the write.
QCoro::Task<> SecuritySettingsScreen::setErase(bool on) {
    QPointer<SecuritySettingsScreen> self(this);
    auto pins = env_.container->read(pinFlowProvider);
    try {
        // Switching the erase off weakens the wallet against someone guessing PINs: only the
        // owner of the PIN may do it. Switching it on needs no proof.
        if (!on && co_await pins->isPinSet()) {
            // env_ is reached through this, so the screen must be checked before the router is
            // used.
            if (!self) co_return;
            const QVariant result = co_await env_.router->pushForResult(routes::authPinVerify);
            if (!self) co_return;
            const bool verified =
                result.metaType() == QMetaType::fromType<bool>() && result.toBool();
            if (!verified) co_return;
        }
        co_await pins->setErasesOnFailedAttempts(on);
    } catch (...) {
        failed(self, std::current_exception());
        co_return;
    }
    if (!self) co_return;
    eraseEnabled_ = on;
    showValues();
    emit preferenceStored();
}

}  // namespace lirma
