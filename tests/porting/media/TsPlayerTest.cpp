// The transport-stream players. The memory player on playpump 2, fed by a test client on a thread
// of its own: an ffmpeg-made stream decoded from it (and its PAT read by the section filter bank of
// source 8), one user at a time, requests of at most 200 packets, the drain after the end of the
// stream and a flush after it, a position that survives pause and resume, and starving decoders.
// The file player: a file through the playback engine, its PID-channel table, and the stream file
// found by frequency in a list file on a USB drive, never outside it.
#include "tests/porting/media/MediaTestSupport.h"

#include "platform/chip/PlaybackFile.h"
#include "platform/chip/Playpump.h"
#include "platform/chip/RecordingPlayback.h"
#include "porting/media/zaz_section_filter.h"
#include "porting/media/zaz_ts_player.h"
#include "porting/system/zaz_drive_slots.h"
#include "tests/support/DvrStreams.h"
#include "tests/support/TempRoot.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <thread>

namespace tsplayertest {

namespace {

using namespace mediatest;

// The client: answers each request on its own thread with the next bytes of its stream (null
// packets without end when it has none), the end of the stream flagged with the last piece.
class Client {
public:
    explicit Client(Bytes stream = Bytes(), bool loopNull = false) : m_stream(std::move(stream)), m_null(loopNull) {
        m_thread = std::thread([this] { run(); });
    }
    // The player is stopped first: its thread calls this client.
    ~Client() {
        if (player != nullptr) ZAZ_TSPlayerStop(player);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    static void request(void*, uint8_t* buffer, uint32_t size, void* user) {
        Client* client = static_cast<Client*>(user);
        std::lock_guard<std::mutex> lock(client->m_mutex);
        client->m_buffer = buffer;
        client->m_size = size;
        client->m_pending = true;
        client->m_sizes.push_back(size);
        client->m_wake.notify_all();
    }
    static void event(int code, void* user) {
        Client* client = static_cast<Client*>(user);
        std::lock_guard<std::mutex> lock(client->m_mutex);
        client->m_events.push_back(code);
    }

    std::vector<int> events() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    unsigned count(int code) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<unsigned>(std::count(m_events.begin(), m_events.end(), code));
    }
    std::vector<uint32_t> sizes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sizes;
    }
    // What the client has handed over since it was made.
    uint64_t written() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_written;
    }
    // Between handing an answer to the player and counting it.
    bool answering() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_answering;
    }
    // Held with a request unanswered: every answer before it is in the player.
    bool holding() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_held && m_pending;
    }
    void hold(bool held) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = held;
        m_wake.notify_all();
    }

    ZAZ_TSPlayerHandle player = nullptr;

private:
    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_quit || (m_pending && !m_held); });
            if (m_quit) return;
            m_pending = false;
            uint32_t size = m_size / 188 * 188;
            uint32_t length = 0;
            bool end = false;
            if (m_null) {
                for (uint32_t at = 0; at < size; at += 188) {
                    std::memset(m_buffer + at, 0xFF, 188);
                    m_buffer[at] = 0x47;
                    m_buffer[at + 1] = 0x1F;
                    m_buffer[at + 3] = 0x10;
                }
                length = size;
            } else {
                length = static_cast<uint32_t>(std::min<size_t>(size, m_stream.size() - m_at));
                std::memcpy(m_buffer, m_stream.data() + m_at, length);
                m_at += length;
                end = m_at == m_stream.size();
            }
            m_answering = true;
            lock.unlock();
            ZAZ_TSPlayerRequestComplete(player, nullptr, length, end);
            lock.lock();
            m_written += length;
            m_answering = false;
        }
    }

    Bytes m_stream;
    bool m_null;
    size_t m_at = 0;
    uint64_t m_written = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_quit = false;
    bool m_answering = false;  // inside the player's completion, its bytes not yet counted
    bool m_pending = false;
    bool m_held = false;
    uint8_t* m_buffer = nullptr;
    uint32_t m_size = 0;
    std::vector<uint32_t> m_sizes;
    std::vector<int> m_events;
    std::thread m_thread;
};

class TsPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ZAZ_TSPlayerInit());
        m_player = ZAZ_TSPlayerOpen();
        ASSERT_NE(nullptr, m_player);
    }
    void TearDown() override {
        ZAZ_TSPlayerStop(m_player);
        zaz_ts_player_reset_for_test();
        ZAZ_FilterBankReset(ZAZ_SOURCE_TS_FILE_PLAYER);
    }

    void start(Client& client) {
        client.player = m_player;
        ASSERT_TRUE(ZAZ_TSPlayerStart(m_player, Client::request, Client::event, &client));
    }

    uint64_t position() {
        uint64_t p = 0;
        EXPECT_TRUE(ZAZ_TSPlayerGetPosition(m_player, &p));
        return p;
    }

    MediaLayer m_layer;
    ZAZ_TSPlayerHandle m_player = nullptr;
};

// Keeps the PAT sections of the file player's bank.
std::atomic<int> g_pats{0};
uint8_t g_section[4096];
void* patBuffer(void*, uint32_t size) { return size <= sizeof g_section ? g_section : nullptr; }
void patReady(void*, uint32_t, void*) { ++g_pats; }

TEST_F(TsPlayerTest, AStreamHandedOverByAClientIsDecodedFromPlaypumpTwo) {
    Bytes stream = packetsOf(readFile(dvrStreamPath("dvr-mpeg2.ts")));
    ASSERT_FALSE(stream.empty());
    Client client(stream);
    // The client answers once the decoder and the filter are there (the start stops decoding).
    client.hold(true);
    start(client);
    EXPECT_TRUE(is_TSPlayer_active());
    // The video of source 8 decodes what the player writes.
    ZAZ_StcHandle stc = ZAZ_StcOpen(0);
    ZAZ_StcSelectSource(stc, ZAZ_SOURCE_TS_FILE_PLAYER);
    ZAZ_VideoSelectSource(MediaLayer::video(), ZAZ_SOURCE_TS_FILE_PLAYER);
    ASSERT_EQ(1, ZAZ_StcSetPcrPid(stc, 0x100));
    ASSERT_EQ(1, ZAZ_VideoStart(MediaLayer::video(), 0x100, 2));
    // The section filter bank of the player's source reads its PAT.
    g_pats = 0;
    ZAZ_FilterBankHandle bank = ZAZ_FilterBankInit(ZAZ_SOURCE_TS_FILE_PLAYER);
    ZAZ_SectionFilterRequest request = {};
    request.pid = 0;
    request.anyTableId = request.anyExtension = request.anyVersion = 1;
    request.requestBuffer = patBuffer;
    request.sectionReady = patReady;
    ASSERT_NE(nullptr, ZAZ_RequestFilter(bank, &request));
    client.hold(false);
    ASSERT_TRUE(waitFor([&] { return client.count(ZAZ_TS_PLAYER_STARTED) == 1; }));
    ASSERT_TRUE(waitFor([&] {
        VideoDecoder::Status status;
        get_video_decode_handle()->getStatus(&status);
        return status.picturesDecoded > 25 && g_pats.load() > 0;
    }));
    EXPECT_GT(position(), 0u);
    EXPECT_EQ(ZAZ_TS_PLAYER_REQUEST_BYTES, client.sizes().front());
    zaz_cancel_all_filters(ZAZ_SOURCE_TS_FILE_PLAYER);
}

TEST_F(TsPlayerTest, OneUserHoldsThePlayerAndOnlyItsRequestsComplete) {
    EXPECT_EQ(nullptr, ZAZ_TSPlayerOpen());
    EXPECT_TRUE(ZAZ_TSPlayerRequestComplete(m_player, nullptr, 0, false));
    ZAZ_TSPlayerClose(m_player);
    EXPECT_FALSE(ZAZ_TSPlayerRequestComplete(m_player, nullptr, 0, false));
    ZAZ_TSPlayerHandle again = ZAZ_TSPlayerOpen();
    EXPECT_EQ(m_player, again);
    EXPECT_FALSE(ZAZ_TSPlayerStart(nullptr, Client::request, Client::event, nullptr));
    EXPECT_FALSE(ZAZ_TSPlayerFlush(nullptr));
    EXPECT_FALSE(ZAZ_TSPlayerGetPosition(nullptr, nullptr));
}

