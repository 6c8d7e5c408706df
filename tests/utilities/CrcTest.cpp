/*
 * Checks the CRC-32 routines against known check values, a captured broadcast section and an
 * independent Python implementation. The remaining cases compare the routines with each other: a
 * calculation cut in two must equal one done in a single pass, and the variant for zeroes must
 * equal a run over a real zero buffer. The start value is passed in and the result returned as the
 * plain register, with no final inversion, which is what makes chaining and the zero remainder
 * possible.
 */
#include "utilities/QuoltCrc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Does no bounds check: offset + n must not exceed bytes.size().
unsigned long crcOf(unsigned long start, const std::vector<unsigned char>& bytes, size_t offset, size_t n) {
    return Quolt_CalculateCrcValue(start, bytes.data() + offset, static_cast<unsigned>(n));
}

// std::mt19937 produces the same sequence for a given seed everywhere, so a failing case can be
// repeated. Each byte is the low 8 bits of one output.
std::vector<unsigned char> randomBytes(size_t n, unsigned seed) {
    std::mt19937 generator(seed);
    std::vector<unsigned char> bytes(n);
    for (auto& b : bytes) b = static_cast<unsigned char>(generator());
    return bytes;
}

}  // namespace

TEST(Crc, CheckValueAndEmptyInput) {
    EXPECT_TRUE(Quolt_BuildCrcTable());
    // A second build must succeed as well, so callers may ask for the table repeatedly.
    EXPECT_TRUE(Quolt_BuildCrcTable());
    const unsigned char check[] = "123456789";
    // The length 9 leaves out the terminating NUL of the array.
    EXPECT_EQ(0x0376E6E7ul, Quolt_CalculateCrcValue(0xFFFFFFFFul, check, 9));
    EXPECT_EQ(0x89A1897Ful, Quolt_CalculateCrcValue(0ul, check, 9));
    // With no input the start value comes back unchanged.
    EXPECT_EQ(0x12345678ul, Quolt_CalculateCrcValue(0x12345678ul, check, 0));
    EXPECT_EQ(0x12345678ul, Quolt_CalculateCrcValueForZeroes(0x12345678ul, 0));
}

