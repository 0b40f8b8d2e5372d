#pragma once

// The local chain's first state: everything a wallet can show and do, ready to try.
//
// The demo account (from a fixed, public test phrase) holds spendable and vesting LRM,
// collateral and an unbonding entry, and owns a jailed validator; a second funded account pays
// the faucet. Proposals stand in the deposit period, the voting period (with a tally), passed
// and rejected. The participant list names the hosts the chain is served on.

#include <string>
#include <vector>

namespace lirma::localnet {

class Chain;

// Public test phrases: anyone can rebuild their keys, so they must never hold real funds.
inline const std::string kDemoPhrase =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon art";
inline const std::string kFaucetPhrase =
    "zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo "
    "vote";

struct GenesisAddresses {
    std::string demo;
    std::string demoValoper;
    std::string faucet;
};

// The addresses of the two public phrases.
GenesisAddresses genesisAddresses();

// Fills an empty chain; `participantUrls` are the node URLs the participant list names.
void applyGenesis(Chain& chain, std::vector<std::string> participantUrls);

}  // namespace lirma::localnet