TEST_F(TsPlayerTest, AStopWhileTheClientHoldsARequestWritesNothingOfIt) {
    Client client(Bytes(), true);
    client.hold(true);
    start(client);
    ASSERT_TRUE(waitFor([&] { return client.sizes().size() == 1; }));
    // The stop wakes the thread from its wait for the answer: nothing was answered, so nothing of
    // the buffer is written and playback never started.
    ASSERT_TRUE(ZAZ_TSPlayerStop(m_player));
    EXPECT_EQ(0u, client.count(ZAZ_TS_PLAYER_STARTED));
}

TEST_F(TsPlayerTest, AfterTheEndTheDrainedPlayerSaysSoOnceAndAFlushAsksForDataAgain) {
    Bytes stream = packetsOf(readFile(dvrStreamPath("dvr-mpeg2.ts")));
    ASSERT_FALSE(stream.empty());
    Client client(Bytes(stream.begin(), stream.begin() + 188 * 100));
    start(client);
    ASSERT_TRUE(waitFor([&] { return client.count(ZAZ_TS_PLAYER_PLAYED_OUT) == 1; }));
    // Still once, checks later.
    ZIDAD_Sleep(500);
    EXPECT_EQ(1u, client.count(ZAZ_TS_PLAYER_PLAYED_OUT));
    size_t asked = client.sizes().size();
    EXPECT_EQ(1u, asked);
    EXPECT_EQ(188u * 100, position());
    ASSERT_TRUE(ZAZ_TSPlayerFlush(m_player));
    EXPECT_TRUE(waitFor([&] { return client.sizes().size() > asked; }));
}

// A client answering by hand: the last request's buffer and size.
struct HandAnswers {
    static void request(void*, uint8_t* buffer, uint32_t size, void* user) {
        HandAnswers* self = static_cast<HandAnswers*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->buffer = buffer;
        self->size = size;
        ++self->requests;
    }
    static void event(int, void*) {}
    unsigned asked() {
        std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }
    std::mutex mutex;
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    unsigned requests = 0;
};

