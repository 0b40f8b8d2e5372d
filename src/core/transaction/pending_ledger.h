// What the broadcast service needs from whoever keeps the wallet's signed, not yet settled
// transactions. The service owns this interface so that it knows nothing of where they are kept.
//
//   service.setLedger(ledger);   // before the first transaction
//   // every signature then: sequence = max(queried, highestPendingSequence + 1),
//   // recordSigned(...) before the POST, recordRefused(hash) when the check refused it
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lirma {

// The facts of one signed transaction, known before it is sent.
struct SignedTxFacts {
    std::string hash;     // the wallet's own computation, upper-case hex
    std::string address;  // the signer
    std::uint64_t accountNumber = 0;
    std::uint64_t sequence = 0;
    std::string kind;          // "send", "vote", "grant", "unjail", "deposit", "withdraw"
    std::string amountNlirma;  // "" when the kind moves no amount
    // The recipient, the grantee or the proposal id; "" when the kind names none.
    std::string counterparty;
    // A transfer's memo, or a vote's option as the chain names it ("VOTE_OPTION_YES").
    std::string memo;
};

class PendingLedger {
public:
    virtual ~PendingLedger() = default;

    // The highest sequence among `address`'s transactions that may still be included (and of
    // those included this session, which the account query may not show yet); nothing when
    // there are none.
    virtual std::optional<std::uint64_t> highestPendingSequence(const std::string& address) = 0;
    // Whether one of `address`'s transactions that may still be included was signed with
    // `sequence`.
    virtual bool holdsSequence(const std::string& address, std::uint64_t sequence) = 0;
    // A transaction of `address` is about to be signed (its account is being asked for): the
    // record that comes next may be readied. Never fails.
    virtual void prepare(const std::string& address) { (void)address; }
    // Keeps the transaction, durably, before it is sent; a failure stops the send.
    virtual void recordSigned(const SignedTxFacts& facts) = 0;
    // The node's check refused the transaction for certain: nothing was taken and its sequence
    // is free again.
    virtual void recordRefused(const std::string& hash) = 0;
};

}  // namespace lirma
