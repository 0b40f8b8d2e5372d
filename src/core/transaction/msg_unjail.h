#pragma once

#include <string>

#include "core/transaction/tx_message.h"

namespace lirma {

// Asks the chain to let a jailed validator take part in consensus again.
class MsgUnjail final : public TxMessage {
public:
    static constexpr std::string_view kTypeUrl = "/cosmos.slashing.v1beta1.MsgUnjail";

    explicit MsgUnjail(std::string validatorAddress);

    // A validator-operator address.
    const std::string& validatorAddress() const { return validatorAddress_; }

    std::string_view typeUrl() const override { return kTypeUrl; }
    Bytes encode() const override;

private:
    std::string validatorAddress_;
};

}  // namespace lirma
