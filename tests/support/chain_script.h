#pragma once

// A small chain behind a FakeNode, for screen tests and benchmarks: node status, participants,
// balances, the transaction searches of a wallet's history, accounts and the broadcast endpoint,
// all answered from plain fields that a test changes as it goes.
//
//     lirma::test::FakeNode node;
//     lirma::test::ChainScript chain;
//     chain.spendable[address] = "1500000000";
//     chain.add(ChainScript::Search::received,
//               ChainScript::bankSend(other, address, "1500000000"));
//     chain.install(node);            // answers every request from now on
//
// The node is reached in proxy mode (REST under "/chain-api", RPC under "/chain-rpc").

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "support/fake_node.h"

namespace lirma::test {

// One search result: the element of "txs" and the element of "tx_responses".
struct SearchEntry {
    Json tx;
    Json txResponse;
};

class ChainScript {
public:
    enum class Search {
        sent,
        received,
        vesting,
        collateralDeposit,
        collateralWithdraw,
        grant,
        unjail,
        vote,
        contract,
    };

    // Balances per address, in nlirma; an address without an entry has none.
    std::map<std::string, std::string> spendable;
    std::map<std::string, std::string> vesting;
    // The answer of every search, per kind (the same for every address asked about).
    std::map<Search, std::vector<SearchEntry>> searches;
    // The broadcast answer's "tx_response"; code 0 and a hash unless changed. A "txhash" in it
    // becomes the hash of each transaction received, as a chain names it.
    Json broadcastResponse = {
        {"code", 0},
        {"txhash", "A1B2C3D4E5F60718293A4B5C6D7E8F90A1B2C3D4E5F60718293A4B5C6D7E8F9"},
        {"raw_log", ""}};
    // Hosts named by the participant list (a full scan probes them on the node's port).
    std::vector<std::string> participantHosts;
    // When set, balance requests answer this status instead.
    std::optional<int> balanceStatus;
    // When set, every search answers this status instead.
    std::optional<int> searchStatus;
    // Delays every history search or balance answer, to see the loading forms.
    int searchDelayMs = 0;
    int balanceDelayMs = 0;

    void add(Search search, SearchEntry entry) { searches[search].push_back(std::move(entry)); }
    // Installs the default handler of `node`; the script must outlive the node's use.
    void install(FakeNode& node);
    // The status answer of a healthy node of this chain.
    static Json statusAnswer(bool catchingUp = false);

    // Builders of search entries. Amounts are decimal nlirma texts; `seconds` is the block time
    // relative to now (negative = in the past); heights order the history.
    static SearchEntry bankSend(const std::string& from, const std::string& to,
                                const std::string& amount, const std::string& memo = {},
                                std::int64_t height = 100, std::int64_t secondsAgo = 60);
    static SearchEntry vote(const std::string& voter, const std::string& proposalId,
                            const std::string& option, std::int64_t height = 100,
                            std::int64_t secondsAgo = 60);
    static SearchEntry unjail(const std::string& validator, std::int64_t height = 100,
                              std::int64_t secondsAgo = 60);
    static SearchEntry grant(const std::string& granter, const std::string& grantee,
                             std::int64_t height = 100, std::int64_t secondsAgo = 60);
    static SearchEntry collateral(bool deposit, const std::string& participant,
                                  const std::string& amount, std::int64_t height = 100,
                                  std::int64_t secondsAgo = 60);
    static SearchEntry vestingReward(const std::string& wallet, const std::string& amount,
                                     std::optional<std::int64_t> epoch, std::int64_t height = 100,
                                     std::int64_t secondsAgo = 60);
    static SearchEntry contract(const std::string& sender, const std::string& contractAddress,
                                const std::string& action, const std::string& funds,
                                std::int64_t height = 100, std::int64_t secondsAgo = 60);

private:
    FakeResponse answer(const RecordedRequest& request);
};

}  // namespace lirma::test
