// The demo broadcast made by tools/make-demo-broadcast.sh, received by both tuners of the PC
// profile at once: each tuner delivers its own multiplex, at the rate its PCR gives, in a loop,
// with only its time and now/next tables re-stamped by the broadcast clock.
#include "platform/frontends/Headend.h"
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"
#include "tests/support/DemoBroadcast.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bit rate between the first and the last PCR of the first PID that carries one.
double pcrBitRate(const std::vector<uint8_t>& file) {
    int pid = -1;
    size_t firstPacket = 0, lastPacket = 0;
    uint64_t firstPcr = 0, lastPcr = 0;
    for (size_t i = 0; (i + 1) * 188 <= file.size(); ++i) {
        const uint8_t* p = &file[i * 188];
        int thisPid = ((p[1] & 0x1F) << 8) | p[2];
        if (((p[3] >> 4) & 2) == 0 || p[4] < 7 || (p[5] & 0x10) == 0 || (pid >= 0 && thisPid != pid)) continue;
        uint64_t base = (uint64_t(p[6]) << 25) | (uint64_t(p[7]) << 17) | (uint64_t(p[8]) << 9) | (uint64_t(p[9]) << 1) | (p[10] >> 7);
        uint64_t pcr = base * 300 + (((p[10] & 1) << 8) | p[11]);
        if (pid < 0) {
            pid = thisPid;
            firstPacket = i;
            firstPcr = pcr;
        }
        lastPacket = i;
        lastPcr = pcr;
    }
    if (lastPcr <= firstPcr) return 0;
    return double(lastPacket - firstPacket) * 188 * 8 * 27e6 / double(lastPcr - firstPcr);
}

// The service names ffprobe finds in a stream.
std::string serviceNames(const std::string& path) {
    std::string command = "ffprobe -v error -show_entries program_tags=service_name -of csv=p=0 '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::string();
    std::string out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
    return out;
}

class DemoBroadcastTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string command = testsupport::demoBroadcastCommand(m_root.broadcast(""));
        ASSERT_EQ(0, system(command.c_str())) << command;
        std::string error;
        ASSERT_TRUE(m_headend.load(m_root.broadcast("headend.txt"), &error)) << error;
        ASSERT_EQ(demobroadcast::demoPlan().multiplexes.size(), m_headend.multiplexes().size());
        ASSERT_GE(m_headend.multiplexes().size(), 2u);
    }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
    Headend m_headend;
};

TEST_F(DemoBroadcastTest, EachMultiplexCarriesItsOwnServices) {
    const demobroadcast::Plan& plan = demobroadcast::demoPlan();
    for (const demobroadcast::Multiplex& mux : plan.multiplexes) {
        std::string names = serviceNames(m_root.broadcast(mux.fileName()));
        SCOPED_TRACE(mux.fileName() + ": " + names);
        // Every line one service of its own, none of another multiplex.
        std::set<std::string> found;
        std::stringstream lines(names);
        for (std::string line; std::getline(lines, line);) {
            while (!line.empty() && (line.back() == ',' || line.back() == ' ')) line.pop_back();
            if (!line.empty()) found.insert(line);
        }
        std::set<std::string> expected;
        for (const demobroadcast::Service& s : mux.services) expected.insert(s.name);
        EXPECT_EQ(expected, found);
    }
    // Made once: a second run leaves the broadcast as it is.
    std::vector<uint8_t> before = readFile(m_root.broadcast("mux1.ts"));
    ASSERT_EQ(0, system(testsupport::demoBroadcastCommand(m_root.broadcast("")).c_str()));
    EXPECT_EQ(before, readFile(m_root.broadcast("mux1.ts")));
}

