// Records of the simulated chip: the chosen PID channels of a parser band written into chunk
// files that join into the recorded stream, the navigation index of the video PID, encryption on
// the way to the file (checked with openssl), the time-shift FIFO keeping its last interval, and
// the call-backs of a failing file and of an overflowing record pump.
#include "platform/chip/FifoFileRecord.h"
#include "platform/chip/NavigationIndex.h"
#include "tests/platform/chip/RecordingTestSupport.h"

#include <atomic>
#include <cerrno>

namespace recordtest {

namespace {

using namespace recordingtest;

// Runs a Record over the DVR test stream with the shared recordStream helper, then checks the
// results in the chunk files, the navigation index and the record's status. The fixture loads the
// stream and zeroes the two counters before each test, and settings() ties those counters to the
// record's call-backs. Each test sets up its record, opens a record file and lets the helper
// record; the helper stops the record before it returns, so files and status are read at rest.
// Call-back counts are read after waitIdle(), because they arrive through the notifier.
std::atomic<int> g_errors{0};
std::atomic<int> g_overflows{0};
// Only counts the calls; the cause of an error is read from Record::status() instead.
void onError(void*, int) { ++g_errors; }
void onOverflow(void*, int) { ++g_overflows; }

class RecordTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body but still run TearDown, which is why
    // m_recpump starts as null.
    void SetUp() override {
        m_stream = mediatest::packetsOf(mediatest::readFile(mediatest::dvrStreamPath("dvr-mpeg2.ts")));
        ASSERT_FALSE(m_stream.empty()) << "the DVR test streams could not be made";
        g_errors = 0;
        g_overflows = 0;
    }
    void TearDown() override {
        // The injected error is static, not tied to one file, so it would spoil the next test's
        // recording if it stayed set.
        ChunkedFileRecord::injectWriteError(0);
        // gtest calls TearDown after the body has returned, so the test's local Record and file
        // are already destroyed when their pump and key slots go.
        ChipPlatform::instance().closeRecpump(m_recpump);
        for (KeySlot* slot : m_slots) ChipPlatform::instance().freeKeySlot(slot);
        Demux::instance().reset();
    }

    // Remembers one pump for TearDown, so call it once per test: a second pump would replace the
    // first, which would then not be closed.
    Record::Settings settings(Recpump* recpump) {
        m_recpump = recpump;
        Record::Settings s;
        Record::getDefaultSettings(&s);
        s.recpump = recpump;
        s.errorCallback = ChipCallback{onError, nullptr, 0};
        s.overflowCallback = ChipCallback{onOverflow, nullptr, 0};
        return s;
    }

