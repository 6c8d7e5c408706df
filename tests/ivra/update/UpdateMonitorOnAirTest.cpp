// Software update announced on the watched multiplex, on air: a set-top root with one terrestrial
// tuner receives a multiplex on channel 21 whose data service (programme 2) announces a UK
// over-air download, a simple SSU or an SSU with an update notification table, and carries the
// python writer's carousel (tests/support/ssu_carousel.py) on the PIDs its PMT names. Once the
// scan has found the television service and it is selected, the control task publishes one
// UpdateMonitorMessage (15) with the identifiers, channel, download type, texts and windows the
// writer put in, and no second one while the announcement repeats.
#include "ivra/publishers/AnyUpdateMonitorListener.h"
#include "ivra/publishers/AnyUpdateMonitorPublisher.h"
#include "ivra/publishers/IVRASoftwareUpdateIdentifiers.h"
#include "ivra/publishers/IVRASoftwareUpdateProprietaryData.h"
#include "ivra/publishers/VectorOfIVRASoftwareUpdateMessageText.h"
#include "ivra/publishers/VectorOfIVRASoftwareUpdateSchedule.h"
#include "porting/system/zaz_flashburner.h"
#include "slx/acquisition/AnySectionConsumer.h"
#include "slx/acquisition/SectionMatchPattern.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "tests/ivra/ScanControlTestSupport.h"
#include "tests/ivra/update/UpdateOnAirSupport.h"
#include "tests/slx/acquisition/SiHubTestSupport.h"
#include "tests/support/AttachedSoftwareProfile.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

using namespace scancontrol;
using testsection::Bytes;

using updateonair::kSsuPid;
using updateonair::kUntPid;
using updateonair::ssuBroadcastId;
using updateonair::ukOadBroadcastId;
const unsigned kTsid = 0x1001;
const unsigned kOnid = 0x233A;

// Each announcement the control task publishes, as one line.
class AnnouncementLog : public AnyUpdateMonitorListener {
public:
    void updateMonitor(UpdateType type, const IVRASoftwareUpdateIdentifiers& identifiers, const RFChannelDetails& channel,
                       IVRASoftwareUpdateDownloadType downloadType, const VectorOfIVRASoftwareUpdateMessageText& texts,
                       const VectorOfIVRASoftwareUpdateSchedule& schedules, const IVRASoftwareUpdateProprietaryData& proprietary,
                       unsigned updatePid, unsigned updateProgramNumber, bool hasUserValue, unsigned) override {
        std::ostringstream line;
        line << "type " << static_cast<int>(type) << " ids";
        for (uint32_t value : identifiers.values) line << " " << std::hex << value << std::dec;
        line << " channel " << channel.channelNumber() << " download " << static_cast<int>(downloadType) << " texts";
        for (const IVRASoftwareUpdateMessageText& t : texts) line << " [" << t.language.charArray() << ":" << t.text.charArray() << "]";
        line << " windows";
        for (const IVRASoftwareUpdateSchedule& s : schedules) {
            line << " [" << when(s.start) << " to " << when(s.end) << " final " << s.finalAvailability << " periodic " << s.periodic
                 << " every " << s.period << "/" << s.periodUnit << " open " << s.duration << "/" << s.durationUnit << " cycle "
                 << s.cycleTime << "/" << s.cycleTimeUnit << "]";
        }
        line << " proprietary " << proprietary.getLength() << " pid " << updatePid << " programme " << updateProgramNumber << " user "
             << hasUserValue;
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back(line.str());
    }
    void webUpdateMonitor(UpdateType, const IVRASoftwareUpdateIdentifiers&, IVRASoftwareUpdateDownloadType,
                          const VectorOfIVRASoftwareUpdateMessageText&) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back("web");
    }
    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }

private:
    // Year, month and day as written (DateTime counts month and day from 0), hour and minute.
    static std::string when(const DateTime& t) {
        char text[32];
        snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", t.year(), t.month() + 1, t.day() + 1, t.hour(), t.minutes());
        return text;
    }
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// Counts the sections of one PID and table that pass the demux of tuner 0.
class SectionCounter : public AnySectionConsumer {
public:
    unsigned char* getBuffer(unsigned size) override { return new unsigned char[size]; }
    void filledBuffer(unsigned, unsigned char* buffer) override {
        delete[] buffer;
        ++count;
    }
    void unusedBuffer(unsigned char* buffer) override { delete[] buffer; }
    std::atomic<int> count{0};
};

