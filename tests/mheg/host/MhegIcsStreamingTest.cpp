// Interaction-channel streaming: the streams in the shared ring, the key text and its headers, the
// non-buffered media player over a host of the test, the command poster's reports after the
// command thread ended, and, against the python web server of tests/mheg/host/peers on
// 127.0.0.1 serving a transport stream made by ffmpeg, the stream source's ranged fetches, the
// key file handler and the buffered stream player feeding a host that gathers what it plays.
#include "mheg/host/MhegDiruNonBufferedMediaPlayer.h"
#include "mheg/host/MhegIcAccessRules.h"
#include "mheg/host/MhegIcsBufferedStreamPlayer.h"
#include "mheg/host/MhegIcsCommandPoster.h"
#include "mheg/host/MhegIcsCurlReader.h"
#include "mheg/host/MhegIcsStreamBuffer.h"
#include "mheg/host/MhegIcsWriter.h"
#include "mheg/host/MhegIcsXKeyFileHandler.h"
#include "mheg/host/MhegIcsXKeys.h"
#include "mheg/host/MhegInteractionChannel.h"

#include "MhegHostTestSupport.h"
#include "utilities/CommandThread.h"
#include "utilities/StaticCircularBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

std::string bytesOf(unsigned n, unsigned seed) {
    std::string s(n, '\0');
    for (unsigned i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + seed) & 0xff);
    return s;
}

// ---- the streams in the ring ----

struct Ring {
    explicit Ring(unsigned size) : memory(size), ring(memory.data(), size), streams(ring) {
        ring.setWriteLimitMode(quolt::AnyCircularBuffer::LIMIT_NONE);
    }
    bool write(unsigned n, unsigned seed = 0) {
        unsigned dropped = 0;
        std::string data = bytesOf(n, seed);
        return streams.write(data.data(), n, dropped);
    }
    std::vector<unsigned char> memory;
    quolt::StaticCircularBuffer ring;
    MhegIcsStreamBuffer streams;
};

TEST(MhegIcsStreamBuffer, StreamsLieOneAfterAnotherAndRemovingOneDropsTheLaterOnes) {
    Ring r(4096);
    unsigned a = r.streams.add(0), b = r.streams.add(5000), c = r.streams.add(9000);
    // Written in turn: each stream is the write stream while it is the newest.
    r.streams.remove(b);
    EXPECT_EQ(1u, r.streams.streamCount());
    b = r.streams.add(5000);
    ASSERT_TRUE(r.write(100));
    EXPECT_EQ(100u, r.streams.storedSize(b));
    EXPECT_EQ(0u, r.streams.storedSize(a));

    Ring s(4096);
    a = s.streams.add(0);
    ASSERT_TRUE(s.write(100));
    b = s.streams.add(1000);
    ASSERT_TRUE(s.write(200));
    c = s.streams.add(2000);
    ASSERT_TRUE(s.write(300));
    EXPECT_EQ(0u, s.streams.find(a)->bufferOffset);
    EXPECT_EQ(100u, s.streams.find(b)->bufferOffset);
    EXPECT_EQ(300u, s.streams.find(c)->bufferOffset);

    s.streams.remove(b);
    EXPECT_EQ(nullptr, s.streams.find(b));
    EXPECT_EQ(nullptr, s.streams.find(c));
    EXPECT_EQ(a, s.streams.writeStreamId());
    EXPECT_EQ(a, s.streams.readStreamId());
    // The ring's write position went back to the end of the first stream.
    ASSERT_TRUE(s.write(10, 3));
    EXPECT_EQ(110u, s.streams.storedSize(a));
    char out[110];
    ASSERT_TRUE(s.streams.read(out, 110));
    EXPECT_EQ(bytesOf(100, 0), std::string(out, 100));
    EXPECT_EQ(bytesOf(10, 3), std::string(out + 100, 10));
}

TEST(MhegIcsStreamBuffer, ReleaseGrowsTheBaseAndDroppedBytesComeFromTheBaseFirst) {
    Ring r(100);
    unsigned a = r.streams.add(0);
    ASSERT_TRUE(r.write(20));
    unsigned b = r.streams.add(7000);
    char out[100];
    ASSERT_TRUE(r.streams.read(out, 20));
    r.streams.release();
    EXPECT_EQ(20u, r.streams.base());
    EXPECT_EQ(b, r.streams.readStreamId());
    (void)a;
    ASSERT_TRUE(r.write(80, 1));
    EXPECT_EQ(20u, r.streams.find(b)->bufferOffset);
    ASSERT_TRUE(r.streams.read(out, 40));
    EXPECT_EQ(bytesOf(40, 1), std::string(out, 40));
    // 50 more bytes push 50 out of the full ring: the base's 20, then 30 of the read stream.
    unsigned dropped = 0;
    std::string more = bytesOf(50, 2);
    ASSERT_TRUE(r.streams.write(more.data(), 50, dropped));
    EXPECT_EQ(30u, dropped);
    const MhegIcsStreamRecord* stream = r.streams.find(b);
    EXPECT_EQ(0u, r.streams.base());
    EXPECT_EQ(7030u, stream->sourceOffset);
    EXPECT_EQ(100u, stream->size);
    EXPECT_EQ(10u, stream->readOffset);
    // Seeking still works in resource offsets: byte 7040 is the 40th byte written first.
    ASSERT_TRUE(r.streams.setPosition(7040));
    ASSERT_TRUE(r.streams.read(out, 10));
    EXPECT_EQ(bytesOf(80, 1).substr(40, 10), std::string(out, 10));
    EXPECT_FALSE(r.streams.setPosition(7029));
}

TEST(MhegIcsStreamBuffer, PositionsAndReadsAtTheEndOfAStream) {
    Ring r(4096);
    unsigned a = r.streams.add(1000);
    ASSERT_TRUE(r.write(300));
    char out[400];
    // While the stream is still fetched a read waits for enough bytes.
    EXPECT_FALSE(r.streams.read(out, 301));
    EXPECT_TRUE(r.streams.setPosition(1300));
    EXPECT_FALSE(r.streams.setPosition(1301));
    EXPECT_FALSE(r.streams.setPosition(999));
    ASSERT_TRUE(r.streams.setPosition(1100));
    r.streams.add(0);  // the fetch of the first is over
    ASSERT_TRUE(r.write(500));
    EXPECT_FALSE(r.streams.read(out, 201));
    EXPECT_EQ(200u, r.streams.readAny(out, 400));
    EXPECT_EQ(bytesOf(300, 0).substr(100), std::string(out, 200));
    EXPECT_EQ(0u, r.streams.readAny(out, 400));
    (void)a;
}

// ---- key text ----

const char kIv[] = "AAECAwQFBgcICQoLDA0ODw==";        // 00..0f
const char kOdd[] = "EBESExQVFhcYGRobHB0eHw==";       // 10..1f
const char kEven[] = "ICEiIyQlJicoKSorLC0uLw==";      // 20..2f
const char kShort[] = "AAECAwQFBgc=";                  // 8 bytes

std::string group(int pid, const std::string& iv = kIv, const std::string& odd = kOdd, const std::string& even = kEven) {
    return std::to_string(pid) + ":" + iv + ":" + odd + ":" + even;
}

TEST(MhegIcsXKeys, KeyTextCases) {
    struct Case {
        std::string text;
        bool result;
        int entries;
        bool anyValid;
    } cases[] = {
        {group(101) + ":" + group(102), true, 2, true},
        {group(101) + "\r\n", true, 1, true},
        {group(101, kShort), true, 1, false},
        {"101:" + std::string(kIv), false, 0, false},
        {"101:" + std::string(kIv) + "::" + kOdd + ":" + kEven, true, 1, true},  // an empty field is skipped
        {"101:" + std::string(kIv) + ":!!!!:" + kOdd + ":" + kEven, true, 1, true},  // so is one that is not base64
        {"", false, 0, false},
        {group(101) + ":102:" + kIv, false, 1, true},  // the partial second group is dropped
    };
    for (const Case& c : cases) {
        MhegIcsXKeys keys;
        ASSERT_TRUE(keys.initialise());
        MhegIcsXKeysParser parser;
        EXPECT_EQ(c.result, parser.parse(keys, c.text.c_str(), 0)) << c.text;
        EXPECT_EQ(c.entries, keys.numberOfPids()) << c.text;
        EXPECT_EQ(c.anyValid, keys.isValid(-1)) << c.text;
        keys.destroy();
    }
}

// One key field's base64: "=" fill only at its end, white space only after it, nothing else but
// the alphabet; the bytes made (a text it refuses makes none).
TEST(MhegIcsXKeys, Base64FieldCases) {
    struct Case {
        std::string text;
        std::string bytes;  // hexadecimal; empty when refused
    } cases[] = {
        {"QUJD", "414243"},
        {"QUI=", "4142"},
        {"QQ==", "41"},
        {"AAECAwQFBgcICQoLDA0ODw==\r\n", "000102030405060708090a0b0c0d0e0f"},
        {"QR==", "41"},  // the fill's bits are not looked at
        {"QQ", ""},      // the fill is needed
        {"QQ=", ""},
        {"Q===", ""},
        {"QUJDQ", ""},
        {"QQ=A", ""},    // "=" inside
        {" QUJD", ""},   // white space before
        {"QU JD", ""},
        {"QUJ!", ""},
        {"QUJD====", ""},
        {"====", ""},
        {"\r\n", ""},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> out(c.text.size() + 1);
        int made = unbase64(c.text.data(), static_cast<int>(c.text.size()), out.data());
        std::string hex;
        char digits[3];
        for (int i = 0; i < made; ++i) {
            std::snprintf(digits, sizeof digits, "%02x", out[size_t(i)]);
            hex += digits;
        }
        EXPECT_EQ(c.bytes, hex) << '"' << c.text << '"';
        if (c.bytes.empty()) EXPECT_GE(0, made) << '"' << c.text << '"';
    }
}

