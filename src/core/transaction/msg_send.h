/*
 * Holds the values of one transfer, fixed at construction, and hands them out through read-only
 * accessors or as encoded bytes. Encoding is const, so it can be repeated with the same result.
 */
#pragma once

#include <string>

#include "core/transaction/tx_message.h"

namespace lirma {

// A bank transfer of nlirma from one account to another.
class MsgSend final : public TxMessage {
public:
    static constexpr std::string_view kTypeUrl = "/cosmos.bank.v1beta1.MsgSend";

    MsgSend(std::string fromAddress, std::string toAddress, std::string denom,
            std::string amountNlirma);

    const std::string& fromAddress() const { return fromAddress_; }
    const std::string& toAddress() const { return toAddress_; }
    const std::string& denom() const { return denom_; }
    const std::string& amountNlirma() const { return amountNlirma_; }

    std::string_view typeUrl() const override { return kTypeUrl; }
    Bytes encode() const override;

private:
    std::string fromAddress_;
    std::string toAddress_;
    std::string denom_;
    // Stays decimal text throughout this class, so no integer width limits it here.
    std::string amountNlirma_;
};

}  // namespace lirma
