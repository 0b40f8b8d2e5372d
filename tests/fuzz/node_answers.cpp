#include "core/errors.h"
#include "core/network/node_client.h"
#include "data/models/balance_model.h"
#include "fuzz_json.h"

using namespace lirma;

// Status, participants, account, broadcast, lookup and balance answers. A reader either gives a
// record or fails with the wallet's own error; any other exception or a crash is a fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto answer = fuzz::parseAnswer(data, size);
    if (!answer) return 0;
    auto guarded = [](auto&& read) {
        try {
            read();
        } catch (const LirmaException&) {
        }
    };
    guarded([&] { (void)NodeClient::parseNodeStatus(*answer, 12); });
    guarded([&] { (void)NodeClient::parseParticipantHosts(*answer); });
    guarded([&] { (void)NodeClient::parseAccountInfo(*answer); });
    guarded([&] { (void)NodeClient::parseBroadcastResult(*answer); });
    guarded([&] { (void)NodeClient::parseTxLookup(*answer, "ABCD"); });
    guarded([&] { (void)spendableFromResponse(*answer); });
    guarded([&] { (void)vestingFromResponse(*answer); });
    return 0;
}
