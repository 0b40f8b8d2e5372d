#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/transaction/tx_message.h"

namespace lirma {

// Turns chain messages into a signed raw transaction (direct sign mode), as standard base64.
// Every envelope constant is fixed here: chain id, secp256k1 key type, gas limit, no fee amount.
// The memo is the only free text: an empty one is left out of the body, so a transaction without
// one has exactly the bytes it had before memos existed; a non-empty one is checked against the
// chain's limit (TxMemo) before anything is signed.
class TxBuilder {
public:
    static constexpr std::string_view kPubKeyTypeUrl = "/cosmos.crypto.secp256k1.PubKey";
    static constexpr std::uint64_t kGasLimit = 10'000'000'000'000ULL;
    static constexpr std::uint64_t kSignModeDirect = 1;

    // `privateKey`: 32 bytes; `publicKey`: the 33-byte compressed key of the same account.
    static std::string buildAndSign(std::uint64_t accountNumber, const TxMessage& message,
                                    std::span<const std::uint8_t> privateKey,
                                    const Bytes& publicKey, std::uint64_t sequence,
                                    std::string_view memo = {});
    static std::string buildAndSignMulti(
        std::uint64_t accountNumber, const std::vector<std::shared_ptr<const TxMessage>>& messages,
        std::span<const std::uint8_t> privateKey, const Bytes& publicKey, std::uint64_t sequence,
        std::string_view memo = {});

    // The steps of the two operations above, each returning protobuf bytes.
    static Bytes buildTxBody(const TxMessage& message, std::string_view memo = {});
    static Bytes buildTxBodyMulti(const std::vector<std::shared_ptr<const TxMessage>>& messages,
                                  std::string_view memo = {});
    static Bytes buildAuthInfo(const Bytes& publicKey, std::uint64_t sequence);
    static Bytes buildSignDoc(std::uint64_t accountNumber, const Bytes& authInfoBytes,
                              const Bytes& bodyBytes);
    static Bytes buildTxRaw(const Bytes& bodyBytes, const Bytes& authInfoBytes,
                            const Bytes& signature);
};

}  // namespace lirma
