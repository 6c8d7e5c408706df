// The search for an update over the air, as the menus start it: a set-top root with one
// terrestrial tuner receives three multiplexes modelled on the demo broadcast's (channels 23, 26
// and 30 of network "Quolt Demo"), whose NIT names the receiver's OUI in an SSU service linkage
// to the third. The third carries a data service announcing a simple SSU carousel written by the
// python writer (tests/support/ssu_carousel.py): a signed DCF for this receiver and its image.
// After a scan of the three, the control task's search tunes the first multiplex, follows the
// linkage to the third once the first has been watched in vain, writes the image and publishes
// its progress (messages 9) as finding, loading and complete; a multiplex is never tuned twice.
// Three searches in turn with images of versions 5, 6 and 4 on air: 5 and 6 are written, 4 is
// not (the temporary image stays 6's), and that search goes on over every multiplex to its end.
#include "ivra/publishers/AnyUpdateFinderListener.h"
#include "ivra/publishers/AnyUpdateFinderPublisher.h"
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_flashburner.h"
#include "slx/acquisition/AnyDigitalTunerObserver.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "tests/ivra/ScanControlTestSupport.h"
#include "tests/ivra/update/UpdateOnAirSupport.h"
#include "tests/slx/acquisition/SiHubTestSupport.h"
#include "tests/slx/scan/ScanSections.h"
#include "tests/update/UpdateTestSupport.h"
#include "update/OADownload.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace updatesearchtest {

using namespace scancontrol;
using testsection::Bytes;

const unsigned kOnid = 0x233A;
const unsigned kNetworkId = 0x3001;
const unsigned kUpdateService = 0x3042;
const char kDcfName[] = "/0009E5/quolt_box.dcf";

// One multiplex of the broadcast: UK UHF channel, transport stream id and its television service.
struct Mux {
    unsigned channel;
    unsigned tsid;
    unsigned service;
    const char* name;
    unsigned kHz() const { return 306000u + 8000u * channel; }
};
const Mux kMuxes[] = {{23, 0x1001, 0x1041, "Quolt One"}, {26, 0x2001, 0x2042, "Quolt Four"}, {30, 0x3001, 0x3041, "Quolt Three"}};

// The published progress of the over-air search, one line an event ("finding 33",
// "loading 40", "complete", "authentication error", "write error").
class FinderLog : public AnyUpdateFinderListener {
public:
    void updateFinding(int percent) override { add("finding " + std::to_string(percent)); }
    void updateLoading(int percent) override { add("loading " + std::to_string(percent)); }
    void updateComplete() override { add("complete"); }
    void updateAuthenticationError() override { add("authentication error"); }
    void updateWriteError() override { add("write error"); }
    void webUpdateFinding(int) override { add("web"); }
    void webUpdateLoading(int) override { add("web"); }
    void webUpdateComplete() override { add("web"); }
    void webUpdateAuthenticationError() override { add("web"); }
    void webUpdateWriteError() override { add("web"); }

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }
    void clear() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.clear();
    }
    bool has(const std::string& line) const {
        std::lock_guard<std::mutex> guard(m_lock);
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }

private:
    void add(const std::string& line) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back(line);
    }
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// The channels the tuner locked on, in order: one entry for every tune the tuner carried out.
class TuneLog : public AnyDigitalTunerObserver {
public:
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8&, AnyTuner&) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_channels.push_back(address.channelNumber());
    }
    void lockFailed(const TransportStreamAddress& address, AnyTuner&) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_channels.push_back(-address.channelNumber());
    }
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress&, AnyTuner&) override {}

    std::vector<int> channels() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_channels;
    }
    void clear() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_channels.clear();
    }

private:
    mutable std::mutex m_lock;
    std::vector<int> m_channels;
};

// Whether the percentages of one kind of event ("finding ", "loading ") never go down.
bool risesOrStays(const std::vector<std::string>& lines, const std::string& kind) {
    int last = -1;
    for (const std::string& line : lines) {
        if (line.compare(0, kind.size(), kind) != 0) continue;
        int percent = std::stoi(line.substr(kind.size()));
        if (percent < last) return false;
        last = percent;
    }
    return true;
}

class UpdateSearchOnAir : public ScanControl {
protected:
    void SetUp() override {
        ScanControl::SetUp();
        m_software = updateonair::attachReceiverSoftware();
        ASSERT_NE(nullptr, m_software);
        zaz_fs_set_initialised(true);
        ASSERT_TRUE(updatetest::makeKey("maker", 1, 1));
    }
    void TearDown() override {
        zaz_fs_set_initialised(false);
        m_software.reset();
        zaz_flashburner_reset();
        ScanControl::TearDown();
    }

