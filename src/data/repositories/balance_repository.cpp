/*
 * Combines two node queries, spendable and vesting, into one balance and falls back to the
 * remembered one when either fails. The outcome of each attempt is reported to the node manager.
 */
#include "data/repositories/balance_repository.h"

#include "core/network/node_client.h"
#include "core/network/node_manager.h"

namespace lirma {

BalanceRepository::BalanceRepository(std::shared_ptr<NodeManager> nodeManager)
    : shared_(std::make_shared<Shared>(Shared{std::move(nodeManager), {}})) {}

std::optional<BalanceModel> BalanceRepository::lastGood(const std::string& address) const {
    auto it = shared_->lastGood.find(address);
    if (it == shared_->lastGood.end()) return std::nullopt;
    return it->second;
}

QCoro::Task<BalanceModel> BalanceRepository::getBalance(std::string address) {
    // After the first wait the repository may be gone, so the code below uses this copy and not
    // the member.
    auto shared = shared_;
    auto fallback = [&] {
        auto it = shared->lastGood.find(address);
        return it == shared->lastGood.end() ? BalanceModel::zero() : it->second;
    };
    auto client = shared->nodeManager->client();
    // Without a client no node was asked, so no error is reported.
    if (!client) co_return fallback();
    bool failed = false;
    BalanceModel balance;
    try {
        balance.spendable = spendableFromResponse(co_await client->getSpendableBalance(address));
        // No vesting record (404) is no vesting.
        const std::optional<Json> vesting = co_await client->getVesting(address);
        balance.vesting = vesting ? vestingFromResponse(*vesting) : Amount(0);
    } catch (...) {
        failed = true;
    }
    if (failed) {
        shared->nodeManager->reportError();
        co_return fallback();
    }
    // Reached only when both parts were read, so a half-filled balance never replaces a good one.
    shared->lastGood[address] = balance;
    shared->nodeManager->reportSuccess();
    co_return balance;
}

}  // namespace lirma
