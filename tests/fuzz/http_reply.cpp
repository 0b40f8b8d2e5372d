#include <cstdlib>
#include <string>

#include "core/errors.h"
#include "core/network/http.h"
#include "core/network/node_client.h"

using namespace lirma;

// A node's reply as the client sees it when it is finished: status, transport outcome and body
// (anything a node can send, of any size and depth), through the very function the client
// uses. It gives a value or one of the two failure types; a value is JSON of bounded depth that
// the readers of node answers take or refuse with the wallet's own error.
//
// The first byte picks the status and the transport outcome, the second the reason phrase; a
// second byte of 0xFF repeats the body past the size cap, so bodies beyond 4 MiB are tried
// without making every input that large.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static constexpr int kStatuses[] = {0,   200, 201, 204, 299, 300, 301, 302,
                                        307, 400, 404, 500, 503, 199, 99,  999};
    const int status = kStatuses[data[0] & 0x0f];
    const bool transportFailed = (data[0] & 0x10) != 0;
    const std::string reason((data[1] & 0x03) == 0 ? "" : "Reason \u202E");
    std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    if (data[1] == 0xFF && !body.empty()) {
        const std::string unit = body;
        while (body.size() <= HttpClient::kMaxBodyBytes) body += unit;
    }

    Json value;
    try {
        value = HttpClient::interpretReply(status, reason, body, transportFailed, "cut");
    } catch (const HttpException& error) {
        // Shown to the user: bounded.
        if (std::string(error.what()).size() > 2000) std::abort();
        return 0;
    } catch (const LirmaException&) {
        return 0;
    }
    if (status < 200 || status > 299 || transportFailed) std::abort();
    if (!jsonNestingWithin(value.dump())) std::abort();
    auto guarded = [](auto&& read) {
        try {
            read();
        } catch (const LirmaException&) {
        }
    };
    guarded([&] { (void)NodeClient::parseNodeStatus(value, 1); });
    guarded([&] { (void)NodeClient::parseParticipantHosts(value); });
    guarded([&] { (void)NodeClient::parseAccountInfo(value); });
    guarded([&] { (void)NodeClient::parseBroadcastResult(value); });
    guarded([&] { (void)NodeClient::parseTxLookup(value, "AB"); });
    return 0;
}
