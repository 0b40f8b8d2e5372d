#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/bytes.h"

namespace lirma::localnet {

// One top-level field of an encoded protobuf message (varint or length-delimited only).
struct ProtoField {
    std::uint32_t number = 0;
    std::uint32_t wireType = 0;
    std::uint64_t varint = 0;
    Bytes bytes;
};

// A strict decoder, as the chain reads what a wallet sends: any other wire type, a truncated
// field or an over-long varint throws.
inline std::vector<ProtoField> decodeProto(const Bytes& data) {
    std::size_t pos = 0;
    auto readVarint = [&]() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (pos >= data.size()) throw std::runtime_error("truncated varint");
            const std::uint8_t byte = data[pos++];
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return value;
        }
        throw std::runtime_error("varint too long");
    };
    std::vector<ProtoField> fields;
    while (pos < data.size()) {
        const std::uint64_t tag = readVarint();
        ProtoField field;
        field.number = static_cast<std::uint32_t>(tag >> 3);
        field.wireType = static_cast<std::uint32_t>(tag & 7);
        if (field.wireType == 0) {
            field.varint = readVarint();
        } else if (field.wireType == 2) {
            const std::uint64_t length = readVarint();
            if (length > data.size() - pos) throw std::runtime_error("truncated field");
            field.bytes.assign(data.begin() + static_cast<std::ptrdiff_t>(pos),
                               data.begin() + static_cast<std::ptrdiff_t>(pos + length));
            pos += length;
        } else {
            throw std::runtime_error("unexpected wire type");
        }
        fields.push_back(std::move(field));
    }
    return fields;
}

}  // namespace lirma::localnet
