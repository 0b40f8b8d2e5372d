#pragma once

// Looks for a wallet's secrets where they must never be: files, captured output, the process
// environment. A secret counts as found in UTF-8 and in either UTF-16 byte order (the box store's
// database keeps its text in UTF-16), and the phrase also counts as found when any two of its
// words stand next to each other. Findings name the place and the kind of secret, never its value.

#include <functional>
#include <string>
#include <vector>

#include "core/bytes.h"

namespace lirma::test {

// A plain copy of secret bytes, for a scan that looks for them.
inline Bytes plainBytes(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

struct WalletSecrets {
    std::string phrase;  // the 24 words, one space apart
    std::string pin;
    Bytes privateKey;
    Bytes seed;
};

class SecretScan {
public:
    explicit SecretScan(const WalletSecrets& secrets);

    // "<where>: <kind>" for every kind of secret found in `bytes`.
    std::vector<std::string> scanBytes(const std::string& where, const std::string& bytes) const;
    // Every file below `folder` (hidden ones too).
    std::vector<std::string> scanFolder(const std::string& folder) const;
    // The process environment.
    std::vector<std::string> scanEnvironment() const;

    // `text` with every secret replaced by "<secret>", to show captured output safely.
    std::string redact(std::string text) const;

private:
    struct Needle {
        std::string kind;
        std::string bytes;
    };
    void add(const std::string& kind, const std::string& utf8);
    std::vector<Needle> needles_;
};

// Everything written to file descriptors 1 and 2, and every Qt message, between construction
// and `stop()`. On destruction it is written to the real stdout through the filter (a test's
// failure messages included), so a secret that leaked is never shown.
class OutputCapture {
public:
    OutputCapture();
    ~OutputCapture();
    void setFilter(std::function<std::string(std::string)> filter) { filter_ = std::move(filter); }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    void stop();
    // What fd 1 and fd 2 received, then the Qt messages; complete after stop().
    std::string captured() const;

private:
    int savedOut_ = -1;
    int savedErr_ = -1;
    std::string file_;
    std::string text_;
    bool stopped_ = false;
    std::function<std::string(std::string)> filter_;
};

}  // namespace lirma::test