    // The NIT of every multiplex: the network's name and the SSU service linkage (this receiver's
    // OUI 0009E5, no selector) to the update service of the third multiplex; the three streams
    // with their frequencies.
    static Bytes nit() {
        const Mux& third = kMuxes[2];
        Bytes ssuLinkage = testsection::descriptor(0x4A, {static_cast<unsigned char>(third.tsid >> 8), static_cast<unsigned char>(third.tsid),
                                                          kOnid >> 8, kOnid & 0xFF, kUpdateService >> 8, kUpdateService & 0xFF, 0x09,
                                                          0x04, 0x00, 0x09, 0xE5, 0x00});
        std::vector<testsection::TransportStream> streams;
        for (const Mux& mux : kMuxes) streams.push_back({mux.tsid, kOnid, scantest::terrestrial(mux.kHz())});
        return sihubtest::nitSection(0x40, kNetworkId, 0, 0, 0,
                                     testsection::operator+(testsection::descriptor(0x40, testsection::text("Quolt Demo")), ssuLinkage),
                                     streams);
    }

    // The round of sections of one multiplex: PAT, the television service's PMT, SDT and NIT;
    // on the third also the update service's PMT, announcing a simple SSU on the carousel's PID,
    // and the carousel's sections.
    updateonair::PidSections round(const Mux& mux, const updateonair::PidSections& carousel) {
        bool update = !carousel.empty();
        std::vector<std::pair<unsigned, unsigned>> programmes = {{0, 0x10}, {mux.service, 0x100}};
        if (update) programmes.push_back({kUpdateService, 0x200});
        testsection::Header h;
        h.tidxt = mux.tsid;
        updateonair::PidSections sections;
        sections.push_back({0x00, testsection::make(h, testsection::patBody(programmes))});
        h.tid = 0x02;
        h.tidxt = mux.service;
        sections.push_back({0x100, testsection::make(h, testsection::pmtBody(0x101, {}, {{0x02, 0x101, {}}, {0x03, 0x102, {}}}))});
        std::vector<testsection::Service> services = {{mux.service, sihubtest::serviceDescriptor(1, "Quolt", mux.name)}};
        if (update) {
            h.tidxt = kUpdateService;
            sections.push_back({0x200, testsection::make(h, testsection::pmtBody(0x1FFF, {}, {{0x0B, updateonair::kSsuPid,
                                                                                               updateonair::ssuBroadcastId(1)}}))});
            services.push_back({kUpdateService, sihubtest::serviceDescriptor(0x0C, "Quolt", "Quolt Update")});
        }
        sections.push_back({0x11, sihubtest::sdtSection(0x42, mux.tsid, kOnid, 0, 0, 0, services)});
        sections.push_back({0x10, nit()});
        sections.insert(sections.end(), carousel.begin(), carousel.end());
        return sections;
    }

    // Puts the three multiplexes on air, the third with the carousel of a signed DCF of version
    // and an image of it (returned).
    Bytes broadcastWithUpdate(unsigned version) {
        Bytes image = updatetest::oadPattern(3000 + version, version);
        Bytes dcf = updatetest::makeDcf(updatetest::oadDcfText(kDcfName, version, "/image.bin", image),
                                        {"sign:1:" + updatetest::privateKey("maker")}, "dcf" + std::to_string(version));
        EXPECT_FALSE(dcf.empty());
        std::string folder = root.at("/carousel" + std::to_string(version));
        root.makeFolder("/carousel" + std::to_string(version));
        updatetest::writeBytes(folder + "/dcf", dcf);
        updatetest::writeBytes(folder + "/image", image);
        updateonair::PidSections carousel = updateonair::writeCarousel("ssu", folder);
        EXPECT_FALSE(carousel.empty());
        std::string headend = "lock-delay-ms 0\n";
        for (const Mux& mux : kMuxes) {
            bool update = mux.channel == kMuxes[2].channel;
            std::string file = "mux" + std::to_string(mux.channel) + (update ? "-" + std::to_string(version) : "") + ".ts";
            EXPECT_TRUE(hubtest::writeFile(root.at("/broadcast/" + file),
                                           updateonair::multiplex(round(mux, update ? carousel : updateonair::PidSections()))));
            headend += "T " + std::to_string(mux.kHz()) + " bandwidth=8 bitrate=1000000 file=" + file + "\n";
        }
        std::ofstream(root.at("/broadcast/headend.txt")) << headend;
        EXPECT_TRUE(SimulatedBroadcast::instance().loadHeadend(root.at("/broadcast/headend.txt"))) << SimulatedBroadcast::instance().lastError();
        return image;
    }

