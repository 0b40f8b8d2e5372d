#include "localnet/genesis.h"

#include "core/crypto/address_service.h"
#include "localnet/chain.h"

namespace lirma::localnet {

namespace {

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

    Account& demo = chain.addAccount(addresses.demo, lrm(1'250), 7);
    demo.vesting = lrm(320);
    demo.collateral = lrm(500);
    demo.unbonding.push_back({lrm(40), chain.epoch + 2});
    chain.addValidator(addresses.demoValoper, true);

    chain.addAccount(addresses.faucet, lrm(1'000'000), 8);

    Proposal deposit;
    deposit.id = 4;
    deposit.title = "Raise the maximum model context to 128k tokens";
    deposit.summary = "Allows hosts to serve long-context models once enough hosts opt in.";
    deposit.proposer = addresses.faucet;
    deposit.status = 1;
    deposit.votingStartTime = "0001-01-01T00:00:00Z";
    deposit.votingEndTime = "0001-01-01T00:00:00Z";
    chain.addProposal(deposit);

    Proposal voting;
    voting.id = 3;
    voting.title = "Lower the validation sample rate to 2%";
    voting.summary = "Fewer repeated inferences per epoch, with slashing for any mismatch found.";
    voting.proposer = addresses.faucet;
    voting.status = 2;
    voting.tally = {"1200000000000", "150000000000", "300000000000", "50000000000"};
    chain.addProposal(voting);

    Proposal passed;
    passed.id = 2;
    passed.title = "Add a second embedding model to the network";
    passed.summary = "Hosts may serve the new embedding model from the next epoch.";
    passed.proposer = addresses.demo;
    passed.status = 3;
    passed.tally = {"2100000000000", "0", "120000000000", "0"};
    passed.votingStartTime = "2026-11-01T00:00:00Z";
    passed.votingEndTime = "2026-11-15T00:00:00Z";
    chain.addProposal(passed);

    Proposal rejected;
    rejected.id = 1;
    rejected.title = "Double the epoch length";
    rejected.summary = "Longer epochs, fewer reward payouts.";
    rejected.proposer = addresses.faucet;
    rejected.status = 4;
    rejected.tally = {"200000000000", "10000000000", "1900000000000", "400000000000"};
    rejected.votingStartTime = "2026-10-01T00:00:00Z";
    rejected.votingEndTime = "2026-10-15T00:00:00Z";
    chain.addProposal(rejected);

    chain.setParticipantUrls(std::move(participantUrls));

    // Some history to look at: a payment from the faucet and an epoch reward.
    chain.transfer(addresses.faucet, addresses.demo, lrm(25));
    chain.payVestingReward(addresses.demo, lrm(12), chain.epoch - 1);
}

}  // namespace lirma::localnet
