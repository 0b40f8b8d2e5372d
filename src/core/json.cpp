/*
 * Guards the recursive JSON parser with a flat scan: parseBoundedJson counts open brackets first
 * and hands the text to the parser only if the depth stays within the limit.
 */
#include "core/json.h"

namespace lirma {

bool jsonNestingWithin(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is consumed unseen, so in "a\"[" the escaped quote
            // does not end the string and the bracket is not counted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // Siblings do not add up: [[],[]] peaks at 2. With a limit of 64, the 65th bracket
                // open at once stops the scan.
                if (++depth > limit) return false;
                break;
            case ']':
            case '}':
                // Unbalanced closers are the parser's business; never wrap around.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return true;
}

Json parseBoundedJson(std::string_view text) {
    if (!jsonNestingWithin(text)) {
        // out_of_range derives from Json::exception, so one catch covers both refusals.
        throw Json::out_of_range::create(
            407, "JSON nesting deeper than " + std::to_string(kMaxJsonDepth), nullptr);
    }
    return Json::parse(text.begin(), text.end());
}

}  // namespace lirma
