// A wallet whose keys every test can rebuild: the phrase of 23 "abandon" and "art", the address
// it derives, and a second address to send to.
#pragma once

#include <string>

namespace lirma::test {

inline const std::string kKnownPhrase =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon art";
inline const std::string kKnownAddress = "lirma13wm6a6sea08j7auq63wy42l8fsrwd9jkp4f3yx";
inline const std::string kOtherAddress = "lirma1mjwmuc44zxm95s2843spud3y6l6akghamf84zx";

}  // namespace lirma::test
