/*
 * Decides whether a memo may go into a transaction body and words the refusal. `problem` tests the
 * byte length first and the UTF-8 form second, and gives a translated text or nothing. `check`
 * turns that text into an exception, which stops a caller before the body is finished.
 */
#include "core/transaction/tx_memo.h"

#include <QCoreApplication>
#include <cstdint>

#include "core/errors.h"

namespace lirma {

namespace {

// Strict UTF-8 (no overlong forms, surrogates or code points past U+10FFFF): the chain decodes
// the body with a protobuf reader that refuses any other string.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            length = 2;
            codePoint = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            codePoint = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            codePoint = byte & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop reads its
        // continuation bytes.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Indexed by sequence length, so the first two entries are never used. The bytes C0 80
        // decode to 0, below the 0x80 that two bytes must reach, and are refused as overlong.
        constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

std::optional<std::string> TxMemo::problem(std::string_view memo) {
    // `size` counts bytes: 128 two-byte letters make 256 and pass, 129 make 258 and do not.
    if (memo.size() > kMaxBytes) {
        return QCoreApplication::translate("Memo",
                                           "Memo is too long: %1 bytes, the chain accepts %2. "
                                           "Letters outside A-Z may take 2 to 4 bytes each.")
            .arg(memo.size())
            .arg(kMaxBytes)
            .toStdString();
    }
    if (!isValidUtf8(memo))
        return QCoreApplication::translate("Memo", "Memo is not valid UTF-8 text").toStdString();
    return std::nullopt;
}

void TxMemo::check(std::string_view memo) {
    if (auto text = problem(memo)) throw LirmaException(*text);
}

}  // namespace lirma
