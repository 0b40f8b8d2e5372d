#include <cstdlib>
#include <string_view>

#include "data/models/local_date_time.h"

using namespace lirma;

// Dates come from node answers and from stored records. Parsing gives a time or nothing; a time
// that parses writes out as text that reads back as the same time.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = LocalDateTime::parseIso(text);
    if (!parsed) return 0;
    const std::string written = parsed->toIso();
    const auto again = LocalDateTime::parseIso(written);
    // A zone offset can carry a time beyond the years the text form covers; such a time need
    // not read back, but one that reads back must be the same.
    if (again && *again != *parsed) std::abort();
    return 0;
}
