#include "core/transaction/broadcast_service.h"

#include <qcoro/qcorotimer.h>
#include <QCoreApplication>
#include <QPointer>
#include <QString>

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

namespace lirma {

BroadcastService::BroadcastService(NodeManager& manager,
                                   std::chrono::milliseconds confirmationDelay)
    : manager_(manager), confirmationDelay_(confirmationDelay) {}

void BroadcastService::dropPreparedAccount() { prepared_.reset(); }

void BroadcastService::prepareAccount(const std::string& address) {
    std::shared_ptr<NodeClient> client = manager_.client();
    if (!client) return;
    if (prepared_ && prepared_->serves(address, client) && !prepared_->failed()) return;
    prepared_ = AccountLookup::start(std::move(client), address);
}

QCoro::Task<BroadcastResult> BroadcastService::execute(std::string senderAddress, SecretText phrase,
                                                       SignTx sign, bool awaitInclusion) {
    // Copies of what is needed after the waits: nothing below touches `this` after a wait.
    QPointer<NodeManager> manager(&manager_);
    const auto delay = confirmationDelay_;
    const auto observer = wipedKeyObserver_;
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
    const AccountInfo account = co_await lookup->answer();

    SecretBytes privateKey;
    auto wipeKey = [&] {
        secureWipe(std::span<std::uint8_t>(privateKey));
        if (observer) observer(privateKey);
    };
    Bytes publicKey;
    try {
        privateKey = HDKeyService::derivePrivateKey(phrase);
        // From the key just derived: running the seed derivation a second time for the public
        // key would double the slowest step before the signature.
        publicKey = HDKeyService::publicKeyOf(privateKey);
    } catch (...) {
        wipeKey();
        throw;
    }
    phrase.clear();

    std::string tx;
    try {
        tx = sign(account, privateKey, publicKey);
    } catch (...) {
        wipeKey();
        if (manager) manager->reportError();
        throw;
    }
    // Signed: the key has no further use.
    wipeKey();

    BroadcastResult result;
    try {
        const std::string hash = transactionHash(tx);
        result = co_await client->broadcastTx(std::move(tx));
        // The node's word is not needed for what the wallet computes itself; a node that names
        // another transaction is lying or broken, and its verdict cannot be trusted either.
        if (!result.txhash.empty() &&
            QString::fromStdString(result.txhash)
                    .compare(QString::fromStdString(hash), Qt::CaseInsensitive) != 0) {
            throw LirmaException(QCoreApplication::translate(
                                     "NodeAnswers", "The node reported another transaction hash")
                                     .toStdString());
        }
        result.txhash = hash;
    } catch (...) {
        if (manager) manager->reportError();
        throw;
    }
    if (manager) manager->reportSuccess();

    if (awaitInclusion && result.code == 0 && !result.txhash.empty()) {
        for (int attempt = 0; attempt < kConfirmationAttempts; ++attempt) {
            co_await QCoro::sleepFor(delay);
            std::optional<BroadcastResult> included = co_await client->getTxByHash(result.txhash);
            if (included) {
                result = std::move(*included);
                break;
            }
        }
    }
    co_return result;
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
    auto sign = signingOne(
        [from = senderAddress, to = std::move(recipientAddress), amount = std::move(amountNlirma)] {
            return MsgSend(from, to, std::string(constants::denom), amount);
        },
        std::move(memo));
    co_return co_await execute(std::move(senderAddress), std::move(phrase), std::move(sign), false);
}

QCoro::Task<BroadcastResult> BroadcastService::vote(std::string voterAddress, SecretText phrase,
                                                    std::uint64_t proposalId, VoteOption option) {
    auto sign = signingOne(
        [voter = voterAddress, proposalId, option] { return MsgVote(proposalId, voter, option); });
    return execute(std::move(voterAddress), std::move(phrase), std::move(sign), true);
}

QCoro::Task<BroadcastResult> BroadcastService::unjail(std::string accountAddress,
                                                      SecretText phrase) {
    auto sign = signingOne([address = accountAddress] {
        return MsgUnjail(AddressService::toValoperAddress(address));
    });
    return execute(std::move(accountAddress), std::move(phrase), std::move(sign), true);
}

QCoro::Task<BroadcastResult> BroadcastService::grantMlOpsPermissions(std::string granterAddress,
                                                                     std::string granteeAddress,
                                                                     SecretText phrase) {
    std::string granter = granterAddress;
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
        false);
}

QCoro::Task<BroadcastResult> BroadcastService::depositCollateral(std::string accountAddress,
                                                                 std::string amountNlirma,
                                                                 SecretText phrase) {
    auto sign = signingOne([address = accountAddress, amount = std::move(amountNlirma)] {
        return MsgDepositCollateral(address, std::string(constants::denom), amount);
    });
    return execute(std::move(accountAddress), std::move(phrase), std::move(sign), false);
}

QCoro::Task<BroadcastResult> BroadcastService::withdrawCollateral(std::string accountAddress,
                                                                  std::string amountNlirma,
                                                                  SecretText phrase) {
    auto sign = signingOne([address = accountAddress, amount = std::move(amountNlirma)] {
        return MsgWithdrawCollateral(address, std::string(constants::denom), amount);
    });
    return execute(std::move(accountAddress), std::move(phrase), std::move(sign), false);
}

}  // namespace lirma
