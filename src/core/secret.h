#pragma once

// Memory for the wallet's secrets: seed phrases, seeds, private keys, chain codes and PINs.
// Their buffers live in pages of their own that are locked in RAM where the system allows (never
// written to swap), left out of core dumps, and overwritten with zeros before they are given
// back, whichever way the owner ends (destroyed, reassigned, grown, moved from).
//
//   SecretBytes seed = MnemonicService::toSeed(phrase);   // wiped when `seed` ends
//   SecretText pin(std::move(typed));                      // `typed` is wiped at once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lirma {

namespace secret_memory {
// Pages for `size` bytes (at least one page), locked and excluded from dumps where possible.
void* allocate(std::size_t size);
// Wipes the pages of `size` bytes at `data`, then unlocks and returns them (a few single pages
// are kept, wiped and locked, for the next allocations).
void release(void* data, std::size_t size) noexcept;
}  // namespace secret_memory

template <typename T>
struct SecretAllocator {
    using value_type = T;
    SecretAllocator() noexcept = default;
    template <typename U>
    SecretAllocator(const SecretAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) {
        return static_cast<T*>(secret_memory::allocate(count * sizeof(T)));
    }
    void deallocate(T* data, std::size_t count) noexcept {
        secret_memory::release(data, count * sizeof(T));
    }
    template <typename U>
    bool operator==(const SecretAllocator<U>&) const noexcept {
        return true;
    }
};

// Bytes of a secret. Functions that only read a key or a seed take std::span<const uint8_t>, so
// plain Bytes (test vectors) and SecretBytes both pass.
using SecretBytes = std::vector<std::uint8_t, SecretAllocator<std::uint8_t>>;

// Text of a secret (a phrase, a PIN), always in secret memory: unlike std::string there is no
// short-string buffer inside the object, which no destructor would wipe.
class SecretText {
public:
    SecretText() = default;
    // Taking a secret from a plain string wipes that string: from here on the secret is kept
    // in one place only. A const string can only be copied.
    SecretText(std::string& source);   // NOLINT: implicit on purpose, see above
    SecretText(std::string&& source);  // NOLINT
    SecretText(const std::string& source) : SecretText(std::string_view(source)) {}  // NOLINT
    SecretText(const char* text) : SecretText(std::string_view(text)) {}             // NOLINT
    explicit SecretText(std::string_view text);

    std::string_view view() const { return {chars_.data(), size()}; }
    operator std::string_view() const { return view(); }  // NOLINT
    // Null-terminated, for C interfaces.
    const char* c_str() const { return chars_.empty() ? "" : chars_.data(); }
    std::size_t size() const { return chars_.empty() ? 0 : chars_.size() - 1; }
    bool empty() const { return size() == 0; }
    // A plain copy for an interface that needs one; the caller wipes it (secureWipe).
    std::string copy() const { return std::string(view()); }
    // Wipes the text.
    void clear();

    friend bool operator==(const SecretText& a, const SecretText& b) {
        return a.view() == b.view();
    }
    friend bool operator==(const SecretText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const SecretText& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const SecretText& a, const char* b) { return a.view() == b; }

private:
    std::vector<char, SecretAllocator<char>> chars_;
};

// Overwrites a plain buffer that held a secret; for the places where a library hands one out.
void secureWipe(std::span<std::uint8_t> bytes);
void secureWipe(std::string& text);
void secureWipe(SecretText& text);
// Overwrites the characters of a QString the caller owns (a shared copy is detached first, so
// only this string's buffer is touched) and empties it.
void secureWipe(QString& text);

}  // namespace lirma
