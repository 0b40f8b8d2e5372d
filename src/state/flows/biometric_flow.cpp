/*
 * Joins the device's biometric check, from AuthService, with the stored preference, from
 * SecureStorageService. Each coroutine first copies the shared pointers it uses into its own
 * frame, so the services stay alive across a suspension even if the flow is destroyed meanwhile.
 */
#include "state/flows/biometric_flow.h"

#include <QLoggingCategory>

#include "core/errors.h"
#include "core/log_categories.h"
#include "data/services/auth_service.h"
#include "data/services/secure_storage_service.h"

namespace lirma {

BiometricFlow::BiometricFlow(std::shared_ptr<AuthService> auth,
                             std::shared_ptr<SecureStorageService> storage)
    : auth_(std::move(auth)), storage_(std::move(storage)) {}

QCoro::Task<bool> BiometricFlow::isAvailable() {
    auto auth = auth_;
    co_return co_await auth->isBiometricAvailable();
}

QCoro::Task<bool> BiometricFlow::isEnabled() {
    auto storage = storage_;
    co_return co_await storage->isBiometricEnabled();
}

QCoro::Task<bool> BiometricFlow::unlock() {
    auto auth = auth_;
    auto storage = storage_;
    try {
        // The preference is read first, so that no prompt appears unless biometrics are enabled.
        if (!co_await storage->isBiometricEnabled()) co_return false;
        co_return co_await auth->authenticateBiometric();
    } catch (...) {
        qCInfo(lcState) << "biometric check unavailable:"
                        << errorText(std::current_exception()).c_str();
    }
    co_return false;
}

QCoro::Task<bool> BiometricFlow::setEnabled(bool on) {
    auto auth = auth_;
    auto storage = storage_;
    // Switching off short-circuits past the prompt; switching on reaches the write below only
    // after a passing check.
    if (on && !co_await auth->authenticateBiometric()) co_return false;
    co_await storage->setBiometricEnabled(on);
    co_return true;
}

QCoro::Task<> BiometricFlow::acceptOffer() {
    auto storage = storage_;
    co_await storage->setBiometricEnabled(true);
}

}  // namespace lirma
