// The bounds-checked reader every table and descriptor reads through: reads at the edges of the
// span, reads that start inside a byte, and the sticky error state.
#include "slx/core/BitReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// BITS, SKIP, SEEK and SUB take their amount from the step's n; the fixed-width reads ignore it,
// so their rows put 0 there.
enum Op { BITS, UINT8, UINT16, UINT24, UINT32, SKIP, SEEK, SUB };

struct Step {
    Op op;
    unsigned n;        // bits, bytes or offset
    unsigned value;    // what the read gives (the sub-reader's size for SUB)
    bool error;        // the error state afterwards
    // Whole bytes still untouched: 4 bits read from a two-byte span leave 1, as the half-read byte
    // no longer counts. The rows expect 0 once the error is set.
    unsigned remaining;
};

struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    std::vector<Step> steps;
};

unsigned run(BitReader& reader, const Step& step) {
    switch (step.op) {
        case BITS: return reader.getBits(step.n);
        case UINT8: return reader.getUInt8();
        case UINT16: return reader.getUInt16();
        case UINT24: return reader.getUInt24();
        case UINT32: return reader.getUInt32();
        // A skip or seek yields no value, so its step must expect 0.
        case SKIP: reader.skip(step.n); return 0;
        case SEEK: reader.seek(step.n); return 0;
        case SUB: {
            BitReader sub = reader.getReaderWithLength(step.n);
            // One number carries both size and error. With one byte left, a SUB of 2 expects 1001:
            // a sub-reader cut to size 1, with its error set. From inside a byte it is 1000, an
            // empty one in error.
            return sub.size() + (sub.error() ? 1000u : 0u);
        }
    }
    return 0;
}

