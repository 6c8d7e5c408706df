/*
 * Checks the Huffman decoding of DVB text, where the code of a character depends on the character
 * before it. Known strings come from a sample file and go both straight to HuffmanDecoder and
 * through SIText with a registered handler. For edge cases the tests put bit strings together from
 * codes that codeOf looks up in the decoder's own tables, pack them with fromBits and decode them
 * again.
 */
#include "string_compression/HuffmanDecoder.h"
#include "string_compression/HuffmanTables.h"
#include "string_compression/SITextEncodingHandler.h"
#include "slx/core/SIText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> fromHex(const std::string& hex) {
    std::vector<unsigned char> bytes;
    // A last digit without a partner is dropped: "1F0" gives the single byte 1F.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Bits to bytes, padded with zero bits.
std::vector<unsigned char> fromBits(const std::string& bits) {
    // Rounds up to whole bytes: 9 bits take (9 + 7) / 8 = 2.
    std::vector<unsigned char> bytes((bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits.size(); ++i) {
        // The first bit is the top bit of its byte, so bit 9 sets 0x40 in byte 1.
        if (bits[i] == '1') bytes[i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
    }
    return bytes;
}

// The code of a character in a context, read back from the node arrays (depth first).
bool findCode(const unsigned char* table, unsigned offset, unsigned node, unsigned char character, std::string& path) {
    for (unsigned bit = 0; bit < 2; ++bit) {
        // A node is two bytes, one per bit value. A byte from 0x80 up is a leaf holding the
        // character in its low 7 bits ('A' is 0xC1, the stop code 0x80); a lower one is the number
        // of the next node, counted from the start of this tree.
        unsigned char next = table[offset + node * 2 + bit];
        path.push_back(bit ? '1' : '0');
        if (next >= 0x80) {
            if (next - 0x80 == character) return true;
        } else if (findCode(table, offset, next, character, path)) {
            return true;
        }
        // Taken back on a dead end, so that on success the path holds exactly the bits from the
        // root to the leaf.
        path.pop_back();
    }
    return false;
}

std::string codeOf(unsigned tableId, unsigned char context, unsigned char character) {
    unsigned size = 0;
    const unsigned char* table = HuffmanDecoder::table(tableId, size);
    // The table opens with a big-endian 16-bit offset per context, which leads to the tree used
    // after that character. Context 0 is the start of a text.
    unsigned offset = (table[context * 2] << 8) | table[context * 2 + 1];
    std::string path;
    EXPECT_TRUE(findCode(table, offset, 0, character, path)) << int(context) << " " << int(character);
    return path;
}

// Top bit first, the order in which the decoder reads a raw byte: 'A' gives 01000001.
std::string rawBits(unsigned char byte) {
    std::string s;
    for (int i = 7; i >= 0; --i) s.push_back((byte >> i) & 1 ? '1' : '0');
    return s;
}

}  // namespace

TEST(HuffmanDecoder, TablesHaveThePublishedLayout) {
    unsigned size = 0;
    const unsigned char* t1 = HuffmanDecoder::table(1, size);
    EXPECT_EQ(4054u, size);
    // 128 contexts of 2 bytes put the first tree at 256. The next one starts at 352, so the tree
    // for context 0 has 96 / 2 = 48 nodes.
    EXPECT_EQ(256u, (t1[0] << 8) | t1[1]);
    EXPECT_EQ(352u, (t1[2] << 8) | t1[3]);
    const unsigned char* t2 = HuffmanDecoder::table(2, size);
    EXPECT_EQ(6320u, size);
    EXPECT_EQ(256u, (t2[0] << 8) | t2[1]);
    EXPECT_EQ(352u, (t2[2] << 8) | t2[3]);
    EXPECT_EQ(nullptr, HuffmanDecoder::table(3, size));
}

TEST(HuffmanDecoder, TableNamesAndBitAccess) {
    EXPECT_STREQ("invalid", HuffmanDecoder::tableIDString(0));
    EXPECT_STREQ("table 1", HuffmanDecoder::tableIDString(1));
    EXPECT_STREQ("table 2", HuffmanDecoder::tableIDString(2));
    EXPECT_STREQ("(unknown)", HuffmanDecoder::tableIDString(7));
    const unsigned char data[] = {0x81, 0xFF};
    EXPECT_TRUE(HuffmanDecoder::getBit(data, 0));
    EXPECT_FALSE(HuffmanDecoder::getBit(data, 1));
    EXPECT_TRUE(HuffmanDecoder::getBit(data, 7));
    unsigned char byte = 0;
    // The size is given in bits. Eight bits from position 4 join the low half of 0x81 and the high
    // half of 0xFF to 0x1F; from position 9 they would need 17 bits.
    EXPECT_TRUE(HuffmanDecoder::getOctet(data, 16, 4, byte));
    EXPECT_EQ(0x1F, byte);
    EXPECT_TRUE(HuffmanDecoder::getOctet(data, 16, 8, byte));
    EXPECT_FALSE(HuffmanDecoder::getOctet(data, 16, 9, byte));
}

// Every string of the sample file: real broadcast titles and descriptions (with and without a
// stop code) and strings made with the reference encoder.
TEST(HuffmanDecoder, DecodesTheSampleStrings) {
    std::ifstream file(std::string(QUOLT_FIXTURES_DIR) + "/si-huffman-samples.txt");
    ASSERT_TRUE(file.good());
    std::string line;
    unsigned samples = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string hex, table, text, origin;
        std::getline(fields, hex, '\t');
        std::getline(fields, table, '\t');
        std::getline(fields, text, '\t');
        std::getline(fields, origin, '\t');
        std::vector<unsigned char> field = fromHex(hex);
        // The field starts with 0x1F and the table number; the compressed bits begin at the third
        // byte, hence the + 2 and - 2 below.
        ASSERT_GE(field.size(), 2u);
        ASSERT_EQ(0x1F, field[0]);
        ASSERT_EQ(std::stoul(table), field[1]);
        quolt::String out;
        bool ok = HuffmanDecoder::decode(field.data() + 2, static_cast<unsigned>(field.size() - 2), field[1], out);
        EXPECT_EQ(text, std::string(out.charArray(), out.length())) << hex;
        // The result tells whether a stop code was reached, not whether the text is usable:
        // samples without one still give their full text and answer false.
        EXPECT_EQ(origin != "broadcast-no-stop", ok) << hex;
        // The same field through the DVB text decoding with the handler registered.
        SITextEncodingHandler handler;
        // The handler lives for one pass of the loop, so the previous one must be registered again
        // before the pass ends. An ASSERT in between would return early and leave a dangling
        // pointer behind.
        AnySITextEncodingHandler* previous = SIText::registerEncodingHandler(&handler);
        SIText sitext(field.data(), static_cast<unsigned>(field.size()));
        EXPECT_EQ(text, sitext.utf8LongName().charArray());
        SIText::registerEncodingHandler(previous);
        ++samples;
    }
    // Guards against a loop that passes because it read too few lines.
    EXPECT_EQ(16u, samples);
}

