/*
 * Loads a whole fixture as raw bytes, untouched by newline translation, and throws with the
 * relative path when it cannot be opened.
 */
#include "support/fixtures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lirma::test {

std::string readFixture(const std::string& relativePath) {
    std::ifstream in(std::string(LIRMA_TEST_DATA_DIR) + "/" + relativePath, std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + relativePath);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace lirma::test
