#pragma once

#include <string>

namespace lirma::test {

// Reads a committed fixture file from tests/fixtures.
std::string readFixture(const std::string& relativePath);

}  // namespace lirma::test