TEST(MhegIcsXKeys, StoreGivesTheKeysOfAPidAndANewHeaderReplacesTheOld) {
    MhegIcsXKeys keys;
    ASSERT_TRUE(keys.initialise());
    MhegIcsXKeysParser parser;
    MhegIcsXKeysHeaderParser header(keys, parser);
    EXPECT_FALSE(header.parseHeader(("X-Key: " + group(1)).c_str(), 0));
    ASSERT_TRUE(header.parseHeader(("X-Keys: " + group(256) + ":" + group(257, kShort)).c_str(), 0));
    int pids[2] = {0, 0};
    ASSERT_TRUE(keys.getPids(pids));
    EXPECT_EQ(256, pids[0]);
    EXPECT_EQ(257, pids[1]);
    const char* bytes = nullptr;
    int length = 0;
    ASSERT_TRUE(keys.getOddKey(256, &bytes, &length));
    ASSERT_EQ(16, length);
    EXPECT_EQ(0x10, bytes[0]);
    ASSERT_TRUE(keys.getEvenKey(256, &bytes, &length));
    EXPECT_EQ(0x2f, bytes[15]);
    EXPECT_FALSE(keys.getOddKey(257, &bytes, &length));  // not valid
    EXPECT_FALSE(keys.getOddKey(300, &bytes, &length));  // no such PID
    EXPECT_TRUE(keys.isValid(256));
    EXPECT_FALSE(keys.isValid(257));

    ASSERT_TRUE(header.parseHeader(("X-Keys: " + group(400)).c_str(), 2));
    EXPECT_EQ(1, keys.numberOfPids());
    EXPECT_EQ(2, keys.getPriority());

    MhegIcsXKeyLocation location;
    ASSERT_TRUE(location.initialise());
    MhegIcsXKeyLocationHeaderParser locationHeader(location);
    EXPECT_FALSE(locationHeader.parseHeader("X-Keys: 1", 0));
    ASSERT_TRUE(locationHeader.parseHeader("X-KeyLocation: http://127.0.0.1/k\r\n", 1));
    EXPECT_EQ("http://127.0.0.1/k", location.getUrl());
    EXPECT_EQ(1, location.getPriority());
    keys.destroy();
}

// Header names come in any case (an HTTP/2 server sends them in lower case) and the value may
// follow the colon with any spaces or none.
TEST(MhegIcsXKeys, HeaderNamesMatchInAnyCase) {
    MhegIcsXKeys keys;
    ASSERT_TRUE(keys.initialise());
    MhegIcsXKeysParser parser;
    MhegIcsXKeysHeaderParser header(keys, parser);
    EXPECT_FALSE(header.parseHeader(("x-keysx: " + group(256)).c_str(), 0));
    ASSERT_TRUE(header.parseHeader(("x-keys:" + group(256)).c_str(), 0));
    EXPECT_TRUE(keys.isValid(256));
    ASSERT_TRUE(header.parseHeader(("X-KEYS: \t" + group(300)).c_str(), 1));
    EXPECT_TRUE(keys.isValid(300));
    MhegIcsXKeyLocation location;
    ASSERT_TRUE(location.initialise());
    MhegIcsXKeyLocationHeaderParser locationHeader(location);
    ASSERT_TRUE(locationHeader.parseHeader("x-keylocation:http://127.0.0.1/k\r\n", 1));
    EXPECT_EQ("http://127.0.0.1/k", location.getUrl());
    keys.destroy();

    struct Case {
        std::vector<std::string> lines;
        bool found;
        unsigned long long length;
    };
    const Case cases[] = {
        {{"content-length: 10\r\n"}, true, 10},
        {{"CONTENT-LENGTH:7\r\n"}, true, 7},
        {{"content-length: 10\r\n", "content-range: bytes 0-9/5000\r\n"}, true, 5000},
        {{"Content-Lengthy: 10\r\n"}, false, 0},
        // A hostile server's numbers are no length: negative, past 2^64, or no digits at all.
        {{"content-length: -1\r\n"}, false, 0},
        {{"content-length: 99999999999999999999999\r\n"}, false, 0},
        {{"content-length: +\r\n"}, false, 0},
        {{"content-range: bytes 0-9/-5\r\n"}, false, 0},
        {{"content-range: bytes 0-9/*\r\n", "content-length: 10\r\n"}, true, 10},
        {{"content-range: bytes 0-9/184467440737095516160\r\n"}, false, 0},
    };
    for (const Case& c : cases) {
        MhegIcsResponseHeaders lines(nullptr, nullptr);
        lines.writeStart(0, true);
        for (const std::string& line : c.lines) lines.write(line.data(), static_cast<unsigned>(line.size()));
        unsigned long long length = 0;
        EXPECT_EQ(c.found, lines.getContentLength(length)) << c.lines[0];
        if (c.found) {
            EXPECT_EQ(c.length, length) << c.lines[0];
        }
    }
}

// ---- the command poster ----

class RefusingThread : public AnyCommandThread {
public:
    bool enqueueCommand(AnyCommand* command) override {
        ++refused;
        delete command;
        return false;
    }
    std::atomic<int> refused{0};
};

TEST(MhegIcsCommandPoster, AReportIsDroppedOnceTheCommandThreadHasEnded) {
    RefusingThread thread;
    std::atomic<bool> running{true};
    MhegIcsCommandPoster poster(thread, [&] { return running.load(); });
    std::atomic<bool> done{false};
    std::thread reporter([&] {
        poster.post([] {});
        done = true;
    });
    ASSERT_TRUE(testsupport::waitFor([&] { return thread.refused >= 2; }));
    EXPECT_FALSE(done);  // a thread that still runs is asked again
    running = false;
    ASSERT_TRUE(testsupport::waitFor([&] { return done.load(); }));
    reporter.join();
    int before = thread.refused;
    EXPECT_FALSE(poster.post([] {}));
    EXPECT_EQ(before, thread.refused);
}

TEST(MhegIcsCommandPoster, CommandsStillQueuedDoNothingOnceThePosterIsClosed) {
    CommandThread thread;
    ASSERT_TRUE(thread.initialise("IcsPosterTest", 1, 0x10000, 8));
    std::mutex gate;
    gate.lock();
    std::atomic<int> ran{0};
    std::atomic<bool> entered{false};
    MhegIcsCommandPoster poster(thread);
    ASSERT_TRUE(poster.post([&] {
        entered = true;
        std::lock_guard<std::mutex> wait(gate);
        ++ran;
    }));
    ASSERT_TRUE(testsupport::waitFor([&] { return entered.load(); }));
    ASSERT_TRUE(poster.post([&] { ran += 10; }));
    std::thread closer([&] { poster.close(); });  // waits for the running command
    // Closed before the running command ends: the queued one must then do nothing.
    EXPECT_TRUE(testsupport::waitFor([&] { return !poster.isOpen(); }));
    gate.unlock();
    closer.join();
    ASSERT_TRUE(testsupport::waitFor([&] {
        std::atomic<bool> flushed{false};
        MhegIcsCommandPoster probe(thread);
        probe.post([&] { flushed = true; });
        return testsupport::waitFor([&] { return flushed.load(); }, 1000);
    }));
    EXPECT_EQ(1, ran);
}

// ---- the non-buffered media player over a host of the test ----

class TestHost {
public:
    static TestHost* current;
    static const MhegNonBufferedHost& functions() {
        static const MhegNonBufferedHost host = {
            [](DIRU_NonBufferedMediaPlayerRequestCallback r, DIRU_NonBufferedMediaPlayerStatusCallback s, void* u) {
                return current->play(r, s, u);
            },
            [](void* request, unsigned bytes, int end) { return current->complete(request, bytes, end); },
            [] { return current->flush(); },
            [] { return current->stop(); },
            [](int pause) { return current->pause(pause); },
            [](uint64_t* position) { return current->position(position); },
            [](int) { return 1; },
            [](int) { return 1; },
            [](const DIRU_IcsDecryptionData* keys) { return current->keys(keys); },
        };
        return host;
    }

    struct Completion {
        void* request;
        unsigned bytes;
        int end;
        int flushesBefore;
    };

    TestHost() { current = this; }
    virtual ~TestHost() { current = nullptr; }

    virtual int play(DIRU_NonBufferedMediaPlayerRequestCallback r, DIRU_NonBufferedMediaPlayerStatusCallback s, void* u) {
        std::lock_guard<std::mutex> hold(lock);
        request = r;
        status = s;
        user = u;
        return playAnswer;
    }
    virtual int complete(void* handle, unsigned bytes, int end) {
        std::lock_guard<std::mutex> hold(lock);
        completions.push_back(Completion{handle, bytes, end, flushes.load()});
        return completeAnswer;
    }
    virtual int flush() {
        ++flushes;
        return 1;
    }
    virtual int stop() {
        ++stops;
        return 1;
    }
    virtual int pause(int) { return 1; }
    int position(uint64_t* out) {
        *out = playedBytes;
        ++positionCalls;
        return 1;
    }
    virtual int keys(const DIRU_IcsDecryptionData* data) {
        std::lock_guard<std::mutex> hold(lock);
        keyPids.assign(data->pids, data->pids + data->pidCount);
        keyOdd.assign(reinterpret_cast<const char*>(data->oddKey.data), data->oddKey.length);
        return 1;
    }
    size_t completionCount() {
        std::lock_guard<std::mutex> hold(lock);
        return completions.size();
    }
    Completion completion(size_t i) {
        std::lock_guard<std::mutex> hold(lock);
        return completions.at(i);
    }

    std::mutex lock;
    DIRU_NonBufferedMediaPlayerRequestCallback request = nullptr;
    DIRU_NonBufferedMediaPlayerStatusCallback status = nullptr;
    void* user = nullptr;
    int playAnswer = 1;
    int completeAnswer = 1;
    std::vector<Completion> completions;
    std::atomic<int> flushes{0};
    std::atomic<int> stops{0};
    std::atomic<uint64_t> playedBytes{0};
    std::atomic<int> positionCalls{0};
    std::vector<int> keyPids;
    std::string keyOdd;
};
TestHost* TestHost::current = nullptr;

