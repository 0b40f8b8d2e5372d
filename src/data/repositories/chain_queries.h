// The node queries the state holders make, read into records: the node client hands back the
// node's JSON, and these apply each query's reading and error convention.
#pragma once

#include "core/task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config/constants.h"
#include "core/network/node_client.h"
#include "data/models/proposal_model.h"
#include "data/models/tx_history_model.h"
#include "data/models/tx_search_page.h"
#include "data/models/unbonding_entry.h"
#include "data/models/validator_info.h"

namespace lirma {

namespace chain {

// Fails on any failure, a malformed answer included.
QCoro::Task<Amount> spendableBalance(std::shared_ptr<NodeClient> client, std::string address);
// No vesting record (404) is 0; other failures pass.
QCoro::Task<Amount> vesting(std::shared_ptr<NodeClient> client, std::string address);

// The seven searches, paired into items; never fail. A double search keeps the first item of
// each hash and orders by height, highest first.
enum class Search { bank, vesting, collateral, grants, unjails, votes, contracts };
QCoro::Task<std::vector<TxSearchItem>> search(std::shared_ptr<NodeClient> client, Search which,
                                              std::string address);

// One page of one of the nine searches behind the two-query kinds above; fails on any failure,
// an answer that is not a search answer included.
QCoro::Task<TxSearchPage> searchPage(std::shared_ptr<NodeClient> client, HistoryQuery query,
                                     std::string address, std::size_t offset);

// Never fail: any failure is an empty list or nothing.
QCoro::Task<std::vector<ProposalItem>> proposals(std::shared_ptr<NodeClient> client, int status);
QCoro::Task<std::optional<ProposalItem>> proposal(std::shared_ptr<NodeClient> client,
                                                  std::string id);

// No record (404) is 0 or an empty list; other failures pass.
QCoro::Task<Amount> collateral(std::shared_ptr<NodeClient> client, std::string address);
QCoro::Task<std::vector<UnbondingEntry>> unbonding(std::shared_ptr<NodeClient> client,
                                                   std::string address);

// Nothing for a validator the chain does not have; HTTP errors other than 404 and 400 pass.
QCoro::Task<std::optional<ValidatorInfo>> validatorInfo(std::shared_ptr<NodeClient> client,
                                                        std::string valoperAddress);

}  // namespace chain
}  // namespace lirma
