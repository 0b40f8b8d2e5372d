#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "data/services/secure_store_backend.h"

namespace {

// CTest runs every test case as a process of its own, many at once. Each process gets a home,
// data, config, cache, state and runtime folder of its own, and a credential-store service name
// of its own, so that nothing one test stores (a database, a log, a lock, a socket, a phrase) is
// seen, replaced or erased by another test running at the same time. Set before the
// application object exists: Qt reads these variables once.
class IsolatedProcess {
public:
    IsolatedProcess() : owner_(::getpid()) {
        // A test that starts this binary again as a child (a second instance of the app) wants
        // it in the same places: the child inherits the folders and the service name.
        if (std::getenv(kRootVariable)) {
            if (const char* service = std::getenv(kServiceVariable)) {
                lirma::useSecureStoreServiceForTests(service);
            }
            inherited_ = true;
            return;
        }
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        std::string pattern = (error ? std::filesystem::path("/tmp") : base) / "lirma-test-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("lirma tests: no folder of their own");
            std::exit(1);
        }
        root_ = pattern;
        const std::pair<const char*, const char*> folders[] = {
            {"HOME", "home"},
            {"XDG_DATA_HOME", "data"},
            {"XDG_CONFIG_HOME", "config"},
            {"XDG_CACHE_HOME", "cache"},
            {"XDG_STATE_HOME", "state"},
            {"XDG_RUNTIME_DIR", "runtime"},
        };
        for (const auto& [variable, name] : folders) {
            const std::filesystem::path folder = root_ / name;
            std::filesystem::create_directories(folder);
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace);
            ::setenv(variable, folder.c_str(), 1);
        }
        std::random_device random;
        const std::string service =
            "lirma-wallet-test-" + std::to_string(owner_) + "-" + std::to_string(random());
        lirma::useSecureStoreServiceForTests(service);
        ::setenv(kRootVariable, root_.c_str(), 1);
        ::setenv(kServiceVariable, service.c_str(), 1);
    }
    ~IsolatedProcess() {
        // A forked child that ends through here, or a child process started by a test, must
        // not take its parent's folders along.
        if (inherited_ || ::getpid() != owner_) return;
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    static constexpr const char* kRootVariable = "LIRMA_TEST_PROCESS_ROOT";
    static constexpr const char* kServiceVariable = "LIRMA_TEST_SECRET_SERVICE";

    pid_t owner_;
    bool inherited_ = false;
    std::filesystem::path root_;
};

}  // namespace

// Every test executable shares this entry point: screens, timers and HTTP need a running Qt
// application, and test discovery runs the binary without a display.
int main(int argc, char** argv) {
    IsolatedProcess isolated;
    int status = 0;
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QApplication::setApplicationName("lirma-wallet-tests");
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}