// Serves whatever it is told to, recording each read.
class TestSource : public AnyMhegMediaPlayerDataSource {
public:
    bool read(void*, unsigned length, unsigned& count) override {
        if (hook) hook();
        std::lock_guard<std::mutex> hold(lock);
        reads.push_back(length);
        if (available < 0) return false;
        count = std::min<unsigned>(length, static_cast<unsigned>(available));
        return true;
    }
    std::mutex lock;
    std::vector<unsigned> reads;
    int available = -1;  // not enough data
    std::function<void()> hook;  // runs at the start of each read, outside the lock
};

// Records the statuses and triggers; a hook runs in each call-back.
class TestMediaClient : public AnyMhegMediaPlayerClient {
public:
    void playerStatus(Status status) override {
        if (hook) hook();
        std::lock_guard<std::mutex> hold(lock);
        statuses.push_back(status);
    }
    void counterTrigger(int id) override {
        if (hook) hook();
        std::lock_guard<std::mutex> hold(lock);
        triggers.push_back(id);
    }
    std::vector<int> statusList() {
        std::lock_guard<std::mutex> hold(lock);
        return statuses;
    }
    std::vector<int> triggerList() {
        std::lock_guard<std::mutex> hold(lock);
        return triggers;
    }
    std::function<void()> hook;
    std::mutex lock;
    std::vector<int> statuses;
    std::vector<int> triggers;
};

class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(player.initialise(source));
    }
    void TearDown() override { player.destroy(); }
    bool ask(unsigned size) {
        static unsigned char buffer[4096];
        return MhegDiruNonBufferedMediaPlayer::requestCallback(reinterpret_cast<void*>(uintptr_t(size)), buffer, size, &player) != 0;
    }
    void hostStatus(DIRU_NonBufferedMediaPlayerStatus_t status) { MhegDiruNonBufferedMediaPlayer::statusCallback(status, &player); }

    TestHost host;
    TestSource source;
    TestMediaClient client;
    MhegDiruNonBufferedMediaPlayer player{188, TestHost::functions()};
};

TEST_F(MediaPlayerTest, RequestsAreServedInWholePacketsAndRetriedWhileStarved) {
    ASSERT_TRUE(player.start(-1, client));
    {
        std::lock_guard<std::mutex> hold(source.lock);
        source.available = 100000;
    }
    ASSERT_TRUE(ask(1000));
    ASSERT_TRUE(testsupport::waitFor([&] { return host.completionCount() == 1; }));
    EXPECT_EQ(940u, host.completion(0).bytes);
    EXPECT_EQ(0, host.completion(0).end);
    {
        std::lock_guard<std::mutex> hold(source.lock);
        EXPECT_EQ(940u, source.reads.at(0));
        source.available = -1;
    }
    // Not enough data: starved once, retried until the source delivers, then flowing again.
    ASSERT_TRUE(ask(376));
    ASSERT_TRUE(testsupport::waitFor([&] {
        std::lock_guard<std::mutex> hold(source.lock);
        return source.reads.size() >= 3;
    }));
    EXPECT_EQ(1u, host.completionCount());
    {
        std::lock_guard<std::mutex> hold(source.lock);
        source.available = 200;  // at the end of a complete stream: one packet left
    }
    ASSERT_TRUE(testsupport::waitFor([&] { return host.completionCount() == 2; }));
    EXPECT_EQ(188u, host.completion(1).bytes);
    EXPECT_EQ(1, host.completion(1).end);  // fewer than asked: the end of the data
    EXPECT_EQ((std::vector<int>{AnyMhegMediaPlayerClient::DataStarved, AnyMhegMediaPlayerClient::DataFlowing}), client.statusList());

    // A request for less than a packet is never served.
    ASSERT_TRUE(ask(100));
    ASSERT_TRUE(testsupport::waitFor([&] { return client.statusList().size() == 3; }));
    EXPECT_EQ(2u, host.completionCount());
}

TEST_F(MediaPlayerTest, PositionCountsPacketsUpToTheEndPositionAndFiresTriggersOnce) {
    ASSERT_TRUE(player.start(50, client));
    ASSERT_TRUE(player.setTrigger(1, 10));
    ASSERT_TRUE(player.setTrigger(2, 20));
    ASSERT_TRUE(player.setTrigger(3, 60));
    host.playedBytes = 5 * 188;
    ASSERT_TRUE(testsupport::waitFor([&] {
        int p = -1;
        player.getPosition(p);
        return p == 5;
    }));
    host.playedBytes = 25 * 188 + 100;
    ASSERT_TRUE(testsupport::waitFor([&] { return client.triggerList().size() == 2; }));
    EXPECT_EQ((std::vector<int>{1, 2}), client.triggerList());
    host.playedBytes = 80 * 188;
    ASSERT_TRUE(testsupport::waitFor([&] {
        int p = -1;
        player.getPosition(p);
        return p == 50;
    }));
    // Two more polls of the host: the first of them has been counted in whole.
    const int polled = host.positionCalls;
    ASSERT_TRUE(testsupport::waitFor([&] { return host.positionCalls >= polled + 2; }));
    int p = -1;
    player.getPosition(p);
    EXPECT_EQ(50, p);  // never above the end
    EXPECT_EQ((std::vector<int>{1, 2}), client.triggerList());

    // Back to 0 (paused, flushed), then on to 15: only the trigger at 10 fires again.
    ASSERT_TRUE(player.pause(true));
    player.setPosition(0);
    EXPECT_EQ(1, host.flushes);
    host.playedBytes = 0;
    ASSERT_TRUE(player.pause(false));
    host.playedBytes = 15 * 188;
    ASSERT_TRUE(testsupport::waitFor([&] { return client.triggerList().size() == 3; }));
    EXPECT_EQ((std::vector<int>{1, 2, 1}), client.triggerList());
}

