// The screenshot program renders every registered picture in the light and the dark theme to
// <out-dir>/<name>-light.png and <name>-dark.png (run by `make screenshots`).
//
// Register a picture once, from any .cpp of this folder (one line per screen):
//
//   static const bool registered = [] {
//       lirma::shots::add("onboarding-create",
//                         [](lirma::test::ScreenHarness& app) { app.start("/onboarding/create");
//                         });
//       return true;
//   }();
//
// Every picture gets a fresh harness (tests/support/screen_harness.h): the app's router in a
// 480x820 window.
#pragma once

#include <functional>
#include <string>

#include "support/screen_harness.h"

namespace lirma::shots {

using Setup = std::function<void(test::ScreenHarness&)>;
using Factory = std::function<std::unique_ptr<test::ScreenHarness>()>;

bool add(std::string name, Setup setup);
// A picture that needs more than the router (stores, shared state): `make` builds its harness.
bool addWith(std::string name, Factory make, Setup setup);

// Sample data shared by the pictures.
inline const std::string kSampleAddress = "lirma1q8mz7e2yv5x4kqh9dr6tcw3np0s8fj2lua7gxe";
inline const std::string kSampleAddress2 = "lirma1v3nw8k5hxr2c9j7dq0ftp6me4sgzl8yau3kd5w";
inline const std::string kSamplePhrase =
    "legal winner thank year wave sausage worth useful legal winner thank year wave sausage "
    "worth useful legal winner thank year wave sausage worth title";

}  // namespace lirma::shots
