// The PMT hub of the transport-stream file player over the simulated demux: broadcast captures and
// synthetic multiplexes played in a loop, the priority programme, PAT changes, missing and refused
// PMTs, full queues, the cache's look-ups and the multi-tuner provider.
#include "platform/chip/Demux.h"
#include "platform/chip/FilePlayback.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/MultiTunerPmtProvider.h"
#include "slx/acquisition/PMTHub.h"
#include "slx/acquisition/PMTUpdateMessage.h"
#include "tests/slx/acquisition/HubTestSupport.h"
#include "tests/slx/acquisition/SiHubTestSupport.h"
#include "tests/support/TempRoot.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using hubtest::Bytes;
using hubtest::Clock;
using hubtest::Programme;
using hubtest::RecordingClient;
using hubtest::waitFor;

const TransportStreamAddress kAddress = TransportStreamAddress(21);

std::set<unsigned> range(unsigned first, unsigned count) {
    std::set<unsigned> out;
    for (unsigned i = 0; i < count; ++i) out.insert(first + i);
    return out;
}

class PMTHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuoltTimerInitialise());
        Demux::instance().reset();
        ASSERT_TRUE(m_bank.initialise());
    }
    void TearDown() override {
        m_hub.reset();
        m_player.stop();
    }

    // Makes and initialises the hub over the bank (or another).
    PMTHub& hub(AnyFilterBank* bank = nullptr) {
        m_hub.reset(new PMTHub(bank != nullptr ? *bank : m_bank));
        EXPECT_TRUE(m_hub->initialise());
        return *m_hub;
    }

    // Plays a file in a loop into the file player's input at a fixed rate.
    void play(const std::string& path, uint64_t bitsPerSecond = 2000000) {
        std::string error;
        ASSERT_TRUE(m_player.start(path, bitsPerSecond, true, &error)) << error;
    }
    std::string write(const std::string& name, const Bytes& bytes) {
        std::string path = m_root.path() + "/" + name;
        EXPECT_TRUE(hubtest::writeFile(path, bytes));
        return path;
    }

    TempRoot m_root;
    FilterBank m_bank{ZAZ_SOURCE_TS_FILE_PLAYER};
    FilePlayback m_player{ZAZ_PLAYBACK_INPUT_TS_PLAYER};
    std::unique_ptr<PMTHub> m_hub;
};

