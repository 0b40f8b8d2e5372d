#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/process_hardening.h"
#include "core/secret.h"

// AddressSanitizer turns mlock into a no-op, so only other builds can see the lock.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMlockWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMlockWorks = false;
#else
constexpr bool kMlockWorks = true;
#endif
#else
constexpr bool kMlockWorks = true;
#endif

namespace lirma {
namespace {

// The kernel's flags of the mapping that holds `address` ("lo": locked, "dd": left out of core
// dumps), from /proc/self/smaps.
std::string mappingFlags(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const auto target = reinterpret_cast<std::uintptr_t>(address);
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long start = 0, end = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2) {
            inside = target >= start && target < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line + " ";
        }
    }
    return {};
}

TEST(SecretMemory, SecretsLiveInLockedPagesLeftOutOfCoreDumps) {
    SecretBytes key(32, 0x5a);
    SecretText phrase(std::string_view("legal winner thank year wave sausage worth useful"));
    for (const void* address :
         {static_cast<const void*>(key.data()), static_cast<const void*>(phrase.c_str())}) {
        const std::string flags = mappingFlags(address);
        ASSERT_FALSE(flags.empty());
        EXPECT_NE(flags.find(" dd "), std::string::npos) << flags;
        rlimit limit{};
        getrlimit(RLIMIT_MEMLOCK, &limit);
        if (kMlockWorks && limit.rlim_cur >= 1 << 20) {
            EXPECT_NE(flags.find(" lo "), std::string::npos) << flags;
        }
    }
}

// Pages given back are kept for the next secrets: wiped whole before anyone gets them again,
// and still locked and out of dumps.
TEST(SecretMemory, AReusedPageComesBackWipedAndStillGuarded) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    auto* first = static_cast<unsigned char*>(secret_memory::allocate(64));
    std::fill(first, first + page, 0x5a);
    secret_memory::release(first, 64);
    auto* second = static_cast<unsigned char*>(secret_memory::allocate(32));
    EXPECT_EQ(second, first);  // the kept page, not a fresh (zeroed) one
    EXPECT_EQ(std::count(second, second + page, 0), static_cast<std::ptrdiff_t>(page));
    EXPECT_NE(mappingFlags(second).find(" dd "), std::string::npos);
    secret_memory::release(second, 32);
}

TEST(SecretMemory, TextTakenFromAPlainStringWipesThatString) {
    std::string typed = "a phrase long enough to leave the short-string buffer";
    const char* buffer = typed.data();
    const std::size_t size = typed.size();
    SecretText secret(typed);
    EXPECT_EQ(secret, "a phrase long enough to leave the short-string buffer");
    EXPECT_EQ(std::string(buffer, size), std::string(size, '\0'));
    std::string pin = "246810";
    SecretText moved(std::move(pin));
    EXPECT_EQ(moved.view(), "246810");
    EXPECT_EQ(pin.find('2'), std::string::npos);
    secret.clear();
    EXPECT_TRUE(secret.empty());
    EXPECT_STREQ(secret.c_str(), "");
}

TEST(ProcessHardening, NoCoreDumpAndNoAttachAfterTheStart) {
    // In a child: the settings last for the rest of the process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool complete = hardenProcess();
        rlimit core{};
        getrlimit(RLIMIT_CORE, &core);
        const mode_t mask = umask(0);
        const bool ok = complete && core.rlim_cur == 0 && core.rlim_max == 0 &&
                        prctl(PR_GET_DUMPABLE) == 0 && (mask & 077) == 077;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace lirma
