/*
 * Turns node answers into records through free coroutines that keep no state of their own: each
 * awaits one NodeClient call and hands the JSON to a model's reader. They differ in how they treat
 * failure and absence. The balance, unbonding, validator and page queries let exceptions reach
 * whoever awaits the task, while the proposal queries log them and give an empty result, as the
 * history search does for a failed request. Parameters are taken by value so the coroutine frame
 * owns them, and keeps the client alive, across the wait.
 */
#include "data/repositories/chain_queries.h"

#include "core/errors.h"
#include "core/log_categories.h"
#include "core/network/node_client.h"
#include "data/models/balance_model.h"

namespace lirma::chain {

QCoro::Task<Amount> spendableBalance(std::shared_ptr<NodeClient> client, std::string address) {
    const Json answer = co_await client->getSpendableBalance(address);
    co_return spendableFromResponse(answer);
}

QCoro::Task<Amount> vesting(std::shared_ptr<NodeClient> client, std::string address) {
    const std::optional<Json> answer = co_await client->getVesting(address);
    // Absence and failure stay apart here: only an empty optional counts as 0, while an exception
    // from the request or the reading goes on to the caller.
    co_return answer ? vestingFromResponse(*answer) : Amount(0);
}

QCoro::Task<std::vector<TxSearchItem>> search(std::shared_ptr<NodeClient> client, Search which,
                                              std::string address) {
    std::vector<Json> answers;
    try {
        switch (which) {
            case Search::bank:
                answers = co_await client->getTxHistory(address);
                break;
            case Search::vesting:
                answers = co_await client->getVestingRewards(address);
                break;
            case Search::collateral:
                answers = co_await client->getCollateralTxHistory(address);
                break;
            case Search::grants:
                answers = co_await client->getGrantTxHistory(address);
                break;
            case Search::unjails:
                answers = co_await client->getUnjailTxHistory(address);
                break;
            case Search::votes:
                answers = co_await client->getVoteTxHistory(address);
                break;
            case Search::contracts:
                answers = co_await client->getContractTxHistory(address);
                break;
        }
    } catch (...) {
        // A search that fails leaves its kind out of the history; the log keeps why.
        qCWarning(lcState) << "history search failed:"
                           << errorText(std::current_exception()).c_str();
        co_return std::vector<TxSearchItem>{};
    }
    // These two kinds are read from two answers that can hold the same transaction, so they need
    // the merge below; the other five use a single answer.
    const bool isDouble = which == Search::bank || which == Search::collateral;
    if (!isDouble) {
        // Calling front() on an empty vector is undefined, so a search without answers has to end
        // here.
        if (answers.empty()) co_return std::vector<TxSearchItem>{};
        co_return TxSearchItem::fromSearchResponse(std::move(answers.front()));
    }
    std::vector<TxSearchItem> first, second;
    // Each size is checked on its own: with one answer the second list stays empty, and with none
    // the merge gets two empty lists.
    if (answers.size() > 0) first = TxSearchItem::fromSearchResponse(std::move(answers[0]));
    if (answers.size() > 1) second = TxSearchItem::fromSearchResponse(std::move(answers[1]));
    co_return TxSearchItem::mergeSearches(std::move(first), std::move(second));
}

QCoro::Task<TxSearchPage> searchPage(std::shared_ptr<NodeClient> client, HistoryQuery query,
                                     std::string address, std::size_t offset) {
    Json answer = co_await client->getHistoryPage(query, std::move(address), offset);
    // The offset sent with the request is also given to the page, so the page's position matches
    // what was asked for.
    co_return TxSearchPage::fromAnswer(std::move(answer), offset, NodeClient::kHistoryPageSize);
}

QCoro::Task<std::vector<ProposalItem>> proposals(std::shared_ptr<NodeClient> client, int status) {
    try {
        const std::optional<Json> answer = co_await client->getProposals(status);
        // The reading sits inside the try, so a malformed list is logged and handled like a failed
        // request.
        if (answer) co_return proposalsFromResponse(*answer);
    } catch (...) {
        qCWarning(lcState) << "proposal list query failed:"
                           << errorText(std::current_exception()).c_str();
    }
    co_return std::vector<ProposalItem>{};
}

QCoro::Task<std::optional<ProposalItem>> proposal(std::shared_ptr<NodeClient> client,
                                                  std::string id) {
    try {
        const std::optional<Json> answer = co_await client->getProposal(id);
        if (answer) co_return proposalFromResponse(*answer);
    } catch (...) {
        qCWarning(lcState) << "proposal query failed:"
                           << errorText(std::current_exception()).c_str();
    }
    // Reached after a logged failure and also when the client had no answer, so the result alone
    // does not tell the two apart.
    co_return std::nullopt;
}

QCoro::Task<Amount> collateral(std::shared_ptr<NodeClient> client, std::string address) {
    const std::optional<Json> answer = co_await client->getCollateral(address);
    co_return answer ? collateralFromResponse(*answer) : Amount(0);
}

QCoro::Task<std::vector<UnbondingEntry>> unbonding(std::shared_ptr<NodeClient> client,
                                                   std::string address) {
    const std::optional<Json> answer = co_await client->getUnbondingCollateral(address);
    co_return answer ? unbondingsFromResponse(*answer) : std::vector<UnbondingEntry>{};
}

QCoro::Task<std::optional<ValidatorInfo>> validatorInfo(std::shared_ptr<NodeClient> client,
                                                        std::string valoperAddress) {
    const std::optional<Json> answer = co_await client->getValidatorInfo(valoperAddress);
    co_return answer ? ValidatorInfo::fromResponse(*answer) : std::nullopt;
}

}  // namespace lirma::chain
