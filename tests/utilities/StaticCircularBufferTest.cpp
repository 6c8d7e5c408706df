/*
 * Drives a ten-byte ring through writes, reads and position moves and checks the bytes, the
 * dropped count and the pair reported to the client. The ring keeps a window of the latest bytes,
 * already read ones included, and the read position moves inside it. Free space depends on unread
 * bytes alone, so a write may push read bytes out of the window. A write limit can count either
 * unread bytes or bytes from a chosen start.
 */
#include "utilities/StaticCircularBuffer.h"
#include "tests/utilities/UtilitiesTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using utilitiestest::RecordingClient;

class StaticCircularBufferTest : public testing::Test {
protected:
    StaticCircularBufferTest() : ring(memory, sizeof memory) { ring.registerClient(client); }

    bool write(const std::string& text) {
        // Preset to an unlikely value, so a test that expects 0 after a refused write shows that
        // write() really set it.
        dropped = 12345;
        return ring.write(text.data(), static_cast<unsigned>(text.size()), dropped);
    }
    std::string read(unsigned n) {
        std::string out(n, '\0');
        return ring.read(&out[0], n) ? out : std::string("<refused>");
    }

    unsigned char memory[10];
    quolt::StaticCircularBuffer ring;
    RecordingClient client;
    unsigned dropped = 0;
};

using Pair = std::pair<unsigned, unsigned>;

}  // namespace

TEST_F(StaticCircularBufferTest, ReadBytesStayForRereadingUntilOverwritten) {
    EXPECT_EQ(10u, ring.size());
    ASSERT_TRUE(write("ABCDEFGH"));
    EXPECT_EQ(0u, dropped);
    // The pair is unread bytes, then free bytes; here 8 of 10 are unread.
    EXPECT_EQ(Pair(8, 2), client.last());
    EXPECT_EQ("ABCDEFGH", read(8));
    EXPECT_EQ(Pair(0, 10), client.last());
    ASSERT_TRUE(write("123456"));  // wraps; the window is capped at the capacity
    // The window would be 8 + 6 = 14 bytes, so the 4 oldest of the 10 allowed go: "ABCD", all read
    // before.
    EXPECT_EQ(4u, dropped);
    EXPECT_EQ(Pair(6, 4), client.last());
    ASSERT_TRUE(ring.moveRead(0));
    EXPECT_EQ(Pair(10, 0), client.last());
    EXPECT_EQ("EFGH123456", read(10));
    EXPECT_EQ("<refused>", read(1));
}

TEST_F(StaticCircularBufferTest, ReadsAndWritesWrapAndAreAllOrNothing) {
    ASSERT_TRUE(write("abcdefg"));
    EXPECT_EQ("abcde", read(5));
    // Seven written less five read leaves 2 unread; nine more do not fit, and nothing is stored or
    // dropped.
    EXPECT_FALSE(write("123456789"));  // 8 free
    EXPECT_EQ(0u, dropped);
    ASSERT_TRUE(write("12345"));
    EXPECT_EQ(2u, dropped);  // the window was 7 bytes
    // Only 2 + 5 = 7 bytes are unread. read() refuses to deliver fewer than asked, while readAny()
    // below gives what there is.
    EXPECT_EQ("<refused>", read(8));
    char out[16] = {};
    EXPECT_EQ(7u, ring.readAny(out, 16));
    EXPECT_EQ("fg12345", std::string(out, 7));
    EXPECT_EQ(0u, ring.readAny(out, 16));
    EXPECT_EQ(Pair(0, 10), client.last());
}

TEST_F(StaticCircularBufferTest, MoveReadAndMoveWriteWithinTheWindow) {
    ASSERT_TRUE(write("abcdef"));
    EXPECT_EQ("abcd", read(4));  // window 6, read position 4
    EXPECT_FALSE(ring.moveRead(7));
    ASSERT_TRUE(ring.moveRead(1));
    EXPECT_EQ(Pair(5, 5), client.last());
    EXPECT_FALSE(ring.moveWrite(0));  // before the read position
    EXPECT_FALSE(ring.moveWrite(7));  // beyond the window
    // Positions count from the oldest byte in the window. Cutting at 3 with the read position at 1
    // leaves "bc" unread, hence 2 and 8.
    ASSERT_TRUE(ring.moveWrite(3));   // discards "def"
    EXPECT_EQ(Pair(2, 8), client.last());
    ASSERT_TRUE(write("XY"));
    EXPECT_EQ("bcXY", read(4));
    // The window is now "abcXY", so 5 is its end: allowed, with nothing left to read.
    ASSERT_TRUE(ring.moveRead(5));
    EXPECT_EQ(Pair(0, 10), client.last());
}