// A request already being served when the stream is paused and moved holds bytes of the old
// position: they reach the host before its flush, never after it; a request the host made before
// the flush and retried after it gets nothing.
TEST_F(MediaPlayerTest, BytesReadBeforeASeekNeverReachTheHostAfterTheFlush) {
    ASSERT_TRUE(player.start(-1, client));
    {
        std::lock_guard<std::mutex> hold(source.lock);
        source.available = 100000;
    }
    std::promise<void> reading;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> first{true};
    source.hook = [&] {
        if (!first.exchange(false)) return;
        reading.set_value();
        released.wait();
    };
    ASSERT_TRUE(ask(376));
    reading.get_future().wait();
    std::thread seek([&] {
        player.pause(true);
        player.setPosition(10);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the seek meets the read
    release.set_value();
    seek.join();
    EXPECT_EQ(1, host.flushes);
    ASSERT_TRUE(testsupport::waitFor([&] { return host.completionCount() == 1; }));
    EXPECT_EQ(376u, host.completion(0).bytes);
    EXPECT_EQ(0, host.completion(0).flushesBefore);

    // Starved before the next flush, its retries after it deliver nothing.
    {
        std::lock_guard<std::mutex> hold(source.lock);
        source.available = -1;
    }
    ASSERT_TRUE(player.pause(false));
    ASSERT_TRUE(ask(188));
    ASSERT_TRUE(testsupport::waitFor([&] { return client.statusList().size() == 1; }));  // starved
    ASSERT_TRUE(player.pause(true));
    player.setPosition(20);
    {
        std::lock_guard<std::mutex> hold(source.lock);
        source.available = 100000;
    }
    ASSERT_TRUE(player.pause(false));
    ASSERT_TRUE(testsupport::waitFor([&] { return host.completionCount() == 2; }));
    EXPECT_EQ(0u, host.completion(1).bytes);

    // A new request after the flush is served in full.
    ASSERT_TRUE(ask(376));
    ASSERT_TRUE(testsupport::waitFor([&] { return host.completionCount() == 3; }));
    EXPECT_EQ(376u, host.completion(2).bytes);
    EXPECT_EQ(2, host.completion(2).flushesBefore);
}

// The host's end of data for bytes it was given before a flush belongs to a place the stream
// has left: reported after the flush it is dropped; the end of what follows is reported.
TEST_F(MediaPlayerTest, AnEndOfDataForBytesBeforeAFlushIsNotReported) {
    ASSERT_TRUE(player.start(-1, client));
    {
        std::lock_guard<std::mutex> hold(source.lock);
        source.available = 200;  // the last packet of a complete stream
    }
    ASSERT_TRUE(ask(376));
    ASSERT_TRUE(testsupport::waitFor([&] { return host.completionCount() == 1; }));
    ASSERT_EQ(1, host.completion(0).end);
    ASSERT_TRUE(player.pause(true));
    player.setPosition(0);
    hostStatus(DIRU_NBMP_STATUS_END_OF_DATA);
    hostStatus(DIRU_NBMP_STATUS_READY);
    ASSERT_TRUE(testsupport::waitFor([&] { return client.statusList().size() == 1; }));
    EXPECT_EQ((std::vector<int>{AnyMhegMediaPlayerClient::Ready}), client.statusList());

    ASSERT_TRUE(player.pause(false));
    ASSERT_TRUE(ask(376));
    ASSERT_TRUE(testsupport::waitFor([&] { return host.completionCount() == 2; }));
    EXPECT_EQ(1, host.completion(1).end);
    hostStatus(DIRU_NBMP_STATUS_END_OF_DATA);
    ASSERT_TRUE(testsupport::waitFor([&] { return client.statusList().size() == 2; }));
    EXPECT_EQ(AnyMhegMediaPlayerClient::EndOfData, client.statusList()[1]);
}

TEST_F(MediaPlayerTest, SetPositionOnlyWhilePausedAndStatusesAfterAResetAreIgnored) {
    ASSERT_TRUE(player.start(-1, client));
    player.setPosition(40);
    EXPECT_EQ(0, host.flushes);
    int p = -1;
    player.getPosition(p);
    EXPECT_EQ(0, p);
    hostStatus(DIRU_NBMP_STATUS_READY);
    ASSERT_TRUE(testsupport::waitFor([&] { return client.statusList().size() == 1; }));
    player.reset();
    hostStatus(DIRU_NBMP_STATUS_ERROR);
    hostStatus(DIRU_NBMP_STATUS_READY);
    // A request while idle is answered at once with nothing: once it is, the statuses before it
    // have been handled.
    ASSERT_TRUE(ask(188));
    ASSERT_TRUE(testsupport::waitFor([&] { return host.completionCount() == 1; }));
    EXPECT_EQ(0u, host.completion(0).bytes);
    // A later host status of a started player is handled: everything before it was seen.
    TestMediaClient other;
    ASSERT_TRUE(player.start(-1, other));
    hostStatus(DIRU_NBMP_STATUS_UNDERFLOW);
    ASSERT_TRUE(testsupport::waitFor([&] { return other.statusList().size() == 1; }));
    EXPECT_EQ((std::vector<int>{AnyMhegMediaPlayerClient::Ready}), client.statusList());
    EXPECT_EQ((std::vector<int>{AnyMhegMediaPlayerClient::HostEvent4}), other.statusList());
    player.stop();
    EXPECT_EQ(1, host.stops);
    hostStatus(DIRU_NBMP_STATUS_STOPPED);
    ASSERT_TRUE(testsupport::waitFor([&] { return other.statusList().size() == 2; }));
    EXPECT_EQ(AnyMhegMediaPlayerClient::Stopped, other.statusList().back());
    EXPECT_EQ(MhegDiruNonBufferedMediaPlayer::Idle, player.state());
}

// The client of the player takes its own lock in its call-backs and calls the player under that
// lock elsewhere: the reports come after the player's lock is released, so the two never wait on
// each other (a report made under it would wait for ever on a lock that is not recursive).
TEST_F(MediaPlayerTest, ClientMayCallThePlayerFromItsReports) {
    ASSERT_TRUE(player.start(-1, client));
    ASSERT_TRUE(player.setTrigger(7, 3));
    std::atomic<int> calls{0};
    client.hook = [&] {
        int p;
        player.getPosition(p);
        player.setTrigger(8, 1000);
        ++calls;
    };
    host.playedBytes = 4 * 188;
    hostStatus(DIRU_NBMP_STATUS_RESUMED);
    ASSERT_TRUE(testsupport::waitFor([&] { return calls >= 2; }));
    EXPECT_EQ((std::vector<int>{7}), client.triggerList());
}

TEST_F(MediaPlayerTest, KeysReachTheHostOnlyWhilePlaying) {
    MhegIcsXKeys keys;
    ASSERT_TRUE(keys.initialise());
    MhegIcsXKeysParser parser;
    ASSERT_TRUE(parser.parse(keys, (group(601) + ":" + group(602)).c_str(), 0));
    EXPECT_FALSE(player.decryptionKeys(&keys));
    ASSERT_TRUE(player.start(-1, client));
    ASSERT_TRUE(player.decryptionKeys(&keys));
    EXPECT_EQ((std::vector<int>{601, 602}), host.keyPids);
    EXPECT_EQ(std::string("\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f", 16), host.keyOdd);
    MhegIcsXKeys invalid;
    ASSERT_TRUE(invalid.initialise());
    parser.parse(invalid, group(601, kShort).c_str(), 0);
    EXPECT_FALSE(player.decryptionKeys(&invalid));
    keys.destroy();
    invalid.destroy();
}

// Keys parsed from a header on the source's thread while the keys go to the host: the host gets
// the PIDs of one moment each time, never a count of one moment and the PIDs of another (which
// wrote past the end of the list; the address sanitizer build shows it).
TEST_F(MediaPlayerTest, KeysChangedWhileTheyGoToTheHostArriveWhole) {
    MhegIcsXKeys keys;
    ASSERT_TRUE(keys.initialise());
    MhegIcsXKeysParser parser;
    const std::string one = group(601);
    const std::string four = group(601) + ":" + group(602) + ":" + group(603) + ":" + group(604);
    ASSERT_TRUE(parser.parse(keys, one.c_str(), 0));
    ASSERT_TRUE(player.start(-1, client));
    std::atomic<bool> done{false};
    std::thread headers([&] {
        for (int i = 0; i < 20000 && !done; ++i) {
            keys.prepareForNewKeyData();
            parser.parse(keys, (i % 2 == 0 ? four : one).c_str(), 0);
        }
        done = true;
    });
    int handed = 0;
    while (!done) {
        if (!player.decryptionKeys(&keys)) continue;
        ++handed;
        bool whole = !host.keyPids.empty() && host.keyPids.size() <= 4;
        for (size_t k = 0; whole && k < host.keyPids.size(); ++k) whole = host.keyPids[k] == 601 + static_cast<int>(k);
        if (!whole) {
            ADD_FAILURE() << host.keyPids.size() << " PIDs";
            done = true;
        }
    }
    headers.join();
    EXPECT_GT(handed, 0);
    keys.destroy();
}

// ---- against the web server ----

std::atomic<int> s_icStatus{0};
int icStatus() { return s_icStatus.load(); }

// A transport stream of two seconds made once by ffmpeg.
const std::string& transportStream() {
    static std::string ts = [] {
        char folder[] = "/tmp/quolt-ics-ts-XXXXXX";
        std::string out;
        if (mkdtemp(folder) == nullptr) return out;
        std::string file = std::string(folder) + "/a.ts";
        std::string command = "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=10 -f lavfi -i sine=frequency=440 -t 2 "
                              "-c:v mpeg2video -c:a mp2 -f mpegts '" + file + "'";
        if (system(command.c_str()) == 0) {
            std::ifstream in(file, std::ios::binary);
            out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        (void)system(("rm -rf '" + std::string(folder) + "'").c_str());
        return out;
    }();
    return ts;
}

class StreamingPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_icStatus = MhegInteractionChannel::STATUS_USABLE;
        MhegInteractionChannel::setStatusSource(icStatus);
        ASSERT_TRUE(MhegInteractionChannel::instance().init());
        ASSERT_TRUE(m_peer.start());
        ASSERT_GT(transportStream().size(), 20000u);
        m_peer.writeFile("a.ts", transportStream());
        m_peer.writeFile("five.bin", bytesOf(5000, 9));
        m_carousel.put("DSM://auth.servers", m_peer.base() + "\n");
        m_rules.reset(new MhegIcAccessRules(&m_carousel));
        ASSERT_TRUE(m_rules->initialise());
    }
    void TearDown() override {
        m_rules.reset();
        MhegInteractionChannel::instance().close();
        MhegInteractionChannel::setStatusSource(nullptr);
    }

    MhegWebPeer m_peer;
    MemoryMhegFilesystem m_carousel;
    std::unique_ptr<MhegIcAccessRules> m_rules;
};

// Records the reports of its requests.
class SourceRecorder : public AnyMhegIcsSourceClient {
public:
    void sourceStatus(unsigned id, Status status) override {
        std::lock_guard<std::mutex> hold(lock);
        statuses.push_back({id, status});
    }
    void sourceContentLength(unsigned id, unsigned long long length) override {
        std::lock_guard<std::mutex> hold(lock);
        lengths.push_back({id, length});
    }
    bool waitForStatus(unsigned id, int* status, unsigned ms = 20000) {
        return testsupport::waitFor(
            [&] {
                std::lock_guard<std::mutex> hold(lock);
                for (auto& s : statuses)
                    if (s.first == id && s.second != DataStarted) {
                        *status = s.second;
                        return true;
                    }
                return false;
            },
            ms);
    }
    std::mutex lock;
    std::vector<std::pair<unsigned, int>> statuses;
    std::vector<std::pair<unsigned, unsigned long long>> lengths;
};

// A sink over a ring of its own, read by the test.
struct RingSink {
    explicit RingSink(unsigned size, unsigned limit) : memory(size), ring(memory.data(), size), streams(ring), guarded(streams), writer(guarded) {
        guarded.initialise();
        ring.setWriteLimit(limit);
        guarded.add(0);
    }
    std::string drain() {
        std::string out;
        char piece[4096];
        unsigned n;
        while ((n = guarded.readAny(piece, sizeof piece)) > 0) out.append(piece, n);
        return out;
    }
    std::vector<unsigned char> memory;
    quolt::StaticCircularBuffer ring;
    MhegIcsStreamBuffer streams;
    MhegIcsGuardedStreamBuffer guarded;
    MhegIcsWriter writer;
};

// A server that ignores the range answers 200 with the whole file: the sink still gets the
// bytes from the start asked for, up to the stop position.
TEST_F(StreamingPeerTest, AServerIgnoringTheRangeStillGivesTheBytesFromTheStart) {
    MhegIcsCurlReader reader(nullptr, *m_rules);
    ASSERT_TRUE(reader.initialise());
    const std::string file = bytesOf(5000, 9);
    struct Case {
        unsigned long long start, end;
        std::string wanted;
    };
    const Case cases[] = {
        {1000, AnyMhegIcsSource::kNoEnd, file.substr(1000)},
        {1000, 3000, file.substr(1000, 2000)},
        {0, AnyMhegIcsSource::kNoEnd, file},
    };
    for (const Case& c : cases) {
        SourceRecorder client;
        RingSink sink(1 << 16, 1 << 16);
        AnyMhegIcsSourceRequest* request =
            reader.open(FileReference(m_peer.url("norange/five.bin")), c.start, c.end, client, sink.writer, nullptr, nullptr, true);
        ASSERT_NE(nullptr, request);
        int status = -1;
        ASSERT_TRUE(client.waitForStatus(request->id(), &status));
        EXPECT_EQ(AnyMhegIcsSourceClient::Complete, status) << c.start << "-" << c.end;
        EXPECT_TRUE(c.wanted == sink.drain()) << c.start << "-" << c.end;
        reader.close(request);
    }
}

TEST_F(StreamingPeerTest, RangedFetchStopsAtTheStopPositionAndReportsTheWholeLength) {
    MhegIcsCurlReader reader(nullptr, *m_rules);
    ASSERT_TRUE(reader.initialise());
    SourceRecorder client;
    RingSink sink(1 << 16, 1 << 16);
    AnyMhegIcsSourceRequest* request =
        reader.open(FileReference(m_peer.url("files/five.bin")), 1000, 5000 - 1000 + 1000, client, sink.writer, nullptr, nullptr, true);
    ASSERT_NE(nullptr, request);
    int status = -1;
    ASSERT_TRUE(client.waitForStatus(request->id(), &status));
    EXPECT_EQ(AnyMhegIcsSourceClient::Complete, status);
    EXPECT_EQ(bytesOf(5000, 9).substr(1000, 4000), sink.drain());
    EXPECT_EQ("bytes=1000-", m_peer.query("log[-1][\"headers\"].get(\"Range\")"));
    {
        std::lock_guard<std::mutex> hold(client.lock);
        ASSERT_EQ(1u, client.lengths.size());
        EXPECT_EQ(5000u, client.lengths[0].second);  // the Content-Range total, not the part's length
        EXPECT_EQ(AnyMhegIcsSourceClient::DataStarted, client.statuses.at(0).second);
    }
    reader.close(request);

    // Stop early: at 2500 of a fetch from 1000.
    RingSink shorter(1 << 16, 1 << 16);
    request = reader.open(FileReference(m_peer.url("files/five.bin")), 1000, 2500, client, shorter.writer, nullptr, nullptr, true);
    ASSERT_NE(nullptr, request);
    ASSERT_TRUE(client.waitForStatus(request->id(), &status));
    EXPECT_EQ(AnyMhegIcsSourceClient::Complete, status);
    EXPECT_EQ(bytesOf(5000, 9).substr(1000, 1500), shorter.drain());
    reader.close(request);
}

TEST_F(StreamingPeerTest, StatusesOfFailedAndRefusedFetches) {
    MhegIcsCurlReader reader(nullptr, *m_rules);
    ASSERT_TRUE(reader.initialise());
    struct Case {
        std::string url;
        bool accessCheck;
        int status;
    } cases[] = {
        {m_peer.url("status/404"), true, AnyMhegIcsSourceClient::HttpFailure},
        {m_peer.url("status/201"), true, AnyMhegIcsSourceClient::HttpFailure},
        {m_peer.url("files/five.bin"), true, AnyMhegIcsSourceClient::Complete},
        {"http://127.0.0.2:1/x.ts", false, AnyMhegIcsSourceClient::NetworkFailure},
    };
    for (const Case& c : cases) {
        SourceRecorder client;
        RingSink sink(1 << 16, 1 << 16);
        AnyMhegIcsSourceRequest* request = reader.open(FileReference(c.url), 0, AnyMhegIcsSource::kNoEnd, client, sink.writer, nullptr,
                                                       nullptr, c.accessCheck);
        ASSERT_NE(nullptr, request) << c.url;
        int status = -1;
        ASSERT_TRUE(client.waitForStatus(request->id(), &status)) << c.url;
        EXPECT_EQ(c.status, status) << c.url;
        reader.close(request);
    }
    // A URL outside the server list is never fetched.
    size_t before = m_peer.requests().size();
    SourceRecorder client;
    RingSink sink(1 << 16, 1 << 16);
    AnyMhegIcsSourceRequest* refused =
        reader.open(FileReference("http://localhost:" + m_peer.base().substr(17)), 0, AnyMhegIcsSource::kNoEnd, client, sink.writer, nullptr,
                    nullptr, true);
    if (refused != nullptr) {
        int status = -1;
        EXPECT_TRUE(client.waitForStatus(refused->id(), &status));
        reader.close(refused);
    }
    EXPECT_EQ(before, m_peer.requests().size());
    EXPECT_EQ(nullptr, reader.open(FileReference("DSM://a.ts"), 0, 0, client, sink.writer, nullptr, nullptr, true));

    // The channel disabled: status 2 at once, no request.
    s_icStatus = MhegInteractionChannel::STATUS_DISABLED;
    SourceRecorder offline;
    AnyMhegIcsSourceRequest* request =
        reader.open(FileReference(m_peer.url("files/five.bin")), 0, AnyMhegIcsSource::kNoEnd, offline, sink.writer, nullptr, nullptr, true);
    ASSERT_NE(nullptr, request);
    int status = -1;
    ASSERT_TRUE(offline.waitForStatus(request->id(), &status, 100));
    EXPECT_EQ(AnyMhegIcsSourceClient::ChannelUnavailable, status);
    reader.close(request);
    EXPECT_EQ(before, m_peer.requests().size());
}

TEST_F(StreamingPeerTest, AFullSinkPausesTheTransferAndNothingIsLostOnResume) {
    MhegIcsCurlReader reader(nullptr, *m_rules);
    ASSERT_TRUE(reader.initialise());
    SourceRecorder client;
    RingSink sink(1 << 16, 20000);  // far less than the stream
    AnyMhegIcsSourceRequest* request =
        reader.open(FileReference(m_peer.url("files/a.ts")), 0, AnyMhegIcsSource::kNoEnd, client, sink.writer, nullptr, nullptr, true);
    ASSERT_NE(nullptr, request);
    std::string got;
    int status = -1;
    ASSERT_TRUE(testsupport::waitFor([&] {
        got += sink.drain();
        return client.waitForStatus(request->id(), &status, 1) && (got += sink.drain(), true);
    }));
    EXPECT_EQ(AnyMhegIcsSourceClient::Complete, status);
    EXPECT_TRUE(got == transportStream()) << got.size() << " of " << transportStream().size();
    reader.close(request);
}

// Closing a request whose server has gone quiet returns at once: the source's thread does not
// keep the lock while it waits for the connection. The thread's wait is made a minute long, so a
// close or stop that had to sit out the wait would take tens of seconds (libcurl's own timers cut
// it short only once the connection has settled); a third of the minute is room enough for a
// loaded machine. The pauses before closing only make sure the thread is in that wait.
TEST_F(StreamingPeerTest, CloseAndStopReturnAtOnceWhileTheTransferWaitsForData) {
    const long kWaitMs = 60000;
    const long kReturnedWithinMs = 20000;
    auto elapsedMs = [](std::chrono::steady_clock::time_point since) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
    };
    MhegIcsCurlReader reader(nullptr, *m_rules);
    ASSERT_TRUE(reader.initialise());
    reader.setWaitForDataMs(kWaitMs);
    for (int round = 0; round < 3; ++round) {
        SourceRecorder client;
        RingSink sink(1 << 16, 1 << 16);
        AnyMhegIcsSourceRequest* request =
            reader.open(FileReference(m_peer.url("stall/five.bin")), 0, AnyMhegIcsSource::kNoEnd, client, sink.writer, nullptr, nullptr, true);
        ASSERT_NE(nullptr, request);
        std::string got;
        ASSERT_TRUE(testsupport::waitFor([&] {
            got += sink.drain();
            return got.size() == 5;
        }));
        // Past libcurl's own short timers of a new connection: the thread is in its long wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        auto before = std::chrono::steady_clock::now();
        reader.close(request);
        EXPECT_LT(elapsedMs(before), kReturnedWithinMs) << round;
    }
    SourceRecorder client;
    RingSink sink(1 << 16, 1 << 16);
    AnyMhegIcsSourceRequest* request =
        reader.open(FileReference(m_peer.url("stall/five.bin")), 0, AnyMhegIcsSource::kNoEnd, client, sink.writer, nullptr, nullptr, true);
    ASSERT_NE(nullptr, request);
    ASSERT_TRUE(testsupport::waitFor([&] { return sink.drain().size() > 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    auto before = std::chrono::steady_clock::now();
    reader.stopThread();
    EXPECT_LT(elapsedMs(before), kReturnedWithinMs);
    reader.close(request);
}

// Answers the key file handler and counts.
class KeyFileAnswers : public AnyMhegIcsXkeyFileResponseHandler {
public:
    void keyFileData(bool found) override {
        if (hook) hook();
        std::lock_guard<std::mutex> hold(lock);
        answers.push_back(found ? 1 : 0);
    }
    std::function<void()> hook;
    void keyFileError(int status) override {
        std::lock_guard<std::mutex> hold(lock);
        answers.push_back(100 + status);
    }
    int wait() {
        int answer = -1;
        testsupport::waitFor([&] {
            std::lock_guard<std::mutex> hold(lock);
            if (answers.empty()) return false;
            answer = answers.front();
            return true;
        }, 20000);
        return answer;
    }
    std::mutex lock;
    std::vector<int> answers;
};

class KeyFileTest : public StreamingPeerTest {
protected:
    void SetUp() override {
        StreamingPeerTest::SetUp();
        ASSERT_TRUE(thread.initialise("IcsKeyFileTest", 1, 0x10000, 16));
        ASSERT_TRUE(keys.initialise());
        reader.reset(new MhegIcsCurlReader(nullptr, *m_rules));
        ASSERT_TRUE(reader->initialise());
        poster.reset(new MhegIcsCommandPoster(thread));
        handler.reset(new MhegIcsXKeyFileHandler(*poster, *reader, parser, keys, answers));
        ASSERT_TRUE(handler->initialise());
    }
    void TearDown() override {
        poster->close();
        handler.reset();
        reader.reset();
        keys.destroy();
        StreamingPeerTest::TearDown();
    }

    CommandThread thread;
    MhegIcsXKeys keys;
    MhegIcsXKeysParser parser;
    KeyFileAnswers answers;
    std::unique_ptr<MhegIcsCurlReader> reader;
    std::unique_ptr<MhegIcsCommandPoster> poster;
    std::unique_ptr<MhegIcsXKeyFileHandler> handler;
};

TEST_F(KeyFileTest, KeyFileIsParsedWithThePriorityOfItsLocation) {
    m_peer.writeFile("keys.txt", group(256) + "\n");
    ASSERT_TRUE(handler->start(m_peer.url("files/keys.txt"), 0, AnyMhegIcsSource::kNoEnd, 3));
    EXPECT_FALSE(handler->start(m_peer.url("files/keys.txt"), 0, AnyMhegIcsSource::kNoEnd, 3));
    EXPECT_EQ(1, answers.wait());
    EXPECT_TRUE(keys.isValid(256));
    EXPECT_EQ(3, keys.getPriority());
    EXPECT_EQ(MhegIcsXKeyFileHandler::Stopped, handler->readState());
    EXPECT_STREQ("reading", MhegIcsXKeyFileHandler::toString(2));
    EXPECT_STREQ("<unknown>", MhegIcsXKeyFileHandler::toString(7));
}

// The handler reports after releasing its lock: its response handler may call it from there (the
// player stops the key file fetch while it handles a report).
TEST_F(KeyFileTest, TheResponseHandlerMayCallTheHandlerFromItsReport) {
    m_peer.writeFile("keys.txt", group(256) + "\n");
    std::atomic<int> state{-1};
    answers.hook = [&] {
        handler->stop();
        state = handler->readState();
    };
    ASSERT_TRUE(handler->start(m_peer.url("files/keys.txt"), 0, AnyMhegIcsSource::kNoEnd, 0));
    EXPECT_EQ(1, answers.wait());
    EXPECT_EQ(MhegIcsXKeyFileHandler::Stopped, state);
}

TEST_F(KeyFileTest, EmptyAndFailedKeyFilesGiveNoKeys) {
    m_peer.writeFile("empty.txt", "");
    ASSERT_TRUE(handler->start(m_peer.url("files/empty.txt"), 0, AnyMhegIcsSource::kNoEnd, 0));
    EXPECT_EQ(0, answers.wait());
    {
        std::lock_guard<std::mutex> hold(answers.lock);
        answers.answers.clear();
    }
    ASSERT_TRUE(handler->start(m_peer.url("status/500"), 0, AnyMhegIcsSource::kNoEnd, 0));
    int answer = answers.wait();
    EXPECT_TRUE(answer == 0 || answer == 100 + AnyMhegIcsSourceClient::HttpFailure) << answer;
    EXPECT_FALSE(keys.isAvailable());
}

// The key file's URL is the stream server's word: it passes the access rules like the stream, so
// a server cannot make the receiver fetch an address the broadcast does not list.
TEST_F(KeyFileTest, AKeyFileOutsideTheServerListIsNeverFetched) {
    std::string unlisted = "http://localhost:" + m_peer.base().substr(std::string("http://127.0.0.1:").size()) + "files/keys.txt";
    m_peer.writeFile("keys.txt", group(256));
    size_t before = m_peer.requests().size();
    EXPECT_FALSE(handler->start(unlisted, 0, AnyMhegIcsSource::kNoEnd, 0));
    EXPECT_EQ(before, m_peer.requests().size());
    EXPECT_FALSE(keys.isAvailable());
}

// A source whose request reports its length, body and end before open has returned (a fast
// server: the source's thread may run before the opener stores the request).
class InstantSource : public AnyMhegIcsSource {
public:
    struct Request : AnyMhegIcsSourceRequest {
        unsigned id() const override { return 41; }
    };
    // The body goes in one write, then `more` in a second; the length announced is the body's.
    explicit InstantSource(std::string body, std::string more = std::string()) : m_body(std::move(body)), m_more(std::move(more)) {}
    AnyMhegIcsSourceRequest* open(const FileReference&, unsigned long long, unsigned long long, AnyMhegIcsSourceClient& client,
                                  AnyNotifyingDataSink& sink, MhegIcsXKeysHeaderParser*, MhegIcsXKeyLocationHeaderParser*, bool) override {
        client.sourceContentLength(m_request.id(), m_body.size());
        client.sourceStatus(m_request.id(), AnyMhegIcsSourceClient::DataStarted);
        sink.write(m_body.data(), static_cast<unsigned>(m_body.size()));
        if (!m_more.empty()) sink.write(m_more.data(), static_cast<unsigned>(m_more.size()));
        client.sourceStatus(m_request.id(), AnyMhegIcsSourceClient::Complete);
        return &m_request;
    }
    void stopAt(AnyMhegIcsSourceRequest*, unsigned long long) override {}
    void close(AnyMhegIcsSourceRequest*) override {}

private:
    std::string m_body;
    std::string m_more;
    Request m_request;
};

// The answer of a key file handler of its own fetching from `source` into `into` (priority 2).
int answerFrom(MhegIcsCommandPoster& poster, InstantSource& source, MhegIcsXKeysParser& parser, MhegIcsXKeys& into) {
    KeyFileAnswers answers;
    MhegIcsXKeyFileHandler handler(poster, source, parser, into, answers);
    if (!handler.initialise() || !handler.start("http://127.0.0.1:1/keys.txt", 0, AnyMhegIcsSource::kNoEnd, 2)) return -2;
    int answer = answers.wait();
    handler.destroy();
    return answer;
}

TEST_F(KeyFileTest, AKeyFileReportedBeforeOpenReturnsStillGivesItsKeys) {
    InstantSource instant(group(256) + "\n");
    MhegIcsXKeys quickKeys;
    ASSERT_TRUE(quickKeys.initialise());
    EXPECT_EQ(1, answerFrom(*poster, instant, parser, quickKeys));
    EXPECT_TRUE(quickKeys.isValid(256));
    quickKeys.destroy();
}

// A key file whose bytes run past the length its server announced is not the file the server
// described: what fitted (here whole keys of PID 256) gives no keys, as a broken file does.
TEST_F(KeyFileTest, AKeyFileLongerThanItsAnnouncedLengthGivesNoKeys) {
    InstantSource instant(group(256) + "\n", group(257) + "\n");
    MhegIcsXKeys quickKeys;
    ASSERT_TRUE(quickKeys.initialise());
    EXPECT_EQ(0, answerFrom(*poster, instant, parser, quickKeys));
    EXPECT_FALSE(quickKeys.isValid(256));
    EXPECT_FALSE(quickKeys.isValid(257));
    quickKeys.destroy();
}

// A key file is a few lines: one announced far longer is neither allocated nor fetched on.
TEST_F(KeyFileTest, AnAnnouncedTenMegabyteKeyFileGivesNoKeysAndIsCut) {
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(handler->start(m_peer.url("announce/10000000"), 0, AnyMhegIcsSource::kNoEnd, 0));
    EXPECT_EQ(0, answers.wait());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(MhegIcsXKeyFileHandler::Stopped, handler->readState());
    EXPECT_FALSE(keys.isAvailable());
}

// ---- the buffered stream player over a pumping host ----

// Asks for data like the TS player does, gathering every byte it is given; reports ready when it
// starts, end of data after the last bytes, stopped after a stop.
class PumpHost : public TestHost {
public:
    PumpHost() : m_pump([this] { run(); }) {}
    ~PumpHost() override {
        {
            std::lock_guard<std::mutex> hold(lock);
            m_quit = true;
        }
        m_wake.notify_all();
        m_pump.join();
    }
    int play(DIRU_NonBufferedMediaPlayerRequestCallback r, DIRU_NonBufferedMediaPlayerStatusCallback s, void* u) override {
        std::lock_guard<std::mutex> hold(lock);
        request = r;
        status = s;
        user = u;
        m_playing = true;
        m_ended = false;
        m_waiting = false;
        m_passes.assign(1, "");
        m_statuses.push_back(DIRU_NBMP_STATUS_READY);
        m_wake.notify_all();
        return 1;
    }
    int complete(void*, unsigned bytes, int end) override {
        std::lock_guard<std::mutex> hold(lock);
        if (!m_passes.empty()) m_passes.back().append(reinterpret_cast<const char*>(m_buffer), bytes);
        playedBytes += bytes;
        m_waiting = false;
        if (end && !m_ended) {
            m_ended = true;
            m_statuses.push_back(DIRU_NBMP_STATUS_END_OF_DATA);
        }
        m_wake.notify_all();
        return 1;
    }
    int flush() override {
        std::lock_guard<std::mutex> hold(lock);
        ++flushes;
        playedBytes = 0;
        // What a flush cuts short was dropped by the decoders; a pass that reached its end stays.
        if (m_ended) m_passes.push_back("");
        else m_passes.back().clear();
        m_ended = false;
        return 1;
    }
    int pause(int p) override {
        std::lock_guard<std::mutex> hold(lock);
        if (refusePause) return 0;
        m_paused = p != 0;
        m_wake.notify_all();
        return 1;
    }
    int stop() override {
        std::lock_guard<std::mutex> hold(lock);
        ++stops;
        m_playing = false;
        m_statuses.push_back(DIRU_NBMP_STATUS_STOPPED);
        m_wake.notify_all();
        return 1;
    }
    // A host that cannot pause (it plays on).
    bool refusePause = false;
    // What the host played while the stream was being prepared is dropped by the flush that puts
    // it at its start position: the passes counted are those after the stream was told to play
    // (the host stands paused and flushed then).
    void countFromHere() {
        std::lock_guard<std::mutex> hold(lock);
        m_passes.assign(1, "");
    }
    // The bytes of each pass played to its end (a flush starts a new one), empty passes left out.
    std::vector<std::string> passes() {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<std::string> out;
        for (auto& p : m_passes)
            if (!p.empty()) out.push_back(p);
        return out;
    }

private:
    void run() {
        std::unique_lock<std::mutex> hold(lock);
        while (!m_quit) {
            if (!m_statuses.empty()) {
                auto s = m_statuses.front();
                m_statuses.erase(m_statuses.begin());
                auto callback = status;
                void* u = user;
                hold.unlock();
                callback(s, u);
                hold.lock();
                continue;
            }
            if (m_playing && !m_paused && !m_waiting && !m_ended) {
                m_waiting = true;
                auto callback = request;
                void* u = user;
                hold.unlock();
                callback(this, m_buffer, sizeof m_buffer, u);
                hold.lock();
                continue;
            }
            m_wake.wait_for(hold, std::chrono::milliseconds(50));
        }
    }

    unsigned char m_buffer[188 * 40];
    std::condition_variable m_wake;
    bool m_quit = false;
    bool m_playing = false;
    bool m_paused = false;
    bool m_waiting = false;
    bool m_ended = false;
    std::vector<DIRU_NonBufferedMediaPlayerStatus_t> m_statuses;
    std::vector<std::string> m_passes;
    std::thread m_pump;
};

class StreamClient : public AnyMhegStreamPlayerClient {
public:
    void status(Status s) override {
        std::lock_guard<std::mutex> hold(lock);
        statuses.push_back(s);
    }
    void counterTrigger(int id) override {
        std::lock_guard<std::mutex> hold(lock);
        triggers.push_back(id);
    }
    bool waitFor(int s, int times = 1) {
        return testsupport::waitFor(
            [&] {
                std::lock_guard<std::mutex> hold(lock);
                return std::count(statuses.begin(), statuses.end(), s) >= times;
            },
            30000);
    }
    std::vector<int> list() {
        std::lock_guard<std::mutex> hold(lock);
        return statuses;
    }
    long count(int s) {
        std::lock_guard<std::mutex> hold(lock);
        return std::count(statuses.begin(), statuses.end(), s);
    }
    std::mutex lock;
    std::vector<int> statuses;
    std::vector<int> triggers;
};

// Keeps the commands it is given until the test runs them, on the test's thread.
class HeldThread : public AnyCommandThread {
public:
    ~HeldThread() override {
        for (AnyCommand* c : m_queue) delete c;
    }
    bool enqueueCommand(AnyCommand* command) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_queue.push_back(command);
        return true;
    }
    size_t held() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_queue.size();
    }
    // Runs the oldest command; false when there was none.
    bool runOne() {
        AnyCommand* command = nullptr;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_queue.empty()) return false;
            command = m_queue.front();
            m_queue.erase(m_queue.begin());
        }
        command->execute();
        delete command;
        return true;
    }
    void runAll() {
        while (runOne()) {
        }
    }

