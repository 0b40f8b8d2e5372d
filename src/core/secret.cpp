#include "core/secret.h"

#include <openssl/crypto.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <mutex>
#include <new>

namespace lirma {

namespace secret_memory {

namespace {

std::size_t pageSize() {
    static const std::size_t size = [] {
        const long value = sysconf(_SC_PAGESIZE);
        return value > 0 ? static_cast<std::size_t>(value) : std::size_t{4096};
    }();
    return size;
}

std::size_t pagesFor(std::size_t size) {
    const std::size_t page = pageSize();
    return size == 0 ? page : (size + page - 1) / page * page;
}

// Single pages given back, wiped, kept for the next secrets: still locked and out of dumps.
// A signature takes a handful of small secret buffers, and mapping, locking, unlocking and
// unmapping a page for each cost more system calls than the hashing between them (and an unmap
// interrupts the process's other threads). Few are kept, to stay well within the lock limit.
class KeptPages {
public:
    void* take() {
        std::lock_guard lock(mutex_);
        return count_ == 0 ? nullptr : pages_[--count_];
    }
    bool keep(void* page) {
        std::lock_guard lock(mutex_);
        if (count_ == pages_.size()) return false;
        pages_[count_++] = page;
        return true;
    }

private:
    std::mutex mutex_;
    std::array<void*, 8> pages_{};
    std::size_t count_ = 0;
};

// Never destroyed: secrets held by other static objects are given back after main ends.
KeptPages& keptPages() {
    static auto* pages = new KeptPages;
    return *pages;
}

}  // namespace

void* allocate(std::size_t size) {
    const std::size_t length = pagesFor(size);
    if (length == pageSize()) {
        if (void* page = keptPages().take()) return page;
    }
    void* pages = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    // Both are best effort: a system that refuses still gets wiped buffers.
    (void)mlock(pages, length);
#ifdef MADV_DONTDUMP
    madvise(pages, length, MADV_DONTDUMP);
#endif
    return pages;
}

void release(void* data, std::size_t size) noexcept {
    if (data == nullptr) return;
    const std::size_t length = pagesFor(size);
    OPENSSL_cleanse(data, length);
    if (length == pageSize() && keptPages().keep(data)) return;
    munlock(data, length);
    munmap(data, length);
}

}  // namespace secret_memory

SecretText::SecretText(std::string_view text) {
    chars_.reserve(text.size() + 1);
    chars_.assign(text.begin(), text.end());
    chars_.push_back('\0');
}

SecretText::SecretText(std::string& source) : SecretText(std::string_view(source)) {
    secureWipe(source);
}

SecretText::SecretText(std::string&& source) : SecretText(std::string_view(source)) {
    secureWipe(source);
}

void SecretText::clear() {
    if (chars_.capacity() > 0) OPENSSL_cleanse(chars_.data(), chars_.capacity());
    chars_.clear();
}

void secureWipe(std::span<std::uint8_t> bytes) {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

void secureWipe(std::string& text) {
    // The whole capacity: a string that shrank still holds the old tail behind its end.
    if (text.capacity() > 0) OPENSSL_cleanse(text.data(), text.capacity());
}

void secureWipe(SecretText& text) { text.clear(); }

void secureWipe(QString& text) {
    if (!text.isEmpty()) {
        QChar* characters = text.data();  // detaches a shared buffer
        OPENSSL_cleanse(characters, static_cast<std::size_t>(text.size()) * sizeof(QChar));
    }
    text.clear();
}

}  // namespace lirma