std::string fileText(const std::string& path) {
    const Bytes bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// An answer is in the playpump once its completion returns, so a flush the client makes right
// after it drops it: nothing of it reaches the playpump behind the flush (a seek's flush would
// otherwise be followed by the bytes of the old position).
TEST_F(TsPlayerTest, AnAnswerIsWrittenWhenItCompletesSoAFlushRightAfterItDropsIt) {
    TempRoot root;
    const std::string capture = root.at("/capture.ts");
    ASSERT_TRUE(Playpump::captureTo("/capture.ts"));
    HandAnswers client;
    ASSERT_TRUE(ZAZ_TSPlayerStart(m_player, HandAnswers::request, HandAnswers::event, &client));
    ASSERT_TRUE(waitFor([&] { return client.asked() == 1; }));
    Bytes stream = packetsOf(readFile(dvrStreamPath("dvr-mpeg2.ts")));
    ASSERT_GE(stream.size(), 188u * 10);
    {
        std::lock_guard<std::mutex> lock(client.mutex);
        ASSERT_GE(client.size, 188u * 10);
        std::memcpy(client.buffer, stream.data(), 188 * 10);
    }
    ASSERT_TRUE(ZAZ_TSPlayerRequestComplete(m_player, nullptr, 188 * 10, false));
    EXPECT_EQ(188u * 10, fileText(capture).size());
    ASSERT_TRUE(ZAZ_TSPlayerFlush(m_player));
    // The player asks again. The answer ending the stream leaves no request outstanding, so a
    // second answer to it (the client's buffer still full) writes nothing.
    ASSERT_TRUE(waitFor([&] { return client.asked() == 2; }));
    ASSERT_TRUE(ZAZ_TSPlayerRequestComplete(m_player, nullptr, 0, true));
    EXPECT_TRUE(ZAZ_TSPlayerRequestComplete(m_player, nullptr, 188, false));
    EXPECT_EQ(188u * 10, fileText(capture).size());
    ASSERT_TRUE(ZAZ_TSPlayerStop(m_player));
    // An answer after the stop writes nothing either.
    EXPECT_TRUE(ZAZ_TSPlayerRequestComplete(m_player, nullptr, 188, false));
    ASSERT_TRUE(Playpump::captureTo(nullptr));
    // The capture holds the answer, then the flush, and nothing after it.
    const std::string captured = fileText(capture);
    EXPECT_TRUE(std::string(stream.begin(), stream.begin() + 188 * 10) == captured) << captured.size() << " bytes captured";
    // One line at the start, one at the flush, one at the stop.
    EXPECT_EQ("0\n1880\n1880\n", fileText(capture + ".flushes"));
}

// The position is what the decoders have taken: what was handed over less what waits in the
// playpump, whose depth holds what the decoders still keep. It counts from the start and again
// from a flush, never what an earlier session or the flushed bytes played.
TEST_F(TsPlayerTest, ThePositionIsWhatTheDecodersHaveTakenSinceTheStartOrTheFlush) {
    Bytes once = packetsOf(readFile(dvrStreamPath("dvr-mpeg2.ts")));
    ASSERT_FALSE(once.empty());
    Bytes stream;
    for (int i = 0; i < 3; ++i) stream.insert(stream.end(), once.begin(), once.end());
    Client client(stream);
    client.hold(true);
    start(client);
    ZAZ_VideoSelectSource(MediaLayer::video(), ZAZ_SOURCE_TS_FILE_PLAYER);
    ASSERT_EQ(1, ZAZ_VideoStart(MediaLayer::video(), 0x100, 2));
    // A decoder at rate 0 keeps what it is given: its backlog grows.
    VideoDecoder* video = get_video_decode_handle();
    video->setTrickRate(0);
    Playpump* pump = get_playpump_handle(ZAZ_TS_PLAYER_PLAYPUMP);
    // Paused, nothing moves: the client answers no further request, the decoder keeps its backlog.
    auto settled = [&](uint64_t from, uint64_t& handed, uint64_t& depth, uint64_t& at) {
        // Held and not inside an answer, the client hands over nothing more: what it counted is
        // what the player has.
        return waitFor([&] {
            if (client.answering()) return false;
            handed = client.written() - from;
            depth = pump->status().fifoDepth;
            at = position();
            return handed == client.written() - from && depth == pump->status().fifoDepth && at == position() && !client.answering();
        });
    };
    client.hold(false);
    ASSERT_TRUE(waitFor([&] { return client.written() > 188u * 2000; }));
    client.hold(true);
    ASSERT_TRUE(ZAZ_TSPlayerPause(m_player, true));
    uint64_t handed = 0, depth = 0, at = 0;
    ASSERT_TRUE(settled(0, handed, depth, at));
    VideoDecoder::Status status;
    video->getStatus(&status);
    ASSERT_GT(status.fifoBytes, 0u) << "the decoder holds part of what it was given";
    ASSERT_GT(handed, depth);
    EXPECT_EQ(handed - depth, at) << "handed " << handed << ", depth " << depth << ", decoder backlog " << status.fifoBytes;

    // After a flush the count starts again from what is handed over next.
    ASSERT_TRUE(ZAZ_TSPlayerFlush(m_player));
    const uint64_t flushedAt = client.written();
    EXPECT_EQ(0u, position());
    ASSERT_TRUE(ZAZ_TSPlayerPause(m_player, false));
    client.hold(false);
    ASSERT_TRUE(waitFor([&] { return client.written() > flushedAt + 188u * 1000; }));
    client.hold(true);
    ASSERT_TRUE(ZAZ_TSPlayerPause(m_player, true));
    ASSERT_TRUE(settled(flushedAt, handed, depth, at));
    ASSERT_GE(handed, depth);
    EXPECT_EQ(handed - depth, at) << "handed since the flush " << handed << ", depth " << depth;
}

// Played on without a pause and with no position asked meanwhile, then flushed: nothing of what
// played before the flush counts after it.
TEST_F(TsPlayerTest, APositionAfterAFlushCountsNothingPlayedBeforeIt) {
    Client client(Bytes(), true);
    start(client);
    Playpump* pump = get_playpump_handle(ZAZ_TS_PLAYER_PLAYPUMP);
    ASSERT_TRUE(waitFor([&] { return pump->status().bytesPlayed > 188u * 1000; }));
    client.hold(true);
    ASSERT_TRUE(waitFor([&] { return client.holding(); }));
    ASSERT_TRUE(ZAZ_TSPlayerFlush(m_player));
    EXPECT_EQ(0u, position());
    client.hold(false);
    ASSERT_TRUE(waitFor([&] { return position() > 0; }));
}

TEST_F(TsPlayerTest, PauseAndResumeKeepThePositionCountingOn) {
    Client client(Bytes(), true);
    start(client);
    ASSERT_TRUE(waitFor([&] { return position() > 188u * 1000; }));
    ASSERT_TRUE(ZAZ_TSPlayerPause(m_player, true));
    uint64_t paused = position();
    EXPECT_EQ(0, get_video_decode_handle()->trickRate());
    EXPECT_GE(position(), paused);
    unsigned resumedBefore = client.count(ZAZ_TS_PLAYER_RESUMED);
    ASSERT_TRUE(ZAZ_TSPlayerPause(m_player, false));
    // Decoders that ran dry during the pause may make the player starve after the resume (the
    // next test): then the normal rate comes back with each "resumed" and lasts only until the
    // player finds them dry again, too short a time for a poll to be sure of seeing it. Either
    // the rate is normal, or the player has said it resumed.
    EXPECT_TRUE(waitFor(
        [&] { return get_video_decode_handle()->trickRate() == 1000 || client.count(ZAZ_TS_PLAYER_RESUMED) > resumedBefore; },
        60000));
    uint64_t last = position();
    EXPECT_GE(last, paused);
    for (int i = 0; i < 20; ++i) {
        uint64_t now = position();
        EXPECT_GE(now, last);
        last = now;
        ZIDAD_Sleep(5);
    }
    EXPECT_TRUE(waitFor([&] { return position() > paused + 188u * 1000; }, 60000));
}

TEST_F(TsPlayerTest, DecodersRunningDryAfterAResumeStarveAndResumeThreeSecondsLater) {
    Client client(Bytes(), true);
    start(client);
    ASSERT_TRUE(ZAZ_TSPlayerPause(m_player, true));
    ASSERT_TRUE(ZAZ_TSPlayerPause(m_player, false));
    // No decoder runs: once more than four playpump buffers have gone through, they starve.
    ASSERT_TRUE(waitFor([&] { return client.count(ZAZ_TS_PLAYER_STARVING) == 1; }, 60000));
    EXPECT_EQ(0, get_video_decode_handle()->trickRate());
    EXPECT_EQ(0, get_audio_decode_handle(0)->trickRate());
    ASSERT_TRUE(waitFor([&] { return client.count(ZAZ_TS_PLAYER_RESUMED) >= 1; }, 60000));
    std::vector<int> events = client.events();
    auto starving = std::find(events.begin(), events.end(), ZAZ_TS_PLAYER_STARVING);
    EXPECT_NE(events.end(), std::find(starving, events.end(), ZAZ_TS_PLAYER_RESUMED));
}

// --- the file player --------------------------------------------------------------------------

class TsFilePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        zaz_reset_slots();
        m_player = ZAZ_TSFilePlayerInitialise();
    }
    void TearDown() override {
        zaz_ts_file_player_reset_for_test();
        zaz_reset_slots();
    }

    // A USB drive at the first removable slot holding a list file.
    std::string plugDrive(const std::string& list) {
        std::string mount = m_root.at("/mnt/sdb1");
        m_root.makeFolder("/mnt/sdb1");
        ZAZ_RemovableSlot& slot = zaz_removable_slots[ZAZ_GetFirstRemovableDriveNumber()];
        std::snprintf(slot.mountPoint, sizeof slot.mountPoint, "%s", mount.c_str());
        slot.state = 1;
        std::ofstream(mount + "/channels.txt") << list;
        return mount;
    }

    TempRoot m_root;
    MediaLayer m_layer;
    ZAZ_TSFilePlayer* m_player = nullptr;
};

