/*
 * Checks the exact bytes a protobuf writer puts out, comparing them as hex with written-out
 * expectations. A table gives each case its own fresh writer, so no output carries over from one
 * case to the next. Two smaller tests cover the value toBytes() hands back and the static size
 * functions. Those sizes must equal the real output length, because beginMessage takes the body's
 * length before the body is written.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/bytes.h"
#include "core/transaction/protobuf_utils.h"

using namespace lirma;

namespace {

std::string hexOf(std::string_view text) { return toHex(toBytes(text)); }

}  // namespace

TEST(ProtobufWriter, EncodesEachFieldKind) {
    const Bytes twoHundred(200, 0xAB);
    struct Case {
        const char* what;
        std::function<void(ProtobufWriter&)> write;
        std::string hex;
    };
    // A field starts with the tag (number << 3) | wire type, itself a varint: field 4 as a varint
    // gives 0x20, field 16 as a string gives 130, so 82 01. Varints carry seven bits a byte,
    // lowest first: 300 is 0x2c with the top bit set, then 2, so ac 02.
    const Case cases[] = {
        {"varint 1", [](auto& w) { w.writeVarint(1, 1); }, "0801"},
        {"two-byte varint", [](auto& w) { w.writeVarint(4, 300); }, "20ac02"},
        {"zero is written", [](auto& w) { w.writeVarint(3, 0); }, "1800"},
        {"127 fits one byte", [](auto& w) { w.writeVarint(1, 127); }, "087f"},
        {"128 needs two", [](auto& w) { w.writeVarint(1, 128); }, "088001"},
        {"largest value", [](auto& w) { w.writeVarint(1, 0x7FFFFFFFFFFFFFFFULL); },
         "08ffffffffffffffff7f"},
        {"empty string is written", [](auto& w) { w.writeString(1, ""); }, "0a00"},
        {"chain id", [](auto& w) { w.writeString(3, "lirma-mainnet"); },
         "1a0d" + hexOf("lirma-mainnet")},
        {"UTF-8 length in bytes", [](auto& w) { w.writeString(1, "\xC3\xA9"); }, "0a02c3a9"},
        {"200 bytes", [&](auto& w) { w.writeBytes(2, twoHundred); }, "12c801" + toHex(twoHundred)},
        {"empty bytes are written", [](auto& w) { w.writeBytes(5, Bytes{}); }, "2a00"},
        {"message is bytes",
         [](auto& w) {
             w.writeMessage(3, Bytes{0x08, 0x01});
         },
         "1a020801"},
        {"field 16 takes a two-byte tag", [](auto& w) { w.writeString(16, "a"); }, "82010161"},
        {"field 16 varint", [](auto& w) { w.writeVarint(16, 2); }, "800102"},
        {"opened message holds the next writes",
         [](auto& w) {
             // This puts out only the tag and the length 2; the writes that follow are the body,
             // so their total must be exactly that length.
             w.beginMessage(3, 2);
             w.writeVarint(1, 1);
         },
         "1a020801"},
        {"caller's order and repeats are kept",
         [](auto& w) {
             w.writeVarint(2, 1);
             w.writeVarint(1, 2);
             w.writeVarint(2, 3);
         },
         "100108021003"},
    };
    for (const Case& c : cases) {
        ProtobufWriter writer;
        c.write(writer);
        EXPECT_EQ(toHex(writer.toBytes()), c.hex) << c.what;
    }
}

TEST(ProtobufWriter, ToBytesReturnsACopyOfWhatWasWritten) {
    ProtobufWriter writer;
    EXPECT_TRUE(writer.toBytes().empty());
    writer.writeVarint(1, 1);
    Bytes first = writer.toBytes();
    // Changing the returned bytes must not leak into the writer, which goes on after 0801.
    first.push_back(0xFF);
    writer.writeVarint(2, 2);
    EXPECT_EQ(toHex(writer.toBytes()), "08011002");
}

TEST(ProtobufWriter, SizesMatchWhatIsWritten) {
    // Tags grow at field 16 and again at 2048: 2047 << 3 | 2 is 16378 and fits two bytes, while
    // 2048 << 3 is 16384 and needs three.
    for (std::uint32_t field : {1u, 15u, 16u, 2047u, 2048u}) {
        for (std::uint64_t value : {0ULL, 127ULL, 128ULL, 300ULL, 0x7FFFFFFFFFFFFFFFULL}) {
            ProtobufWriter varint;
            varint.writeVarint(field, value);
            EXPECT_EQ(ProtobufWriter::varintFieldSize(field, value), varint.toBytes().size());
            // The lengths come out as 0, 127, 128, 300 and 807, on both sides of the step to a
            // two-byte length prefix.
            const Bytes bytes(static_cast<std::size_t>(value % 1000), 0x01);
            ProtobufWriter delimited;
            delimited.writeBytes(field, bytes);
            EXPECT_EQ(ProtobufWriter::lengthDelimitedFieldSize(field, bytes.size()),
                      delimited.toBytes().size());
        }
    }
}
