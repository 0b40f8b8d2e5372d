#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lirma {

// The optional note a transaction body carries (field 2). The chain counts its limit in bytes of
// the UTF-8 text, not in characters, and refuses a longer one after the wallet has signed it; the
// wallet checks the same limit first so the user can shorten it before anything is signed.
class TxMemo {
public:
    static constexpr std::size_t kMaxBytes = 256;

    // Why the chain would refuse `memo`, as the text to show; nothing when it is acceptable
    // (the empty memo included).
    static std::optional<std::string> problem(std::string_view memo);
    // Throws LirmaException with the text of `problem`.
    static void check(std::string_view memo);
};

}  // namespace lirma
