#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "data/services/startup_sequence.h"
#include "state/provider_container.h"

class QApplication;

namespace lirma {

class AppInitializer;
class DesktopColorScheme;
class FundsArrivalWatch;
class ThemeFollower;
class LirmaWalletApp;
class ProviderContainer;

// The body of the entry routine: the start-up sequence, then the shared state scope with the two
// opened repositories, then the main window. A start-up failure shows an error window with the
// failure's text instead; the caller then exits with a non-zero status.
class AppEntry {
public:
    AppEntry();
    ~AppEntry();

    // The program's names, version and desktop id; needs no application object, so that
    // --version and --help answer before one exists.
    static void describeApplication();
    // What the application object needs before the start: the description above, the window
    // icon, the theme, and following the system's light or dark choice. The executable and the
    // benchmarks that measure it call the same routine, so they measure the same start.
    static void configureApplication(QApplication& app);

    // True with the main window shown; false after the error window was closed. `overrides`
    // replace shared instances for the whole run (a test's node manager on its own loopback
    // nodes); the application itself passes none.
    bool start(StartupOptions options = {}, std::vector<Override> overrides = {});

    LirmaWalletApp* window() const;
    AppInitializer* initializer() const { return initializer_.get(); }
    ProviderContainer* container() const { return container_.get(); }
    // What the error window says, above the failure's own text, when no credential store
    // answers: which service is missing on this platform and how to install one.
    static QString missingCredentialStoreText();
    // The failure of the last start, as shown in the error window.
    const std::string& errorText() const { return errorText_; }

private:
    std::unique_ptr<ProviderContainer> container_;
    std::unique_ptr<DesktopColorScheme> desktopScheme_;
    std::unique_ptr<ThemeFollower> themeFollower_;
    std::unique_ptr<AppInitializer> initializer_;
    std::unique_ptr<FundsArrivalWatch> fundsWatch_;
    std::string errorText_;
    bool logging_ = false;
};

}  // namespace lirma
