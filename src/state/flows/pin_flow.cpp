/*
 * Passes PIN operations to AuthService and the erase preference to SecureStorageService, and turns
 * a refused PIN into an answer the screen can show. Shared pointers are copied into each
 * coroutine's frame before it suspends, so they stay valid if the flow goes away.
 */
#include "state/flows/pin_flow.h"

#include "data/services/auth_service.h"
#include "data/services/secure_storage_service.h"
#include "state/providers/wallet_provider.h"

namespace lirma {

PinFlow::PinFlow(std::shared_ptr<AuthService> auth, std::shared_ptr<SecureStorageService> storage,
                 std::shared_ptr<WalletsNotifier> wallets)
    : auth_(std::move(auth)), storage_(std::move(storage)), wallets_(std::move(wallets)) {}

QCoro::Task<bool> PinFlow::isPinSet() {
    auto auth = auth_;
    co_return co_await auth->isPinSet();
}

QCoro::Task<> PinFlow::createPin(SecretText pin) {
    auto auth = auth_;
    co_await auth->createPin(std::move(pin));
}

QCoro::Task<PinCheck> PinFlow::verifyPin(SecretText pin) {
    auto auth = auth_;
    if (co_await auth->verifyPin(std::move(pin))) co_return PinCheck{.accepted = true};
    // Must follow the finished attempt, because the refusal is worked out from the state the auth
    // service is in afterwards.
    co_return co_await refusal();
}

QCoro::Task<PinCheck> PinFlow::refusal() {
    auto auth = auth_;
    auto wallets = wallets_;
    PinCheck check;
    // A PIN that is no longer set is the sign of an erase; the cool-down and the attempts left
    // then stay 0.
    if (!co_await auth->isPinSet()) {
        // The last allowed wrong PIN erased the store and the wallet box: the list follows.
        check.erased = true;
        wallets->load();
        co_return check;
    }
    check.cooldownSeconds = auth->remainingCooldownSeconds();
    // With a limit of 5 and 2 failures, for example, this would give 3.
    check.attemptsLeft = AuthService::kMaxFailedAttempts - auth->failedAttempts();
    co_return check;
}

QCoro::Task<bool> PinFlow::changePin(SecretText current, SecretText next) {
    auto auth = auth_;
    co_return co_await auth->changePin(std::move(current), std::move(next));
}

QCoro::Task<bool> PinFlow::erasesOnFailedAttempts() {
    auto storage = storage_;
    co_return co_await storage->isWipeOnFailedAttempts();
}

QCoro::Task<> PinFlow::setErasesOnFailedAttempts(bool on) {
    auto storage = storage_;
    co_await storage->setWipeOnFailedAttempts(on);
}

}  // namespace lirma