TEST_F(TsFilePlayerTest, TheStreamFileOfAFrequencyIsFoundWithinThreeMegahertz) {
    std::string mount = plugDrive("474000 \"mux1.ts\"\n506000 \"mux2.ts\" extra\n530000\n");
    struct Case {
        uint32_t frequency;
        const char* file;  // null: no match
    };
    const Case cases[] = {{474000, "mux1.ts"}, {477000, "mux1.ts"}, {471000, "mux1.ts"}, {477001, nullptr}, {503000, "mux2.ts"},
                          {530000, ""},        {600000, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        const char* found = ZAZ_TSFilePlayerGetTSFileName(nullptr, c.frequency, "channels.txt");
        if (c.file == nullptr) {
            EXPECT_EQ(nullptr, found);
        } else {
            ASSERT_NE(nullptr, found);
            EXPECT_EQ(mount + "/" + c.file, found);
        }
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, ZAZ_TSFilePlayerGetTSFileName(nullptr, 474000, "missing.txt"));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find("ZAZ_TS ERR : ")) << printed;
    EXPECT_NE(std::string::npos, printed.find("fopen(" + mount + "/missing.txt) was failed errno = 2.\n")) << printed;
}

TEST_F(TsFilePlayerTest, AStreamFileNameLeadingOutOfTheDriveGivesNone) {
    plugDrive("474000 \"../../../etc/passwd\"\n506000 \"sub/../mux2.ts\"\n");
    EXPECT_EQ(nullptr, ZAZ_TSFilePlayerGetTSFileName(nullptr, 474000, "channels.txt"));
    EXPECT_NE(nullptr, ZAZ_TSFilePlayerGetTSFileName(nullptr, 506000, "channels.txt"));
}

