// The SDT and BAT hub on the first tuner of the PC product, locked on multiplexes of the
// simulated broadcast that carry the French and the BBC captures: each SDT is announced once and
// reads as libdvbpsi decodes it; after a re-tune a new client hears the old SDTs as stale.
#include "platform/chip/Demux.h"
#include "platform/frontends/Headend.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/SDTClient.h"
#include "slx/acquisition/SDTHub.h"
#include "slx/descriptors/ServiceDescriptor.h"
#include "tests/porting/tuners/TunerTestSupport.h"
#include "tests/slx/acquisition/HubTestSupport.h"
#include "tests/slx/acquisition/tuners/SimulatedTuner.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/SectionReassembler.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>

namespace {

using hubtest::waitFor;

// The id and version are copied when the call arrives. The counted pointer keeps the table itself,
// so the test can still walk its services after the hub has moved on to another multiplex.
struct Heard {
    unsigned tsid, version;
    bool fresh;
    CountedPointerOfSDT sdt;
};

// The mutex lets update() run on a different thread from the test, which polls heard() while
// sections are still arriving.
class SdtRecorder : public SDTClient {
public:
    void update(const CountedPointerOfSDT& sdt, bool fresh) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heard.push_back(Heard{sdt->transportStreamId(), sdt->version(), fresh, sdt});
    }
    // Returns a copy, so callers iterate without the lock. Two calls can give different lengths,
    // so take one snapshot before indexing.
    std::vector<Heard> heard() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heard;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Heard> m_heard;
};

// Streaming the buffer leaves the state of the input stream alone, so in.good() tells whether the
// source opened. An empty source also returns false, because inserting no characters sets the fail
// bit of the output stream.
bool copy(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return in.good() && out.good();
}

class SDTHubHeadendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuoltTimerInitialise());
        Demux::instance().reset();
        const std::string streams = std::string(QUOLT_FIXTURES_DIR) + "/streams/";
        ASSERT_TRUE(copy(streams + "fr-dvbt-r4-si-epg.ts", m_root.broadcast("fr.ts")));
        ASSERT_TRUE(copy(streams + "uk-dvbt-bbcnews-mheg-hbbtv.ts", m_root.broadcast("bbc.ts")));
        // The order of the T lines gives the index that tune() takes: 0 is the French multiplex, 1
        // the BBC one. SimulatedTuner derives channel 21 from 474000 and 25 from 506000, so the
        // two addresses differ.
        std::string headend = m_root.writeHeadend(
            "lock-delay-ms 0\n"
            "T 474000 bandwidth=8 bitrate=8000000 file=fr.ts\n"
            "T 506000 bandwidth=8 bitrate=8000000 file=bbc.ts\n");
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(headend)) << SimulatedBroadcast::instance().lastError();
        ASSERT_TRUE(m_profiles.attach(pcHardwareProfile()));
    }
    // Runs after the locals of the test body, hub and filter bank included, are destroyed, and
    // before the fixture's members are.
    void TearDown() override { Demux::instance().reset(); }

    // Googletest allows one stdout capture at a time, so this must not be called while another is
    // open. The attached observers have been told of the lock or failure by the time it returns.
    bool tune(SimulatedTuner& tuner, unsigned index) {
        testing::internal::CaptureStdout();
        bool locked = tuner.tune(*SimulatedBroadcast::instance().headend()->multiplexes()[index]);
        testing::internal::GetCapturedStdout();
        return locked;
    }

    // Members are destroyed in reverse order, so the folder holding the broadcast files goes last.
    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
};

// libdvbpsi's decode of every complete SDT of the capture, by transport stream id.
std::map<unsigned, dvbpsipeer::SdtRecord> decodedSdts(const char* file) {
    std::map<unsigned, dvbpsipeer::SdtRecord> out;
    dvbpsipeer::SiDecoder decoder;
    for (const testsupport::TsSection& s : testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/" + file)) {
        // DVB carries the SDT and BAT on PID 0x11; sections of other PIDs never reach the decoder.
        if (s.pid != 0x11) continue;
        // A later table for the same transport stream replaces the earlier one, so the map's size
        // counts transport streams, not tables.
        for (const dvbpsipeer::SdtRecord& r : decoder.feed(s.bytes).sdts) out[r.tsid] = r;
    }
    return out;
}

// Compares by length rather than up to a terminator, and as raw bytes, so control codes within a
// DVB name count too.
dvbpsipeer::Bytes bytesOf(const quolt::String& s) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.charArray());
    return dvbpsipeer::Bytes(p, p + s.length());
}

}  // namespace

