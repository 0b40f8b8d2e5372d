#include "core/transaction/account_lookup.h"

#include <stdexcept>

namespace lirma {

namespace {

// Started at once (the task runs up to the request being sent); a failure is kept for whoever
// awaits the answer, and goes unseen with the look-up when nobody does.
QCoro::Task<AccountInfo> queryAccount(std::shared_ptr<NodeClient> client, std::string address,
                                      std::shared_ptr<bool> failed) {
    try {
        co_return co_await client->getAccountInfo(std::move(address));
    } catch (...) {
        *failed = true;
        throw;
    }
}

}  // namespace

AccountLookup::AccountLookup(std::shared_ptr<NodeClient> client, std::string address)
    : client_(std::move(client)),
      address_(std::move(address)),
      startedAt_(std::chrono::steady_clock::now()),
      failed_(std::make_shared<bool>(false)) {}

std::shared_ptr<AccountLookup> AccountLookup::start(std::shared_ptr<NodeClient> client,
                                                    std::string address) {
    std::shared_ptr<AccountLookup> lookup(new AccountLookup(client, address));
    lookup->query_ = queryAccount(std::move(client), std::move(address), lookup->failed_);
    return lookup;
}

bool AccountLookup::serves(const std::string& address,
                           const std::shared_ptr<NodeClient>& client) const {
    return address == address_ && client == client_ &&
           std::chrono::steady_clock::now() - startedAt_ < kFreshFor;
}

QCoro::Task<AccountInfo> AccountLookup::answer() {
    if (answered_) throw std::logic_error("an account look-up answers once");
    answered_ = true;
    // The task is moved into this frame: the look-up may go (its holder dropped it) while the
    // answer is awaited.
    QCoro::Task<AccountInfo> query = std::move(query_);
    co_return co_await query;
}

}  // namespace lirma
