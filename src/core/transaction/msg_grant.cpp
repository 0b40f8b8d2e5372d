#include "core/transaction/msg_grant.h"

#include <utility>

#include "core/transaction/protobuf_utils.h"

namespace lirma {

namespace {

// google.protobuf.Timestamp at millisecond precision: any finer part of the time is dropped.
struct Timestamp {
    std::int64_t seconds;
    std::int64_t nanos;
};

Timestamp toTimestamp(std::chrono::system_clock::time_point time) {
    const auto ms = std::chrono::floor<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return {ms / 1000, (ms % 1000) * 1'000'000};
}

}  // namespace

MsgGrant::MsgGrant(std::string granter, std::string grantee, std::string msgTypeUrl,
                   std::chrono::system_clock::time_point expiration)
    : granter_(std::move(granter)),
      grantee_(std::move(grantee)),
      msgTypeUrl_(std::move(msgTypeUrl)),
      expiration_(expiration) {}

Bytes MsgGrant::encode() const {
    // The 27-grant transaction encodes this many times per signature, so the nested messages
    // (Grant > Any > GenericAuthorization, Grant > Timestamp) are sized first and written into
    // one buffer.
    using W = ProtobufWriter;
    const Timestamp expiration = toTimestamp(expiration_);
    const std::size_t genericSize = W::lengthDelimitedFieldSize(1, msgTypeUrl_.size());
    const std::size_t anySize =
        W::lengthDelimitedFieldSize(1, kGenericAuthorizationTypeUrl.size()) +
        W::lengthDelimitedFieldSize(2, genericSize);
    // The nanos field is left out when zero.
    const std::size_t timestampSize =
        W::varintFieldSize(1, static_cast<std::uint64_t>(expiration.seconds)) +
        (expiration.nanos > 0 ? W::varintFieldSize(2, static_cast<std::uint64_t>(expiration.nanos))
                              : 0);
    const std::size_t grantSize =
        W::lengthDelimitedFieldSize(1, anySize) + W::lengthDelimitedFieldSize(2, timestampSize);

    W writer(W::lengthDelimitedFieldSize(1, granter_.size()) +
             W::lengthDelimitedFieldSize(2, grantee_.size()) +
             W::lengthDelimitedFieldSize(3, grantSize));
    writer.writeString(1, granter_);
    writer.writeString(2, grantee_);
    writer.beginMessage(3, grantSize);
    writer.beginMessage(1, anySize);
    writer.writeString(1, kGenericAuthorizationTypeUrl);
    writer.beginMessage(2, genericSize);
    writer.writeString(1, msgTypeUrl_);
    writer.beginMessage(2, timestampSize);
    writer.writeVarint(1, static_cast<std::uint64_t>(expiration.seconds));
    if (expiration.nanos > 0) writer.writeVarint(2, static_cast<std::uint64_t>(expiration.nanos));
    return writer.takeBytes();
}

std::vector<MsgGrant> buildMlOpsGrants(const std::string& granter, const std::string& grantee,
                                       std::chrono::system_clock::time_point now) {
    // One instant for the whole list, so every grant of the transaction ends together.
    const auto expiration = now + kMlOpsGrantDuration;
    std::vector<MsgGrant> grants;
    grants.reserve(kMlOpsGrantTypeUrls.size());
    for (std::string_view typeUrl : kMlOpsGrantTypeUrls) {
        grants.emplace_back(granter, grantee, std::string(typeUrl), expiration);
    }
    return grants;
}

}  // namespace lirma