// One announcement: the writer's carousel kind, the data service's streams (type 0x0B) with their
// descriptors, the PID, table id and extension of the section that announces it (once a round of
// the file), and the published line.
struct AnnouncementCase {
    const char* name;
    const char* kind;
    std::vector<testsection::Stream> streams;
    unsigned announcingPid;
    unsigned announcingTable;
    unsigned announcingExtension;
    const char* published;
};

void PrintTo(const AnnouncementCase& c, std::ostream* out) { *out << c.name; }

// The receiver's OUI 0009E5, an announced version of 0x200 (above the receiver's 297) on
// channel 21; the download type is the UNT's update flag (1), else 0.
const char kUntLine[] =
    "type 1 ids 9e5 0 0 0 200 channel 21 download 1 texts [eng:New receiver software, version 2.0] [cym:Meddalwedd newydd] windows"
    " [2026-12-18 02:00 to 2027-01-15 04:00 final 0 periodic 1 every 1/3 open 2/2 cycle 15/1]"
    " [2027-01-20 01:30 to 2027-01-20 03:00 final 1 periodic 0 every 0/0 open 0/0 cycle 0/0]"
    " proprietary 0 pid 0 programme 0 user 0";
const char kPlainLine[] = "type 1 ids 9e5 0 0 0 200 channel 21 download 0 texts windows proprietary 0 pid 0 programme 0 user 0";

class UpdateMonitorOnAir : public ScanControl, public ::testing::WithParamInterface<AnnouncementCase> {
protected:
    void SetUp() override {
        ScanControl::SetUp();
        m_software = updateonair::attachReceiverSoftware();
        ASSERT_NE(nullptr, m_software);
    }
    void TearDown() override {
        m_software.reset();
        zaz_flashburner_reset();
        ScanControl::TearDown();
    }

    // The writer's carousel of kind for this receiver: a DCF naming it and a small image.
    updateonair::PidSections writeCarousel(const std::string& kind) {
        std::string folder = root.at("/carousel");
        root.makeFolder("/carousel");
        std::ofstream(folder + "/dcf", std::ios::binary) << "Target=/0009E5/quolt_box.dcf\r\nVersion=512\r\nEnd\r\n";
        std::ofstream image(folder + "/image", std::ios::binary);
        for (int i = 0; i < 3000; ++i) image.put(static_cast<char>(i * 131 % 251));
        image.close();
        return updateonair::writeCarousel(kind, folder);
    }

    // Channel 21 (474 MHz): multiplex 0x1001 of network 0x233A with the television service
    // "Quolt One" (programme 1, in the SDT) and the data service (programme 2) whose PMT names the
    // carousel's PIDs. Sixteen rounds of PAT, PMTs, SDT, NIT and every carousel section, each
    // section starting a packet, so that each PID's continuity counter runs on over the loop.
    void multiplexOnAir(const std::vector<testsection::Stream>& dataStreams, const updateonair::PidSections& carousel) {
        testsection::Header h;
        h.tidxt = kTsid;
        std::vector<std::pair<unsigned, Bytes>> round;
        round.push_back({0x00, testsection::make(h, testsection::patBody({{0, 0x10}, {1, 0x100}, {2, 0x200}}))});
        h.tid = 0x02;
        h.tidxt = 1;
        round.push_back({0x100, testsection::make(h, testsection::pmtBody(0x101, {}, {{0x02, 0x101, {}}, {0x03, 0x102, {}}}))});
        h.tidxt = 2;
        round.push_back({0x200, testsection::make(h, testsection::pmtBody(0x1FFF, {}, dataStreams))});
        round.push_back({0x11, sihubtest::sdtSection(0x42, kTsid, kOnid, 0, 0, 0, {{1, sihubtest::serviceDescriptor(1, "Quolt", "Quolt One")}})});
        round.push_back({0x10, sihubtest::nitSection(0x40, 0x3001, 0, 0, 0, testsection::descriptor(0x40, testsection::text("Quolt Net")),
                                                     {{kTsid, kOnid, Bytes()}})});
        round.insert(round.end(), carousel.begin(), carousel.end());
        ASSERT_TRUE(hubtest::writeFile(root.at("/broadcast/a.ts"), updateonair::multiplex(round)));
        std::ofstream(root.at("/broadcast/headend.txt")) << "lock-delay-ms 0\nT 474000 bandwidth=8 bitrate=1000000 file=a.ts\n";
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(root.at("/broadcast/headend.txt"))) << SimulatedBroadcast::instance().lastError();
    }

    std::unique_ptr<AttachedSoftwareProfile> m_software;
};

