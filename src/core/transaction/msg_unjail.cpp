/*
 * Encodes the validator address as the only field; an empty address still gives two bytes, 0x0A
 * and 0x00.
 */
#include "core/transaction/msg_unjail.h"

#include <utility>

#include "core/transaction/protobuf_utils.h"

namespace lirma {

MsgUnjail::MsgUnjail(std::string validatorAddress)
    : validatorAddress_(std::move(validatorAddress)) {}

Bytes MsgUnjail::encode() const {
    ProtobufWriter writer(validatorAddress_.size() + 4);
    writer.writeString(1, validatorAddress_);
    return writer.takeBytes();
}

}  // namespace lirma
