#pragma once

#include <array>
#include <string_view>

namespace lirma {

// The BIP-39 English word list in its published order (which is also byte order).
const std::array<std::string_view, 2048>& bip39EnglishWords();

}  // namespace lirma