TEST(HuffmanDecoder, EmptyInputIsAnEmptyTextAndSuccess) {
    const unsigned char none[1] = {0};
    // Starts out filled, to show that success with no input clears the old text.
    quolt::String out("old");
    EXPECT_TRUE(HuffmanDecoder::decode(none, 0, 1, out));
    EXPECT_TRUE(out.empty());
}

TEST(HuffmanDecoder, RefusesNullDataAndUnknownTables) {
    const unsigned char data[] = {0x00};
    // A refused call leaves the output alone, unlike a decoding that fails midway and hands over
    // what it has.
    quolt::String out("kept");
    EXPECT_FALSE(HuffmanDecoder::decode(nullptr, 1, 1, out));
    EXPECT_FALSE(HuffmanDecoder::decode(data, 1, 3, out));
    EXPECT_FALSE(HuffmanDecoder::decode(data, 1, 0, out));
    EXPECT_EQ("kept", out);
}

// The first bytes of a broadcast title: the characters whose codes are whole, and a failure
// because the bits run out before a stop code.
TEST(HuffmanDecoder, InputEndingInsideACodeGivesTheTextSoFar) {
    const unsigned char field[] = {0x05, 0x0B, 0xFE, 0x86, 0x4D, 0x99, 0xED, 0x08};  // "The Country Channel"
    quolt::String out;
    // Three of the eight bytes are given. They must yield at least "The" and less than the full 19
    // characters, and the result must be a prefix of the title.
    EXPECT_FALSE(HuffmanDecoder::decode(field, 3, 1, out));
    std::string text(out.charArray(), out.length());
    EXPECT_GE(text.size(), 3u);
    EXPECT_LT(text.size(), 19u);
    EXPECT_EQ(0, std::string("The Country Channel").compare(0, text.size(), text)) << text;
}

// After an escape the raw bytes C3 A9 (é) and then 'A' are taken; decoding goes on in the
// context of 'A'.
TEST(HuffmanDecoder, EscapedUtf8ThenBackToTheTreeOfTheLastByte) {
    // A raw byte with its top bit set is followed by another raw byte; 'A' is below 0x80, so it
    // ends the escape and picks the tree for 'n'. The stop code is then looked up after 'n'.
    std::string bits = codeOf(2, 0, 0x1B) + rawBits(0xC3) + rawBits(0xA9) + rawBits('A') + codeOf(2, 'A', 'n') +
                       codeOf(2, 'n', 0);
    while (bits.size() % 8 != 0) bits.push_back('0');
    std::vector<unsigned char> data = fromBits(bits);
    quolt::String out;
    EXPECT_TRUE(HuffmanDecoder::decode(data.data(), static_cast<unsigned>(data.size()), 2, out));
    // The literal is split because "\xA9A" would be read as one longer hex escape.
    EXPECT_EQ("\xC3\xA9" "An", out);
}

// A failure inside a UTF-8 sequence cuts the text back to whole characters.
TEST(HuffmanDecoder, FailureInsideAnEscapedSequenceKeepsWholeCharacters) {
    // At most 7 padding bits follow C3, too few for another raw byte, so decoding fails there and
    // the lone C3 is removed.
    std::string bits = codeOf(1, 0, 'A') + codeOf(1, 'A', 0x1B) + rawBits(0xC3);
    while (bits.size() % 8 != 0) bits.push_back('0');
    std::vector<unsigned char> data = fromBits(bits);
    quolt::String out;
    EXPECT_FALSE(HuffmanDecoder::decode(data.data(), static_cast<unsigned>(data.size()), 1, out));
    EXPECT_EQ("A", out);
}

TEST(SITextEncodingHandler, OnlyTypesOneAndTwoDecode) {
    SITextEncodingHandler handler;
    const unsigned char data[] = {0x05, 0x0B, 0xFE, 0x86, 0x4D, 0x99, 0xED, 0x08};
    quolt::String out;
    EXPECT_TRUE(handler.decode(1, data, sizeof data, out));
    EXPECT_EQ("The Country Channel", out);
    // Unlike HuffmanDecoder::decode, a refusal here empties the output, which still held the title
    // from the call before.
    EXPECT_FALSE(handler.decode(3, data, sizeof data, out));
    EXPECT_TRUE(out.empty());
}
