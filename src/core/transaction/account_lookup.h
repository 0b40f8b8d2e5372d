// The look-up of the signer's account that a transaction starts with, started ahead of the
// moment it is needed.
//
// It asks for no secret, so it can be on the wire while the user is checked and the phrase is
// read; its answer is awaited only when the transaction needs it, and the key is derived only
// after that. An answer is of its node and its moment: it serves a transaction only for the
// same address, on the same node, while it is recent.
//
//   auto lookup = AccountLookup::start(manager.client(), address);
//   ... read the phrase ...
//   const AccountInfo account = co_await lookup->answer();
#pragma once

#include "core/task.h"

#include <chrono>
#include <memory>
#include <string>

#include "core/network/node_client.h"

namespace lirma {

class AccountLookup {
public:
    // How long a started look-up may serve a transaction: long enough for a biometric prompt,
    // short enough that a slow PIN entry asks the node again rather than sign with an account
    // state of long ago.
    static constexpr std::chrono::seconds kFreshFor{10};

    // Sends the query to `client` (not null) at once.
    static std::shared_ptr<AccountLookup> start(std::shared_ptr<NodeClient> client,
                                                std::string address);

    AccountLookup(const AccountLookup&) = delete;
    AccountLookup& operator=(const AccountLookup&) = delete;

    // Whether this look-up may serve a transaction of `address` sent through `client` now: the
    // same account on the same node, and recent.
    bool serves(const std::string& address, const std::shared_ptr<NodeClient>& client) const;
    // Whether the query has failed already. A failure is told to the transaction the look-up
    // was started for; a later attempt asks again.
    bool failed() const { return *failed_; }

    // The account, or the query's failure as it came. One answer per look-up: a second call
    // fails.
    QCoro::Task<AccountInfo> answer();

private:
    AccountLookup(std::shared_ptr<NodeClient> client, std::string address);

    std::shared_ptr<NodeClient> client_;
    std::string address_;
    std::chrono::steady_clock::time_point startedAt_;
    // Set by the query when it fails; shared with it, as it may end after this look-up.
    std::shared_ptr<bool> failed_;
    QCoro::Task<AccountInfo> query_;
    bool answered_ = false;
};

}  // namespace lirma
