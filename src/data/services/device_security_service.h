#pragma once

// Whether the device looks compromised (rooted, jailbroken). No platform check is available to
// the desktop wallet, so the answer is always no; a real check would replace this class.

#include "core/task.h"

namespace lirma {

class DeviceSecurityService {
public:
    QCoro::Task<bool> isDeviceCompromised() const;
};

}  // namespace lirma
