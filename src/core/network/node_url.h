#pragma once

#include <string>

namespace lirma {

// Whether `url` can serve as a node URL: scheme http or https, a host, and neither a query nor a
// fragment (request paths are appended to it as text, so either would swallow them).
bool isValidNodeUrl(const std::string& url);

// Whether requests to `url` travel unencrypted (plain http), so anyone on the path can read
// and change the node's answers.
bool isUnencryptedNodeUrl(const std::string& url);

}  // namespace lirma