TEST(BitReaderTest, ReadsAtTheEdgesOfTheSpan) {
    // The steps of a case run on one reader, so each starts where the last one stopped. With 0xAB
    // 0xCD, 4 bits give 0xA, the next byte joins the low half of 0xAB to the high half of 0xCD as
    // 0xBC, and 0xD is left. The zero-bit reads show that the error sticks: alone on an empty span
    // such a read is fine, after a failed read it still reports the error.
    const Case cases[] = {
        {"a read from inside the last byte past its end", {0xAB}, {{BITS, 4, 0xA, false, 0}, {BITS, 8, 0, true, 0}, {BITS, 1, 0, true, 0}}},
        {"the last byte read in two halves", {0xAB}, {{BITS, 4, 0xA, false, 0}, {BITS, 4, 0xB, false, 0}, {BITS, 1, 0, true, 0}}},
        {"a byte across a byte boundary", {0xAB, 0xCD}, {{BITS, 4, 0xA, false, 1}, {UINT8, 0, 0xBC, false, 0}, {BITS, 4, 0xD, false, 0}, {UINT8, 0, 0, true, 0}}},
        {"twelve bits, then five of the four left", {0xAB, 0xCD}, {{BITS, 12, 0xABC, false, 0}, {BITS, 5, 0, true, 0}}},
        {"a 16-bit field with one byte left", {0x12, 0x34, 0x56}, {{UINT16, 0, 0x1234, false, 1}, {UINT16, 0, 0, true, 0}, {UINT8, 0, 0, true, 0}}},
        {"a 16-bit field from inside a byte", {0xF1, 0x23}, {{BITS, 4, 0xF, false, 1}, {UINT16, 0, 0, true, 0}}},
        {"an empty span", {}, {{UINT8, 0, 0, true, 0}, {BITS, 0, 0, true, 0}}},
        {"nothing read from an empty span", {}, {{BITS, 0, 0, false, 0}}},
        {"24 and 32 bits exactly", {0xFF, 0xFE, 0xFD, 1, 2, 3, 4}, {{UINT24, 0, 0xFFFEFD, false, 4}, {UINT32, 0, 0x01020304, false, 0}, {BITS, 1, 0, true, 0}}},
        {"32 bits from inside a byte", {0x0F, 0xFF, 0xFF, 0xFF, 0xF0}, {{BITS, 4, 0, false, 4}, {UINT32, 0, 0xFFFFFFFF, false, 0}, {BITS, 4, 0, false, 0}}},
        {"32 bits with 31 left", {0x0F, 0xFF, 0xFF, 0xFF}, {{BITS, 1, 0, false, 3}, {UINT32, 0, 0, true, 0}}},
        {"more than 32 bits at once", {1, 2, 3, 4, 5}, {{BITS, 33, 0, true, 0}}},
        {"a skip to the very end, then one more", {1, 2}, {{SKIP, 2, 0, false, 0}, {SKIP, 0, 0, false, 0}, {SKIP, 1, 0, true, 0}}},
        {"a skip from inside a byte", {1, 2}, {{BITS, 3, 0, false, 1}, {SKIP, 1, 0, true, 0}}},
        {"a skip past the end", {1, 2, 3}, {{SKIP, 4, 0, true, 0}, {UINT8, 0, 0, true, 0}}},
        {"a seek to the end and past it", {1, 2, 3}, {{SEEK, 3, 0, false, 0}, {SEEK, 1, 0, false, 2}, {UINT8, 0, 2, false, 1}, {SEEK, 4, 0, true, 0}}},
        {"a seek clears a half-read byte", {0xAB, 0xCD}, {{BITS, 4, 0xA, false, 1}, {SEEK, 1, 0, false, 1}, {UINT8, 0, 0xCD, false, 0}}},
        {"a sub-reader that fits, then one that does not", {1, 2, 3}, {{SUB, 2, 2, false, 1}, {SUB, 2, 1001, true, 0}}},
        {"a sub-reader from inside a byte", {1, 2, 3}, {{BITS, 1, 0, false, 2}, {SUB, 1, 1000, true, 0}}},
    };
    for (const Case& c : cases) {
        // data() of an empty vector may or may not be null, so null is passed outright to fix
        // which case is tested.
        BitReader reader(c.bytes.empty() ? nullptr : c.bytes.data(), static_cast<unsigned>(c.bytes.size()));
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            std::string where = std::string(c.what) + ", step " + std::to_string(i + 1);
            // The read has to come first, because the checks after it look at the state it leaves
            // behind.
            EXPECT_EQ(step.value, run(reader, step)) << where;
            EXPECT_EQ(step.error, reader.error()) << where;
            EXPECT_EQ(step.remaining, reader.remaining()) << where;
            // Holds after failed steps too: a skip or seek past the end must not leave the
            // position outside the span.
            EXPECT_LE(reader.position(), reader.size()) << where;
        }
    }
}

// The reads of a reader over the middle of a buffer never touch the bytes beside it.
TEST(BitReaderTest, NeverReadsBesideItsSpan) {
    // The 0xEE bytes are guards on either side of the two-byte span; a read that strays would
    // bring their bits into a result.
    const unsigned char buffer[] = {0xEE, 0x12, 0x34, 0xEE};
    BitReader reader(buffer + 1, 2);
    EXPECT_EQ(0x1u, reader.getBits(4));
    EXPECT_EQ(0x23u, reader.getUInt8());
    EXPECT_EQ(0u, reader.getBits(8));  // 0x4E would be the byte beside the span
    EXPECT_TRUE(reader.error());
    // Offset 2 is just past the span and gives 0, while offset 1 still gives the second byte
    // although the reader is already in error.
    EXPECT_EQ(0u, reader.peekUInt8(2));
    EXPECT_EQ(0x34u, reader.peekUInt8(1));
    // A reader built from nothing acts as an empty span: its first read fails and gives 0.
    BitReader empty;
    EXPECT_EQ(0u, empty.getUInt8());
    EXPECT_TRUE(empty.error());
    EXPECT_EQ(nullptr, empty.current());
}

}  // namespace
