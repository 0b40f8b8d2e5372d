/*
 * Builds REST paths by plain concatenation, without a host, validation or escaping. The standard
 * Cosmos SDK modules sit under "/cosmos", the chain's own modules under "/brevicore/inference".
 */
#include "core/network/api_endpoints.h"

namespace lirma {

std::string ApiEndpoints::account(const std::string& address) {
    return "/cosmos/auth/v1beta1/accounts/" + address;
}

std::string ApiEndpoints::spendableBalances(const std::string& address) {
    return "/cosmos/bank/v1beta1/spendable_balances/" + address;
}

std::string ApiEndpoints::totalVesting(const std::string& address) {
    return "/brevicore/inference/streamvesting/total_vesting/" + address;
}

std::string ApiEndpoints::proposals(int status) {
    // The query string is already complete, so further parameters must be joined with "&". Reverse
    // order matters with the limit: without it the page would hold the oldest proposals.
    return "/cosmos/gov/v1/proposals?proposal_status=" + std::to_string(status) +
           "&pagination.limit=50&pagination.reverse=true";
}

std::string ApiEndpoints::proposal(const std::string& id) {
    return "/cosmos/gov/v1/proposals/" + id;
}

std::string ApiEndpoints::collateral(const std::string& address) {
    return "/brevicore/inference/collateral/collateral/" + address;
}

std::string ApiEndpoints::unbondingCollateral(const std::string& address) {
    return "/brevicore/inference/collateral/unbonding/" + address;
}

// Expects the validator's operator address, whose bech32 prefix differs from that of the account
// address used above.
std::string ApiEndpoints::validator(const std::string& valoperAddress) {
    return "/cosmos/staking/v1beta1/validators/" + valoperAddress;
}

}  // namespace lirma