    std::string temporaryImage() const { return updatetest::rootPath("/root/oad/tmp.bin"); }

    // The bytes of the temporary image equal the file's (cmp).
    bool temporaryImageIs(const Bytes& image) {
        std::string path = root.at("/expected.bin");
        updatetest::writeBytes(path, image);
        return updatetest::run("cmp -s '" + temporaryImage() + "' '" + path + "'");
    }

    std::unique_ptr<AttachedSoftwareProfile> m_software;
};

// A receiver that has scanned the broadcast, with the watch of the over-air download engine
// shortened (30 ms steps: 9 s for a multiplex that carries nothing for the receiver) and logs of
// its search's progress and of its tuner's locks. The guide does not tune the idle tuner between
// searches: the lock log holds the search's tunes alone.
class SearchingBox {
public:
    SearchingBox() {
        if (!box.started) return;
        box.api->setTunerIdleProcessingEnabled(false);
        box.api->setCountry(13);
        if (!box.api->startRFChannelScan(kMuxes[0].channel, kMuxes[2].channel, false, NETWORK_TERRESTRIAL) ||
            !box.waitFor("scan finished", 300)) {
            return;
        }
        QuoltDsmcc* dsmcc = QuoltDsmcc::instance();
        OADownload* engine = dsmcc != nullptr ? OADownload::createInstance(*dsmcc) : nullptr;
        if (engine == nullptr) return;
        engine->setWatchStepMs(30);
        tuner = box.setTop->tuner(0);
        if (tuner == nullptr || !box.api->getUpdateFinderPublisher()->registerListener(&progress)) return;
        tuner->attach(tunes);
        ready = true;
    }
    ~SearchingBox() {
        if (ready) {
            tuner->detach(tunes);
            box.api->getUpdateFinderPublisher()->deregisterListener(&progress);
        }
    }

    // Starts a search as the menus do and waits for its end: complete, or the whole list searched.
    bool search() {
        progress.clear();
        tunes.clear();
        if (!box.api->searchForUpdate(0, false)) return false;
        return hubtest::waitFor([&] { return progress.has("complete") || progress.has("finding 100"); }, 300000);
    }

    FinderLog progress;  // outlives the box, whose control task may still publish
    TuneLog tunes;
    Box box;
    AnyTuner* tuner = nullptr;
    bool ready = false;
};

TEST_F(UpdateSearchOnAir, TheLinkageLeadsToTheThirdMultiplexWhoseImageIsWrittenAndVersionsKeepTheHighest) {
    Bytes five = broadcastWithUpdate(5);
    SearchingBox receiver;
    ASSERT_TRUE(receiver.ready);

    // Version 5: the first multiplex is watched in vain; its NIT's linkage leads to the third,
    // not to the second; the image is written there and ends the search.
    ASSERT_TRUE(receiver.search());
    EXPECT_EQ((std::vector<int>{23, 30}), receiver.tunes.channels());
    std::vector<std::string> progress = receiver.progress.lines();
    EXPECT_EQ("complete", progress.back());
    EXPECT_TRUE(std::count_if(progress.begin(), progress.end(), [](const std::string& l) { return l.rfind("loading ", 0) == 0; }) > 0);
    EXPECT_TRUE(risesOrStays(progress, "finding "));
    EXPECT_TRUE(risesOrStays(progress, "loading "));
    EXPECT_TRUE(temporaryImageIs(five));

    // Version 6 replaces it.
    Bytes six = broadcastWithUpdate(6);
    ASSERT_TRUE(receiver.search());
    EXPECT_EQ((std::vector<int>{23, 30}), receiver.tunes.channels());
    EXPECT_EQ("complete", receiver.progress.lines().back());
    EXPECT_TRUE(temporaryImageIs(six));

    // Version 4 is not newer than the image written: nothing is written, and the search goes on
    // over the second multiplex to the end of its list, without tuning the third again.
    broadcastWithUpdate(4);
    ASSERT_TRUE(receiver.search());
    EXPECT_EQ((std::vector<int>{23, 30, 26}), receiver.tunes.channels());
    progress = receiver.progress.lines();
    EXPECT_EQ((std::vector<std::string>{"finding 33", "finding 66", "finding 100"}), progress);
    EXPECT_TRUE(temporaryImageIs(six));
}

}  // namespace updatesearchtest
