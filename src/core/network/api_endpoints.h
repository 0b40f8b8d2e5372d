#pragma once

#include <string>

namespace lirma {

// REST paths shared by several requests. Each starts with "/" and is appended verbatim to a
// node's REST base; addresses and ids are inserted as given (bech32 text needs no escaping).
class ApiEndpoints {
public:
    static std::string account(const std::string& address);
    static std::string spendableBalances(const std::string& address);
    static std::string totalVesting(const std::string& address);
    // The newest 50 proposals with the chain's numeric status.
    static std::string proposals(int status);
    static std::string proposal(const std::string& id);
    static std::string collateral(const std::string& address);
    static std::string unbondingCollateral(const std::string& address);
    static std::string validator(const std::string& valoperAddress);
};

}  // namespace lirma
