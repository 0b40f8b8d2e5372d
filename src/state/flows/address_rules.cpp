/*
 * Classifies a typed recipient and derives validator addresses, leaving all decoding to
 * AddressService.
 */
#include "state/flows/address_rules.h"

#include "core/crypto/address_service.h"

namespace lirma {

RecipientProblem checkRecipient(const std::string& address,
                                const std::optional<std::string>& ownAddress) {
    if (address.empty()) return RecipientProblem::Empty;
    if (!AddressService::validate(address)) return RecipientProblem::Invalid;
    // Reached only by a valid address; without an own address this test is skipped.
    if (ownAddress && address == *ownAddress) return RecipientProblem::Own;
    return RecipientProblem::None;
}

std::optional<std::string> validatorAddressOf(const std::string& address) {
    try {
        return AddressService::toValoperAddress(address);
    } catch (...) {
        // Whatever the conversion throws becomes an empty result.
        return std::nullopt;
    }
}

}  // namespace lirma