private:
    std::mutex m_lock;
    std::vector<AnyCommand*> m_queue;
};

// The buffered player over a host and a command thread of the test's choice.
template <class Host, class Thread>
class StreamPlayerTest : public StreamingPeerTest {
protected:
    void SetUp() override {
        StreamingPeerTest::SetUp();
        ASSERT_TRUE(startThread(thread));
        provider.reset(new MhegIcsBufferedStreamPlayerProvider(thread, *m_rules, nullptr, [this] { return running(thread); },
                                                                TestHost::functions()));
        ASSERT_TRUE(provider->initialise());
        player = provider->getStreamPlayer(m_peer.url("files/a.ts").c_str());
        ASSERT_NE(nullptr, player);
    }
    void TearDown() override {
        provider.reset();
        StreamingPeerTest::TearDown();
    }
    static bool startThread(CommandThread& t) { return t.initialise("IcsPlayerTest", 1, 0x10000, 64); }
    static bool startThread(HeldThread&) { return true; }
    static bool running(CommandThread& t) { return !t.isTerminated(); }
    static bool running(HeldThread&) { return true; }

    Host host;
    Thread thread;
    StreamClient client;
    std::unique_ptr<MhegIcsBufferedStreamPlayerProvider> provider;
    AnyMhegStreamPlayer* player = nullptr;
};

