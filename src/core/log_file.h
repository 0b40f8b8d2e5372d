// The wallet's log: every Qt message (all of them go through logging categories) is appended to
// "logs/lirma-wallet.log" in the data folder and passed on to the handler installed before. The
// file is rotated when it passes a size limit: the current file becomes ".1", the oldest kept
// file is dropped, so the folder never holds more than `keep` + 1 files.
//
// Nothing secret is ever logged: the messages are the wallet's own failure texts and node
// answers' descriptions, never a phrase, key, seed or PIN. The end-to-end run scans this folder.
#pragma once

#include <cstdint>
#include <string>

namespace lirma {

class LogFile {
public:
    static constexpr std::int64_t kDefaultMaxBytes = 1'000'000;
    static constexpr int kDefaultKeep = 3;

    // Starts logging into `folder` + "/logs"; replaces any earlier installation.
    static void install(const std::string& folder, std::int64_t maxBytes = kDefaultMaxBytes,
                        int keep = kDefaultKeep);
    // Stops writing and gives the message handling back to the handler found at install time.
    static void uninstall();
    // The current file's path, empty when not installed.
    static std::string path();
    // Appends one line as the handler does (for tests).
    static void write(const std::string& line);
};

}  // namespace lirma
