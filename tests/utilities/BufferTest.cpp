#include "utilities/GrowableBuffer.h"
#include "utilities/MemoryBufferSink.h"
#include "utilities/MemoryBufferSource.h"
#include "utilities/StreamBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string bytesOf(const AnyDataBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.buffer()), b.size());
}

TEST(GrowableBuffer, CapacitiesRunSixteenThirtyTwoAndOnByDoubling) {
    struct Case {
        unsigned held;    // bytes appended first
        unsigned added;   // then this many
        unsigned capacity;
    } cases[] = {
        {0, 1, 16}, {0, 16, 16}, {0, 17, 32}, {16, 1, 32}, {0, 33, 64}, {0, 100, 128}, {15, 1, 16}, {32, 200, 256},
    };
    for (const Case& c : cases) {
        GrowableBuffer b;
        std::string expected;
        if (c.held > 0) {
            std::string first(c.held, 'a');
            ASSERT_TRUE(b.append(first.data(), c.held));
            expected += first;
        }
        std::string more(c.added, 'b');
        ASSERT_TRUE(b.append(more.data(), c.added));
        expected += more;
        EXPECT_EQ(c.capacity, b.capacity()) << c.held << " + " << c.added;
        EXPECT_EQ(expected, bytesOf(b));
    }
}

TEST(GrowableBuffer, ReserveDoublesFromTheCapacityReached) {
    GrowableBuffer b;
    EXPECT_TRUE(b.reserve(0));
    EXPECT_EQ(0u, b.capacity());
    EXPECT_TRUE(b.reserve(40));
    EXPECT_EQ(64u, b.capacity());
    EXPECT_TRUE(b.reserve(64));
    EXPECT_EQ(64u, b.capacity());
    EXPECT_TRUE(b.reserve(65));
    EXPECT_EQ(128u, b.capacity());
    EXPECT_EQ(0u, b.size());
}

TEST(GrowableBuffer, NullOrEmptyAppendsAreRefusedAndChangeNothing) {
    GrowableBuffer b;
    EXPECT_FALSE(b.append(nullptr, 5));
    EXPECT_FALSE(b.append("x", 0));
    EXPECT_EQ(0u, b.capacity());
    EXPECT_EQ(nullptr, b.buffer());
    ASSERT_TRUE(b.append("abc", 3));
    EXPECT_FALSE(b.append(nullptr, 1));
    EXPECT_EQ("abc", bytesOf(b));
}

TEST(GrowableBuffer, StealHandsOverTheArrayAndTheNextAppendStartsAgain) {
    GrowableBuffer b;
    ASSERT_TRUE(b.append("hello, world!!!!!", 17));
    char* array = nullptr;
    unsigned length = 0;
    b.stealBuffer(&array, &length);
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(17u, length);
    EXPECT_EQ("hello, world!!!!!", std::string(array, length));
    delete[] array;
    EXPECT_EQ(0u, b.size());
    EXPECT_EQ(0u, b.capacity());
    EXPECT_EQ(nullptr, b.buffer());
    ASSERT_TRUE(b.append("z", 1));
    EXPECT_EQ(16u, b.capacity());

    b.clear();
    EXPECT_EQ(0u, b.size());
    EXPECT_EQ(0u, b.capacity());
    b.stealBuffer(&array, &length);
    EXPECT_EQ(nullptr, array);
    EXPECT_EQ(0u, length);
}

TEST(MemoryBufferSink, AppendsToItsTargetAndTakesNothingWithoutOne) {
    GrowableBuffer target;
    MemoryBufferSink sink(&target);
    AnyDataSink& s = sink;
    s.writeStart(200, true);
    EXPECT_EQ(5u, s.write("HTTP/", 5));
    EXPECT_EQ(3u, s.write("1.1", 3));
    EXPECT_EQ(0u, s.write("x", 0));
    EXPECT_EQ(0u, s.write(nullptr, 4));
    EXPECT_EQ("HTTP/1.1", bytesOf(target));

    MemoryBufferSink nowhere(nullptr);
    EXPECT_EQ(0u, nowhere.write("abc", 3));
}

TEST(MemoryBufferSource, ReadsSkipsAndStopsAtTheEnd) {
    const char bytes[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    MemoryBufferSource source(bytes, 10);
    char out[10] = {};
    EXPECT_EQ(4u, source.read(out, 4));
    EXPECT_EQ("0123", std::string(out, 4));
    EXPECT_EQ(6u, source.size());
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(bytes + 4), source.buffer());
    EXPECT_EQ(6u, source.read(nullptr, 100));
    EXPECT_EQ(0u, source.size());
    EXPECT_EQ(0u, source.read(out, 1));

    MemoryBufferSource nothing(nullptr, 10);
    EXPECT_EQ(0u, nothing.size());
    EXPECT_EQ(0u, nothing.read(out, 10));
    EXPECT_EQ(nullptr, nothing.buffer());

    source.use(bytes + 8, 2);
    EXPECT_EQ(2u, source.read(out, 5));
    EXPECT_EQ("89", std::string(out, 2));
}

TEST(MemoryBufferSource, ReadsTheCurrentBytesOfADataBufferAndIsOneItself) {
    GrowableBuffer data;
    ASSERT_TRUE(data.append("section", 7));
    MemoryBufferSource source(data);
    EXPECT_EQ(7u, source.size());
    char out[3];
    ASSERT_EQ(3u, source.read(out, 3));
    // As a data buffer, the source shows the bytes not yet read.
    const AnyDataBuffer& view = source;
    EXPECT_EQ("tion", bytesOf(view));
    // A source over a source takes what is left at that moment.
    MemoryBufferSource second(view);
    EXPECT_EQ(4u, second.size());
    EXPECT_EQ(7u, source.use(data));
    EXPECT_EQ(7u, source.size());
}

