// The MIPS32 stack walk over hand-made machine code and stacks: frames found from the prologues,
// the return-address register of a leaf, the ends of a walk, and the frame limit.
#include "porting/system/MipsStackWalker.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

// Feeds the stack walker a sparse map of words, so that a test decides which code and stack can be
// read. Tests lay out functions with code(), put return addresses into the slots their prologues
// name, and get the frames from walk(), innermost first. Frame sizes in the instructions and slot
// addresses must agree: a changed size moves the slots of all outer frames. Equality and PrintTo
// stand outside the unnamed namespace because std::vector and gtest find them through the
// namespace of Frame's class.
bool operator==(const MipsStackWalker::Frame& a, const MipsStackWalker::Frame& b) {
    return a.address == b.address && a.functionStart == b.functionStart;
}

void PrintTo(const MipsStackWalker::Frame& frame, std::ostream* out) {
    *out << std::hex << "{0x" << frame.address << ", start 0x" << frame.functionStart << "}";
}

namespace {

// Instruction words.
uint32_t addiuSp(int16_t n) { return 0x27BD0000u | static_cast<uint16_t>(n); }
// The cast to 16 bits keeps a negative offset's sign bits out of the opcode: -8 gives 0x23BDFFF8.
uint32_t addiSp(int16_t n) { return 0x23BD0000u | static_cast<uint16_t>(n); }
uint32_t swRa(int16_t n) { return 0xAFBF0000u | static_cast<uint16_t>(n); }
uint32_t sdRa(int16_t n) { return 0xFFBF0000u | static_cast<uint16_t>(n); }
const uint32_t kNop = 0;
const uint32_t kJal = 0x0C100000;
const uint32_t kStoreToZero = 0xAC000000;  // sw zero, 0(zero): the fault
// A branch with offset -1 counts from the next instruction, so it jumps to itself.
const uint32_t kSelfBranch = 0x1000FFFF;
const uint32_t kStack = 0x7FFF0000;

class Memory : public AnyMemoryReader {
public:
    // An address that was never set fails the read and leaves *word untouched; this is how the
    // tests mark the end of code or stack.
    bool readWord(uint32_t address, uint32_t* word) const override {
        auto it = m_words.find(address);
        if (it == m_words.end()) return false;
        *word = it->second;
        return true;
    }
    // Code words from address on.
    void code(uint32_t address, const std::vector<uint32_t>& words) {
        for (uint32_t word : words) {
            m_words[address] = word;
            address += 4;
        }
    }
    void word(uint32_t address, uint32_t value) { m_words[address] = value; }

private:
    std::map<uint32_t, uint32_t> m_words;
};

typedef MipsStackWalker::Frame Frame;

// The vector starts with max entries as the walker's buffer and is then cut to the number of
// frames it returned.
std::vector<Frame> walk(const Memory& memory, uint32_t pc, uint32_t sp, uint32_t ra, unsigned max = 50) {
    std::vector<Frame> frames(max);
    MipsStackWalker walker(memory);
    frames.resize(walker.walk(pc, sp, ra, frames.data(), max));
    return frames;
}

// A start routine, main, first and a faulting second, each with a saved return address.
class ThreeCalls : public ::testing::Test {
protected:
    void SetUp() override {
        m_memory.code(0x400018, {kNop, kSelfBranch, kNop});                                     // start
        m_memory.code(0x400100, {addiuSp(-32), swRa(28), kNop, kJal, kNop, kNop});               // main
        m_memory.code(0x400200, {addiuSp(-40), swRa(36), kNop, kJal, kNop, kNop});               // first
        m_memory.code(0x400300, {addiuSp(-24), swRa(20), kNop, kStoreToZero, kNop});             // second
        // The stack grows down, so each slot lies above the inner frames: 20, then 24 + 36 = 60,
        // then 24 + 40 + 28 = 92 bytes from kStack. A return address is the call's address plus 8,
        // past the delay slot: 0x40020C gives 0x400214.
        m_memory.word(kStack + 20, 0x400214);            // second's caller: first
        m_memory.word(kStack + 24 + 36, 0x400114);       // first's caller: main
        m_memory.word(kStack + 24 + 40 + 28, 0x400020);  // main's caller: start
    }
    Memory m_memory;
};

// The register value 0xDEADBEEF must not show up, since second saved its own return address. The
// start routine has no prologue, so its frame has start 0 and is the last.
TEST_F(ThreeCalls, EachPrologueGivesItsFunctionAndTheSavedReturnAddress) {
    std::vector<Frame> expected = {
        {0x40030C, 0x400300}, {0x400214, 0x400200}, {0x400114, 0x400100}, {0x400020, 0}};
    EXPECT_EQ(expected, walk(m_memory, 0x40030C, kStack, 0xDEADBEEF));
}

TEST_F(ThreeCalls, TheFrameLimitEndsTheWalk) {
    std::vector<Frame> frames = walk(m_memory, 0x40030C, kStack, 0, 2);
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(0x400214u, frames[1].address);
}

// The stack pointer is moved away from all three slots. The faulting function is still reported,
// because its prologue is found in the code alone.
TEST_F(ThreeCalls, AnUnreadableSaveSlotEndsTheWalk) {
    Memory memory = m_memory;
    std::vector<Frame> frames = walk(memory, 0x40030C, kStack + 0x1000, 0);
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(0x400300u, frames[0].functionStart);
}

// The leaf's 8 bytes still count when the caller's slot is sought: 8 + 36 = 44 from kStack. The
// address found there is reported with start 0 although its code cannot be read.
TEST(MipsStackWalkerTest, ALeafWithoutSavedReturnAddressUsesTheRegister) {
    Memory memory;
    memory.code(0x400200, {addiuSp(-40), swRa(36), kNop, kJal, kNop, kNop});
    memory.code(0x400500, {addiSp(-8), kNop, kStoreToZero});  // a leaf: ra stays in its register
    memory.word(kStack + 8 + 36, 0x400900);                    // unreadable code: the walk ends there
    std::vector<Frame> expected = {{0x400508, 0x400500}, {0x400214, 0x400200}, {0x400900, 0}};
    EXPECT_EQ(expected, walk(memory, 0x400508, kStack, 0x400214));
}

// The 32-bit address is read at the store's own offset, where a little-endian double word has its
// low half.
TEST(MipsStackWalkerTest, DoubleWordStoresOfTheReturnAddressCount) {
    Memory memory;
    memory.code(0x400200, {addiuSp(-48), sdRa(40), kNop, kJal, kNop, kNop});
    memory.code(0x400300, {addiuSp(-16), sdRa(8), kStoreToZero});
    memory.word(kStack + 8, 0x400214);
    memory.word(kStack + 16 + 40, 0x400AAA);
    std::vector<Frame> frames = walk(memory, 0x400308, kStack, 0);
    ASSERT_EQ(3u, frames.size());
    EXPECT_EQ((Frame{0x400214, 0x400200}), frames[1]);
}

// With a frame of 16 the caller has kNop where the save would be; with a frame of 0 it has a save
// at offset 12. Either way it is reported with start 0 and the walk stops, since the register
// belongs to the innermost function and cannot serve a caller.
TEST(MipsStackWalkerTest, ACallerWithoutSavedReturnAddressOrFrameEndsTheWalk) {
    for (uint32_t callerPrologue : {addiuSp(-16), addiuSp(0)}) {
        Memory memory;
        // The caller saves its return address only when its frame has a size.
        memory.code(0x400200, {callerPrologue, callerPrologue == addiuSp(0) ? swRa(12) : kNop, kJal, kNop, kNop});
        memory.code(0x400300, {addiuSp(-16), swRa(12), kStoreToZero});
        memory.word(kStack + 12, 0x400210);
        std::vector<Frame> expected = {{0x400308, 0x400300}, {0x400210, 0}};
        EXPECT_EQ(expected, walk(memory, 0x400308, kStack, 0)) << std::hex << callerPrologue;
    }
}

// The register points at readable code, yet it is not used when the first address itself cannot be
// read.
TEST(MipsStackWalkerTest, AProgramCounterOutsideTheCodeFindsNothing) {
    Memory memory;
    memory.code(0x400300, {addiuSp(-16), swRa(12), kStoreToZero});
    EXPECT_TRUE(walk(memory, 0x10, kStack, 0x400300).empty());
}

TEST(MipsStackWalkerTest, ADeepRecursionStopsAtFiftyFrames) {
    Memory memory;
    memory.code(0x400400, {addiuSp(-16), swRa(12), kNop, kJal, kNop, kNop, kStoreToZero});
    // The 80 saved addresses outnumber the limit of 50, so only the limit can end this walk.
    for (uint32_t frame = 0; frame < 80; ++frame) memory.word(kStack + frame * 16 + 12, 0x400414);
    std::vector<Frame> frames = walk(memory, 0x400418, kStack, 0);
    ASSERT_EQ(50u, frames.size());
    // Frame 0 is the fault at 0x400418; the others are the return point after the call at
    // 0x40040C.
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(0x400414u, frames[i].address);
}

}  // namespace