    Folder m_folder;
    Bytes m_stream;
    Recpump* m_recpump = nullptr;
    std::vector<KeySlot*> m_slots;
};

TEST_F(RecordTest, TheChunksJoinIntoTheRecordedPidsAndTheIndexPointsAtTheirPictures) {
    Record record;
    ASSERT_EQ(0, record.setSettings(settings(bigRecpump(0))));
    std::string data = m_folder.path() + "/rec";
    std::string index = m_folder.path() + "/rec.rec.nav";
    // 75200 bytes are exactly 400 packets of 188, so no packet is split between two chunks.
    std::unique_ptr<ChunkedFileRecord> file(ChunkedFileRecord::open(data, index, 752 * 100));
    ASSERT_TRUE(file != nullptr);
    recordStream(record, file.get(), m_stream);
    Bytes expected = packetsOfPids(m_stream, recordedPids());
    Bytes joined = joinChunks(data);
    ASSERT_EQ(expected.size(), joined.size());
    EXPECT_TRUE(expected == joined);
    EXPECT_GT(joined.size() / (752 * 100), 5u) << "several chunks";
    EXPECT_EQ(joined.size(), record.status().bytesRecorded);

    NavigationIndex nav(index);
    ASSERT_TRUE(nav.valid());
    EXPECT_EQ(uint64_t(752 * 100), nav.header().chunkBytes);
    unsigned pictures = 0;
    for (size_t at = 0; at < joined.size(); at += 188) {
        // Bit 0x40 of the second byte is the payload unit start indicator; on the video PID it
        // marks the packet where a picture begins, and the index must hold one entry for each.
        if (mediatest::pidOf(&joined[at]) == kVideoPid && (joined[at + 1] & 0x40)) ++pictures;
    }
    ASSERT_EQ(pictures, nav.entries().size());
    unsigned randomAccess = 0;
    uint32_t lastTime = 0;
    for (const NavigationEntry& e : nav.entries()) {
        // Offsets count from the start of the joined stream, not of a chunk: 75388 would be byte
        // 188 of chunk 1. The range is asserted first because the next lines index with it.
        ASSERT_LT(e.offset, joined.size());
        EXPECT_EQ(kVideoPid, mediatest::pidOf(&joined[e.offset]));
        EXPECT_TRUE(joined[e.offset + 1] & 0x40);
        EXPECT_GE(e.timeMs, lastTime);
        lastTime = e.timeMs;
        randomAccess += (e.flags & NavigationIndex::ENTRY_RANDOM_ACCESS) != 0;
    }
    EXPECT_TRUE(nav.entries().front().flags & NavigationIndex::ENTRY_RANDOM_ACCESS);
    EXPECT_EQ(0u, nav.entries().front().timeMs);
    // 490 pictures in GOPs of 12, 19.6 s of them.
    EXPECT_NEAR(490 / 12.0, randomAccess, 2);
    // At 40 ms a picture the last of 490 starts 489 * 40 = 19560 ms after the first.
    EXPECT_NEAR(19560, nav.entries().back().timeMs, 100);
    EXPECT_EQ(nav.entries().back().timeMs, record.status().lastPictureTimeMs);
}

TEST_F(RecordTest, AnEncryptedRecordingDecryptsWithOpensslToTheClearStream) {
    KeySlot::Settings slotSettings;
    KeySlot::getDefaultSettings(&slotSettings);
    slotSettings.engine = KeySlot::ENGINE_MEMORY;
    KeySlot* slot = ChipPlatform::instance().allocateKeySlot(slotSettings);
    // Stored before the next ASSERT can end the test, so that TearDown frees the slot in any case.
    m_slots.push_back(slot);
    KeySlot::AlgorithmSettings algorithm;
    KeySlot::getDefaultAlgorithmSettings(&algorithm);
    // Everything else stays at its default, so the AES ECB decryption further down also pins what
    // the default algorithm is.
    algorithm.operation = KeySlot::OPERATION_ENCRYPT;
    ASSERT_EQ(0, slot->configAlgorithm(algorithm));
    Bytes key = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    ASSERT_EQ(0, slot->loadClearKey(KeySlot::ENTRY_EVEN, KeySlot::FORM_KEY, key.data(), 16));
    Record record;
    Record::Settings s = settings(bigRecpump(1));
    s.dma = ChipPlatform::instance().openDma();
    s.keySlot = slot;
    ASSERT_EQ(0, record.setSettings(s));
    std::string data = m_folder.path() + "/enc";
    std::unique_ptr<ChunkedFileRecord> file(ChunkedFileRecord::open(data, m_folder.path() + "/enc.rec.nav", 752 * 100));
    ASSERT_TRUE(file != nullptr);
    recordStream(record, file.get(), m_stream);
    Bytes expected = packetsOfPids(m_stream, recordedPids());
    Bytes joined = joinChunks(data);
    // Equal sizes show that encryption adds no padding.
    ASSERT_EQ(expected.size(), joined.size());
    EXPECT_FALSE(expected == joined);
    // ECB works on blocks of 16 bytes, and the rest at the end is expected in clear. Five packets,
    // 940 bytes, would give 928 encrypted bytes and a clear tail of 12, which is appended
    // unchanged before comparing.
    size_t whole = joined.size() / 16 * 16;
    Bytes decrypted = mediatest::opensslAes("ecb", key, Bytes(), Bytes(joined.begin(), joined.begin() + static_cast<std::ptrdiff_t>(whole)), true);
    ASSERT_EQ(whole, decrypted.size());
    decrypted.insert(decrypted.end(), joined.begin() + static_cast<std::ptrdiff_t>(whole), joined.end());
    EXPECT_TRUE(expected == decrypted);
}

TEST_F(RecordTest, TheTimeShiftFifoKeepsTheLastIntervalAndDeletesOlderChunks) {
    Record record;
    ASSERT_EQ(0, record.setSettings(settings(bigRecpump(2))));
    std::string data = m_folder.path() + "/fifo";
    // An interval of 3 s, checked as 3000 ms below, with chunks of 30080 bytes, or 160 packets.
    FifoFileRecord::Settings fifo = {3, 752 * 40, 752 * 40};
    std::unique_ptr<FifoFileRecord> file(FifoFileRecord::open(data, m_folder.path() + "/fifo.rec.nav", fifo));
    ASSERT_TRUE(file != nullptr);
    recordStream(record, file.get(), m_stream);
    FifoFileRecord::Position first;
    FifoFileRecord::Position last;
    ASSERT_TRUE(file->getPosition(&first, &last));
    EXPECT_NEAR(19560, last.timeMs, 100);
    // At least the interval is kept, and not much more than the interval and a chunk.
    EXPECT_LE(first.timeMs + 3000, last.timeMs);
    // With the last picture at 19560 ms, the first kept one must lie between 15060 and 16560 ms.
    EXPECT_GE(first.timeMs + 3000 + 1500, last.timeMs);
    uint64_t keptFrom = file->firstKeptOffset();
    EXPECT_LE(keptFrom, first.offset);
    // Old data goes by whole chunk files, so the kept part starts on a chunk boundary, while the
    // first indexed picture may begin somewhat later.
    EXPECT_EQ(0u, keptFrom % (752 * 40));
    struct stat info;
    EXPECT_NE(0, stat((data + "/" + ChunkedFileRecord::chunkName(0)).c_str(), &info));
    unsigned firstKept = static_cast<unsigned>(keptFrom / (752 * 40));
    EXPECT_EQ(0, stat((data + "/" + ChunkedFileRecord::chunkName(firstKept)).c_str(), &info));
    // Chunk 0 was checked to be gone, so firstKept is at least 1 and the unsigned subtraction does
    // not wrap.
    EXPECT_NE(0, stat((data + "/" + ChunkedFileRecord::chunkName(firstKept - 1)).c_str(), &info));
}

// A time-shift kept as a recording: the index's start offset moved to the first kept chunk makes
// every reader start there, with its times counted from the first entry there.
TEST_F(RecordTest, ATimeShiftKeptFromItsFirstKeptChunkReadsFromThereOn) {
    Record record;
    ASSERT_EQ(0, record.setSettings(settings(bigRecpump(2))));
    std::string data = m_folder.path() + "/kept";
    std::string nav = m_folder.path() + "/kept.rec.nav";
    FifoFileRecord::Settings fifo = {3, 752 * 40, 752 * 40};
    std::unique_ptr<FifoFileRecord> file(FifoFileRecord::open(data, nav, fifo));
    ASSERT_TRUE(file != nullptr);
    recordStream(record, file.get(), m_stream);
    // Read before the start offset moves, as the reference for the old times; it must outlive the
    // entry pointer taken from it below.
    NavigationIndex whole(nav);
    ASSERT_FALSE(whole.empty());
    uint64_t keptFrom = 0;
    uint32_t firstMs = 0;
    file->keepAll(&keptFrom, &firstMs);
    // At 0 nothing would have been deleted, and there would be no start to move.
    ASSERT_GT(keptFrom, 0u);
    const NavigationEntry* first = whole.firstAtOrAfter(keptFrom);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first->timeMs, firstMs);

