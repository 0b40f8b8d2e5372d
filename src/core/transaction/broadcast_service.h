#pragma once

#include "core/task.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/bytes.h"
#include "core/network/node_client.h"
#include "core/secret.h"
#include "core/transaction/msg_vote.h"
#include "core/transaction/pending_ledger.h"

namespace lirma {

class AccountLookup;
class NodeManager;

// Signs and broadcasts every transaction of the wallet through the node manager's active client.
//
// Each operation: look the sender's account up (a failure ends it, the manager is not told;
// a look-up started by prepareAccount() is used when it can serve), derive the key pair from
// the phrase, sign with the higher of the queried sequence and the ledger's highest pending
// sequence + 1 (a block answers the query before it shows what waits in the mempool), record the
// signed transaction in the ledger, and only then broadcast in synchronous mode. The manager is
// told whether the node answered (a refusal by the node, a non-zero code, is a result and counts
// as an answer; a failure to build, sign or broadcast counts as an error).
//
// What comes back never guesses (tx_outcome.h): a transaction that may be in (accepted by the
// check, an answer lost, code 19, code 32 expecting ours + 1) comes back `pending` with the
// computed hash, for the ledger's keeper to follow by its hash; a certain refusal comes back
// with the node's code and log, and the ledger is told its sequence is free again. A refusal
// with code 32 expecting a sequence none of our pending transactions holds (the account moved on
// from another device) reads the account again and signs once more, before anything is shown.
// A request that never left whole (no connection to the node, or it broke while the request was
// going out) is a certain failure too: it throws the HttpException "Not sent: ...", marked
// `neverSent`, and frees the sequence.
//
// The transaction's hash is the wallet's own computation (upper-case hex SHA-256 of the TxRaw
// bytes): a broadcast answer naming another transaction cannot be trusted either way, so the
// transaction is followed by its own hash as one whose answer was lost.
//
// The phrase arrives as a SecretText: a caller's plain string is wiped as it is handed over, so
// on every outcome (a failed lookup, a refused signature, a lost node, a success) no copy of
// the phrase is left with the caller or here. The seed and the private key live in secret
// memory only until the broadcast has answered (the key may have to sign once more).
class BroadcastService {
public:
    // The hash the chain gives a transaction: upper-case hex SHA-256 of its TxRaw bytes.
    static std::string transactionHash(const std::string& txBase64);

    explicit BroadcastService(NodeManager& manager);

    // Where signed transactions are kept until they settle; without one (tests of the signing
    // alone) the queried sequence is used as it is and nothing is recorded.
    void setLedger(std::shared_ptr<PendingLedger> ledger) { ledger_ = std::move(ledger); }

    // Puts the look-up of `address`'s account on the wire now, so that its answer can be in
    // by the time the next operation of `address` has its phrase; keeps a look-up already under
    // way that can still serve. It needs no secret. Without an active node it does nothing (the
    // operation then fails as it does without one).
    void prepareAccount(const std::string& address);
    // Forgets a prepared look-up that no operation took (the attempt it was for ended first),
    // so that it cannot serve a later one.
    void dropPreparedAccount();

    // `memo` travels in the signed body; a memo the chain would refuse (TxMemo) fails the send
    // before anything is signed.
    QCoro::Task<BroadcastResult> send(std::string senderAddress, std::string recipientAddress,
                                      std::string amountNlirma, SecretText phrase,
                                      std::string memo = {});
    QCoro::Task<BroadcastResult> vote(std::string voterAddress, SecretText phrase,
                                      std::uint64_t proposalId, VoteOption option);
    QCoro::Task<BroadcastResult> unjail(std::string accountAddress, SecretText phrase);
    QCoro::Task<BroadcastResult> grantMlOpsPermissions(std::string granterAddress,
                                                       std::string granteeAddress,
                                                       SecretText phrase);
    QCoro::Task<BroadcastResult> depositCollateral(std::string accountAddress,
                                                   std::string amountNlirma, SecretText phrase);
    QCoro::Task<BroadcastResult> withdrawCollateral(std::string accountAddress,
                                                    std::string amountNlirma, SecretText phrase);

    // Called with the private-key buffer right after it has been wiped, on every path where a
    // key was derived, so tests can check that nothing of it is left.
    void setWipedKeyObserver(std::function<void(std::span<const std::uint8_t>)> observer) {
        wipedKeyObserver_ = std::move(observer);
    }

private:
    // Builds and signs the transaction for the account state and key pair; returns base64 TxRaw.
    using SignTx = std::function<std::string(
        const AccountInfo&, std::span<const std::uint8_t> privateKey, const Bytes& publicKey)>;

    // What the ledger keeps of an operation besides the signer and the sequence.
    struct Facts {
        std::string kind;
        std::string amountNlirma;
        std::string counterparty;
        std::string memo;
    };

    QCoro::Task<BroadcastResult> execute(std::string senderAddress, SecretText phrase, SignTx sign,
                                         Facts facts);

    NodeManager& manager_;
    std::shared_ptr<PendingLedger> ledger_;
    // Taken by the next operation, whatever its address.
    std::shared_ptr<AccountLookup> prepared_;
    std::function<void(std::span<const std::uint8_t>)> wipedKeyObserver_;
};

}  // namespace lirma
