/*
 * Fills a new chain with fixed accounts, a validator, proposals and a little history, using two
 * addresses derived from constant phrases and a validator address derived from the first. Accounts
 * are added before the steps that refer to them: the validator, the proposers, and the transfer
 * and reward at the end. Unbonding and reward epochs are counted from the chain's own epoch, so
 * that must be set before applyGenesis runs.
 */
#include "localnet/genesis.h"

#include "core/crypto/address_service.h"
#include "localnet/chain.h"

namespace lirma::localnet {

namespace {

// Whole LRM to base units. The amounts given to the chain below go through this; the proposal
// tallies are ready-made strings and do not.
Amount lrm(long long whole) { return Amount(whole) * denomMultiplier(); }

}  // namespace

GenesisAddresses genesisAddresses() {
    GenesisAddresses addresses;
    addresses.demo = AddressService::fromMnemonic(kDemoPhrase);
    addresses.demoValoper = AddressService::toValoperAddress(addresses.demo);
    addresses.faucet = AddressService::fromMnemonic(kFaucetPhrase);
    return addresses;
}

void applyGenesis(Chain& chain, std::vector<std::string> participantUrls) {
    const GenesisAddresses addresses = genesisAddresses();

    // The reference is last used before the faucet account is added, so nothing here depends on it
    // surviving another insertion.
    Account& demo = chain.addAccount(addresses.demo, lrm(1'250), 7);
    demo.vesting = lrm(320);
    demo.collateral = lrm(500);
    demo.unbonding.push_back({lrm(40), chain.epoch + 2});
    chain.addValidator(addresses.demoValoper, true);

    chain.addAccount(addresses.faucet, lrm(1'000'000), 8);

    // One proposal in each stage a wallet shows (the chain's status numbers: 1 deposit period,
    // 2 voting period, 3 passed, 4 rejected).
    const std::string never = "0001-01-01T00:00:00Z";
    // Designated initialisers must follow the order in which Proposal declares its members. Fields
    // left out keep their defaults: proposal 4 sets no tally, proposal 3 no voting times.
    const std::vector<Proposal> proposals = {
        {.id = 4,
         .title = "Raise the maximum model context to 128k tokens",
         .summary = "Allows hosts to serve long-context models once enough hosts opt in.",
         .proposer = addresses.faucet,
         .status = 1,
         .votingStartTime = never,
         .votingEndTime = never},
        {.id = 3,
         .title = "Lower the validation sample rate to 2%",
         .summary = "Fewer repeated inferences per epoch, with slashing for any mismatch found.",
         .proposer = addresses.faucet,
         .status = 2,
         .tally = {"1200000000000", "150000000000", "300000000000", "50000000000"}},
        {.id = 2,
         .title = "Add a second embedding model to the network",
         .summary = "Hosts may serve the new embedding model from the next epoch.",
         .proposer = addresses.demo,
         .status = 3,
         .tally = {"2100000000000", "0", "120000000000", "0"},
         .votingStartTime = "2026-11-01T00:00:00Z",
         .votingEndTime = "2026-11-15T00:00:00Z"},
        {.id = 1,
         .title = "Double the epoch length",
         .summary = "Longer epochs, fewer reward payouts.",
         .proposer = addresses.faucet,
         .status = 4,
         .tally = {"200000000000", "10000000000", "1900000000000", "400000000000"},
         .votingStartTime = "2026-10-01T00:00:00Z",
         .votingEndTime = "2026-10-15T00:00:00Z"},
    };
    for (const Proposal& proposal : proposals) chain.addProposal(proposal);

    chain.setParticipantUrls(std::move(participantUrls));

    // Some history to look at: a payment from the faucet and an epoch reward.
    chain.transfer(addresses.faucet, addresses.demo, lrm(25));
    // With the chain at epoch 10, this reward is for epoch 9 and the unbonding entry above carries
    // epoch 12.
    chain.payVestingReward(addresses.demo, lrm(12), chain.epoch - 1);
}

}  // namespace lirma::localnet