TEST_F(TsFilePlayerTest, AFilePlaysThroughThePlaybackEngineAndItsChannelsGoThroughIt) {
    ASSERT_NE(nullptr, m_player->playback);
    EXPECT_FALSE(ZAZ_TSFilePlayerStart(m_player, "/nonexistent/file.ts"));
    EXPECT_TRUE(m_player->playing);
    EXPECT_FALSE(ZAZ_TSFilePlayerClose(m_player));
    EXPECT_FALSE(m_player->playing);
    ASSERT_TRUE(ZAZ_TSFilePlayerStart(m_player, dvrStreamPath("dvr-mpeg2.ts").c_str()));
    EXPECT_EQ(RecordingPlayback::STATE_PLAYING, m_player->playback->status().state);
    PidChannel* channel = get_pid_channel_plb(0, 0x100, nullptr);
    ASSERT_NE(nullptr, channel);
    EXPECT_EQ(m_player->playback->input(), &channel->input());
    close_pid_channel_plb(nullptr, channel);
    EXPECT_TRUE(ZAZ_TSFilePlayerClose(m_player));
    EXPECT_EQ(RecordingPlayback::STATE_STOPPED, m_player->playback->status().state);
    // Without a file playing the channels are the parser band's; 256 of them at most.
    std::vector<PidChannel*> channels;
    for (unsigned i = 0; i < ZAZ_TS_FILE_PLAYER_PID_CHANNELS; ++i) {
        PidChannel* c = get_pid_channel_plb(0, 0x100 + i, nullptr);
        ASSERT_NE(nullptr, c) << i;
        EXPECT_EQ(Demux::instance().parserBand(0), &c->input());
        channels.push_back(c);
    }
    EXPECT_EQ(nullptr, get_pid_channel_plb(0, 0x500, nullptr));
    close_pid_channel_plb(nullptr, channels[3]);
    EXPECT_NE(nullptr, get_pid_channel_plb(0, 0x500, nullptr));
}

}  // namespace

}  // namespace tsplayertest