class BufferedPlayerTest : public StreamPlayerTest<PumpHost, CommandThread> {
protected:
    // Starts the stream and prepares it: true once it reported started.
    bool startAndPrepare(const std::string& path, int start, int end, int loops, int& handle) {
        MhegStreamPlaybackParameters parameters(FileReference(m_peer.url(path)), start, end, loops);
        if (!player->start(parameters, false, client, handle)) return false;
        if (!client.waitFor(AnyMhegStreamPlayerClient::ContentAvailable)) return false;
        if (!player->prepareToPlay(handle)) return false;
        return client.waitFor(AnyMhegStreamPlayerClient::Started);
    }
};

TEST_F(BufferedPlayerTest, OnlyHttpReferencesGetThePlayer) {
    EXPECT_EQ(player, provider->getStreamPlayer("https://example.com/a.ts"));
    EXPECT_EQ(nullptr, provider->getStreamPlayer("DSM://a.ts"));
    EXPECT_EQ(nullptr, provider->getStreamPlayer("CI://a.ts"));
}

TEST_F(BufferedPlayerTest, PlaysTheStreamFromItsStartPositionTwiceForALoopCountOfTwo) {
    const std::string& ts = transportStream();
    int handle = 0;
    ASSERT_TRUE(startAndPrepare("files/a.ts", 10, -1, 2, handle));
    EXPECT_EQ(1, handle);
    EXPECT_EQ("bytes=1880-", m_peer.query("log[-1][\"headers\"].get(\"Range\")"));
    int max = 0;
    ASSERT_TRUE(player->getMaxPosition(max, handle));
    EXPECT_EQ(static_cast<int>(ts.size() / 188), max);
    // A trigger inside the stream fires once per pass.
    ASSERT_TRUE(player->setTrigger(1, 100, handle));
    host.countFromHere();
    ASSERT_TRUE(player->play(handle));
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::EndOfStream, 2));
    ASSERT_TRUE(testsupport::waitFor([&] { return host.passes().size() == 2; })) << [&] {
        std::string sizes;
        for (auto& p : host.passes()) sizes += std::to_string(p.size()) + " ";
        return sizes;
    }();
    std::vector<std::string> passes = host.passes();
    // The first pass from position 10, the second from the resource's first byte (fetched again).
    EXPECT_TRUE(passes[0] == ts.substr(1880)) << passes[0].size();
    EXPECT_TRUE(passes[1] == ts) << passes[1].size();
    EXPECT_EQ(0u, passes[1].size() % 188);
    EXPECT_EQ("bytes=0-", m_peer.query("log[-1][\"headers\"].get(\"Range\")"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    {
        std::lock_guard<std::mutex> hold(client.lock);
        EXPECT_EQ(2, std::count(client.statuses.begin(), client.statuses.end(), AnyMhegStreamPlayerClient::EndOfStream));
        EXPECT_EQ((std::vector<int>{1, 1}), client.triggers);
    }
    ASSERT_TRUE(player->stop(handle));
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::Stopped));
    EXPECT_EQ(0, player->getBufferStatus(handle));
}

