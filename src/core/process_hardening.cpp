#include "core/process_hardening.h"

#include <sys/resource.h>
#include <sys/stat.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace lirma {

bool hardenProcess() {
    bool complete = true;
    const rlimit noCore{0, 0};
    if (setrlimit(RLIMIT_CORE, &noCore) != 0) complete = false;
#ifdef __linux__
    // Also keeps a core-dump handler (systemd-coredump ignores RLIMIT_CORE) and ptrace away.
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) complete = false;
#endif
    umask(S_IRWXG | S_IRWXO);
    return complete;
}

}  // namespace lirma
