/*
 * Encodes a Coin as protobuf: the fixed denomination in field 1, then the amount text, as given,
 * in field 2.
 */
#include "core/transaction/tx_message.h"

#include "core/config/constants.h"
#include "core/transaction/protobuf_utils.h"

namespace lirma {

Bytes encodeNlirmaCoin(std::string_view amountNlirma) {
    ProtobufWriter writer(constants::denom.size() + amountNlirma.size() + 4);
    writer.writeString(1, constants::denom);
    writer.writeString(2, amountNlirma);
    return writer.takeBytes();
}

}  // namespace lirma
