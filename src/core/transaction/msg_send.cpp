/*
 * Encodes a transfer as sender, recipient and coin in fields 1 to 3, in that order; the order
 * matters because the signature covers these exact bytes.
 */
#include "core/transaction/msg_send.h"

#include <utility>

#include "core/transaction/protobuf_utils.h"

namespace lirma {

MsgSend::MsgSend(std::string fromAddress, std::string toAddress, std::string denom,
                 std::string amountNlirma)
    : fromAddress_(std::move(fromAddress)),
      toAddress_(std::move(toAddress)),
      denom_(std::move(denom)),
      amountNlirma_(std::move(amountNlirma)) {}

Bytes MsgSend::encode() const {
    // The coin's encoded length is not known yet, so this is an estimate that the writer may
    // outgrow.
    ProtobufWriter writer(fromAddress_.size() + toAddress_.size() + amountNlirma_.size() + 24);
    writer.writeString(1, fromAddress_);
    writer.writeString(2, toAddress_);
    // Repeated on the chain; a transfer always carries exactly one coin.
    writer.writeMessage(3, encodeNlirmaCoin(amountNlirma_));
    return writer.takeBytes();
}

}  // namespace lirma
