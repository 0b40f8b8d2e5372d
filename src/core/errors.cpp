/*
 * Turns a caught failure into display text: the pointer overload rethrows to recover the type,
 * then defers to the other, which adds the translated prefix for LirmaException alone.
 */
#include "core/errors.h"

#include <QCoreApplication>

namespace lirma {

std::string errorText(const std::exception& error) {
    if (auto* own = dynamic_cast<const LirmaException*>(&error)) {
        return QCoreApplication::translate("Errors", "Exception: %1")
            .arg(QString::fromStdString(own->message()))
            .toStdString();
    }
    return error.what();
}

std::string errorText(std::exception_ptr error) {
    // Rethrowing a null pointer is undefined, so it gives an empty text.
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return QCoreApplication::translate("Errors", "Unknown error").toStdString();
    }
}

}  // namespace lirma