// A consumer that keeps what it is given, and refuses when told to.
class RecordingConsumer : public AnyStreamBufferConsumer {
public:
    bool consume(const unsigned char* bytes, unsigned long n) override {
        ++calls;
        if (refuse) return false;
        received.push_back(std::string(reinterpret_cast<const char*>(bytes), n));
        return true;
    }
    std::vector<std::string> received;
    int calls = 0;
    bool refuse = false;
};

const unsigned char* u(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

std::string held(const StreamBuffer& b) { return std::string(reinterpret_cast<const char*>(b.data()), b.used()); }

class StreamBufferTest : public ::testing::Test {
protected:
    // A buffer of capacity 10 holding "ABCDEF", with the mark after "ABCD" when marked.
    void prepare(bool marked) {
        ASSERT_TRUE(buffer.initialise(10, consumer));
        ASSERT_TRUE(buffer.append(u("ABCD"), 4));
        if (marked) buffer.delimit();
        ASSERT_TRUE(buffer.append(u("EF"), 2));
    }
    RecordingConsumer consumer;
    StreamBuffer buffer;
};

TEST_F(StreamBufferTest, OnlyWholeRecordsUpToTheMarkAreHandedOver) {
    prepare(true);
    EXPECT_EQ(4ul, buffer.mark());
    EXPECT_TRUE(buffer.append(u("123456"), 6));
    EXPECT_EQ(std::vector<std::string>{"ABCD"}, consumer.received);
    EXPECT_EQ(8ul, buffer.used());
    EXPECT_EQ(0ul, buffer.mark());
    EXPECT_EQ("EF123456", held(buffer));
}

TEST_F(StreamBufferTest, WithoutAMarkEverythingHeldIsHandedOver) {
    prepare(false);
    EXPECT_TRUE(buffer.append(u("123456"), 6));
    EXPECT_EQ(std::vector<std::string>{"ABCDEF"}, consumer.received);
    EXPECT_EQ("123456", held(buffer));
}

TEST_F(StreamBufferTest, ARefusalChangesNothing) {
    prepare(true);
    consumer.refuse = true;
    EXPECT_FALSE(buffer.append(u("123456"), 6));
    EXPECT_EQ(1, consumer.calls);
    EXPECT_EQ("ABCDEF", held(buffer));
    EXPECT_EQ(4ul, buffer.mark());
    EXPECT_FALSE(buffer.flush());
    EXPECT_EQ("ABCDEF", held(buffer));

    consumer.refuse = false;
    EXPECT_TRUE(buffer.flush());
    EXPECT_EQ(std::vector<std::string>{"ABCDEF"}, consumer.received);
    EXPECT_EQ(0ul, buffer.used());
    EXPECT_EQ(0ul, buffer.mark());
}

TEST_F(StreamBufferTest, ARecordLongerThanTheBufferIsNeverStored) {
    ASSERT_TRUE(buffer.initialise(10, consumer));
    EXPECT_FALSE(buffer.append(u("123456789012"), 12));
    EXPECT_EQ(0, consumer.calls);
    EXPECT_EQ(0ul, buffer.used());

    // With bytes held, they are handed over first; the oversized record is then dropped.
    ASSERT_TRUE(buffer.append(u("ABC"), 3));
    EXPECT_FALSE(buffer.append(u("123456789012"), 12));
    EXPECT_EQ(std::vector<std::string>{"ABC"}, consumer.received);
    EXPECT_EQ(0ul, buffer.used());

    // An unfinished record that leaves too little room: the whole records go, the new bytes
    // are not stored, the unfinished record stays at the front.
    ASSERT_TRUE(buffer.append(u("ab"), 2));
    buffer.delimit();
    ASSERT_TRUE(buffer.append(u("cdefgh"), 6));
    EXPECT_FALSE(buffer.append(u("ijklm"), 5));
    EXPECT_EQ("ab", consumer.received.back());
    EXPECT_EQ("cdefgh", held(buffer));
}

TEST_F(StreamBufferTest, FillingExactlyNeedsNoHandover) {
    ASSERT_TRUE(buffer.initialise(10, consumer));
    EXPECT_TRUE(buffer.append(u("0123456789"), 10));
    EXPECT_EQ(0, consumer.calls);
    EXPECT_TRUE(buffer.append(u("X"), 1));
    EXPECT_EQ(std::vector<std::string>{"0123456789"}, consumer.received);
    EXPECT_EQ("X", held(buffer));
    EXPECT_TRUE(buffer.flush());
    EXPECT_EQ("X", consumer.received.back());
    EXPECT_TRUE(buffer.flush());  // nothing held: true without a call
    EXPECT_EQ(2, consumer.calls);
}

TEST_F(StreamBufferTest, WithoutAConsumerNothingCanBeHandedOver) {
    StreamBuffer idle;
    EXPECT_FALSE(idle.append(u("A"), 1));
    EXPECT_TRUE(idle.flush());
    EXPECT_FALSE(idle.consume(u("A"), 1));

    ASSERT_TRUE(buffer.initialise(4, consumer));
    EXPECT_TRUE(buffer.consume(u("direct"), 6));
    EXPECT_EQ(std::vector<std::string>{"direct"}, consumer.received);
    EXPECT_EQ(0ul, buffer.used());
}

}  // namespace