    ASSERT_TRUE(NavigationIndex::setStartOffset(nav, keptFrom));
    NavigationIndex kept(nav);
    ASSERT_TRUE(kept.valid());
    EXPECT_EQ(keptFrom, kept.header().startOffset);
    EXPECT_EQ(752u * 40, kept.header().chunkBytes);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(first->offset, kept.entries().front().offset);
    EXPECT_EQ(0u, kept.entries().front().timeMs);
    // Times are rebased but offsets are not: if the first kept entry was at 16000 ms, the last
    // moves from 19560 to 3560 ms and keeps its offset.
    EXPECT_EQ(whole.entries().back().timeMs - firstMs, kept.entries().back().timeMs);
    EXPECT_EQ(whole.entries().back().offset, kept.entries().back().offset);
    // The start only moves on.
    EXPECT_FALSE(NavigationIndex::setStartOffset(nav, keptFrom));
    EXPECT_FALSE(NavigationIndex::setStartOffset(m_folder.path() + "/none.rec.nav", 752));
}

TEST_F(RecordTest, ATimeShiftKeptBeforeItFillsDeletesNothing) {
    Record record;
    ASSERT_EQ(0, record.setSettings(settings(bigRecpump(2))));
    std::string data = m_folder.path() + "/all";
    FifoFileRecord::Settings fifo = {3, 752 * 40, 752 * 40};
    std::unique_ptr<FifoFileRecord> file(FifoFileRecord::open(data, m_folder.path() + "/all.rec.nav", fifo));
    ASSERT_TRUE(file != nullptr);
    // Any value but 0 will do, so that the zeros expected below prove keepAll() wrote both
    // results.
    uint64_t keptFrom = 7;
    uint32_t firstMs = 7;
    // Called before the first packet, it must hold for the whole recording that follows.
    file->keepAll(&keptFrom, &firstMs);
    EXPECT_EQ(0u, keptFrom);
    EXPECT_EQ(0u, firstMs);
    recordStream(record, file.get(), m_stream);
    EXPECT_EQ(0u, file->firstKeptOffset());
    struct stat info;
    // Also covers a last chunk that is only partly filled: 70000 bytes check chunks 0, 1 and 2.
    // The ull factor keeps the product in 64 bits.
    for (unsigned n = 0; n * 752ull * 40 < file->bytesWritten(); ++n) {
        EXPECT_EQ(0, stat((data + "/" + ChunkedFileRecord::chunkName(n)).c_str(), &info)) << n;
    }
}