// Broadcast captures: every programme whose PMT is broadcast gets its update. In the Astra
// capture programme 8807's PMT is not there: it is reported missing, and the programmes listed
// after it in the PAT are acquired all the same.
TEST_F(PMTHubTest, RealStreamsGiveEveryProgrammeItsUpdate) {
    struct Case {
        const char* file;
        unsigned tsid;
        std::set<unsigned> updated;
        std::set<unsigned> missing;
    } cases[] = {
        {"uk-dvbt-bbcnews-mheg-hbbtv.ts", 4164, {4352}, {}},
        {"au-dvbt-abcnews-hbbtv.ts", 561, {560}, {}},
        {"astra19e-canalplus-excerpt.ts", 1080, {8801, 8802, 8803, 8804, 8805, 8806, 8808, 8809, 8810, 8899}, {8807}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RecordingClient client;
        PMTHub& h = hub();
        h.registerForPMTUpdates(client, 0, false);
        play(std::string(QUOLT_FIXTURES_DIR) + "/streams/" + c.file);
        h.activate(kAddress);
        EXPECT_TRUE(waitFor([&] { return client.programmesWith('u') == c.updated && client.programmesWith('m') == c.missing; }, 30000))
            << client.programmesWith('u').size() << " updated, " << client.programmesWith('m').size() << " missing";
        EXPECT_EQ(c.tsid, h.getTransportStreamId());
        EXPECT_EQ(c.tsid, h.getTSID());
        for (unsigned p : c.updated) {
            PMTEntry entry;
            h.getPMT(kAddress, p, entry);
            EXPECT_FALSE(entry.pmt.isNull()) << p;
            EXPECT_EQ(p, entry.programme);
        }
        if (c.tsid == 4164) {
            EXPECT_EQ(0x1F5u, h.getPcrPid(4352));
            EXPECT_EQ(2u, h.getVersion(4352));
            EXPECT_EQ(0x1C21u, h.getPidWithComponentTag(4352, 0x65));
            EXPECT_EQ(0x1F5u, h.getPidWithStreamType(4352, 0x02));
            EXPECT_EQ(unsigned(PMTHub::NO_PID), h.getPidWithStreamType(4352, 0x1B));
        }
        h.deregisterFromPMTUpdates(client);
        m_player.stop();
        m_hub.reset();
    }
}

// 40 programmes: the priority programme's update comes first, then every other programme's.
TEST_F(PMTHubTest, FortyProgrammesEachGetUpdateThePriorityProgrammeFirst) {
    std::vector<Programme> programmes = hubtest::programmes(1, 40);
    play(write("forty.ts", hubtest::multiplex(0x2222, 3, programmes)));
    RecordingClient client, other;
    PMTHub& h = hub();
    h.registerForPMTUpdates(other, 0, false);
    h.registerForPMTUpdates(client, 30, false);
    h.activate(kAddress);
    ASSERT_TRUE(waitFor([&] { return client.programmesWith('u') == range(1, 40); }));
    std::vector<RecordingClient::Call> calls = client.calls();
    EXPECT_EQ('u', calls.front().kind);
    EXPECT_EQ(30u, calls.front().programme);
    EXPECT_EQ(40, calls.front().count) << "programmes in the PAT";
    EXPECT_EQ(range(1, 40), other.programmesWith('u')) << "a client without a programme gets every programme too";
    EXPECT_TRUE(client.programmesWith('m').empty());
    EXPECT_EQ(0x2222u, h.getTransportStreamId());
    EXPECT_EQ(programmes[29].pmtPid, h.getPriorityPmtPid());
    ArrayOfPMTEntry entries;
    h.getPMTs(kAddress, entries);
    EXPECT_EQ(40u, entries.size());
    for (const PMTEntry& e : entries) EXPECT_EQ(PMTEntry::CURRENT, e.state);
    PMTEntry elsewhere;
    h.getPMT(TransportStreamAddress(25), 30, elsewhere);
    EXPECT_TRUE(elsewhere.pmt.isNull());
    EXPECT_EQ(0u, elsewhere.programme);
    EXPECT_EQ(PMTEntry::UNKNOWN, elsewhere.state);
    PMTEntry notListed;
    h.getPMT(kAddress, 77, notListed);
    EXPECT_EQ(PMTEntry::MISSING, notListed.state) << "the PAT lists programmes, 77 is not one";
    EXPECT_EQ(unsigned(programmes[4].pmtPid + 2), h.getPidWithComponentTag(5, 5));

    // The same PMTs again after the cache is questioned: valid, not update.
    client.clear();
    h.forceCacheValidation();
    ASSERT_TRUE(waitFor([&] { return client.programmesWith('v').count(30) == 1; }));
    EXPECT_TRUE(client.programmesWith('u').empty());
    h.deregisterFromPMTUpdates(client);
    h.deregisterFromPMTUpdates(other);
    EXPECT_EQ(unsigned(PMTHub::NO_PID), h.getPriorityPmtPid());
}

TEST_F(PMTHubTest, APatChangeRemovesTheProgrammesThatVanished) {
    play(write("five.ts", hubtest::multiplex(0x100, 1, hubtest::programmes(1, 5))));
    RecordingClient client;
    PMTHub& h = hub();
    h.registerForPMTUpdates(client, 0, false);
    h.activate(kAddress);
    ASSERT_TRUE(waitFor([&] { return client.programmesWith('u') == range(1, 5); }));
    CountedPointerOfPMT kept = h.getPMT(4);
    ASSERT_FALSE(kept.isNull());

    play(write("three.ts", hubtest::multiplex(0x100, 2, hubtest::programmes(1, 3))));
    ASSERT_TRUE(waitFor([&] { return client.programmesWith('r') == std::set<unsigned>{4, 5}; }));
    EXPECT_TRUE(h.getPMT(4).isNull());
    EXPECT_TRUE(h.getPMT(5).isNull());
    EXPECT_FALSE(h.getPMT(3).isNull());
    EXPECT_EQ(4u, kept->programNo()) << "a PMT held by a client outlives its cache entry";
    EXPECT_EQ(2, kept.count()) << "held here and by the recording client";
    EXPECT_EQ(kAddress, client.lastAddress());
    h.deregisterFromPMTUpdates(client);
}

// Without a priority programme a PMT that never comes is reported missing when the 2 s timer
// armed with its filter expires, and the cycle goes on to the other programmes meanwhile and
// after. The hub's timer records show which timer made the report.
TEST_F(PMTHubTest, AMissingPmtIsReportedAfterTwoSecondsAndHoldsUpNoOtherProgramme) {
    std::vector<Programme> programmes = hubtest::programmes(1, 6);
    programmes[0].broadcast = false;
    play(write("missing.ts", hubtest::multiplex(0x200, 0, programmes)));
    RecordingClient client;
    PMTHub& h = hub();
    h.registerForPMTUpdates(client, 0, false);
    h.activate(kAddress);
    ASSERT_TRUE(waitFor([&] { return client.programmesWith('u') == range(2, 5) && client.countOf('m', 1) >= 1; }));
    for (const RecordingClient::Call& c : client.calls()) {
        if (c.kind == 'm') {
            EXPECT_EQ(1u, c.programme);
        }
    }
    std::vector<PMTHub::TimerRecord> records = h.timerRecords();
    auto armed = std::find_if(records.begin(), records.end(), [](const PMTHub::TimerRecord& r) {
        return r.event == PMTHub::TimerRecord::ARMED && r.programme == 1;
    });
    ASSERT_NE(records.end(), armed);
    EXPECT_EQ(2000, armed->delayMs) << "the missing-PMT time";
    EXPECT_FALSE(armed->priority);
    EXPECT_NE(records.end(), std::find_if(armed, records.end(), [](const PMTHub::TimerRecord& r) {
                  return r.event == PMTHub::TimerRecord::EXPIRED && r.programme == 1;
              })) << "the report comes from the expiry of that timer";
    PMTEntry entry;
    h.getPMT(kAddress, 1, entry);
    EXPECT_TRUE(entry.pmt.isNull());
    h.deregisterFromPMTUpdates(client);
}

// The cycle over the other programmes starts as soon as the priority programme's PMT arrives,
// never waiting for that programme's timer: with timers far longer than any test, every
// programme is acquired and no timer expires.
TEST_F(PMTHubTest, TheCycleStartsWhenThePriorityPmtArrivesNotWhenItsTimerExpires) {
    play(write("six.ts", hubtest::multiplex(0x250, 0, hubtest::programmes(1, 6))));
    RecordingClient client;
    PMTHub& h = hub();
    h.setPmtTimeoutForTest(3600000);
    h.registerForPMTUpdates(client, 4, false);
    h.activate(kAddress);
    ASSERT_TRUE(waitFor([&] { return client.programmesWith('u') == range(1, 6); }));
    EXPECT_EQ(4u, client.calls().front().programme);
    std::vector<PMTHub::TimerRecord> records = h.timerRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_TRUE(records.front().priority && records.front().programme == 4) << "the priority programme's timer first";
    for (const PMTHub::TimerRecord& r : records) {
        EXPECT_EQ(PMTHub::TimerRecord::ARMED, r.event) << "programme " << r.programme;
        EXPECT_EQ(3600000, r.delayMs);
    }
    h.deregisterFromPMTUpdates(client);
}

// A PMT filter the bank refuses holds up no other programme either.
TEST_F(PMTHubTest, ARefusedPmtFilterHoldsUpNoOtherProgramme) {
    std::vector<Programme> programmes = hubtest::programmes(1, 5);
    hubtest::RefusingFilterBank refusing(m_bank);
    refusing.refuse(programmes[0].pmtPid);
    play(write("refused.ts", hubtest::multiplex(0x300, 0, programmes)));
    RecordingClient client;
    PMTHub& h = hub(&refusing);
    h.registerForPMTUpdates(client, 0, false);
    h.activate(kAddress);
    ASSERT_TRUE(waitFor([&] { return client.programmesWith('u') == range(2, 4) && client.countOf('m', 1) >= 1; }));
    h.deregisterFromPMTUpdates(client);
    h.deactivate();
}

// A client passes each update on to its own thread through a queue of one; what the full queue
// refuses is deleted with its reference to the PMT. A hub whose thread is held up loses sections
// while its own queue is full, and every section buffer comes back.
TEST_F(PMTHubTest, FullQueuesDropMessagesWithoutLeakingPmtsOrBuffers) {
    class QueueingClient : public PMTClient {
    public:
        QueueingClient() { queue.initialise(1); }
        void update(const TransportStreamAddress&, const CountedPointerOfPMT& pmt, int count) override {
            PMTUpdateMessage* m = new PMTUpdateMessage(pmt, count);
            if (!queue.send(m, false)) {
                delete m;
                ++dropped;
            }
            if (holdUp) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        void remove(const TransportStreamAddress&, unsigned) override {}
        MessageQueue queue;
        std::atomic<int> dropped{0};
        std::atomic<bool> holdUp{false};
    };
    play(write("ten.ts", hubtest::multiplex(0x400, 0, hubtest::programmes(1, 10))), 4000000);
    QueueingClient client;
    PMTHub& h = hub();
    h.registerForPMTUpdates(client, 0, false);
    client.holdUp = true;
    h.activate(kAddress);
    ASSERT_TRUE(waitFor([&] { return client.dropped.load() >= 9; }));
    client.holdUp = false;
    EXPECT_GT(h.sectionPool().sectionsLost(), 0u) << "sections arrived while the hub's queue was full";
    AnyMessage* kept = client.queue.receive(0);
    ASSERT_NE(nullptr, kept);
    CountedPointerOfPMT pmt = static_cast<PMTUpdateMessage*>(kept)->pmt();
    EXPECT_EQ(3, pmt.count()) << "the cache, the message and this test";
    delete kept;
    EXPECT_EQ(2, pmt.count());
    h.deregisterFromPMTUpdates(client);
    h.deactivate();
    m_player.stop();
    EXPECT_TRUE(waitFor([&] { return h.sectionPool().buffersLent() == 0; }, 60000)) << h.sectionPool().buffersLent();
    m_hub.reset();
    EXPECT_EQ(1, pmt.count()) << "the hub gave its reference back";
}

// A client holds the hub's thread up in an update for longer than a PMT timer runs, and refresh
// requests fill the hub's queue meanwhile: the timer expires while the queue is full. The timer
// thread must not wait for the hub (whose thread next sets a timer itself): the hub goes on and
// acquires every other programme.
TEST_F(PMTHubTest, ATimerExpiringWhileTheHubQueueIsFullHoldsNothingUp) {
    class SlowClient : public RecordingClient {
    public:
        void update(const TransportStreamAddress& address, const CountedPointerOfPMT& pmt, int count) override {
            if (first.exchange(false)) {
                holding = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(2600));
            }
            RecordingClient::update(address, pmt, count);
        }
        std::atomic<bool> first{true};
        std::atomic<bool> holding{false};
    };
    play(write("four.ts", hubtest::multiplex(0x700, 0, hubtest::programmes(1, 4))), 4000000);
    SlowClient client;
    RecordingClient other;
    PMTHub& h = hub();
    h.registerForPMTUpdates(client, 0, false);
    h.activate(kAddress);
    ASSERT_TRUE(waitFor([&] { return client.holding.load(); }, 60000));
    int refreshes = 0;
    while (h.updateClient(other) && refreshes < 100) ++refreshes;
    EXPECT_LE(refreshes, 16) << "the queue of 16 is full and refuses";
    ASSERT_TRUE(waitFor([&] { return client.programmesWith('u') == range(1, 4); }, 60000));
    h.deregisterFromPMTUpdates(client);
}

// Registration keeps one slot per client and at most eight; a refresh hands the cached PMTs to
// the registering client; a re-lock on the same multiplex reports each PMT again when it is read.
TEST_F(PMTHubTest, RegistrationRefreshAndRelock) {
    play(write("three.ts", hubtest::multiplex(0x500, 0, hubtest::programmes(1, 3))));
    RecordingClient first;
    PMTHub& h = hub();
    h.registerForPMTUpdates(first, 0, false);
    h.registerForPMTUpdates(first, 0, false);
    h.activate(kAddress);
    ASSERT_TRUE(waitFor([&] { return first.programmesWith('u') == range(1, 3); }));
    EXPECT_EQ(1u, first.countOf('u', 2)) << "one slot, one call";

    RecordingClient late;
    h.registerForPMTUpdates(late, 0, true);
    ASSERT_TRUE(waitFor([&] { return late.programmesWith('u') == range(1, 3); }, 60000));

    RecordingClient many[8];
    for (RecordingClient& c : many) h.registerForPMTUpdates(c, 0, false);
    EXPECT_TRUE(h.updateClient(many[7])) << "a refresh for a client not registered calls nothing";

    first.clear();
    h.activate(kAddress);  // the same multiplex again
    ASSERT_TRUE(waitFor([&] {
        return first.programmesWith('u') == range(1, 3) && many[5].programmesWith('u') == range(1, 3);
    }));
    EXPECT_TRUE(many[7].programmesWith('u').empty()) << "the ninth client was never registered";
    EXPECT_EQ(range(1, 3), many[5].programmesWith('u'));
    h.deregisterFromPMTUpdates(first);
    h.deregisterFromPMTUpdates(late);
    for (RecordingClient& c : many) h.deregisterFromPMTUpdates(c);
}

// A lock reported again while the tuner stayed on the multiplex (a re-select on it) keeps the
// PMTs read there for a refresh at once, before the next repetition is read (the stream is paused
// meanwhile); the PMTs read afresh reach the client as before. After a tune, a lost lock or a
// failed lock in between, the PMTs are stale: a refresh hands nothing until they are read again.
TEST_F(PMTHubTest, ReselectOnTheSameMultiplexRefreshesFromTheKeptPmts) {
    std::string path = write("kept.ts", hubtest::multiplex(0x700, 0, hubtest::programmes(1, 3)));
    sihubtest::IndexTuner tuner;
    struct Case {
        const char* name;
        void (*leave)(PMTHub&, AnyTuner&);
        int updatesPerProgramme;  // the kept one handed by the refresh, then the one read afresh
    };
    const Case cases[] = {
        {"stayed", [](PMTHub&, AnyTuner&) {}, 2},
        {"tuned", [](PMTHub& h, AnyTuner& t) { h.tuneStarted(kAddress, t); }, 1},
        {"lost lock", [](PMTHub& h, AnyTuner& t) { h.lostLock(kAddress, t); }, 1},
        {"failed lock", [](PMTHub& h, AnyTuner& t) { h.lockFailed(kAddress, t); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PMTHub& h = hub();
        RecordingClient client;
        h.registerForPMTUpdates(client, 0, false);
        play(path);
        h.lockSucceeded(kAddress, VectorRazidud_uint8(), tuner);
        ASSERT_TRUE(waitFor([&] { return client.programmesWith('u') == range(1, 3); }));
        m_player.stop();

        c.leave(h, tuner);
        h.lockSucceeded(kAddress, VectorRazidud_uint8(), tuner);
        client.clear();
        ASSERT_TRUE(h.updateClient(client));
        if (c.updatesPerProgramme == 2) {
            ASSERT_TRUE(waitFor([&] { return client.programmesWith('u') == range(1, 3); }));
        }
        play(path);
        ASSERT_TRUE(waitFor([&] {
            for (unsigned p = 1; p <= 3; ++p) {
                if (client.countOf('u', p) < static_cast<size_t>(c.updatesPerProgramme)) return false;
            }
            return true;
        }));
        ASSERT_TRUE(waitFor([&] { return client.programmesWith('u') == range(1, 3); }));
        for (unsigned p = 1; p <= 3; ++p) EXPECT_EQ(static_cast<size_t>(c.updatesPerProgramme), client.countOf('u', p)) << p;
        h.deregisterFromPMTUpdates(client);
        m_player.stop();
        m_hub.reset();
    }
}

TEST_F(PMTHubTest, MultiTunerProviderAsksTheHubOfTheTuner) {
    play(write("two.ts", hubtest::multiplex(0x600, 0, hubtest::programmes(7, 2))));
    RecordingClient client;
    PMTHub& h = hub();
    h.registerForPMTUpdates(client, 0, false);
    h.activate(kAddress);
    ASSERT_TRUE(waitFor([&] { return client.programmesWith('u') == range(7, 2); }));
    MultiTunerPmtProvider provider;
    EXPECT_TRUE(provider.getPmt(0, 7).isNull());
    provider.addTunerPmtProvider(h);
    EXPECT_EQ(7u, provider.getPmt(0, 7)->programNo());
    EXPECT_TRUE(provider.getPmt(0, 9).isNull());
    EXPECT_TRUE(provider.getPmt(-1, 7).isNull());
    EXPECT_TRUE(provider.getPmt(1, 7).isNull());
    h.deregisterFromPMTUpdates(client);
}

}  // namespace
