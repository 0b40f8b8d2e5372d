/*
 * Checks account addresses against fixture wallets, then the rules for accepting, converting and
 * regrouping them. An address is the prefix lirma, a separator, 5-bit groups and a checksum; the
 * operator form carries the same groups under another prefix. Most refused addresses are built by
 * altering one good address, or by encoding altered groups with a fresh checksum, so that each
 * reaches the rule it is meant to test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/crypto/address_service.h"
#include "core/crypto/bech32.h"
#include "core/errors.h"
#include "core/json.h"
#include "support/fixtures.h"

using namespace lirma;

namespace {

// Parses the fixture anew on each call and returns it by value. A range-for keeps that value alive
// for the loop; elsewhere callers must copy out what they need within the same statement.
Json wallets() { return Json::parse(test::readFixture("crypto/wallets.json")); }

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace

// Addresses of fixed phrases against an independent Cosmos-SDK client.
TEST(AddressService, AddressesMatchIndependentImplementation) {
    for (const Json& w : wallets()) {
        const std::string address = w["address"].get<std::string>();
        SCOPED_TRACE(address);
        EXPECT_EQ(AddressService::fromMnemonic(w["mnemonic"].get<std::string>()), address);
        EXPECT_EQ(AddressService::fromPublicKey(fromHex(w["publicKey"].get<std::string>())),
                  address);
        // Twenty bytes are 160 bits, or 32 groups of five; with six checksum characters that makes
        // 38 after the prefix and separator.
        EXPECT_EQ(address.size(), 5u + 1u + 38u);
        EXPECT_TRUE(AddressService::validate(address));

        const std::string valoper = AddressService::toValoperAddress(address);
        EXPECT_EQ(valoper, w["valoperAddress"].get<std::string>());
        EXPECT_EQ(valoper.rfind("lirmavaloper1", 0), 0u);
        // Only the prefix and the checksum computed over it differ between the two forms.
        EXPECT_EQ(Bech32::decode(valoper).data, Bech32::decode(address).data);
        EXPECT_FALSE(AddressService::validate(valoper));
    }
}

TEST(AddressService, ValidateAnswersForAnyString) {
    const std::string address = wallets()[0]["address"].get<std::string>();
    const Bytes data = Bech32::decode(address).data;
    std::string changed = address;
    // Index 10 lies behind the six characters of prefix and separator. The replacement is another
    // letter of the bech32 alphabet and is never the one already there, so the checksum is what
    // must catch it.
    changed[10] = changed[10] == 'q' ? 'p' : 'q';
    std::string swapped = address;
    // The first fixture address needs different characters at 10 and 11, or the swap would leave
    // it valid and the case would fail.
    std::swap(swapped[10], swapped[11]);
    std::string mixed = address;
    // Raises the first letter of the data part only, leaving the prefix in lower case.
    for (std::size_t i = 6; i < mixed.size(); ++i) {
        if (mixed[i] >= 'a' && mixed[i] <= 'z') {
            mixed[i] = static_cast<char>(mixed[i] - 'a' + 'A');
            break;
        }
    }
    // 33 groups hold 165 bits, which is still 20 whole bytes with 5 bits over. 31 groups give 19
    // bytes and 34 give 21, so both miss the account length.
    Bytes longer = data;
    longer.push_back(0);
    Bytes shorter(data.begin(), data.end() - 1);
    Bytes tooLong = longer;
    tooLong.push_back(0);

    struct Case {
        std::string text;
        bool valid;
        const char* why;
    };
    // Cases built with Bech32::encode have a correct checksum, so they can fail only on prefix or
    // length. The NUL is added as a counted string, since a literal would end before it, and the
    // non-ASCII pair replaces two characters to keep the length.
    const std::vector<Case> cases = {
        {address, true, "account address"},
        {Bech32::encode("lirma", longer), true, "33 groups: leftover bits are dropped"},
        {changed, false, "one character changed"},
        {swapped, false, "two characters swapped"},
        {upper(address), false, "upper case"},
        {mixed, false, "mixed case"},
        {AddressService::toValoperAddress(address), false, "validator-operator address"},
        {Bech32::encode("lirma", shorter), false, "31 groups"},
        {Bech32::encode("lirma", tooLong), false, "34 groups"},
        {Bech32::encode("cosmos", data), false, "other prefix"},
        {Bech32::encode("lirma1", data), false, "prefix followed by a 1"},
        {"", false, "empty"},
        {"lirma1", false, "prefix only"},
        {" " + address, false, "leading space"},
        {address + " ", false, "trailing space"},
        {address + std::string(1, '\0'), false, "trailing NUL"},
        {"lirma1\xc3\xa9" + address.substr(8), false, "non-ASCII"},
        {address + std::string(1 << 20, 'q'), false, "huge"},
    };
    for (const Case& c : cases) {
        // The text is cut to 60 characters because the huge case would otherwise print over a
        // million.
        EXPECT_EQ(AddressService::validate(c.text), c.valid)
            << c.why << ": " << c.text.substr(0, 60);
    }
}

TEST(AddressService, ValoperConversionKeepsDataAndRefusesMalformedInput) {
    // The human-readable part of the input is not checked; the 5-bit data is carried unchanged.
    const Bytes data{0, 1, 2, 3, 31, 30, 29};
    // Seven groups are far from an account's 32, so this also shows that the conversion checks no
    // length.
    const std::string converted = AddressService::toValoperAddress(Bech32::encode("other", data));
    const Bech32::Decoded decoded = Bech32::decode(converted);
    EXPECT_EQ(decoded.hrp, "lirmavaloper");
    EXPECT_EQ(decoded.data, data);

    const std::string address = wallets()[0]["address"].get<std::string>();
    // The added a turns the upper-case address into mixed case; upper case alone is not part of
    // this list.
    for (const std::string& bad : {std::string(), address.substr(0, address.size() - 1),
                                   address + "q", std::string("lirma1"), upper(address) + "a"}) {
        EXPECT_THROW(AddressService::toValoperAddress(bad), LirmaException) << bad;
    }
}

TEST(AddressService, ConvertBitsRegroupsAndChecksValues) {
    const Bytes payload = fromHex("8bb7aeea19ebcf2f7780d45c4aabe74c06e69656");
    const Bytes groups = AddressService::convertBits(payload, 8, 5, true);
    ASSERT_EQ(groups.size(), 32u);
    for (std::uint8_t g : groups) EXPECT_LT(g, 32);
    EXPECT_EQ(AddressService::convertBits(groups, 5, 8, false), payload);

    // Padding appends the leftover bits shifted up; without padding they are dropped unchecked.
    EXPECT_EQ(AddressService::convertBits(Bytes{0xff}, 8, 5, true), (Bytes{31, 28}));
    // The top five bits of 0xff give 31 and three ones are left. Padded to 11100 they give 28;
    // unpadded they vanish.
    EXPECT_EQ(AddressService::convertBits(Bytes{0xff}, 8, 5, false), (Bytes{31}));
    // Five bits cannot fill a byte, so the result is empty rather than an error.
    EXPECT_EQ(AddressService::convertBits(Bytes{31}, 5, 8, false), Bytes{});
    EXPECT_EQ(AddressService::convertBits(Bytes{}, 5, 8, true), Bytes{});

    struct Case {
        Bytes values;
        int from;
        const char* message;
    };
    // Each value must fit the source width: 32 needs six bits, 255 eight and 2 two. The message
    // names the offending value, not the valid 1 before it.
    for (const Case& c : {Case{{1, 32}, 5, "Invalid value: 32"},
                          Case{{255}, 5, "Invalid value: 255"}, Case{{2}, 1, "Invalid value: 2"}}) {
        try {
            AddressService::convertBits(c.values, c.from, 8, true);
            ADD_FAILURE() << "no failure for " << c.message;
        } catch (const LirmaException& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}
