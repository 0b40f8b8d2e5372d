#include "core/errors.h"

namespace lirma {

std::string errorText(const std::exception& error) {
    if (auto* own = dynamic_cast<const LirmaException*>(&error)) return "Exception: " + own->message();
    return error.what();
}

std::string errorText(std::exception_ptr error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return "Unknown error";
    }
}

}  // namespace lirma
