#include <string>

#include "core/config/constants.h"
#include "core/crypto/address_service.h"
#include "core/crypto/mnemonic_service.h"
#include "core/errors.h"

using namespace lirma;

// Text a user types or pastes: amounts, addresses and seed phrases. Validation answers without
// crashing; a parsed amount formats back without crashing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        Amount amount = parseLrm(text);
        if (amount >= 0) {
            (void)formatLrm(amount);
            (void)formatNlirma(amount);
        }
    } catch (const LirmaException&) {
    }
    if (AddressService::validate(text)) (void)AddressService::toValoperAddress(text);
    (void)MnemonicService::validate(text);
    return 0;
}
