/*
 * Checks wallet creation from a recovery phrase, the word helpers behind phrase entry, and the
 * address rules used when sending. The fixture reads the create flow, the PIN flow and the wallet
 * list from one container, so a wallet finished through the first shows up in the last, and the
 * PIN it stored can be verified through the second. The word and address checks are plain calls
 * that need no container or stored state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/errors.h"
#include "state/flows/flow_providers.h"
#include "state/flows/address_rules.h"
#include "state/flows/create_wallet_flow.h"
#include "state/flows/pin_flow.h"
#include "state/providers/auth_provider.h"
#include "state/providers/wallet_provider.h"
#include "support/known_wallet.h"
#include "support/state_fixture.h"

namespace lirma {
namespace {

// The base SetUp has to run first, because the reads that follow go through the container it
// provides.
class CreateWallet : public test::StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        create = container().read(createWalletFlowProvider);
        pins = container().read(pinFlowProvider);
        wallets = container().read(walletsProvider);
    }

    std::shared_ptr<CreateWalletFlow> create;
    std::shared_ptr<PinFlow> pins;
    std::shared_ptr<WalletsNotifier> wallets;
};

TEST_F(CreateWallet, TheFirstWalletSetsThePinAndLaterOnesKeepIt) {
    // The known phrase always derives the same address, so the returned record can be compared
    // with a constant. Passing a PIN here is what makes the later verification succeed.
    const WalletModel first = test::awaitTask(
        create->finish("Main", SecretText(test::kKnownPhrase), SecretText("123456")));
    EXPECT_EQ(first.address(), test::kKnownAddress);
    EXPECT_TRUE(test::awaitTask(pins->verifyPin(std::string("123456"))).accepted);

    const SecretText second = CreateWalletFlow::newPhrase();
    // No PIN is passed for the second wallet, and the check below shows that the stored one stays
    // as it was.
    test::awaitTask(create->finish("Second", second, std::nullopt));
    ASSERT_EQ(wallets->state().size(), 2u);
    EXPECT_EQ(wallets->state().back().name(), "Second");
    EXPECT_TRUE(test::awaitTask(pins->verifyPin(std::string("123456"))).accepted);
}

TEST_F(CreateWallet, APhraseThatFailsItsChecksumStoresNoWallet) {
    std::string broken = test::kKnownPhrase;
    // The last word is swapped for another of the same length. "zoo" is itself a list word, as the
    // suggestions below show, so the phrase fails on its checksum and not on an unknown word.
    broken.replace(broken.rfind("art"), 3, "zoo");
    EXPECT_FALSE(CreateWalletFlow::isValidPhrase(broken));
    EXPECT_THROW(test::awaitTask(create->finish("Main", SecretText(broken), std::nullopt)),
                 LirmaException);
    EXPECT_TRUE(wallets->state().empty());
}

TEST(CreateWalletFlowWords, NewPhrasesAreValidAndDiffer) {
    const SecretText a = CreateWalletFlow::newPhrase();
    const SecretText b = CreateWalletFlow::newPhrase();
    EXPECT_TRUE(CreateWalletFlow::isValidPhrase(a));
    // Twenty-three single spaces separate twenty-four words.
    EXPECT_EQ(std::count(a.view().begin(), a.view().end(), ' '), 23);
    EXPECT_NE(a, b);
}

TEST(CreateWalletFlowWords, SuggestionsFollowTheListOrderInAnyCase) {
    EXPECT_EQ(CreateWalletFlow::suggestWords("ab", 3), (QStringList{"abandon", "ability", "able"}));
    // Five suggestions are asked for but one word matches: the limit is a maximum, not a promised
    // count.
    EXPECT_EQ(CreateWalletFlow::suggestWords("ZOO", 5), QStringList{"zoo"});
    EXPECT_TRUE(CreateWalletFlow::suggestWords("xq", 5).isEmpty());
}

TEST(AddressRules, RecipientChecksAndValidatorAddress) {
    const std::optional<std::string> own = test::kKnownAddress;
    EXPECT_EQ(checkRecipient("", own), RecipientProblem::Empty);
    EXPECT_EQ(checkRecipient("lirma1notanaddress", own), RecipientProblem::Invalid);
    EXPECT_EQ(checkRecipient(test::kKnownAddress, own), RecipientProblem::Own);
    // The same address is accepted when there is no own address to compare it with.
    EXPECT_EQ(checkRecipient(test::kKnownAddress, std::nullopt), RecipientProblem::None);
    EXPECT_EQ(checkRecipient(test::kOtherAddress, own), RecipientProblem::None);

    const std::optional<std::string> valoper = validatorAddressOf(test::kKnownAddress);
    ASSERT_TRUE(valoper);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(valoper->rfind("lirmavaloper1", 0), 0u);
    EXPECT_EQ(validatorAddressOf("not an address"), std::nullopt);
}

}  // namespace
}  // namespace lirma
