#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/config/amount_reader.h"
#include "core/config/constants.h"

using namespace lirma;

// Typed or pasted amount text: the reader either refuses with a reason or gives an amount, and
// every amount it gives reads back the same from the forms the wallet shows for it (the exact
// LRM text of the confirmation, the nlirma figure).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (AmountUnit unit : {AmountUnit::Lrm, AmountUnit::Nlirma}) {
        const AmountReading reading = readAmount(text, unit);
        if (reading.amount.has_value() == !reading.error.empty()) __builtin_trap();
        if (!reading.amount) continue;
        const Amount& amount = *reading.amount;
        const std::string shown =
            unit == AmountUnit::Lrm ? formatLrmExact(amount) : formatNlirma(amount);
        const AmountReading again = readAmount(shown, unit);
        if (!again.amount || *again.amount != amount) __builtin_trap();
    }
    return 0;
}
