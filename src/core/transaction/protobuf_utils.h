#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "core/bytes.h"

namespace lirma {

// Append-only encoder of the protobuf wire format (varint and length-delimited fields only).
// Unlike the usual proto3 encoders it never skips a field: zero numbers and empty strings are
// written, because the bytes it produces are signed exactly as written.
class ProtobufWriter {
public:
    ProtobufWriter() = default;
    // Sizes the buffer for the expected message up front (it still grows past it if needed).
    explicit ProtobufWriter(std::size_t expectedSize) : buffer_(expectedSize) {}

    void writeVarint(std::uint32_t fieldNumber, std::uint64_t value);
    void writeString(std::uint32_t fieldNumber, std::string_view text);
    void writeBytes(std::uint32_t fieldNumber, const Bytes& bytes);
    // An already encoded inner message, written as a length-delimited field.
    void writeMessage(std::uint32_t fieldNumber, const Bytes& message);

    // Opens a length-delimited field whose `length` bytes the caller writes next. Lets a hot
    // path nest messages in one buffer instead of encoding each inner message on its own.
    void beginMessage(std::uint32_t fieldNumber, std::size_t length);

    // Encoded sizes, for callers that size a nested message before writing it.
    static constexpr std::size_t varintSize(std::uint64_t value) {
        std::size_t size = 1;
        for (; value > 0x7F; value >>= 7) ++size;
        return size;
    }
    static constexpr std::size_t varintFieldSize(std::uint32_t fieldNumber, std::uint64_t value) {
        return varintSize(std::uint64_t{fieldNumber} << 3) + varintSize(value);
    }
    static constexpr std::size_t lengthDelimitedFieldSize(std::uint32_t fieldNumber,
                                                          std::size_t length) {
        return varintSize(std::uint64_t{fieldNumber} << 3) + varintSize(length) + length;
    }

    Bytes toBytes() const;
    // Hands over the bytes without copying them; the writer is empty afterwards.
    Bytes takeBytes();

private:
    enum WireType : std::uint8_t { varintType = 0, lengthDelimitedType = 2 };

    void writeTag(std::uint32_t fieldNumber, WireType wireType);
    void writeRawVarint(std::uint64_t value);
    void writeLengthDelimited(std::uint32_t fieldNumber, const std::uint8_t* data,
                              std::size_t size);
    // Room for `count` more bytes at the end of what was written.
    std::uint8_t* tail(std::size_t count);

    // Appending goes through a raw cursor: `buffer_` is allocated storage, of which the first
    // `size_` bytes are written.
    Bytes buffer_;
    std::size_t size_ = 0;
};

}  // namespace lirma
