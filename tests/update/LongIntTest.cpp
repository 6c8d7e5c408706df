// The big integers under the RSA check: byte conversions at their limits, products and
// remainders, and mon_pow beside python's pow on the same numbers.
#include "UpdateTestSupport.h"
#include "update/LongInt.h"

namespace longinttest {

using namespace updatetest;

// Turns a big integer into hex through its big-endian bytes. The value has no leading zero bytes,
// so 0x0102 reads "0102" and zero reads as no digits at all.
std::string hexOf(const long_int& value) {
    unsigned char bytes[long_int::MAX_BYTES];
    int length = value.to_bytes(bytes, sizeof bytes);
    // to_bytes answers a negative length when the value does not fit. Cast to size_t that would
    // become a huge count, so it is taken as 0.
    return updatetest::hexOf(bytes, length < 0 ? 0 : static_cast<size_t>(length));
}

TEST(LongInt, BytesAtTheirLimits) {
    long_int zero;
    unsigned char out[8];
    EXPECT_EQ(0, zero.to_bytes(out, sizeof out));
    // One byte more than a long_int holds. The bytes are nonzero, so the length cannot be cut down
    // by dropping leading zeros.
    Bytes big(long_int::MAX_BYTES + 1, 0x01);
    long_int value(7u);
    EXPECT_FALSE(value.from_bytes(big.data(), static_cast<unsigned>(big.size())));
    EXPECT_TRUE(value.from_bytes(big.data(), long_int::MAX_BYTES));
    // The value now fills MAX_BYTES with a nonzero top byte, far more than the 8 bytes of out.
    EXPECT_EQ(-1, value.to_bytes(out, sizeof out));
    EXPECT_TRUE(value.from_bytes(nullptr, 0));
    EXPECT_TRUE(value.is_zero());
    // Four bytes go in but the value is 0x0102, so a buffer of exactly two bytes is enough.
    const unsigned char leading[] = {0, 0, 1, 2};
    ASSERT_TRUE(value.from_bytes(leading, 4));
    EXPECT_EQ(2, value.to_bytes(out, 2));
    EXPECT_EQ("0102", hexOf(value));
}

TEST(LongInt, ProductsRemaindersAndZeroModulus) {
    long_int value;
    // 2^100 is a 1 followed by 100 / 4 = 25 hex zeros, so three times it is a 3 followed by the
    // same zeros.
    value.set_to_2_to_the_power_of(100);
    value.mlt_eq(long_int(3u));
    EXPECT_EQ("30000000000000000000000000", hexOf(value));
    // 2^100 ends in the decimal digits 376, and 3 * 376 = 1128 leaves 128.
    value.mod_eq(long_int(1000u));
    EXPECT_EQ(0, long_int(128u).compare(value));  // 3 * 2^100 mod 1000 = 128
    // Division by zero is reported on stdout only, with no error returned, so the output is
    // captured around both calls. mod_eq leaves its value at 128 and mon_pow answers zero.
    testing::internal::CaptureStdout();
    value.mod_eq(long_int());
    long_int none = mon_pow(long_int(2u), long_int(3u), long_int());
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, long_int(128u).compare(value));
    EXPECT_TRUE(none.is_zero());
    EXPECT_NE(std::string::npos, printed.find("<< error: divide by zero in long_int& mod_eq(long_int&) >>"));
    EXPECT_NE(std::string::npos, printed.find("<< error: divide by zero in mon_pow() >>"));
}

TEST(LongInt, MonPowAgreesWithPython) {
    const char* modulusHex =
        "c9f1a3b2d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f91";
    const char* baseHex = "1234567890abcdef1234567890abcdef";
    auto parse = [](const char* hex) {
        Bytes bytes;
        // Reads two digits per byte, so the text needs an even number of digits: with an odd one,
        // the step of 2 would jump over the terminator.
        for (size_t i = 0; hex[i] != '\0'; i += 2) bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
        long_int value;
        value.from_bytes(bytes.data(), static_cast<unsigned>(bytes.size()));
        return value;
    };
    long_int result = mon_pow(parse(baseHex), long_int(65537u), parse(modulusHex));
    std::string command = std::string("/usr/bin/python3 -c \"print(format(pow(0x") + baseHex + ", 65537, 0x" + modulusHex +
                          "), 'x'))\" > '" + rootPath("/pow.txt") + "'";
    ASSERT_TRUE(run(command));
    Bytes printed = readBytes(rootPath("/pow.txt"));
    // Drops the newline that print adds after the number.
    std::string expected(printed.begin(), printed.end() - 1);
    // Python writes no leading zero while hexOf writes two digits per byte, so "102" has to become
    // "0102" before they are compared.
    if (expected.size() % 2 == 1) expected = "0" + expected;
    EXPECT_EQ(expected, hexOf(result));
}

}  // namespace longinttest
