#include "core/transaction/tx_outcome.h"

#include <charconv>
#include <regex>

#include "core/network/node_client.h"

namespace lirma {

std::optional<std::uint64_t> expectedSequenceOf(const std::string& rawLog) {
    static const std::regex pattern(R"(account sequence mismatch, expected (\d{1,19}), got \d)");
    std::smatch match;
    if (!std::regex_search(rawLog, match, pattern)) return std::nullopt;
    const std::string digits = match[1].str();
    std::uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    return value;
}

CheckVerdict classifyCheck(const BroadcastResult& answer, std::uint64_t signedSequence,
                           const std::function<bool(std::uint64_t)>& heldByUs) {
    if (answer.code == 0 || answer.code == kCodeTxInMempool) return CheckVerdict::mayBeIn;
    if (answer.code != kCodeWrongSequence) return CheckVerdict::refused;
    const std::optional<std::uint64_t> expected = expectedSequenceOf(answer.rawLog);
    // Without the expected figure nothing says whether these bytes are in: follow them.
    if (!expected) return CheckVerdict::mayBeIn;
    if (*expected == signedSequence + 1) return CheckVerdict::mayBeIn;
    // A sequence our own transactions hold is not another device's doing: signing over it
    // again could pay twice once the held one arrives. The refusal stands.
    if (heldByUs && heldByUs(*expected)) return CheckVerdict::refused;
    return CheckVerdict::staleSequence;
}

}  // namespace lirma
