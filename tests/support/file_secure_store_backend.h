#pragma once

// A credential store kept in a folder, one file per item, for tests that need the store to
// outlive a process (a child killed mid-write, a restart). Each write lands whole or not at all,
// as an item of the platform's store does: the value goes to a temporary file, reaches the disk,
// and is renamed over the item. Every operation completes before it returns.

#include <string>

#include "data/services/secure_store_backend.h"

namespace lirma::test {

class FileSecureStoreBackend : public SecureStoreBackend {
public:
    // The folder must exist.
    explicit FileSecureStoreBackend(std::string folder);

    QCoro::Task<std::optional<std::string>> read(std::string key) override;
    QCoro::Task<> write(std::string key, std::string value) override;
    QCoro::Task<> remove(std::string key) override;
    QCoro::Task<> eraseAll() override;
    QCoro::Task<std::vector<std::string>> keys() override;

private:
    std::string pathOf(const std::string& key) const;

    std::string folder_;
};

}  // namespace lirma::test
