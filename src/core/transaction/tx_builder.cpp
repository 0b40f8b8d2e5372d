#include "core/transaction/tx_builder.h"

#include "core/config/constants.h"
#include "core/crypto/tx_signer.h"
#include "core/errors.h"
#include "core/transaction/protobuf_utils.h"
#include "core/transaction/tx_memo.h"

namespace lirma {

namespace {

// Writes the Any straight into the body: no separate buffer per message.
void writeMessageAny(ProtobufWriter& body, const TxMessage& message) {
    const std::string_view typeUrl = message.typeUrl();
    const Bytes value = message.encode();
    body.beginMessage(1, ProtobufWriter::lengthDelimitedFieldSize(1, typeUrl.size()) +
                             ProtobufWriter::lengthDelimitedFieldSize(2, value.size()));
    body.writeString(1, typeUrl);
    body.writeBytes(2, value);
}

// Field 2 after the messages, as a standard encoder orders it; an empty memo is left out as a
// standard encoder leaves it out, which keeps memo-less bodies byte-for-byte as they were.
void writeMemo(ProtobufWriter& body, std::string_view memo) {
    TxMemo::check(memo);
    if (!memo.empty()) body.writeString(2, memo);
}

std::string signAndEncode(std::uint64_t accountNumber, const Bytes& body,
                          std::span<const std::uint8_t> privateKey, const Bytes& publicKey,
                          std::uint64_t sequence) {
    const Bytes authInfo = TxBuilder::buildAuthInfo(publicKey, sequence);
    const Bytes signDoc = TxBuilder::buildSignDoc(accountNumber, authInfo, body);
    const Bytes signature = TxSigner::sign(TxSigner::sha256Hash(signDoc), privateKey);
    return toBase64(TxBuilder::buildTxRaw(body, authInfo, signature));
}

}  // namespace

std::string TxBuilder::buildAndSign(std::uint64_t accountNumber, const TxMessage& message,
                                    std::span<const std::uint8_t> privateKey,
                                    const Bytes& publicKey, std::uint64_t sequence,
                                    std::string_view memo) {
    return signAndEncode(accountNumber, buildTxBody(message, memo), privateKey, publicKey,
                         sequence);
}

std::string TxBuilder::buildAndSignMulti(
    std::uint64_t accountNumber, const std::vector<std::shared_ptr<const TxMessage>>& messages,
    std::span<const std::uint8_t> privateKey, const Bytes& publicKey, std::uint64_t sequence,
    std::string_view memo) {
    return signAndEncode(accountNumber, buildTxBodyMulti(messages, memo), privateKey, publicKey,
                         sequence);
}

Bytes TxBuilder::buildTxBody(const TxMessage& message, std::string_view memo) {
    ProtobufWriter body;
    writeMessageAny(body, message);
    writeMemo(body, memo);
    return body.takeBytes();
}

Bytes TxBuilder::buildTxBodyMulti(const std::vector<std::shared_ptr<const TxMessage>>& messages,
                                  std::string_view memo) {
    ProtobufWriter body(messages.size() * 192 + memo.size());
    for (const auto& message : messages) {
        if (!message) throw LirmaException("Missing transaction message");
        writeMessageAny(body, *message);
    }
    writeMemo(body, memo);
    return body.takeBytes();
}

Bytes TxBuilder::buildAuthInfo(const Bytes& publicKey, std::uint64_t sequence) {
    ProtobufWriter pubKey(publicKey.size() + 2);
    pubKey.writeBytes(1, publicKey);

    ProtobufWriter pubKeyAny(kPubKeyTypeUrl.size() + publicKey.size() + 8);
    pubKeyAny.writeString(1, kPubKeyTypeUrl);
    pubKeyAny.writeBytes(2, pubKey.takeBytes());

    ProtobufWriter single(2);
    single.writeVarint(1, kSignModeDirect);
    ProtobufWriter modeInfo(4);
    modeInfo.writeMessage(1, single.takeBytes());

    ProtobufWriter signerInfo(80);
    signerInfo.writeMessage(1, pubKeyAny.takeBytes());
    signerInfo.writeMessage(2, modeInfo.takeBytes());
    // Written even when 0: these bytes travel in the transaction exactly as signed.
    signerInfo.writeVarint(3, sequence);

    // Gas limit only: no fee amount, payer or granter.
    ProtobufWriter fee(10);
    fee.writeVarint(2, kGasLimit);

    ProtobufWriter authInfo(96);
    authInfo.writeMessage(1, signerInfo.takeBytes());
    authInfo.writeMessage(2, fee.takeBytes());
    return authInfo.takeBytes();
}

Bytes TxBuilder::buildSignDoc(std::uint64_t accountNumber, const Bytes& authInfoBytes,
                              const Bytes& bodyBytes) {
    ProtobufWriter signDoc(bodyBytes.size() + authInfoBytes.size() + 40);
    signDoc.writeBytes(1, bodyBytes);
    signDoc.writeBytes(2, authInfoBytes);
    signDoc.writeString(3, constants::chainId);
    // The chain never receives this document: it rebuilds it with a standard proto3 encoder,
    // which omits a zero account number. Writing "0x20 0x00" would sign bytes the chain never
    // checks, and every transaction of account 0 would be refused.
    if (accountNumber != 0) signDoc.writeVarint(4, accountNumber);
    return signDoc.takeBytes();
}

Bytes TxBuilder::buildTxRaw(const Bytes& bodyBytes, const Bytes& authInfoBytes,
                            const Bytes& signature) {
    ProtobufWriter raw(bodyBytes.size() + authInfoBytes.size() + signature.size() + 12);
    raw.writeBytes(1, bodyBytes);
    raw.writeBytes(2, authInfoBytes);
    raw.writeBytes(3, signature);
    return raw.takeBytes();
}

}  // namespace lirma
