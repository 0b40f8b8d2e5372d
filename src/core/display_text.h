#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lirma {

// Node texts (logs, error messages, memos, chain names) are shown as they are, and a node can
// write anything into them.
inline constexpr std::size_t kMaxDisplayTextLength = 300;

// `text` made safe to show as plain text: invalid UTF-8 becomes U+FFFD, Unicode format
// characters (bidi overrides and isolates, zero-width marks, ...) are removed so they cannot
// reorder or hide what is shown around them, control characters other than line breaks and
// tabs become blanks, and text longer than `maxLength` characters is cut and ends in "...".
// The caller still shows the result with a plain-text format: this does not escape markup.
std::string displayText(std::string_view text, std::size_t maxLength = kMaxDisplayTextLength);

}  // namespace lirma
