#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <string>
#include <string_view>

namespace lirma {

// An amount of nlirma: an arbitrary-precision non-negative integer.
using Amount = boost::multiprecision::cpp_int;

namespace constants {
inline constexpr std::string_view chainId = "lirma-mainnet";
inline constexpr std::string_view denom = "nlirma";
inline constexpr std::string_view displayDenom = "LRM";
inline constexpr std::string_view addressPrefix = "lirma";
inline constexpr std::string_view valoperPrefix = "lirmavaloper";
}  // namespace constants

// 1 LRM = 10^9 nlirma.
const Amount& denomMultiplier();

std::string formatLrm(const Amount& amountNlirma);
std::string formatNlirma(const Amount& amountNlirma);
// Typed LRM text to nlirma through readAmount; throws LirmaException with the reader's text
// when the text is not an amount it accepts.
Amount parseLrm(const std::string& text);
std::string addCommas(const std::string& digits);

}  // namespace lirma