TEST_F(SDTHubHeadendTest, EachSdtIsAnnouncedOnceAndAReTuneMakesTheOldOnesStale) {
    testing::internal::CaptureStdout();
    SimulatedTuner tuner(0);
    ASSERT_TRUE(tuner.open());
    testing::internal::GetCapturedStdout();
    FilterBank bank(0);
    ASSERT_TRUE(bank.initialise());
    std::unique_ptr<SDTHub> hub(new SDTHub(bank, nullptr));
    ASSERT_TRUE(hub->initialise());
    // The hub hears of a tune only from inside SimulatedTuner::tune(), so it has to be attached
    // before the first one.
    tuner.attach(*hub);
    SdtRecorder client;
    hub->registerForUpdates(client);
    ASSERT_TRUE(tune(tuner, 0));

    std::map<unsigned, dvbpsipeer::SdtRecord> french = decodedSdts("fr-dvbt-r4-si-epg.ts");
    // Pins the capture's content: the waits and counts below rely on nine.
    ASSERT_EQ(9u, french.size());
    ASSERT_TRUE(waitFor([&] { return client.heard().size() >= 9; }, 30000)) << client.heard().size();
    // The file plays in a loop (about a second a turn): three more turns add nothing.
    EXPECT_FALSE(waitFor([&] { return client.heard().size() > 9; }, 3500));
    // Nine announcements with nine distinct ids prove that no SDT came twice.
    std::set<unsigned> tsids;
    for (const Heard& h : client.heard()) {
        EXPECT_TRUE(h.fresh);
        tsids.insert(h.tsid);
        // at() throws for an id libdvbpsi did not decode, where operator[] would quietly add an
        // empty record.
        const dvbpsipeer::SdtRecord& peer = french.at(h.tsid);
        EXPECT_EQ(peer.version, h.version);
        EXPECT_EQ(peer.onid, h.sdt->originalNetworkId());
        size_t n = 0;
        for (SDTSubtableConstIterator it = h.sdt->begin(); it != h.sdt->end(); ++it, ++n) {
            // Stops before indexing past the peer's list when the hub has a service too many; the
            // count after the loop catches one too few. Services must also come in the same order.
            ASSERT_LT(n, peer.services.size());
            EXPECT_EQ(peer.services[n].id, it.id());
            ServiceDescriptor service(it.descriptor(0x48));
            EXPECT_EQ(peer.services[n].type, service.type()) << it.id();
            EXPECT_EQ(peer.services[n].name, bytesOf(service.name())) << it.id();
            EXPECT_EQ(peer.services[n].provider, bytesOf(service.provider())) << it.id();
        }
        EXPECT_EQ(peer.services.size(), n);
    }
    EXPECT_EQ(9u, tsids.size());
    CountedPointerOfSDT actual = hub->getSDT(4, 0x20FA);
    // Fatal, because the next lines dereference the pointer.
    ASSERT_FALSE(actual.isNull());
    EXPECT_EQ(16u, actual->version());
    EXPECT_EQ(unsigned(SDT::ACTUAL_TABLE_ID), actual->address().tid());
    ServiceDescriptor m6(actual->find(1025).descriptor(0x48));
    EXPECT_EQ("M6", std::string(m6.name().charArray()));
    EXPECT_EQ("Multi4", std::string(m6.provider().charArray()));

    // The BBC multiplex: a client registering at once hears the French SDTs as stale, and BBC NEWS
    // as fresh once it is complete.
    ASSERT_TRUE(tune(tuner, 1));
    // A second recorder is needed because the first already holds the French SDTs as fresh.
    SdtRecorder late;
    hub->registerForUpdates(late);
    // Waits for the BBC table alone, so the count below also requires the stale ones to have been
    // delivered by then.
    ASSERT_TRUE(waitFor([&] {
        for (const Heard& h : late.heard()) {
            if (h.tsid == 4164) return true;
        }
        return false;
    }, 30000));
    unsigned stale = 0;
    for (const Heard& h : late.heard()) {
        if (h.tsid == 4164) {
            EXPECT_TRUE(h.fresh);
            ServiceDescriptor news(h.sdt->find(4352).descriptor(0x48));
            EXPECT_EQ("BBC NEWS", std::string(news.name().charArray()));
        } else {
            EXPECT_FALSE(h.fresh) << h.tsid;
            // Anything but 4164 counts as stale, so a French table replayed twice would give ten.
            ++stale;
        }
    }
    EXPECT_EQ(9u, stale);

    // Back to the French multiplex: its SDT actual is announced again, its version unchanged.
    size_t before = client.heard().size();
    ASSERT_TRUE(tune(tuner, 0));
    ASSERT_TRUE(waitFor([&] {
        std::vector<Heard> heard = client.heard();
        // Starts after the entries heard before the re-tune; the first announcement of stream 4,
        // also fresh and version 16, would otherwise satisfy the wait at once.
        for (size_t i = before; i < heard.size(); ++i) {
            if (heard[i].tsid == 4 && heard[i].fresh && heard[i].version == 16) return true;
        }
        return false;
    }, 30000));
    // Both recorders are destroyed before the hub, and the hub before the tuner, which keeps a
    // plain pointer to it. Each link is therefore cut while both ends still exist.
    hub->deregisterFromUpdates(late);
    hub->deregisterFromUpdates(client);
    tuner.detach(*hub);
}
