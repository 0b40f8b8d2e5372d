/*
 * Holds the items in a sorted map, so names are listed in key order. No operation waits on
 * anything, so each has finished when its call returns. Reads hand out copies, which the wiping
 * done here does not reach.
 */
#include "data/services/in_memory_secure_store_backend.h"

#include "core/bytes.h"

namespace lirma {

InMemorySecureStoreBackend::~InMemorySecureStoreBackend() {
    for (auto& [key, value] : items_) secureWipe(value);
}

QCoro::Task<std::optional<std::string>> InMemorySecureStoreBackend::read(std::string key) {
    auto it = items_.find(key);
    if (it == items_.end()) co_return std::nullopt;
    // A copy: QCoro moves from an lvalue of another type than the task's.
    co_return std::optional<std::string>(it->second);
}

QCoro::Task<> InMemorySecureStoreBackend::write(std::string key, std::string value) {
    // A new key gets an empty slot here, so insert and replace share one path.
    auto& slot = items_[std::move(key)];
    secureWipe(slot);
    slot = std::move(value);
    co_return;
}

QCoro::Task<> InMemorySecureStoreBackend::remove(std::string key) {
    auto it = items_.find(key);
    if (it == items_.end()) co_return;
    // Wiped first, because erase frees the string without clearing its bytes.
    secureWipe(it->second);
    items_.erase(it);
}

QCoro::Task<> InMemorySecureStoreBackend::eraseAll() {
    for (auto& [key, value] : items_) secureWipe(value);
    items_.clear();
    co_return;
}

QCoro::Task<std::vector<std::string>> InMemorySecureStoreBackend::keys() {
    std::vector<std::string> names;
    for (const auto& item : items_) names.push_back(item.first);
    co_return names;
}

}  // namespace lirma
