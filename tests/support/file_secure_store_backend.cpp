/*
 * Keeps each credential in its own file, named by the hex form of its key. pathOf maps a key to
 * its file and keys() reverses that mapping, so the two must change together. The ".item"
 * extension separates finished items from temporary files that an interrupted write may leave.
 */
#include "support/file_secure_store_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/bytes.h"
#include "core/errors.h"

namespace lirma::test {

FileSecureStoreBackend::FileSecureStoreBackend(std::string folder) : folder_(std::move(folder)) {}

std::string FileSecureStoreBackend::pathOf(const std::string& key) const {
    // Hex keeps any key a plain file name.
    return folder_ + "/" + toHex(Bytes(key.begin(), key.end())) + ".item";
}

// A missing file gives nullopt, while an empty one gives an empty string.
QCoro::Task<std::optional<std::string>> FileSecureStoreBackend::read(std::string key) {
    std::ifstream in(pathOf(key), std::ios::binary);
    if (!in) co_return std::nullopt;
    std::ostringstream value;
    value << in.rdbuf();
    co_return std::optional<std::string>(value.str());
}

QCoro::Task<> FileSecureStoreBackend::write(std::string key, std::string value) {
    const std::string path = pathOf(key);
    // Lies in the same folder so that the rename stays within one file system and replaces the
    // item in one step.
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) throw LirmaException("Cannot write the credential store");
    // A short write counts as a failure, and the old item then stays. Syncing before the rename
    // keeps the item's name from pointing at data that has not reached the disk.
    const bool written =
        ::write(fd, value.data(), value.size()) == static_cast<ssize_t>(value.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    secureWipe(value);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        throw LirmaException("Cannot write the credential store");
    }
    co_return;
}

QCoro::Task<> FileSecureStoreBackend::remove(std::string key) {
    std::error_code ignored;
    std::filesystem::remove(pathOf(key), ignored);
    co_return;
}

QCoro::Task<> FileSecureStoreBackend::eraseAll() {
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        if (entry.path().extension() == ".item") std::filesystem::remove(entry.path());
    }
    co_return;
}

QCoro::Task<std::vector<std::string>> FileSecureStoreBackend::keys() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        if (entry.path().extension() != ".item") continue;
        // For example, key "ab" is stored as "6162.item" and comes back as "ab". The order is
        // whatever the directory yields.
        const Bytes key = fromHex(entry.path().stem().string());
        names.emplace_back(key.begin(), key.end());
    }
    co_return names;
}

}  // namespace lirma::test
