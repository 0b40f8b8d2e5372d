#include "core/transaction/broadcast_service.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "core/config/constants.h"
#include "core/crypto/address_service.h"
#include "core/crypto/hd_key_service.h"
#include "core/crypto/tx_signer.h"
#include "core/errors.h"
#include "core/network/node_manager.h"
#include "core/transaction/account_lookup.h"
#include "core/transaction/msg_collateral.h"
#include "core/transaction/msg_grant.h"
#include "core/transaction/msg_send.h"
#include "core/transaction/msg_unjail.h"
#include "core/transaction/tx_builder.h"
#include "core/transaction/tx_memo.h"
#include "core/transaction/tx_outcome.h"

namespace lirma {

BroadcastService::BroadcastService(NodeManager& manager) : manager_(manager) {}

void BroadcastService::dropPreparedAccount() { prepared_.reset(); }

void BroadcastService::prepareAccount(const std::string& address) {
    std::shared_ptr<NodeClient> client = manager_.client();
    if (!client) return;
    if (prepared_ && prepared_->serves(address, client) && !prepared_->failed()) return;
    prepared_ = AccountLookup::start(std::move(client), address);
    // With the query on the wire, the record that follows the signature is readied while the
    // answer travels.
    if (ledger_) ledger_->prepare(address);
}

QCoro::Task<BroadcastResult> BroadcastService::execute(std::string senderAddress, SecretText phrase,
                                                       SignTx sign, Facts facts) {
    // Copies of what is needed after the waits: nothing below touches `this` after a wait.
    QPointer<NodeManager> manager(&manager_);
    const auto observer = wipedKeyObserver_;
    const std::shared_ptr<PendingLedger> ledger = ledger_;
    // The phrase is needed only until the key is derived; it goes at once after that, and on
    // every other path with the frame of this operation.
    std::shared_ptr<NodeClient> client = manager_.client();
    std::shared_ptr<AccountLookup> lookup = std::exchange(prepared_, nullptr);
    if (!client)
        throw LirmaException(
            QCoreApplication::translate("NodeAnswers", "No active node").toStdString());

    // The prepared look-up when it can serve this one (its failure, if it failed, is this
    // operation's), else one asked now: either way the account is awaited here, before any key
    // exists.
    if (!lookup || !lookup->serves(senderAddress, client))
        lookup = AccountLookup::start(client, senderAddress);
    AccountInfo account = co_await lookup->answer();

    SecretBytes privateKey;
    auto wipeKey = [&] {
        secureWipe(std::span<std::uint8_t>(privateKey));
        if (observer) observer(privateKey);
    };
    // Whatever way the operation ends from here, the key goes with it.
    struct KeyWipe {
        std::function<void()> wipe;
        ~KeyWipe() { wipe(); }
    } keyWipe{wipeKey};
    Bytes publicKey;
    privateKey = HDKeyService::derivePrivateKey(phrase);
    // From the key just derived: running the seed derivation a second time for the public
    // key would double the slowest step before the signature.
    publicKey = HDKeyService::publicKeyOf(privateKey);
    phrase.clear();

    // The sequence the chain's mempool expects next that a refusal named; used for the one
    // signature again after the account moved on elsewhere.
    std::uint64_t expectedFloor = 0;
    for (int attempt = 0;; ++attempt) {
        AccountInfo signing = account;
        if (ledger) {
            if (auto highest = ledger->highestPendingSequence(senderAddress))
                signing.sequence = std::max(signing.sequence, *highest + 1);
        }
        signing.sequence = std::max(signing.sequence, expectedFloor);

        std::string tx;
        try {
            tx = sign(signing, privateKey, publicKey);
        } catch (...) {
            if (manager) manager->reportError();
            throw;
        }
        const std::string hash = transactionHash(tx);
        // Kept before it can leave: a kill during the POST still leaves the wallet knowing
        // what may be on its way.
        if (ledger) {
            ledger->recordSigned(SignedTxFacts{hash, senderAddress, signing.accountNumber,
                                               signing.sequence, facts.kind, facts.amountNlirma,
                                               facts.counterparty, facts.memo});
        }

        BroadcastResult pending;
        pending.txhash = hash;
        pending.pending = true;

        BroadcastResult answer;
        try {
            answer = co_await client->broadcastTx(std::move(tx));
        } catch (const HttpException& error) {
            if (manager) manager->reportError();
            // The request never left whole: no node has this transaction, so the failure is
            // certain and its sequence free again.
            if (error.neverSent()) {
                if (ledger) ledger->recordRefused(hash);
                throw HttpException(std::nullopt,
                                    QCoreApplication::translate("Broadcast", "Not sent: %1")
                                        .arg(QString::fromStdString(error.what()))
                                        .toStdString(),
                                    /*neverSent=*/true);
            }
            // Received or not, accepted or not: only the hash can tell now.
            co_return pending;
        } catch (...) {
            if (manager) manager->reportError();
            co_return pending;
        }
        // The node's word is not needed for what the wallet computes itself; a node that names
        // another transaction is lying or broken, and its verdict cannot be trusted either.
        if (!answer.txhash.empty() &&
            QString::fromStdString(answer.txhash)
                    .compare(QString::fromStdString(hash), Qt::CaseInsensitive) != 0) {
            if (manager) manager->reportError();
            co_return pending;
        }
        if (manager) manager->reportSuccess();
        answer.txhash = hash;

        const CheckVerdict verdict =
            classifyCheck(answer, signing.sequence, [&](std::uint64_t sequence) {
                return ledger && ledger->holdsSequence(senderAddress, sequence);
            });
        if (verdict == CheckVerdict::mayBeIn) co_return pending;
        // Refused for certain: nothing was taken and the sequence is free for the next one.
        if (ledger) ledger->recordRefused(hash);
        if (verdict == CheckVerdict::refused || attempt > 0) co_return answer;

        // Another device moved the account on: read it again and sign once more.
        expectedFloor = expectedSequenceOf(answer.rawLog).value_or(0);
        account = co_await AccountLookup::start(client, senderAddress)->answer();
    }
}

std::string BroadcastService::transactionHash(const std::string& txBase64) {
    std::string hex = toHex(TxSigner::sha256Hash(fromBase64(txBase64)));
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

namespace {

// The signing step of an operation that sends one message. The message is made only once the
// account is known, inside the operation, so a bad argument fails after the phrase is in hand
// to be wiped like on every other path.
template <class MakeMessage>
auto signingOne(MakeMessage make, std::string memo = {}) {
    return [make = std::move(make), memo = std::move(memo)](
               const AccountInfo& account, std::span<const std::uint8_t> privateKey,
               const Bytes& publicKey) {
        return TxBuilder::buildAndSign(account.accountNumber, make(), privateKey, publicKey,
                                       account.sequence, memo);
    };
}

}  // namespace

QCoro::Task<BroadcastResult> BroadcastService::send(std::string senderAddress,
                                                    std::string recipientAddress,
                                                    std::string amountNlirma, SecretText phrase,
                                                    std::string memo) {
    // The user's memo is refused before anything is signed or sent: a memo the chain would
    // refuse is no fault of the node, and the phrase is wiped with this frame.
    TxMemo::check(memo);
    Facts facts{"send", amountNlirma, recipientAddress, memo};
    auto sign = signingOne(
        [from = senderAddress, to = std::move(recipientAddress), amount = std::move(amountNlirma)] {
            return MsgSend(from, to, std::string(constants::denom), amount);
        },
        std::move(memo));
    co_return co_await execute(std::move(senderAddress), std::move(phrase), std::move(sign),
                               std::move(facts));
}

QCoro::Task<BroadcastResult> BroadcastService::vote(std::string voterAddress, SecretText phrase,
                                                    std::uint64_t proposalId, VoteOption option) {
    auto sign = signingOne(
        [voter = voterAddress, proposalId, option] { return MsgVote(proposalId, voter, option); });
    return execute(
        std::move(voterAddress), std::move(phrase), std::move(sign),
        Facts{"vote", "", std::to_string(proposalId), std::string(voteOptionChainName(option))});
}

QCoro::Task<BroadcastResult> BroadcastService::unjail(std::string accountAddress,
                                                      SecretText phrase) {
    auto sign = signingOne([address = accountAddress] {
        return MsgUnjail(AddressService::toValoperAddress(address));
    });
    return execute(std::move(accountAddress), std::move(phrase), std::move(sign),
                   Facts{"unjail", "", ""});
}

QCoro::Task<BroadcastResult> BroadcastService::grantMlOpsPermissions(std::string granterAddress,
                                                                     std::string granteeAddress,
                                                                     SecretText phrase) {
    std::string granter = granterAddress;
    std::string grantee = granteeAddress;
    return execute(
        std::move(granterAddress), std::move(phrase),
        [granter, grantee = std::move(granteeAddress)](const AccountInfo& account,
                                                       std::span<const std::uint8_t> privateKey,
                                                       const Bytes& publicKey) {
            std::vector<std::shared_ptr<const TxMessage>> messages;
            for (MsgGrant& grant : buildMlOpsGrants(granter, grantee)) {
                messages.push_back(std::make_shared<MsgGrant>(std::move(grant)));
            }
            return TxBuilder::buildAndSignMulti(account.accountNumber, messages, privateKey,
                                                publicKey, account.sequence);
        },
        Facts{"grant", "", std::move(grantee)});
}

QCoro::Task<BroadcastResult> BroadcastService::depositCollateral(std::string accountAddress,
                                                                 std::string amountNlirma,
                                                                 SecretText phrase) {
    Facts facts{"deposit", amountNlirma, ""};
    auto sign = signingOne([address = accountAddress, amount = std::move(amountNlirma)] {
        return MsgDepositCollateral(address, std::string(constants::denom), amount);
    });
    return execute(std::move(accountAddress), std::move(phrase), std::move(sign), std::move(facts));
}

QCoro::Task<BroadcastResult> BroadcastService::withdrawCollateral(std::string accountAddress,
                                                                  std::string amountNlirma,
                                                                  SecretText phrase) {
    Facts facts{"withdraw", amountNlirma, ""};
    auto sign = signingOne([address = accountAddress, amount = std::move(amountNlirma)] {
        return MsgWithdrawCollateral(address, std::string(constants::denom), amount);
    });
    return execute(std::move(accountAddress), std::move(phrase), std::move(sign), std::move(facts));
}

}  // namespace lirma
