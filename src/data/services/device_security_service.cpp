/*
 * Completes at once with false; nothing about the device is inspected.
 */
#include "data/services/device_security_service.h"

namespace lirma {

QCoro::Task<bool> DeviceSecurityService::isDeviceCompromised() const { co_return false; }

}  // namespace lirma
