#include "utilities/BufferStatusNotifier.h"
#include "utilities/StaticCircularBuffer.h"
#include "tests/utilities/UtilitiesTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using utilitiestest::RecordingClient;

}  // namespace

TEST(BufferStatusNotifier, CallsTheWaitingClientOnceEnoughIsFree) {
    quolt::BufferStatusNotifier notifier;
    ASSERT_TRUE(notifier.initialise());
    RecordingClient waiting;
    notifier.bufferStatus(0, 1000);  // nobody waits
    notifier.notifySpaceAvailable(waiting, 100);
    notifier.bufferStatus(901, 99);
    EXPECT_TRUE(waiting.calls.empty());
    notifier.bufferStatus(900, 100);
    ASSERT_EQ(1u, waiting.calls.size());
    EXPECT_EQ(std::make_pair(900u, 100u), waiting.calls[0]);
    notifier.bufferStatus(500, 500);
    EXPECT_EQ(1u, waiting.calls.size());
}

TEST(BufferStatusNotifier, ALaterRequestReplacesTheEarlierOne) {
    quolt::BufferStatusNotifier notifier;
    ASSERT_TRUE(notifier.initialise());
    RecordingClient first, second;
    notifier.notifySpaceAvailable(first, 10);
    notifier.notifySpaceAvailable(second, 50);
    notifier.bufferStatus(80, 20);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_TRUE(second.calls.empty());
    notifier.bufferStatus(40, 60);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(1u, second.calls.size());
}

// As the status client of a ring: the reader's progress wakes a writer waiting for room.
TEST(BufferStatusNotifier, RelaysTheFillLevelOfARing) {
    quolt::BufferStatusNotifier notifier;
    ASSERT_TRUE(notifier.initialise());
    unsigned char memory[16];
    quolt::StaticCircularBuffer ring(memory, sizeof memory);
    ring.registerClient(notifier);
    unsigned dropped;
    ASSERT_TRUE(ring.write("0123456789abcdef", 16, dropped));
    RecordingClient writer;
    notifier.notifySpaceAvailable(writer, 8);
    char out[8];
    ASSERT_TRUE(ring.read(out, 4));
    EXPECT_TRUE(writer.calls.empty());
    ASSERT_TRUE(ring.read(out, 4));
    ASSERT_EQ(1u, writer.calls.size());
    EXPECT_EQ(std::make_pair(8u, 8u), writer.calls[0]);
}
