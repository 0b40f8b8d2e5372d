/*
 * Encodes the body shared by collateral deposits and withdrawals: the account in field 1, then the
 * coin, encoded beforehand as its own message, in field 2.
 */
#include "core/transaction/msg_collateral.h"

#include "core/transaction/protobuf_utils.h"

namespace lirma {

CollateralMessage::CollateralMessage(std::string address, std::string denom,
                                     std::string amountNlirma)
    : address_(std::move(address)),
      denom_(std::move(denom)),
      amountNlirma_(std::move(amountNlirma)) {}

Bytes CollateralMessage::encode() const {
    // Only a starting size, since the writer grows when needed.
    ProtobufWriter writer(address_.size() + amountNlirma_.size() + 20);
    writer.writeString(1, address_);
    writer.writeMessage(2, encodeNlirmaCoin(amountNlirma_));
    return writer.takeBytes();
}

}  // namespace lirma