TEST_F(RecordTest, AFailingFileRaisesTheErrorCallBackOnceUntilAWriteSucceeds) {
    Record record;
    ASSERT_EQ(0, record.setSettings(settings(bigRecpump(0))));
    std::unique_ptr<ChunkedFileRecord> file(ChunkedFileRecord::open(m_folder.path() + "/full", m_folder.path() + "/full.rec.nav"));
    ASSERT_TRUE(file != nullptr);
    // Set once open() has succeeded, so it is the recording that meets the error.
    ChunkedFileRecord::injectWriteError(ENOSPC);
    // Half the stream, rounded down to whole packets: 5 packets, 940 bytes, give 376 bytes or 2
    // packets.
    Bytes half(m_stream.begin(), m_stream.begin() + static_cast<std::ptrdiff_t>(m_stream.size() / 2 / 188 * 188));
    recordStream(record, file.get(), half);
    ChipNotifier::instance().waitIdle();
    // One call-back for the whole run, however many failed writes the status counts.
    EXPECT_EQ(1, g_errors.load());
    Record::Status status = record.status();
    EXPECT_GT(status.writeErrors, 0u);
    EXPECT_EQ(ENOSPC, status.lastError);
    EXPECT_EQ(0u, status.bytesRecorded);
}

TEST_F(RecordTest, AFullRecordPumpLosesPacketsAndRaisesTheOverflowCallBack) {
    Recpump::OpenSettings open;
    Recpump::getDefaultOpenSettings(&open);
    // Room for only 8 packets, 1504 bytes.
    open.dataBufferBytes = 188 * 8;
    Record record;
    ASSERT_EQ(0, record.setSettings(settings(ChipPlatform::instance().openRecpump(1, open))));
    std::unique_ptr<ChunkedFileRecord> file(ChunkedFileRecord::open(m_folder.path() + "/small", m_folder.path() + "/small.rec.nav"));
    ASSERT_TRUE(file != nullptr);
    // Batches of 4000 packets offer up to 752000 bytes in one call, far beyond what the pump
    // holds.
    recordStream(record, file.get(), m_stream, 4000);
    ChipNotifier::instance().waitIdle();
    // How often it overflows depends on how fast the pump is drained, so only a minimum is
    // checked.
    EXPECT_GE(g_overflows.load(), 1);
    EXPECT_GT(record.status().overflowBytes, 0u);
}

}  // namespace

}  // namespace recordtest