TEST_F(StaticCircularBufferTest, WriteLimitOnUnreadBytes) {
    ring.setWriteLimit(4);
    EXPECT_FALSE(write("12345"));
    ASSERT_TRUE(write("1234"));
    EXPECT_FALSE(write("5"));
    EXPECT_EQ("1", read(1));
    EXPECT_TRUE(write("5"));
    ring.setWriteLimit(0);  // the full size
    // "2345" is unread, and six more bytes fill all ten places.
    EXPECT_TRUE(write("678456"));
    ring.clear();
    ring.setWriteLimit(1000);  // capped at the size
    EXPECT_TRUE(write("0123456789"));
}

TEST_F(StaticCircularBufferTest, WriteLimitCountedFromTheLimitStart) {
    EXPECT_FALSE(ring.setWriteLimitStart(2));  // the window is empty
    ASSERT_TRUE(write("ab"));
    ring.setWriteLimitMode(quolt::AnyCircularBuffer::LIMIT_FROM_START);
    // The start may stand at the very end of the window. With a limit of 3 the window may then
    // grow to 2 + 3 = 5 bytes, which "cde" uses up.
    ASSERT_TRUE(ring.setWriteLimitStart(2));
    EXPECT_FALSE(ring.setWriteLimitStart(3));  // beyond the window
    ring.setWriteLimit(3);
    EXPECT_TRUE(write("cde"));
    EXPECT_FALSE(write("f"));
    EXPECT_EQ("abcde", read(5));
    EXPECT_FALSE(write("f"));  // reading does not lift this limit
    // Moved back first, so that the refusal of the cut at 1 comes from the limit start at 2 and
    // not from the read position.
    ASSERT_TRUE(ring.moveRead(0));
    EXPECT_FALSE(ring.moveWrite(1));  // before the limit start
    // Cutting to 4 leaves 2 bytes counted from the start, so one more fits under the limit of 3.
    ASSERT_TRUE(ring.moveWrite(4));
    EXPECT_TRUE(write("F"));
    // No limit in another mode.
    ring.setWriteLimitMode(static_cast<quolt::AnyCircularBuffer::LimitMode>(7));
    EXPECT_TRUE(write("ghijk"));
}

TEST_F(StaticCircularBufferTest, DroppedBytesLowerTheLimitStart) {
    ASSERT_TRUE(write("abcdefgh"));
    EXPECT_EQ("abcdefgh", read(8));
    ring.setWriteLimitMode(quolt::AnyCircularBuffer::LIMIT_FROM_START);
    ASSERT_TRUE(ring.setWriteLimitStart(6));  // from "g"; limit 10 allows the window to 16
    ASSERT_TRUE(write("1234"));
    EXPECT_EQ(2u, dropped);
    // The limit start followed "g" down to window position 4: cutting before it is refused.
    ASSERT_TRUE(ring.moveRead(0));
    EXPECT_FALSE(ring.moveWrite(3));
    ASSERT_TRUE(ring.moveRead(4));
    EXPECT_EQ("gh1234", read(6));
    // Reading left the position at 10, and a cut before the read position is refused, so it has to
    // go back to 4.
    ASSERT_TRUE(ring.moveRead(4));
    ASSERT_TRUE(ring.moveWrite(4));
    EXPECT_EQ(Pair(0, 10), client.last());
}

TEST_F(StaticCircularBufferTest, ClearResetsAndNotifies) {
    ASSERT_TRUE(write("abc"));
    ring.setWriteLimitMode(quolt::AnyCircularBuffer::LIMIT_FROM_START);
    ring.setWriteLimit(3);
    // The write and the mode change above have already notified; emptying the list isolates the
    // one call made by clear().
    client.calls.clear();
    ring.clear();
    EXPECT_EQ(std::vector<Pair>({Pair(0, 10)}), client.calls);
    EXPECT_FALSE(ring.moveRead(1));  // empty window
    // Back in mode 0 with the limit of 3 kept: 4 unread bytes are refused.
    EXPECT_FALSE(write("abcd"));
    EXPECT_TRUE(write("abc"));
}

TEST_F(StaticCircularBufferTest, NotificationsFollowTheRegisteredClient) {
    ring.setWriteLimitMode(quolt::AnyCircularBuffer::LIMIT_UNREAD);  // no change, no call
    // Registering in the fixture constructor does not notify either, or the list would hold an
    // entry here.
    EXPECT_TRUE(client.calls.empty());
    ring.setWriteLimitMode(quolt::AnyCircularBuffer::LIMIT_NONE);
    EXPECT_EQ(1u, client.calls.size());
    ring.setWriteLimit(5);  // no call
    EXPECT_EQ(1u, client.calls.size());
    RecordingClient other;
    ring.registerClient(other);
    ASSERT_TRUE(write("x"));
    EXPECT_EQ(1u, client.calls.size());
    EXPECT_EQ(Pair(1, 9), other.last());
    ring.unregisterClient(client);  // forgets whichever is registered
    ASSERT_TRUE(write("y"));
    EXPECT_EQ(1u, other.calls.size());
}