TEST_F(DemoBroadcastTest, TwoTunersDeliverTheirMultiplexesAtTheirRatesInALoop) {
    ASSERT_TRUE(m_profiles.attach(pcHardwareProfile()));
    RegisteredSink sinks[2] = {RegisteredSink(0), RegisteredSink(1)};
    ZAZ_TunerHandle tuners[2] = {};
    testing::internal::CaptureStdout();
    for (uint32_t index = 0; index < 2; ++index) {
        ZAZ_TunerId id = {0, ZAZ_NETWORK_TERRESTRIAL, index};
        ASSERT_TRUE(ZAZ_TunerInit(&id));
        TunerOpenParams open = openRequest(index);
        tuners[index] = ZAZ_TunerOpen(&open);
        ASSERT_NE(nullptr, tuners[index]);
    }
    // Nothing can have been delivered before this moment.
    Clock::time_point tuned = Clock::now();
    for (uint32_t index = 0; index < 2; ++index) {
        const Multiplex& mux = *m_headend.multiplexes()[index];
        bool t2 = mux.system == DeliverySystem::T2;
        ZAZ_TuneToParams params = tuneRequest(mux.frequencyKHz, ZAZ_BANDWIDTH_8MHZ, t2 ? 1 : 0, 0, t2 ? mux.plpIds[0] : 0);
        EXPECT_TRUE(ZAZ_TuneTo(tuners[index], &params)) << index;
    }
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(sinks[0].waitFor(1, 60000));
    ASSERT_TRUE(sinks[1].waitFor(1, 60000));

    // Bytes delivered over ten seconds against the rate of the PCR.
    uint64_t startCount[2] = {sinks[0].packets(), sinks[1].packets()};
    Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    uint64_t endCount[2] = {sinks[0].packets(), sinks[1].packets()};
    Clock::time_point end = Clock::now();
    double seconds = std::chrono::duration<double>(end - start).count();
    double secondsSinceTuning = std::chrono::duration<double>(end - tuned).count();
    for (unsigned index = 0; index < 2; ++index) {
        SCOPED_TRACE("tuner " + std::to_string(index));
        EXPECT_TRUE(ZAZ_MaintainLock(tuners[index]));
        const Multiplex& mux = *m_headend.multiplexes()[index];
        std::vector<uint8_t> file = readFile(mux.stream->path());
        double expected = pcrBitRate(file);
        ASSERT_GT(expected, 0.0);
        // Never faster than the PCR: everything delivered since the tune, over the time since
        // the tune. (Over a window alone a source that fell behind on a loaded machine and
        // catches up would seem too fast.) Slower only when the machine cannot keep up, as a
        // loaded machine (or a sanitizer build) may not, so the rate the source keeps to is read
        // from the times it gives the packets: a pass lasts what the PCR says, and its middle
        // packet is due half way through.
        double sinceTuning = double(endCount[index]) * 188 * 8 / secondsSinceTuning;
        EXPECT_LT(sinceTuning / expected, 1.05) << sinceTuning << " bit/s delivered, " << expected << " bit/s by PCR";
        EXPECT_GT(endCount[index], startCount[index]) << "nothing delivered in " << seconds << " s";
        const TransportStreamFile& stream = *mux.stream;
        double paced = double(stream.packetCount()) * 188 * 8 * 1e9 / double(stream.loopDurationNs());
        EXPECT_NEAR(1.0, paced / expected, 0.05) << paced << " bit/s paced, " << expected << " bit/s by PCR";
        size_t cursor = 0;
        double middle = double(stream.packetTimeNs(stream.packetCount() / 2, cursor)) / double(stream.loopDurationNs());
        EXPECT_NEAR(0.5, middle, 0.05);

        // The file's packets from the first on, the same packets in the same order on every pass;
        // only the payload of a section start on the time and EIT PIDs may differ (the broadcast
        // clock re-stamps TDT, TOT and present/following in place).
        std::vector<uint8_t> got = sinks[index].bytes();
        const size_t packets = file.size() / 188;
        ASSERT_GT(got.size() / 188, packets) << "not a single pass played";
        size_t restamped = 0;
        for (size_t i = 0; i < got.size() / 188; ++i) {
            const uint8_t* sent = &got[i * 188];
            const uint8_t* filed = &file[(i % packets) * 188];
            ASSERT_EQ(0, memcmp(sent, filed, 4)) << "packet " << i << " of pass " << i / packets;
            unsigned pid = ((filed[1] & 0x1F) << 8) | filed[2];
            bool clocked = (pid == 0x12 || pid == 0x14) && (filed[1] & 0x40) != 0;
            if (memcmp(sent, filed, 188) != 0) {
                ASSERT_TRUE(clocked) << "packet " << i << " of pass " << i / packets << " on PID " << pid;
                ++restamped;
            }
        }
        // The clock runs on from the start of the schedule: the time tables of later seconds differ.
        EXPECT_GT(restamped, 0u);
    }
}

}  // namespace