TEST_P(UpdateMonitorOnAir, TheWatchedMultiplexsAnnouncementIsPublishedOnceAsWritten) {
    const AnnouncementCase& c = GetParam();
    updateonair::PidSections carousel = writeCarousel(c.kind);
    ASSERT_FALSE(carousel.empty());
    ASSERT_NO_FATAL_FAILURE(multiplexOnAir(c.streams, carousel));

    AnnouncementLog announcements;  // outlives the box, whose control task may still publish
    Box box;
    ASSERT_TRUE(box.started);
    box.api->setCountry(13);
    ASSERT_TRUE(box.api->getUpdateMonitorPublisher()->registerListener(&announcements));
    ASSERT_TRUE(box.api->startRFChannelScan(21, 21, false, NETWORK_TERRESTRIAL));
    ASSERT_TRUE(box.waitFor("scan finished"));
    // The service the scan found (no UI view has taken it in yet): the television service.
    ASSERT_EQ(1u, box.log.handles().size());
    int handle = box.log.handles()[0];
    // Found on the multiplex during the scan, but announced only for the multiplex a selected
    // service watches.
    EXPECT_TRUE(announcements.lines().empty());

    ASSERT_TRUE(box.api->selectService(handle, false));
    ASSERT_TRUE(hubtest::waitFor([&] { return !announcements.lines().empty(); }));
    // The announcement repeats on air, once a round: three more passes of the file (16 rounds
    // each) bring no second message.
    SectionCounter repeats;
    AnyFilterBank* bank = box.setTop->filterBank(0);
    ASSERT_NE(nullptr, bank);
    AnyFilterBank::FilterHandle* filter = bank->requestFilter(SectionMatchPattern(c.announcingPid, c.announcingTable, c.announcingExtension), &repeats);
    ASSERT_NE(nullptr, filter);
    EXPECT_TRUE(hubtest::waitFor([&] { return repeats.count.load() >= 3 * 16; }));
    bank->cancelFilter(filter);
    EXPECT_EQ(std::vector<std::string>{c.published}, announcements.lines());
    box.api->getUpdateMonitorPublisher()->deregisterListener(&announcements);
}

INSTANTIATE_TEST_SUITE_P(
    Announcements, UpdateMonitorOnAir,
    ::testing::Values(
        // The UK OAD's DSI names this receiver's DCF in a manufacturer structure of its OUI.
        AnnouncementCase{"UkOverAirDownload", "ukoad", {{0x0B, kSsuPid, ukOadBroadcastId()}}, kSsuPid, 0x3B, 0x0000, kPlainLine},
        // The simple SSU's DSI has a group for this receiver.
        AnnouncementCase{"SimpleSsu", "ssu", {{0x0B, kSsuPid, ssuBroadcastId(1)}}, kSsuPid, 0x3B, 0x0000, kPlainLine},
        // The UNT on its own PID carries the texts and windows (extension: action type 1, then
        // the hash of the OUI); the carousel's stream has the component tag the UNT's SSU
        // location names.
        AnnouncementCase{"SsuWithUpdateNotificationTable", "unt",
                         {{0x0B, kUntPid, ssuBroadcastId(2)}, {0x0B, kSsuPid, testsection::descriptor(0x52, {0x01})}}, kUntPid, 0x4B,
                         0x01EC, kUntLine}),
    [](const ::testing::TestParamInfo<AnnouncementCase>& info) { return std::string(info.param.name); });

}  // namespace