// A PAT section of a satellite capture (transport stream 1080), copied whole with its CRC.
TEST(Crc, WholeBroadcastSectionGivesZero) {
    std::ifstream in(std::string(QUOLT_FIXTURES_DIR) + "/pat-section-tsid1080.bin", std::ios::binary);
    std::vector<unsigned char> section((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A fixture that could not be opened gives an empty vector, so this also stops the test before
    // the indexing below.
    ASSERT_EQ(60u, section.size());
    ASSERT_EQ(0x00, section[0]);
    EXPECT_EQ(0ul, crcOf(0xFFFFFFFFul, section, 0, section.size()));
    // The first byte is widened before the shift because section[56] << 24 as an int could reach
    // the sign bit. The CRC is stored most significant byte first in the last 4 of the 60 bytes.
    unsigned long carried = static_cast<unsigned long>(section[56]) << 24 | section[57] << 16 | section[58] << 8 | section[59];
    EXPECT_EQ(carried, crcOf(0xFFFFFFFFul, section, 0, 56));
    // A CRC detects every single-bit error, so the remainder can no longer be zero.
    section[10] ^= 0x01;
    EXPECT_NE(0ul, crcOf(0xFFFFFFFFul, section, 0, section.size()));
}

// The byte-wise definition is python3-crcmod's "crc-32-mpeg" with the start value given as the
// register: compare lengths around the 16- and 64-byte blocks of the table and carry-less
// paths, unaligned starts and several start values.
TEST(Crc, AgreesWithCrcmod) {
    std::vector<unsigned char> data = randomBytes(300000, 20190318);
    struct Case {
        size_t offset, length;
        unsigned long start;
    };
    // 24 lengths, 4 offsets and 3 start values give 288 cases. The furthest read ends at 3 +
    // 299990 = 299993, within the 300000 bytes.
    std::vector<Case> cases;
    const size_t lengths[] = {0,   1,   3,   4,   7,   15,  16,  17,  31,   32,   33,
                             63,  127, 128, 129, 143, 191, 192, 255, 256, 257, 1000, 4101, 299990};
    const unsigned long starts[] = {0xFFFFFFFFul, 0ul, 0x5A5AA5A5ul};
    for (size_t length : lengths)
        for (size_t offset = 0; offset < 4; ++offset)
            for (unsigned long start : starts) cases.push_back({offset, length, start});

    char folder[] = "/tmp/quolt-crc-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    std::string dataPath = std::string(folder) + "/data.bin";
    std::string casesPath = std::string(folder) + "/cases.txt";
    {
        // Both streams close at the end of this block, which flushes the files before Python opens
        // them.
        std::ofstream out(dataPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        std::ofstream list(casesPath);
        for (const Case& c : cases) list << c.offset << ' ' << c.length << ' ' << c.start << '\n';
    }
    // The script stands in single quotes for the shell, so it may itself contain only double
    // quotes. It prints one decimal CRC per case, in the order of the list.
    std::string command = "/usr/bin/python3 -c '"
                          "import sys, crcmod.predefined\n"
                          "f = crcmod.predefined.mkCrcFun(\"crc-32-mpeg\")\n"
                          "d = open(sys.argv[1], \"rb\").read()\n"
                          "for line in open(sys.argv[2]):\n"
                          "    o, n, s = map(int, line.split())\n"
                          "    print(f(d[o:o + n], s))\n"
                          "' " + dataPath + " " + casesPath;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::vector<unsigned long> expected;
    unsigned long value;
    while (fscanf(pipe, "%lu", &value) == 1) expected.push_back(value);
    int status = pclose(pipe);
    // The files are removed before the assertions on the result, since a failing ASSERT leaves the
    // test at once.
    unlink(dataPath.c_str());
    unlink(casesPath.c_str());
    rmdir(folder);
    ASSERT_EQ(0, status) << "python3-crcmod is needed (tools/setup-deps.sh installs it)";
    // Equal sizes make expected[i] valid for every case below.
    ASSERT_EQ(cases.size(), expected.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(expected[i], crcOf(c.start, data, c.offset, c.length))
            << "offset " << c.offset << " length " << c.length << " start " << c.start;
        EXPECT_EQ(expected[i], Quolt_CalculateCrcValueWithTables(c.start, data.data() + c.offset,
                                                                 static_cast<unsigned>(c.length)))
            << "tables: offset " << c.offset << " length " << c.length << " start " << c.start;
    }
}

TEST(Crc, CalculationContinuesFromAPreviousResult) {
    std::vector<unsigned char> data = randomBytes(700, 7);
    unsigned long whole = crcOf(0xFFFFFFFFul, data, 0, data.size());
    // Both ends are included: at 0 and at 700 one of the halves is empty.
    for (size_t split = 0; split <= data.size(); ++split) {
        unsigned long first = crcOf(0xFFFFFFFFul, data, 0, split);
        EXPECT_EQ(whole, crcOf(first, data, split, data.size() - split)) << split;
    }
}

TEST(Crc, ZeroesWithoutABufferMatchZeroBytes) {
    std::vector<unsigned char> zeroes(5000, 0);
    const unsigned lengths[] = {1, 2, 3, 4, 5, 7, 8, 15, 16, 17, 100, 4099, 5000};
    // The non-zero starts carry the weight here, because a register of 0 stays 0 over any number
    // of zero bytes.
    const unsigned long starts[] = {0xFFFFFFFFul, 0ul, 0xDEADBEEFul};
    for (unsigned n : lengths)
        for (unsigned long start : starts)
            EXPECT_EQ(crcOf(start, zeroes, 0, n), Quolt_CalculateCrcValueForZeroes(start, n)) << n << " " << start;
}

TEST(Crc, OnlyThe32BitsOfTheStartValueCount) {
    const unsigned char check[] = "123456789";
    // The low 32 bits of 0xAFFFFFFFF are 0xFFFFFFFF, so the result is the usual check value; the
    // extra high digit must not leak into the register.
    EXPECT_EQ(0x0376E6E7ul, Quolt_CalculateCrcValue(0xAFFFFFFFFul, check, 9));
    EXPECT_LE(Quolt_CalculateCrcValueForZeroes(0xFFFFFFFFFFul, 3), 0xFFFFFFFFul);
}
