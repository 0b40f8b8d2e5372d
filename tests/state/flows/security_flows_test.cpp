/*
 * Checks how PIN entry and biometric unlock behave on success, refusal and failure. A scripted
 * prompt takes the place of the platform's biometric service and counts its calls, so the tests
 * can tell a refusal from a prompt that was not shown. SetUp installs it, reads both flows from
 * the same container and stores the PIN 123456, which the tests then verify, change or get wrong.
 * The count of wrong PINs is kept between calls, so the order of the verify calls inside a test
 * matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/errors.h"
#include "data/services/auth_service.h"
#include "data/services/biometric_service.h"
#include "state/flows/biometric_flow.h"
#include "state/flows/flow_providers.h"
#include "state/flows/pin_flow.h"
#include "state/providers/auth_provider.h"
#include "state/providers/wallet_provider.h"
#include "support/known_wallet.h"
#include "support/state_fixture.h"

namespace lirma {
namespace {

// A prompt whose answer each test sets; counts how often it was shown.
class ScriptedBiometrics : public BiometricService {
public:
    // Break stands for a prompt that fails with an exception, which the unlock flow must turn into
    // a plain "no".
    enum class Answer { Pass, Refuse, Break };
    Answer answer = Answer::Pass;
    int prompts = 0;

    QCoro::Task<bool> canCheckBiometrics() override { co_return true; }
    QCoro::Task<bool> isDeviceSupported() override { co_return true; }
    QCoro::Task<bool> authenticate(BiometricPromptOptions) override {
        ++prompts;
        // Thrown inside a coroutine, the exception reaches the caller when it awaits the task, not
        // at the call itself. The prompt has been counted by then.
        if (answer == Answer::Break) throw LirmaException("prompt crashed");
        co_return answer == Answer::Pass;
    }
};

class SecurityFlows : public test::StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        prompt = std::make_shared<ScriptedBiometrics>();
        // The override goes in before the flows are read, because a container refuses to replace a
        // provider it has already built.
        container({biometricServiceProvider.overrideWithValue(prompt)});
        pins = container().read(pinFlowProvider);
        biometrics = container().read(biometricFlowProvider);
        test::awaitTask(pins->createPin(std::string("123456")));
    }

    PinCheck verify(const std::string& pin) { return test::awaitTask(pins->verifyPin(pin)); }

    std::shared_ptr<ScriptedBiometrics> prompt;
    std::shared_ptr<PinFlow> pins;
    std::shared_ptr<BiometricFlow> biometrics;
};

TEST_F(SecurityFlows, WrongPinsCountDownThenTheLastErasesEverything) {
    auto wallets = container().read(walletsProvider);
    // Gives the erase something to remove, so that the empty list at the end means something.
    test::awaitTask(wallets->importWallet("Main", test::kKnownPhrase));
    ASSERT_TRUE(test::awaitTask(pins->erasesOnFailedAttempts()));  // the default

    // Runs one attempt fewer than the maximum. With a maximum of N, the attempts left go from N -
    // 1 down to 1, and the verify after the loop is attempt N.
    for (int left = AuthService::kMaxFailedAttempts - 1; left >= 1; --left) {
        const PinCheck check = verify("000000");
        EXPECT_FALSE(check.accepted);
        EXPECT_FALSE(check.erased);
        EXPECT_EQ(check.attemptsLeft, left);
        EXPECT_EQ(check.cooldownSeconds, 0);
    }
    const PinCheck last = verify("000000");
    EXPECT_TRUE(last.erased);
    EXPECT_FALSE(test::awaitTask(pins->isPinSet()));
    // The list the screens show follows the erase at once.
    EXPECT_TRUE(test::waitUntil([&] { return wallets->state().empty(); }));
}

TEST_F(SecurityFlows, WithoutEraseTheLastWrongPinStartsACooldownThatRefusesEvenTheRightPin) {
    test::awaitTask(pins->setErasesOnFailedAttempts(false));
    // Uses up the attempts except the last, so the next wrong PIN is the one that starts the
    // cooldown.
    for (int i = 0; i < AuthService::kMaxFailedAttempts - 1; ++i) verify("000000");
    const PinCheck last = verify("000000");
    EXPECT_FALSE(last.erased);
    // The cooldown is thirty seconds; a second may tick over before the result is read, hence 29
    // or 30.
    EXPECT_GE(last.cooldownSeconds, 29);
    EXPECT_LE(last.cooldownSeconds, 30);

    // During the cooldown even the right PIN is turned down, and the reply still carries the time
    // to wait. The PIN itself stays set.
    const PinCheck right = verify("123456");
    EXPECT_FALSE(right.accepted);
    EXPECT_GE(right.cooldownSeconds, 1);
    EXPECT_TRUE(test::awaitTask(pins->isPinSet()));
}

TEST_F(SecurityFlows, ChangingThePinNeedsTheCurrentOne) {
    EXPECT_FALSE(test::awaitTask(pins->changePin(std::string("999999"), std::string("654321"))));
    EXPECT_EQ(verify("123456").accepted, true);  // a right PIN clears the count
    EXPECT_TRUE(test::awaitTask(pins->changePin(std::string("123456"), std::string("654321"))));
    EXPECT_TRUE(verify("654321").accepted);
    const PinCheck old = verify("123456");
    EXPECT_FALSE(old.accepted);
    // The accepted PIN just before cleared the count, so this failure is the first of a new
    // series.
    EXPECT_EQ(old.attemptsLeft, AuthService::kMaxFailedAttempts - 1);
}

TEST_F(SecurityFlows, BiometricUnlockNeedsTheUsersChoiceAndAPassingPrompt) {
    // The prompt count separates the two kinds of "no": without the user's choice the prompt must
    // not appear, while a refused or broken one was shown once.
    struct Case {
        const char* name;
        bool enabled;
        ScriptedBiometrics::Answer answer;
        bool unlocks;
        int prompts;
    };
    const Case cases[] = {
        {"not chosen", false, ScriptedBiometrics::Answer::Pass, false, 0},
        {"passes", true, ScriptedBiometrics::Answer::Pass, true, 1},
        {"refused", true, ScriptedBiometrics::Answer::Refuse, false, 1},
        {"prompt breaks", true, ScriptedBiometrics::Answer::Break, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight to storage, since switching on through the flow would itself show a
        // prompt and depend on the scripted answer.
        test::awaitTask(storage->setBiometricEnabled(c.enabled));
        prompt->answer = c.answer;
        // The rows share one prompt object, so its count starts again for each.
        prompt->prompts = 0;
        EXPECT_EQ(test::awaitTask(biometrics->unlock()), c.unlocks);
        EXPECT_EQ(prompt->prompts, c.prompts);
    }
}

TEST_F(SecurityFlows, SwitchingBiometricsOnTakesAPassingPromptButTheOfferedYesDoesNot) {
    prompt->answer = ScriptedBiometrics::Answer::Refuse;
    EXPECT_FALSE(test::awaitTask(biometrics->setEnabled(true)));
    EXPECT_FALSE(test::awaitTask(biometrics->isEnabled()));

    prompt->answer = ScriptedBiometrics::Answer::Pass;
    EXPECT_TRUE(test::awaitTask(biometrics->setEnabled(true)));
    EXPECT_TRUE(test::awaitTask(biometrics->isEnabled()));

    // The prompt would refuse from here on, so switching off and accepting the offer can succeed
    // only if neither asks it.
    prompt->answer = ScriptedBiometrics::Answer::Refuse;
    prompt->prompts = 0;
    EXPECT_TRUE(test::awaitTask(biometrics->setEnabled(false)));  // off needs no proof
    test::awaitTask(biometrics->acceptOffer());
    EXPECT_EQ(prompt->prompts, 0);
    EXPECT_TRUE(test::awaitTask(biometrics->isEnabled()));
}

}  // namespace
}  // namespace lirma
