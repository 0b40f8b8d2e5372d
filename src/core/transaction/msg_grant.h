/*
 * Describes authorisations by which one account lets another send given message types until a set
 * time, and lists the types an ML key is granted. buildMlOpsGrants() turns that list into one
 * MsgGrant per entry with a common expiry, and each grant's encode() then nests the authorised
 * type inside a generic authorization. Adding or removing a list entry therefore changes how many
 * messages the resulting transaction carries.
 */
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/transaction/tx_message.h"

namespace lirma {

// Authorises the grantee to send one message type on the granter's behalf until `expiration`
// (a generic authorization).
class MsgGrant final : public TxMessage {
public:
    static constexpr std::string_view kTypeUrl = "/cosmos.authz.v1beta1.MsgGrant";
    // Names the type nested inside the grant, while kTypeUrl names the grant itself. Both it and
    // the authorised type's URL count towards the nested sizes: for a 34-character msgTypeUrl the
    // inner authorization takes 1 + 1 + 34 = 36 bytes, and the wrapper around it 44 + 38 = 82.
    static constexpr std::string_view kGenericAuthorizationTypeUrl =
        "/cosmos.authz.v1beta1.GenericAuthorization";

    // `msgTypeUrl` is the type the grantee may send, not the type of this message; it is stored as
    // given.
    MsgGrant(std::string granter, std::string grantee, std::string msgTypeUrl,
             std::chrono::system_clock::time_point expiration);

    const std::string& granter() const { return granter_; }
    const std::string& grantee() const { return grantee_; }
    const std::string& msgTypeUrl() const { return msgTypeUrl_; }
    std::chrono::system_clock::time_point expiration() const { return expiration_; }

    std::string_view typeUrl() const override { return kTypeUrl; }
    Bytes encode() const override;

private:
    std::string granter_;
    std::string grantee_;
    std::string msgTypeUrl_;
    // Kept at the clock's full precision; only encode() cuts it to milliseconds, so 1.2345 s past
    // the epoch is written as 1 second and 234,000,000 nanos.
    std::chrono::system_clock::time_point expiration_;
};

// The message types an operational ML key may send for its host, in transaction order.
inline constexpr std::array<std::string_view, 27> kMlOpsGrantTypeUrls = {
    "/inference.inference.MsgStartInference",
    "/inference.inference.MsgFinishInference",
    "/inference.inference.MsgClaimRewards",
    "/inference.inference.MsgValidation",
    "/inference.inference.MsgSubmitPocBatch",
    "/inference.inference.MsgSubmitPocValidation",
    "/inference.inference.MsgSubmitPocValidationsV2",
    "/inference.inference.MsgPoCV2StoreCommit",
    "/inference.inference.MsgMLNodeWeightDistribution",
    "/inference.inference.MsgSubmitSeed",
    "/inference.inference.MsgBridgeExchange",
    "/inference.inference.MsgSubmitTrainingKvRecord",
    "/inference.inference.MsgJoinTraining",
    "/inference.inference.MsgJoinTrainingStatus",
    "/inference.inference.MsgTrainingHeartbeat",
    "/inference.inference.MsgSetBarrier",
    "/inference.inference.MsgClaimTrainingTaskForAssignment",
    "/inference.inference.MsgAssignTrainingTask",
    "/inference.inference.MsgSubmitNewUnfundedParticipant",
    "/inference.inference.MsgSubmitHardwareDiff",
    "/inference.inference.MsgInvalidateInference",
    "/inference.inference.MsgRevalidateInference",
    "/inference.bls.MsgSubmitDealerPart",
    "/inference.bls.MsgSubmitVerificationVector",
    "/inference.bls.MsgRequestThresholdSignature",
    "/inference.bls.MsgSubmitPartialSignature",
    "/inference.bls.MsgSubmitGroupKeyValidationSignature",
};

// Two years of 365 days, not calendar years.
inline constexpr std::chrono::seconds kMlOpsGrantDuration{63'072'000};

// One grant per ML-operations message type, all expiring at `now` + kMlOpsGrantDuration.
std::vector<MsgGrant> buildMlOpsGrants(
    const std::string& granter, const std::string& grantee,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace lirma
