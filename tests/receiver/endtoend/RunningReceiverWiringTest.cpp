// The parts start-up wires, at work in the running receiver program: a USB stick plugged in and
// pulled out reaches a removable device listener, the broadcast's time and local time offset reach
// a time change listener, a related content table of the broadcast reaches an RCT section
// listener section by section, and the production protocol's "channel" command, once the test
// menu is open, tunes the factory test channel. The listeners are the receiver's own event log,
// whose lines the receiver writes with its tracer "receiver/events" at level 3.
//
// The broadcast is the demo broadcast with two changes of the test's own: the first service of
// the first multiplex gets a related content stream (its PMT names a stream of type 5 with a
// related content descriptor, and that PID carries an RCT), and the factory test channel
// (666000 kHz, video PID 600 and audio PID 601, made by ffmpeg) is on air beside it.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/DemoBroadcast.h"
#include "tests/support/RctSectionBuilder.h"
#include "tests/support/TestRootFolder.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"
#include "tools/demobroadcast/DemoTables.h"
#include "utilities/QuoltCrc.h"

#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <sstream>

namespace {

using Bytes = std::vector<uint8_t>;

const unsigned kRctPid = 0x1F0;
const unsigned kPacket = 188;

void run(const std::string& command) { ASSERT_EQ(0, system(command.c_str())) << command; }

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The PMT section with one more stream: type 5 on the RCT PID with an empty related content
// descriptor (0x74), its length and CRC made anew.
Bytes withRelatedContentStream(const Bytes& pmt) {
    Bytes section(pmt.begin(), pmt.end() - 4);
    const Bytes stream = {0x05, static_cast<uint8_t>(0xE0 | (kRctPid >> 8)), static_cast<uint8_t>(kRctPid & 0xFF), 0xF0, 0x02, 0x74, 0x00};
    section.insert(section.end(), stream.begin(), stream.end());
    unsigned length = static_cast<unsigned>(section.size() + 4 - 3);
    section[1] = static_cast<uint8_t>((section[1] & 0xF0) | (length >> 8));
    section[2] = static_cast<uint8_t>(length);
    unsigned long crc = Quolt_CalculateCrcValue(0xFFFFFFFFul, section.data(), static_cast<unsigned>(section.size()));
    for (int shift = 24; shift >= 0; shift -= 8) section.push_back(static_cast<uint8_t>(crc >> shift));
    return section;
}

// One packet carrying a whole section from its start, the rest stuffed.
void writeSectionPacket(uint8_t* packet, unsigned pid, unsigned& counter, const Bytes& section) {
    std::fill(packet, packet + kPacket, 0xFF);
    packet[0] = 0x47;
    packet[1] = static_cast<uint8_t>(0x40 | (pid >> 8));
    packet[2] = static_cast<uint8_t>(pid & 0xFF);
    packet[3] = static_cast<uint8_t>(0x10 | (counter++ & 0x0F));
    packet[4] = 0x00;  // pointer field
    std::copy(section.begin(), section.end(), packet + 5);
}

// The multiplex with the service's PMT replaced, where each of its sections starts, by one with
// the related content stream (the PMT's other packets become null packets), and an RCT section in
// every fiftieth null packet.
bool addRelatedContent(const std::string& path, unsigned pmtPid, const Bytes& pmt, const Bytes& rct) {
    Bytes ts = readFile(path);
    if (ts.empty() || ts.size() % kPacket != 0 || pmt.size() > 183 || rct.size() > 183) return false;
    unsigned pmtCounter = 0, rctCounter = 0, nulls = 0, rcts = 0;
    for (size_t at = 0; at < ts.size(); at += kPacket) {
        uint8_t* p = &ts[at];
        unsigned pid = ((p[1] & 0x1Fu) << 8) | p[2];
        if (pid == pmtPid) {
            if (p[1] & 0x40) {
                writeSectionPacket(p, pmtPid, pmtCounter, pmt);
            } else {
                p[1] = 0x1F;
                p[2] = 0xFF;
            }
        } else if (pid == 0x1FFF && ++nulls % 50 == 0) {
            writeSectionPacket(p, kRctPid, rctCounter, rct);
            ++rcts;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(ts.data()), static_cast<std::streamsize>(ts.size()));
    return out.good() && rcts > 0;
}

class RunningReceiverWiring : public ::testing::Test {
protected:
    void SetUp() override {
        receiverroot::useStandInTools();
        root = testRootFolder();
        ASSERT_FALSE(root.empty());
        // The receiver's event log speaks.
        const char* levels = getenv("QUOLT_TRACE_LEVELS");
        m_levels = levels != nullptr ? levels : "";
        m_hadLevels = levels != nullptr;
        setenv("QUOLT_TRACE_LEVELS", "receiver/events=3", 1);

        std::string demo = std::string(QUOLT_BINARY_DIR) + "/demo-broadcast";
        ASSERT_TRUE(testsupport::makeDemoBroadcast(demo));
        std::string broadcast = root + "/broadcast";
        run("mkdir -p '" + broadcast + "' && cp '" + demo + "'/headend.txt '" + demo + "'/mux*.ts '" + broadcast + "/'");

        const demobroadcast::Plan& plan = demobroadcast::demoPlan();
        const demobroadcast::Multiplex& mux = plan.multiplexes[0];
        service = mux.services[0];
        demobroadcast::MultiplexTables tables = demobroadcast::tablesOf(plan, mux);
        Bytes pmt;
        for (const auto& entry : tables.pmts) {
            if (entry.first == service.pmtPid) pmt = entry.second;
        }
        ASSERT_FALSE(pmt.empty());
        testrct::Link link;
        link.uri = "quolt.tv/series/1";
        link.items = {{"eng", "The next series"}};
        rct = testrct::rctSection(service.id, {link}, {}, false, 0, 0, 1);
        ASSERT_TRUE(addRelatedContent(broadcast + "/" + mux.fileName(), service.pmtPid, withRelatedContentStream(pmt), rct));

        // The factory test channel.
        run("ffmpeg -v error -y -f lavfi -i testsrc=size=720x576:rate=25 -f lavfi -i sine=frequency=1000:sample_rate=48000 -t 4 "
            "-c:v mpeg2video -b:v 1M -c:a mp2 -streamid 0:600 -streamid 1:601 -f mpegts '" + broadcast + "/test.ts'");
        std::ofstream(broadcast + "/headend.txt", std::ios::app)
            << "T 666000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k file=test.ts\n";

        ASSERT_TRUE(receiverroot::installPcProfiles(root));
    }
    void TearDown() override {
        if (m_hadLevels) {
            setenv("QUOLT_TRACE_LEVELS", m_levels.c_str(), 1);
        } else {
            unsetenv("QUOLT_TRACE_LEVELS");
        }
    }

    std::string root;
    demobroadcast::Service service;
    Bytes rct;

private:
    std::string m_levels;
    bool m_hadLevels = false;
};

}  // namespace

TEST_F(RunningReceiverWiring, DevicesTimeRelatedContentAndTheFactoryTestChannelReachTheirListeners) {
    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0)) << receiver.seen();
    for (const char* wired : {"RCTClient", "RCTSectionPublisher", "ZAZ_VBICopyProtectionOpen", "ZAZ_OsdGetCapability",
                              "observer stores", "removable device notifications", "IPSettingsMonitor and InternetMonitor",
                              "IPSettingsPublisher (the network remote socket manager stays idle)", "internet monitor events",
                              "IVRAInternetMonitorInterface", "IVRAIPSettingsChangerInterface", "DvrAppObjectFactory",
                              "ZazTSPlayerIF and TSPlayerController"}) {
        EXPECT_EQ(std::string::npos, receiver.seen().find(std::string("absent: ") + wired)) << wired;
    }
    // The recording build's application objects: its tuner manager takes every channel change.
    EXPECT_NE(std::string::npos, receiver.seen().find("app/demoapp: the recording build's objects: DvrAppObjectFactory (tuner manager TunerManager"));

    // A USB stick, in and out.
    // A stick the receiver records to (its DVR folder): no format question comes.
    run("mkdir -p '" + root + "/stick/DVR/RECS' && echo stick > '" + root + "/stick/readme.txt'");
    size_t from = receiver.mark();
    run("QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'");
    EXPECT_TRUE(receiver.waitFor("receiver/events: device connected read-write: ", 60, from)) << receiver.seen().substr(from);
    from = receiver.mark();
    run("QUOLT_ROOT='" + root + "' quolt-usb unplug sdb");
    EXPECT_TRUE(receiver.waitFor("receiver/events: device disconnected: ", 60, from)) << receiver.seen().substr(from);

    // A scan, then the service with related content: the broadcast's time and offset, and the
    // table's section as it was broadcast. The offset is reported when it changes: the first
    // offset table may arrive while the scan holds the multiplex, or only once the service plays.
    size_t scanned = receiver.mark();
    receiver.type("SCAN\n");
    ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300)) << receiver.seen();
    // By its handle, as "DUMPSL" lists it: the viewer's channel number may name its HD simulcast.
    from = receiver.mark();
    receiver.type("DUMPSL\nTIME\n");
    ASSERT_TRUE(receiver.waitFor("Time = ", 60, from));
    std::smatch listed;
    const std::string dumped = receiver.seen().substr(from);
    const std::regex named(std::string(R"((\d+): -?\d+\. ')") + service.name + "' ");
    ASSERT_TRUE(std::regex_search(dumped, listed, named)) << dumped;
    from = receiver.mark();
    receiver.type("SERVICE " + std::string(listed[1]) + "\n");
    EXPECT_TRUE(receiver.waitFor("receiver/events: time offset: ", 60, scanned)) << receiver.seen().substr(scanned);
    EXPECT_TRUE(receiver.waitFor("receiver/events: time: ", 60, from)) << receiver.seen().substr(from);
    std::string section = "receiver/events: related content section: tuner 0, PID " + std::to_string(kRctPid) + ", service " +
                          std::to_string(service.id) + ", version 1, " + std::to_string(rct.size()) + " bytes\n";
    EXPECT_TRUE(receiver.waitFor(section, 60, from)) << receiver.seen().substr(from);

    // The factory test menu opens on its PIN ("testmenu" types it), and "channel 803" tunes the
    // test channel of kind 11 and shows it.
    from = receiver.mark();
    receiver.type("testmenu\n");
    ASSERT_TRUE(receiver.waitFor("#*testmenu_entered\r\n", 30, from)) << receiver.seen().substr(from);
    from = receiver.mark();
    receiver.type("channel 803\n");
    EXPECT_TRUE(receiver.waitFor("Channel Test: OK\n", 60, from)) << receiver.seen().substr(from);
}
