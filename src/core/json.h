#pragma once

#include <nlohmann/json.hpp>

namespace lirma {

// Node answers and stored records keep their key order and exact 64-bit integers.
using Json = nlohmann::ordered_json;

}  // namespace lirma
