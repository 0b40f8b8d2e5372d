#include "core/errors.h"
#include "data/models/proposal_model.h"
#include "data/models/unbonding_entry.h"
#include "data/models/validator_info.h"
#include "fuzz_json.h"

using namespace lirma;

// Proposal, tally, collateral, unbonding and validator answers. The whole-answer readers either
// give a value or fail with the wallet's own error; the record readers take any JSON value, at
// the top level and one level down (where the real answers put their records), and never throw.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto answer = fuzz::parseAnswer(data, size);
    if (!answer) return 0;
    auto guarded = [](auto&& read) {
        try {
            read();
        } catch (const LirmaException&) {
        }
    };
    guarded([&] { (void)proposalsFromResponse(*answer); });
    guarded([&] { (void)collateralFromResponse(*answer); });
    guarded([&] { (void)unbondingsFromResponse(*answer); });
    (void)proposalFromResponse(*answer);
    auto readAll = [](const Json& value) {
        (void)ProposalItem::fromJson(value);
        (void)TallyResult::fromJson(value);
        (void)UnbondingEntry::fromJson(value);
        (void)ValidatorInfo::fromResponse(value);
    };
    readAll(*answer);
    if (answer->is_structured()) {
        for (const auto& member : *answer) {
            readAll(member);
            if (member.is_array()) {
                for (const auto& element : member) readAll(element);
            }
        }
    }
    return 0;
}
