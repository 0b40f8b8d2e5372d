#pragma once

#include <string>
#include <string_view>

#include "core/bytes.h"

namespace lirma {

// A chain message that the transaction builder wraps in an Any inside the transaction body.
class TxMessage {
public:
    virtual ~TxMessage() = default;

    virtual std::string_view typeUrl() const = 0;
    // The message's protobuf bytes, freshly encoded on every call.
    virtual Bytes encode() const = 0;

protected:
    TxMessage() = default;
    TxMessage(const TxMessage&) = default;
    TxMessage& operator=(const TxMessage&) = default;
};

// The chain's Coin for an amount of nlirma. The denomination is always the chain's base one,
// whatever a record carries, so that no other coin can ever be signed by mistake.
Bytes encodeNlirmaCoin(std::string_view amountNlirma);

}  // namespace lirma