// A stream without a start position is fetched and played from the resource's first byte (not
// from byte 2^64 - 1, which no server serves).
TEST_F(BufferedPlayerTest, NoStartPositionIsTheStartOfTheResource) {
    int handle = 0;
    ASSERT_TRUE(startAndPrepare("files/a.ts", -1, -1, 1, handle));
    EXPECT_EQ("bytes=0-", m_peer.query("log[-1][\"headers\"].get(\"Range\")"));
    host.countFromHere();
    ASSERT_TRUE(player->play(handle));
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::EndOfStream));
    ASSERT_TRUE(testsupport::waitFor([&] { return host.passes().size() == 1; }));
    EXPECT_TRUE(host.passes()[0] == transportStream());
    player->reset(handle);
}

// A prepared stream is fetched at most 3,000,000 bytes ahead: the transfer pauses there and goes
// on once the stream plays.
TEST_F(BufferedPlayerTest, TheFetchPausesAtTheWriteLimitAndResumesWhenTheStreamPlays) {
    std::string big = bytesOf(21277 * 188, 5);
    m_peer.writeFile("big.ts", big);
    int handle = 0;
    MhegStreamPlaybackParameters parameters(FileReference(m_peer.url("files/big.ts")), 0, -1, 1);
    ASSERT_TRUE(player->start(parameters, false, client, handle));
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::ContentAvailable));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(1, player->getBufferStatus(handle));  // far from complete on loopback: paused
    ASSERT_TRUE(player->prepareToPlay(handle));
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::Started));
    EXPECT_EQ(1, player->getBufferStatus(handle));
    host.countFromHere();
    ASSERT_TRUE(player->play(handle));
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::BufferingComplete));
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::EndOfStream));
    ASSERT_TRUE(testsupport::waitFor([&] { return host.passes().size() == 1; }));
    EXPECT_TRUE(host.passes()[0] == big) << host.passes()[0].size();
    EXPECT_EQ("1", m_peer.query("sum(1 for e in log if e[\"path\"] == \"/files/big.ts\")"));
    player->stop(handle);
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::Stopped));
}

TEST_F(BufferedPlayerTest, ASecondStartWaitsForTheFirstFetchAndPlayedStreamsGo) {
    int first = 0, second = 0;
    MhegStreamPlaybackParameters parameters(FileReference(m_peer.url("files/a.ts")), 0, -1, 1);
    ASSERT_TRUE(player->start(parameters, false, client, first));
    EXPECT_FALSE(player->start(parameters, false, client, second));
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::BufferingComplete));
    StreamClient other;
    ASSERT_TRUE(player->start(parameters, false, other, second));
    EXPECT_EQ(first + 1, second);
    EXPECT_NE(0, player->getBufferStatus(second));
    // Setting a prepared stream's position to its start changes nothing.
    EXPECT_FALSE(player->setPosition(0, second));
    ASSERT_TRUE(other.waitFor(AnyMhegStreamPlayerClient::BufferingComplete));
    // Preparing the second drops the first without a word.
    ASSERT_TRUE(player->prepareToPlay(second));
    ASSERT_TRUE(other.waitFor(AnyMhegStreamPlayerClient::Started));
    EXPECT_EQ(0, player->getBufferStatus(first));
    EXPECT_EQ(0, client.count(AnyMhegStreamPlayerClient::Stopped));
    EXPECT_FALSE(player->setTrigger(1, 5, first));
    player->reset(second);
    ASSERT_TRUE(other.waitFor(AnyMhegStreamPlayerClient::Stopped));
}

