/*
 * Appends protobuf fields to one growing buffer. Each write ends in the same cycle: tail() makes
 * room and returns the write position, the bytes go there, and `size_` then moves past them.
 */
#include "core/transaction/protobuf_utils.h"

#include <algorithm>
#include <cstring>

namespace lirma {

void ProtobufWriter::writeVarint(std::uint32_t fieldNumber, std::uint64_t value) {
    writeTag(fieldNumber, varintType);
    writeRawVarint(value);
}

void ProtobufWriter::writeString(std::uint32_t fieldNumber, std::string_view text) {
    writeLengthDelimited(fieldNumber, reinterpret_cast<const std::uint8_t*>(text.data()),
                         text.size());
}

void ProtobufWriter::writeBytes(std::uint32_t fieldNumber, const Bytes& bytes) {
    writeLengthDelimited(fieldNumber, bytes.data(), bytes.size());
}

void ProtobufWriter::writeMessage(std::uint32_t fieldNumber, const Bytes& message) {
    writeBytes(fieldNumber, message);
}

// The length goes out before the content, so it must equal the number of bytes written next, tags
// included.
void ProtobufWriter::beginMessage(std::uint32_t fieldNumber, std::size_t length) {
    writeTag(fieldNumber, lengthDelimitedType);
    writeRawVarint(length);
}

Bytes ProtobufWriter::toBytes() const {
    return Bytes(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(size_));
}

Bytes ProtobufWriter::takeBytes() {
    // Cuts off the spare room, which would otherwise follow the message as zero bytes.
    buffer_.resize(size_);
    size_ = 0;
    return std::move(buffer_);
}

std::uint8_t* ProtobufWriter::tail(std::size_t count) {
    // `size_` never exceeds the buffer's size, so the subtraction cannot wrap. Doubling keeps
    // repeated appends cheap; the other bound covers an empty buffer.
    if (buffer_.size() - size_ < count) {
        buffer_.resize(std::max(size_ + count, buffer_.size() * 2));
    }
    return buffer_.data() + size_;
}

void ProtobufWriter::writeTag(std::uint32_t fieldNumber, WireType wireType) {
    writeRawVarint((static_cast<std::uint64_t>(fieldNumber) << 3) | wireType);
}

void ProtobufWriter::writeRawVarint(std::uint64_t value) {
    // Ten bytes hold any 64-bit value at 7 bits each.
    std::uint8_t* out = tail(10);
    std::size_t count = 0;
    // Low groups first, with the top bit marking that more follow: 300 becomes 0xAC 0x02.
    while (value > 0x7F) {
        out[count++] = static_cast<std::uint8_t>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out[count++] = static_cast<std::uint8_t>(value);
    size_ += count;
}

void ProtobufWriter::writeLengthDelimited(std::uint32_t fieldNumber, const std::uint8_t* data,
                                          std::size_t size) {
    beginMessage(fieldNumber, size);
    // The tag and zero length are already written.
    if (size == 0) return;
    std::memcpy(tail(size), data, size);
    size_ += size;
}

}  // namespace lirma
