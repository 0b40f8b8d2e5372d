#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/services/secure_store_backend.h"

namespace lirma {

// Values kept in memory, wiped when replaced or erased; for tests and benchmarks.
class InMemorySecureStoreBackend : public SecureStoreBackend {
public:
    ~InMemorySecureStoreBackend() override;

    QCoro::Task<std::optional<std::string>> read(std::string key) override;
    QCoro::Task<> write(std::string key, std::string value) override;
    QCoro::Task<> remove(std::string key) override;
    QCoro::Task<> eraseAll() override;
    QCoro::Task<std::vector<std::string>> keys() override;

    // Direct access for tests.
    const std::map<std::string, std::string>& items() const { return items_; }

private:
    std::map<std::string, std::string> items_;
};

}  // namespace lirma
