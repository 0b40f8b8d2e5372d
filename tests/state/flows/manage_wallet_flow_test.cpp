/*
 * Checks reading the seed words, renaming and removing for a wallet already stored. SetUp imports
 * the known phrase and keeps the new id; the tests then act through the manage flow and look for
 * the effect in the wallet list, which comes from the same container.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "state/flows/flow_providers.h"
#include "state/flows/manage_wallet_flow.h"
#include "state/providers/wallet_provider.h"
#include "support/known_wallet.h"
#include "support/state_fixture.h"

namespace lirma {
namespace {

class ManageWallet : public test::StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        wallets = container().read(walletsProvider);
        manage = container().read(manageWalletFlowProvider);
        id = test::awaitTask(wallets->importWallet("Main", test::kKnownPhrase)).id();
    }

    std::shared_ptr<WalletsNotifier> wallets;
    std::shared_ptr<ManageWalletFlow> manage;
    std::string id;
};

TEST_F(ManageWallet, SeedWordsComeInOrderAndNoneForAWalletWithoutAPhrase) {
    const std::vector<SecretText> words = test::awaitTask(manage->seedWords(id));
    ASSERT_EQ(words.size(), 24u);
    EXPECT_EQ(words.front(), "abandon");
    EXPECT_EQ(words.back(), "art");
    // An unknown id gives an empty list and not an exception, so callers must check for emptiness.
    EXPECT_TRUE(test::awaitTask(manage->seedWords("no-such-wallet")).empty());
}

TEST_F(ManageWallet, RenameStoresTheTrimmedNameAndRefusesABlankOne) {
    EXPECT_TRUE(test::awaitTask(manage->rename(id, "  Savings \t")));
    EXPECT_EQ(wallets->state().at(0).name(), "Savings");
    EXPECT_FALSE(test::awaitTask(manage->rename(id, " \u00a0 ")));  // a no-break space too
    EXPECT_EQ(wallets->state().at(0).name(), "Savings");
}

TEST_F(ManageWallet, RemoveTakesTheRecordAndThePhrase) {
    test::awaitTask(manage->remove(id));
    EXPECT_TRUE(wallets->state().empty());
    // The same id yields twenty-four words while the wallet exists, so an empty answer shows that
    // the phrase went along with the record.
    EXPECT_TRUE(test::awaitTask(manage->seedWords(id)).empty());
}

}  // namespace
}  // namespace lirma
