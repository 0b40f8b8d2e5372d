#pragma once

// The checks of a Lirma address that screens make before they go on, so that they need no
// address codec of their own.

#include <optional>
#include <string>

namespace lirma {

enum class RecipientProblem { None, Empty, Invalid, Own };

// What is wrong with an address typed as the other side of a transaction (already trimmed):
// nothing, nothing typed, not a Lirma address, or the wallet's own address.
RecipientProblem checkRecipient(const std::string& address,
                                const std::optional<std::string>& ownAddress);

// The validator operator address of an account address; none for one that does not decode.
std::optional<std::string> validatorAddressOf(const std::string& address);

}  // namespace lirma