// Discarding drops what is held, but not a stream that plays.
TEST_F(BufferedPlayerTest, StartWithDiscardKeepsOnlyThePlayingStream) {
    MhegStreamPlaybackParameters parameters(FileReference(m_peer.url("files/a.ts")), 0, -1, 0);
    int playing = 0, held = 0, third = 0;
    ASSERT_TRUE(startAndPrepare("files/a.ts", 0, -1, 0, playing));
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::BufferingComplete));
    ASSERT_TRUE(player->play(playing));
    StreamClient second, last;
    ASSERT_TRUE(player->start(parameters, false, second, held));
    ASSERT_TRUE(second.waitFor(AnyMhegStreamPlayerClient::BufferingComplete));
    ASSERT_TRUE(player->start(parameters, true, last, third));
    ASSERT_TRUE(second.waitFor(AnyMhegStreamPlayerClient::Stopped));
    EXPECT_EQ(0, player->getBufferStatus(held));
    EXPECT_NE(0, player->getBufferStatus(playing));
    ASSERT_TRUE(last.waitFor(AnyMhegStreamPlayerClient::BufferingComplete));
    EXPECT_EQ(0, client.count(AnyMhegStreamPlayerClient::Stopped));
    player->reset(playing);
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::Stopped));
}

// A stream moved outside its ring while the host could not pause is fetched again under the same
// handle behind the record that plays: its stop ends both, so the stream is stopped once and a
// later discarding start finds nothing of it.
TEST_F(BufferedPlayerTest, AStreamRefetchedWhileItPlaysIsStoppedOnce) {
    host.refusePause = true;
    int handle = 0;
    ASSERT_TRUE(startAndPrepare("files/a.ts", 10, -1, 0, handle));
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::BufferingComplete));
    ASSERT_TRUE(player->play(handle));
    ASSERT_TRUE(player->setPosition(0, handle));
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::BufferingComplete, 2));
    EXPECT_EQ("bytes=0-", m_peer.query("log[-1][\"headers\"].get(\"Range\")"));
    ASSERT_TRUE(player->stop(handle));
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::Stopped));
    EXPECT_EQ(0, player->getBufferStatus(handle)) << "nothing of the stopped stream is held";
    StreamClient other;
    int next = 0;
    MhegStreamPlaybackParameters parameters(FileReference(m_peer.url("files/a.ts")), 0, -1, 1);
    ASSERT_TRUE(player->start(parameters, true, other, next));
    ASSERT_TRUE(other.waitFor(AnyMhegStreamPlayerClient::BufferingComplete));
    EXPECT_EQ(1, client.count(AnyMhegStreamPlayerClient::Stopped));
    player->reset(next);
    ASSERT_TRUE(other.waitFor(AnyMhegStreamPlayerClient::Stopped));
}

TEST_F(BufferedPlayerTest, StreamKeysFromTheHeaderReachTheHost) {
    std::string keys = group(256);
    int handle = 0;
    ASSERT_TRUE(startAndPrepare("keyed/a.ts?xk=" + keys, 0, -1, 1, handle));
    EXPECT_EQ((std::vector<int>{256}), host.keyPids);
    player->reset(handle);
}

// A counter position set at once after the start replaces the first request before its response
// (and its key header) came: the keys come with the response of the request that replaced it.
TEST_F(BufferedPlayerTest, StreamKeysStillReachTheHostWhenTheFirstRequestIsReplacedAtOnce) {
    MhegStreamPlaybackParameters parameters(FileReference(m_peer.url("keyed/a.ts?xk=" + group(256))), 0, -1, 1);
    int handle = 0;
    ASSERT_TRUE(player->start(parameters, false, client, handle));
    ASSERT_TRUE(player->setPosition(10, handle));
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::ContentAvailable));
    ASSERT_TRUE(player->prepareToPlay(handle));
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::Started));
    EXPECT_EQ("bytes=1880-", m_peer.query("log[-1][\"headers\"].get(\"Range\")"));
    EXPECT_EQ((std::vector<int>{256}), host.keyPids);
    player->reset(handle);
}

TEST_F(BufferedPlayerTest, AKeyLocationAfterARedirectOutranksTheFirstResponsesKeys) {
    m_peer.writeFile("keys.txt", group(300) + "\n");
    std::string target = m_peer.url("keyed/a.ts?xl=" + m_peer.url("files/keys.txt"));
    std::string encoded;
    for (char c : target) {
        if (isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') encoded += c;
        else {
            char hex[4];
            snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            encoded += hex;
        }
    }
    int handle = 0;
    ASSERT_TRUE(startAndPrepare("keyed/x?xk=" + group(256) + "&go=" + encoded, 0, -1, 1, handle));
    EXPECT_EQ((std::vector<int>{300}), host.keyPids);
    EXPECT_EQ("1", m_peer.query("sum(1 for e in log if e[\"path\"] == \"/files/keys.txt\")"));
    player->reset(handle);
}

TEST_F(BufferedPlayerTest, InvalidKeysStopTheStreamWithAnError) {
    int handle = 0;
    MhegStreamPlaybackParameters parameters(FileReference(m_peer.url("keyed/a.ts?xk=" + group(256, kShort))), 0, -1, 1);
    ASSERT_TRUE(player->start(parameters, false, client, handle));
    ASSERT_TRUE(client.waitFor(AnyMhegStreamPlayerClient::Stopped));
    EXPECT_EQ((std::vector<int>{AnyMhegStreamPlayerClient::Error, AnyMhegStreamPlayerClient::Stopped}), client.list());
}

// The command thread has gone while the source and the media player still have reports to make:
// they drop them and the provider's teardown ends (a report waiting on the gone thread would hang
// it for good, so a loose bound is enough).
TEST_F(BufferedPlayerTest, TeardownAfterTheCommandThreadEndedFinishesQuickly) {
    int handle = 0;
    ASSERT_TRUE(startAndPrepare("files/a.ts", 0, -1, 0, handle));
    ASSERT_TRUE(player->play(handle));
    thread.terminateAndWaitForTermination();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto started = std::chrono::steady_clock::now();
    provider.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

// ---- the order of reports and calls, held ----

using HeldBufferedPlayerTest = StreamPlayerTest<TestHost, HeldThread>;

// The host plays a prepared stream to its end before the player has taken its ready status:
// that end of data is still on its way when the ready status moves the stream to its start
// position (a flush) and the stream is told to play. It belongs to the bytes the flush dropped,
// so it neither ends the stream nor loops it.
TEST_F(HeldBufferedPlayerTest, AnEndOfDataFromBeforeTheStartPositionNeitherEndsNorLoopsThePlayingStream) {
    const std::string& ts = transportStream();
    int handle = 0;
    MhegStreamPlaybackParameters parameters(FileReference(m_peer.url("files/a.ts")), 10, -1, 2);
    ASSERT_TRUE(player->start(parameters, false, client, handle));
    ASSERT_TRUE(testsupport::waitFor([&] {
        thread.runAll();
        return player->getBufferStatus(handle) == 2;
    }));
    ASSERT_TRUE(player->prepareToPlay(handle));
    ASSERT_NE(nullptr, host.status);
    host.status(DIRU_NBMP_STATUS_READY, host.user);
    ASSERT_TRUE(testsupport::waitFor([&] { return thread.held() == 1; }));
    // The whole prepared stream in one request, ended, and the host's end of data.
    std::vector<unsigned char> buffer(ts.size() + 188 * 10);
    ASSERT_TRUE(host.request(reinterpret_cast<void*>(uintptr_t(1)), buffer.data(), static_cast<unsigned>(buffer.size()), host.user));
    ASSERT_TRUE(testsupport::waitFor([&] { return host.completionCount() == 1; }));
    ASSERT_EQ(ts.size() - 1880, host.completion(0).bytes);
    ASSERT_EQ(1, host.completion(0).end);
    host.status(DIRU_NBMP_STATUS_END_OF_DATA, host.user);
    ASSERT_TRUE(testsupport::waitFor([&] { return thread.held() == 2; }));

    ASSERT_TRUE(thread.runOne());  // ready: paused, flushed, at position 10
    EXPECT_EQ(1, host.flushes);
    ASSERT_EQ(1, client.count(AnyMhegStreamPlayerClient::Started));
    ASSERT_TRUE(player->play(handle));
    thread.runAll();
    EXPECT_EQ(0, client.count(AnyMhegStreamPlayerClient::EndOfStream));
    EXPECT_EQ(1, host.flushes);  // not moved again for a loop
    EXPECT_EQ("bytes=1880-", m_peer.query("log[-1][\"headers\"].get(\"Range\")"));
    player->reset(handle);
    thread.runAll();
}

// A fetch that completes while the media player is starting does not report the stream
// started: it is not at its start position until the media player's ready status, which
// reports it, and only then can it play.
TEST_F(HeldBufferedPlayerTest, AFetchCompletedWhileTheMediaPlayerStartsReportsStartedOnlyAtItsReadyStatus) {
    int handle = 0;
    MhegStreamPlaybackParameters parameters(FileReference(m_peer.url("files/a.ts")), 10, -1, 1);
    ASSERT_TRUE(player->start(parameters, false, client, handle));
    // The source's reports of the whole fetch: its length, data started, complete.
    ASSERT_TRUE(testsupport::waitFor([&] { return thread.held() == 3; }));
    while (client.count(AnyMhegStreamPlayerClient::ContentAvailable) == 0) ASSERT_TRUE(thread.runOne());
    ASSERT_EQ(1u, thread.held());
    ASSERT_TRUE(player->prepareToPlay(handle));
    ASSERT_TRUE(thread.runOne());  // complete
    EXPECT_EQ(1, client.count(AnyMhegStreamPlayerClient::BufferingComplete));
    EXPECT_EQ(0, client.count(AnyMhegStreamPlayerClient::Started));
    EXPECT_FALSE(player->play(handle));
    host.status(DIRU_NBMP_STATUS_READY, host.user);
    ASSERT_TRUE(testsupport::waitFor([&] {
        thread.runAll();
        return client.count(AnyMhegStreamPlayerClient::Started) == 1;
    }));
    EXPECT_TRUE(player->play(handle));
    thread.runAll();
    EXPECT_EQ(1, client.count(AnyMhegStreamPlayerClient::Started));
    player->reset(handle);
    thread.runAll();
}

}  // namespace
