/*
 * Gives deposits and withdrawals of collateral one stored state and one encoder, so the two final
 * classes differ only in the type URL they report.
 */
#pragma once

#include <string>
#include <utility>

#include "core/transaction/tx_message.h"

namespace lirma {

// Deposit and withdrawal of mining collateral share one layout: the account and one coin.
class CollateralMessage : public TxMessage {
public:
    const std::string& address() const { return address_; }
    const std::string& denom() const { return denom_; }
    const std::string& amountNlirma() const { return amountNlirma_; }

    Bytes encode() const override;

protected:
    // Protected, so that a message can only be built through a derived class, which supplies the
    // type URL.
    CollateralMessage(std::string address, std::string denom, std::string amountNlirma);

private:
    std::string address_;
    std::string denom_;
    std::string amountNlirma_;
};

class MsgDepositCollateral final : public CollateralMessage {
public:
    // Equal inputs encode to equal bytes in both classes, so this URL alone tells a deposit from a
    // withdrawal.
    static constexpr std::string_view kTypeUrl = "/inference.collateral.MsgDepositCollateral";

    MsgDepositCollateral(std::string address, std::string denom, std::string amountNlirma)
        : CollateralMessage(std::move(address), std::move(denom), std::move(amountNlirma)) {}

    std::string_view typeUrl() const override { return kTypeUrl; }
};

class MsgWithdrawCollateral final : public CollateralMessage {
public:
    static constexpr std::string_view kTypeUrl = "/inference.collateral.MsgWithdrawCollateral";

    // Takes the strings by value and moves them on, so temporaries reach the base without a copy.
    MsgWithdrawCollateral(std::string address, std::string denom, std::string amountNlirma)
        : CollateralMessage(std::move(address), std::move(denom), std::move(amountNlirma)) {}

    std::string_view typeUrl() const override { return kTypeUrl; }
};

}  // namespace lirma
