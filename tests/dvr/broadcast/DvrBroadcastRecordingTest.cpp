// Recordings of two demo broadcast services (tools/make-demo-broadcast.sh) through the control
// API's recording interface, over the DVR porting layer, received by tuner 0 of the PC board at
// the broadcast's pace onto a fixed disk: one encrypted, one in the clear. The joined chunks
// (the encrypted one decrypted by python3-cryptography with the key made from the pattern and
// the MAC) hold exactly the PIDs the recorded streams were chosen from the PMT, ffprobe finds
// each elementary stream with the codec the broadcast's PMT gives it, and the duration is the
// recording's within a second; the recordings are listed, played back at 1000, 0, 4000 and -2000
// and erased. Nothing is timed against the wall clock: the recordings stop when their index says
// enough was recorded, and the playback runs on the chip's clock moved by hand.
#include "dvr/DvrDriveConfiguration.h"
#include "dvr/DvrInactiveServiceStreamProvider.h"
#include "dvr/DvrInfFileAdmin.h"
#include "dvr/DvrMessage.h"
#include "dvr/DvrPsiStreamSetBuilder.h"
#include "dvr/DvrStreamTypes.h"
#include "dvr/IVRADvrInterface.h"
#include "dvr/KalvixerDvrIF.h"
#include "platform/chip/ChipClock.h"
#include "platform/chip/ChipNotifier.h"
#include "platform/chip/NavigationIndex.h"
#include "platform/chip/Demux.h"
#include "platform/chip/RecordingPlayback.h"
#include "platform/frontends/FrontendBoard.h"
#include "platform/frontends/Headend.h"
#include "porting/media/dorevo.h"
#include "porting/media/dorevo_private.h"
#include "slx/acquisition/AnyPmtProvider.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/tables/PMT.h"
#include "slx/tables/RawSection.h"
#include "tests/dvr/DvrControllerDoubles.h"
#include "tests/porting/system/PortingTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"
#include "tests/profile/ProfileTestSupport.h"
#include "tests/support/DemoBroadcast.h"
#include "tests/support/MediaStreams.h"
#include "tests/support/SectionReassembler.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace dvrbroadcastrecordingtest {

using mediatest::Bytes;
using testsupport::waitFor;

const Bytes kDefaultPattern = {0x51, 0x75, 0xD0, 0x1C, 0x7A, 0x3E, 0x9B, 0x42, 0xC6, 0xD0, 0x8E, 0x15, 0x2B, 0x94, 0xA7, 0xF3};
const char kMac[] = "02:00:5e:10:20:30";

// The PMTs of a multiplex, read from its stream file.
class BroadcastPmts : public AnyPmtProvider {
public:
    bool load(const std::string& file) {
        Bytes ts = mediatest::readFile(file);
        for (const testsupport::TsSection& pat : testsupport::reassembleSections(ts, {0})) {
            const std::vector<unsigned char>& b = pat.bytes;
            if (b.size() < 12 || b[0] != 0) continue;
            size_t end = 3 + (static_cast<size_t>(b[1] & 0x0F) << 8 | b[2]) - 4;
            for (size_t i = 8; i + 4 <= end && i + 4 <= b.size(); i += 4) {
                unsigned programme = static_cast<unsigned>(b[i] << 8 | b[i + 1]);
                unsigned pid = static_cast<unsigned>((b[i + 2] & 0x1F) << 8 | b[i + 3]);
                if (programme != 0 && m_pmts.count(programme) == 0) {
                    programmes.push_back(programme);
                    m_pmts[programme] = CountedPointerOfPMT(new PMT(pid, programme));
                }
            }
            break;
        }
        for (auto& entry : m_pmts) {
            unsigned pid = entry.second->address().pid();
            for (const testsupport::TsSection& s : testsupport::reassembleSections(ts, {pid})) {
                if (s.bytes.size() < 5 || s.bytes[0] != 2 || static_cast<unsigned>(s.bytes[3] << 8 | s.bytes[4]) != entry.first) continue;
                entry.second->insert(RawSection(pid, s.bytes.data(), static_cast<unsigned>(s.bytes.size())));
                if (entry.second->isComplete()) break;
            }
        }
        return !programmes.empty();
    }
    CountedPointerOfPMT getPmt(int, unsigned programme) const override {
        auto it = m_pmts.find(programme);
        return it != m_pmts.end() && it->second->isComplete() ? it->second : CountedPointerOfPMT();
    }
    std::vector<unsigned> programmes;

private:
    std::map<unsigned, CountedPointerOfPMT> m_pmts;
};

class Context : public AnyStreamSelectionContext {
public:
    Context() { selector.setPreference(Audio::Preferences(LanguageCode("eng"))); }
    AudioSelector getAudioSelector() const override { return selector; }
    Audio::Source getSelectedAudioSource() const override { return Audio::Source(); }
    LanguageCode subtitleLanguage() const override { return LanguageCode("eng"); }
    bool hardOfHearingSubtitles() const override { return false; }
    AudioSelector selector;
};

class DvrBroadcastRecordingTest : public PortingRootTest {
protected:
    DvrBroadcastRecordingTest() : services(0x9000) {}

    void SetUp() override {
        PortingRootTest::SetUp();
        DvrDriveConfiguration::deleteInstance();
        std::string command = testsupport::demoBroadcastCommand(path("/broadcast"));
        ASSERT_EQ(0, system(command.c_str())) << command;
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(path("/broadcast/headend.txt")));
        SimulatedBroadcast::instance().setLockDelayMs(0);
        // The PC's tuners and a fixed recording disk; recordings may be made in the clear.
        ProfileImageBuilder hardware("hwprofile");
        hardware.setText("Tuner", "TunerName", "DVBT2_SonyMaxlinear");
        hardware.setNumber("Tuner/DVBT2_SonyMaxlinear", "NumberOfTuners", 2);
        hardware.setNumber("DVR", "NumberOfPhysicalDrives", 1);
        ASSERT_TRUE(m_profiles.attach(hardware.build()));
        ProfileImageBuilder software("swprofile");
        software.setNumber("Config/SatelliteSupport", "FransatSupport", 1);
        ASSERT_TRUE(m_profiles.attach(software.build()));
        ProfileCacheEntry::resetAll();
        PlatPartition partitions[] = {{1, "ext2", 400000, false}, {2, "ext2", 4000000, false}};
        ASSERT_TRUE(plat_plug_disk("sda", 5000000, partitions, 2));
        ASSERT_EQ(1, ZAZ_FileSystemInit(2));
        // A drive formatted for recording.
        for (const char* folder : {"0,a:/DVR", "0,a:/DVR/RECSINFO", "0,b:/DVR", "0,b:/DVR/RECS"}) ZAZ_FsCreateDirectory(folder);
        dorevo_set_mac_text(kMac);

        std::shared_ptr<const Headend> headend = SimulatedBroadcast::instance().headend();
        ASSERT_TRUE(headend != nullptr);
        m_mux = headend->multiplexes()[0].get();
        ASSERT_TRUE(pmts.load(m_mux->stream->path()));
        ASSERT_GE(pmts.programmes.size(), 2u);
        ASSERT_TRUE(av.initialise());
        ASSERT_TRUE(control.initialise(64));
        ASSERT_TRUE(services.initialise(10));
        CountedPointerOfSolvaneServices found(new ArrayOfService);
        for (size_t i = 0; i < 2; ++i) {
            found->push_back(::Service(quolt::String(("Service " + std::to_string(i)).c_str()), quolt::String("Quolt"), pmts.programmes[i], -1, -1,
                                       0, -1, 1, 1, 0, 256, 0, 0, 1, NETWORK_TERRESTRIAL, 7));
        }
        services.foundServices(0, TransportStreamAddress(33), found, UString("N"));
        for (size_t i = 0; i < 2; ++i) handles.push_back((*found)[i].handle());

        admin.reset(new DvrInfFileAdmin());
        manager.reset(new DvrRecordingsManager(adapter, *admin));
        controller.reset(new DvrController(av.audio, av.clock, nullptr, services, control, av.video, *manager));
        provider.reset(new DvrInactiveServiceStreamProvider(services, pmts, context, psi));
        api.reset(new IVRADvrInterface(controller.get(), provider.get(), task, false));
        ASSERT_TRUE(controller->initialise());
        ASSERT_TRUE(waitFor([&] { return controller->isAvailable(); }, 60000));
        ASSERT_EQ(0, api->getDvrModuleStatus());
    }
    void TearDown() override {
        ChipClock::instance().setManual(false);
        api.reset();
        controller.reset();
        manager.reset();
        admin.reset();
        if (m_tuner != nullptr) ZAZ_TunerClose(m_tuner);
        dorevo_reset_for_test();
        FrontendBoard::instance().reset();
        Demux::instance().reset();
        m_profiles.clear();
        DvrDriveConfiguration::deleteInstance();
        PortingRootTest::TearDown();
    }

    IVRAReminder event(int handle) const {
        IVRAReminder r(handle, task.now, DateTime(task.now.cTime32() + 1800), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
        r.m_eventName = UString("Old Houses");
        return r;
    }
    // The next DVR message of the given reason, within the deadline; others are dropped.
    std::unique_ptr<DvrMessage> nextOf(DvrStatus reason) {
        std::unique_ptr<DvrMessage> found;
        waitFor([&] {
            std::unique_ptr<AnyMessage> m(control.receive(100));
            if (m == nullptr || m->type() != DvrMessage::TYPE) return false;
            DvrMessage* d = static_cast<DvrMessage*>(m.get());
            if (d->reason() != reason) return false;
            m.release();
            found.reset(d);
            return true;
        }, 60000);
        return found;
    }
    // The time of the last whole entry of a recording's navigation index, in ms; -1 without one.
    int64_t lastIndexTimeMs(const std::string& name) const {
        Bytes nav = mediatest::readFile(platformPath(("0,b:/DVR/RECS/" + name + ".rec.nav").c_str()));
        if (nav.size() < 32 + 24) return -1;
        size_t last = 32 + (nav.size() - 32) / 24 * 24 - 24;
        return static_cast<int64_t>(nav[last + 16] | nav[last + 17] << 8 | nav[last + 18] << 16 | static_cast<uint32_t>(nav[last + 19]) << 24);
    }
    // The module's context of the running playback.
    static DOREVO_RecordingHandle playbackContext() {
        for (DOREVO_RecordingContext& c : dorevo_module().contexts) {
            if (c.mode == DOREVO_MODE_PLAYING && c.playback != nullptr) return &c;
        }
        return nullptr;
    }
    static int64_t positionMs(DOREVO_RecordingHandle h) { return static_cast<int64_t>(h->playback->status().positionMs); }
    // Moves the chip's clock on in display refreshes.
    static void play(unsigned ms) {
        for (unsigned done = 0; done < ms; done += 20) ChipClock::instance().advance(20 * 90);
        ChipNotifier::instance().waitIdle();
    }
    static std::string platformPath(const char* specification) {
        char out[ZAZ_FS_PATH_SIZE] = {0};
        ZAZ_FsFilespecToPlatformPath(specification, out);
        return out;
    }
    std::string keyHex() const {
        Bytes key = kDefaultPattern;
        unsigned octets[6];
        std::sscanf(kMac, "%x:%x:%x:%x:%x:%x", &octets[0], &octets[1], &octets[2], &octets[3], &octets[4], &octets[5]);
        for (unsigned i = 0; i < 6; ++i) key[3 * i] = static_cast<uint8_t>(octets[i]);
        std::string hex;
        char two[3];
        for (uint8_t b : key) {
            std::snprintf(two, sizeof two, "%02x", b);
            hex += two;
        }
        return hex;
    }

    AttachedProfiles m_profiles;
    TunerLayerReset m_reset;
    const Multiplex* m_mux = nullptr;
    ZAZ_TunerHandle m_tuner = nullptr;
    BroadcastPmts pmts;
    Context context;
    DvrPsiStreamSetBuilder psi;
    dvrdoubles::AvPath av;
    dvrdoubles::ControlTask task;
    CommonServiceList services;
    std::vector<int> handles;
    MessageQueue control;
    KalvixerDvrIF adapter;
    std::unique_ptr<DvrInfFileAdmin> admin;
    std::unique_ptr<DvrRecordingsManager> manager;
    std::unique_ptr<DvrController> controller;
    std::unique_ptr<DvrInactiveServiceStreamProvider> provider;
    std::unique_ptr<IVRADvrInterface> api;
};

TEST_F(DvrBroadcastRecordingTest, TwoServicesRecordedEncryptedAndInTheClearHoldTheirChosenStreams) {
    // The broadcast's own streams, as ffprobe reads its PMTs: codec by PID.
    std::map<std::string, std::string> broadcast =
        mediatest::keyValues("ffprobe -v error -show_programs -of flat=s=_ '" + m_mux->stream->path() + "'");
    std::map<unsigned, std::string> codecOfPid;
    for (const auto& kv : broadcast) {
        const std::string suffix = "_id";
        size_t at = kv.first.find("_streams_stream_");
        if (at == std::string::npos || kv.first.size() < suffix.size() || kv.first.compare(kv.first.size() - 3, 3, suffix) != 0) continue;
        std::string prefix = kv.first.substr(0, kv.first.size() - 3);
        codecOfPid[static_cast<unsigned>(std::stoul(kv.second, nullptr, 16))] = broadcast[prefix + "_codec_name"];
    }

    // The tune starts the stream's loop; the recordings start right after it and stay inside one
    // pass of it.
    m_tuner = tuneToMultiplex(0, *m_mux);
    ASSERT_NE(nullptr, m_tuner);
    // Service 0 encrypted, service 1 in the clear, both at once.
    const bool encrypted[2] = {true, false};
    std::map<int, int> idOfHandle;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(DVR_RECORDING_STARTED, api->startRecording(event(handles[i]), 0, 0, DVR_RECORDING_ORDINARY, encrypted[i], 0)) << i;
    }
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<DvrMessage> started = nextOf(DVR_RECORDING_STARTED);
        ASSERT_NE(nullptr, started) << "record event 0";
        idOfHandle[started->event()->serviceHandle()] = started->recordingId();
    }
    ASSERT_EQ(2u, idOfHandle.size());
    std::string names[2];
    int ids[2];
    for (int i = 0; i < 2; ++i) {
        ids[i] = idOfHandle[handles[i]];
        names[i] = api->getUniqueName(ids[i]).charArray();
        ASSERT_FALSE(names[i].empty());
    }
    // About two seconds each, stopped early in a second of its index time so that the whole
    // seconds the module counts fall short of the length by less than 0.7 s (the file loops every
    // four seconds; the recordings stay inside one pass).
    bool stopped[2] = {false, false};
    ASSERT_TRUE(waitFor([&] {
        for (int i = 0; i < 2; ++i) {
            int64_t t = lastIndexTimeMs(names[i]);
            if (!stopped[i] && t >= 2000 && t % 1000 < 700) {
                EXPECT_TRUE(api->stopRecording(ids[i])) << i;
                stopped[i] = true;
            }
        }
        return stopped[0] && stopped[1];
    }, 60000));
    for (int i = 0; i < 2; ++i) ASSERT_NE(nullptr, nextOf(DVR_RECORDING_ENDED)) << "record event 1";

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(encrypted[i] ? "encrypted" : "clear");
        VectorOfDvrStream chosen;
        ASSERT_TRUE(provider->getDvrStreams(0, handles[i], chosen));
        std::set<unsigned> chosenPids, elementary;
        unsigned pcr = 0, pmtPid = 0;
        for (const DvrStream& s : chosen) {
            chosenPids.insert(static_cast<unsigned>(s.pid));
            if (s.type == DvrStreamTypes::PCR) pcr = static_cast<unsigned>(s.pid);
            else if (s.type == DvrStreamTypes::PSI && s.pid != 0) pmtPid = static_cast<unsigned>(s.pid);
            else if (s.type != DvrStreamTypes::PSI) elementary.insert(static_cast<unsigned>(s.pid));
        }
        ASSERT_TRUE(chosenPids.count(0) != 0 && pmtPid != 0 && !elementary.empty());

        std::string joined = path("/joined-" + std::to_string(i) + ".ts");
        std::string command = "/usr/bin/python3 '" + std::string(QUOLT_DVR_PEERS) + "/recording_join.py' '" +
                              platformPath(("0,b:/DVR/RECS/" + names[i]).c_str()) + "' '" + joined + "'" +
                              (encrypted[i] ? " " + keyHex() : std::string());
        std::map<std::string, std::string> join = mediatest::keyValues(command);
        ASSERT_GT(std::stoul(join["bytes"]), 188u * 200) << command;
        Bytes clear = mediatest::readFile(joined);
        ASSERT_EQ(0u, clear.size() % 188);
        std::set<unsigned> present;
        for (size_t at = 0; at < clear.size(); at += 188) {
            ASSERT_EQ(0x47, clear[at]) << "packet " << at / 188 << " is not a transport packet";
            present.insert(mediatest::pidOf(&clear[at]));
        }
        // The porting layer records the SDT beside what it is asked for.
        std::set<unsigned> expected = chosenPids;
        expected.insert(17);
        EXPECT_EQ(expected, present);

        std::map<std::string, std::string> probe =
            mediatest::keyValues("ffprobe -v error -show_programs -show_format -of flat=s=_ '" + joined + "'");
        // The recorded PAT lists every programme of the multiplex: the recorded one is the one
        // whose PMT was recorded.
        std::string program;
        for (unsigned n = 0; probe.count("programs_program_" + std::to_string(n) + "_pmt_pid") != 0; ++n) {
            if (probe["programs_program_" + std::to_string(n) + "_pmt_pid"] == std::to_string(pmtPid)) program = "programs_program_" + std::to_string(n);
        }
        ASSERT_FALSE(program.empty()) << "no programme with PMT PID " << pmtPid;
        EXPECT_EQ(std::to_string(pcr), probe[program + "_pcr_pid"]);
        std::set<unsigned> probed;
        for (unsigned n = 0; probe.count(program + "_streams_stream_" + std::to_string(n) + "_id") != 0; ++n) {
            std::string stream = program + "_streams_stream_" + std::to_string(n);
            unsigned pid = static_cast<unsigned>(std::stoul(probe[stream + "_id"], nullptr, 16));
            probed.insert(pid);
            EXPECT_EQ(codecOfPid[pid], probe[stream + "_codec_name"]) << "PID " << pid;
        }
        EXPECT_EQ(elementary, probed);
        DvrRecordingInfo info;
        DvrRecordingStats stats;
        ASSERT_TRUE(api->queryRecordingId(ids[i], info, stats));
        // The recording's duration is its last picture's time in whole seconds, truncated; it
        // agrees within one with the whole seconds of the recorded pictures, counted (the demo
        // broadcast loops every few seconds, and its time stamps jump back where it starts again).
        double pictures = mediatest::videoSecondsByFrames(joined);
        ASSERT_GT(pictures, 0);
        EXPECT_NEAR(static_cast<double>(stats.durationSecs), std::floor(pictures), 1.0);
    }

    // The encrypted recording played back on the chip's clock moved by hand: each speed reads back
    // and moves the playback engine's position as it should; the interface reports the module's
    // position.
    ChipClock::instance().setManual(true);
    ASSERT_TRUE(api->startPlayback(ids[0], 1000, 0, DECODER_SET_MAIN, LanguageCode(), false));
    ASSERT_NE(nullptr, nextOf(DVR_PLAYBACK_STARTED)) << "playback event 0";
    DOREVO_RecordingHandle playing = playbackContext();
    ASSERT_NE(nullptr, playing);
    struct Step {
        int speed;
        unsigned clockMs;
        int64_t least, most;  // the move of the position in ms
    };
    const Step steps[] = {{1000, 500, 300, 700}, {0, 500, 0, 0}, {4000, 250, 600, 1400}, {-2000, 250, -1500, -1}};
    for (const Step& step : steps) {
        SCOPED_TRACE("speed " + std::to_string(step.speed));
        if (step.speed == 4000) {
            ASSERT_TRUE(api->setPlaybackPosition(0));
        }
        ASSERT_TRUE(api->setPlaybackSpeed(step.speed));
        int speed = 7;
        ASSERT_TRUE(api->queryPlaybackSpeed(ids[0], speed));
        EXPECT_EQ(step.speed, speed);
        int64_t before = positionMs(playing);
        play(step.clockMs);
        int64_t after = positionMs(playing);
        EXPECT_GE(after - before, step.least) << before << " -> " << after;
        EXPECT_LE(after - before, step.most) << before << " -> " << after;
        int time = -1, position = -1;
        ASSERT_TRUE(api->queryPlaybackPosition(time, position));
        EXPECT_EQ(after / 1000, position);
        EXPECT_EQ(DOREVO_PlaybackGetTime(playing), time);
    }
    ASSERT_TRUE(api->stopPlayback());
    ASSERT_NE(nullptr, nextOf(DVR_PLAYBACK_STOPPED)) << "playback event 1";
    ChipClock::instance().setManual(false);

    // The list holds both; an erased recording leaves it with its files.
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    std::set<int> listed;
    for (int id = api->queryFirstRecording(info, stats); id != 0; id = api->queryNextRecording(info, stats)) listed.insert(id);
    EXPECT_EQ(std::set<int>({ids[0], ids[1]}), listed);
    ASSERT_TRUE(api->eraseRecording(ids[1]));
    listed.clear();
    for (int id = api->queryFirstRecording(info, stats); id != 0; id = api->queryNextRecording(info, stats)) listed.insert(id);
    EXPECT_EQ(std::set<int>({ids[0]}), listed);
    EXPECT_TRUE(mediatest::readFile(platformPath(("0,b:/DVR/RECS/" + names[1] + "/chunk-000000.ts").c_str())).empty());
}

// A review buffer kept for the programme on air (retrospective recording) goes on as an ordinary
// recording and, cropped to the programme's start, starts there: its index, its figures and the
// joined chunks (ffprobe) agree on the shorter length, and its files stay after the stop.
TEST_F(DvrBroadcastRecordingTest, AReviewBufferKeptForAProgrammeAndCroppedToItsStartRecordsOnAsAnOrdinaryRecording) {
    m_tuner = tuneToMultiplex(0, *m_mux);
    ASSERT_NE(nullptr, m_tuner);
    ASSERT_EQ(DVR_RECORDING_STARTED, api->startRecording(event(handles[1]), 60, 0, DVR_RECORDING_REVIEW, false, 0));
    std::unique_ptr<DvrMessage> started = nextOf(DVR_RECORDING_STARTED);
    ASSERT_NE(nullptr, started);
    const int id = started->recordingId();
    const std::string name = api->getUniqueName(id).charArray();
    ASSERT_FALSE(name.empty());
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    ASSERT_TRUE(api->queryRecordingId(id, info, stats));
    EXPECT_TRUE(info.isTimeshift);

    // Kept once a second is buffered, for a programme that began a second after the buffer did;
    // cropped once two and a half seconds are recorded.
    ASSERT_TRUE(waitFor([&] { return lastIndexTimeMs(name) >= 1200; }, 60000));
    // The seconds buffered as the module counts them (whole seconds of its index time).
    const unsigned buffered = static_cast<unsigned>(lastIndexTimeMs(name) / 1000);
    const DateTime programmeStart(task.now.cTime32() - buffered + 1);
    IVRAReminder programme(handles[1], programmeStart, DateTime(programmeStart.cTime32() + 1800), IVRAReminder::ONCE,
                           IVRAReminder::STYLE_FOLLOW, Guidance());
    programme.m_eventName = UString("Old Houses");
    ASSERT_TRUE(api->retrospectiveRecording(id, programme));
    ASSERT_TRUE(api->queryRecordingId(id, info, stats));
    EXPECT_FALSE(info.isTimeshift);
    EXPECT_STREQ("Old Houses", info.eventName);
    ASSERT_TRUE(waitFor([&] { return lastIndexTimeMs(name) >= 2500; }, 60000));
    ASSERT_TRUE(api->retrospectiveRecordingCrop(id));
    ASSERT_TRUE(api->queryRecordingId(id, info, stats));
    EXPECT_EQ(programmeStart.cTime32(), info.creationTime.cTime32());
    // Three seconds and early in a second from the crop (the index as a reader sees it, from its
    // start offset), so that the whole seconds the module counts fall short of the pictures'
    // length by less than 0.7 s. The file's own entry times still count from the buffer's start.
    const std::string indexPath = platformPath(("0,b:/DVR/RECS/" + name + ".rec.nav").c_str());
    ASSERT_TRUE(waitFor([&] {
        NavigationIndex cropped(indexPath);
        if (!cropped.valid() || cropped.empty()) return false;
        uint32_t t = cropped.entries().back().timeMs;
        return t >= 3000 && t % 1000 < 700;
    }, 60000));
    ASSERT_TRUE(api->stopRecording(id));
    ASSERT_NE(nullptr, nextOf(DVR_RECORDING_ENDED));

    // The index starts at the crop; the joined chunks from there are the recording's length.
    NavigationIndex index(indexPath);
    ASSERT_TRUE(index.valid());
    EXPECT_GT(index.header().startOffset, 0u);
    ASSERT_FALSE(index.empty());
    EXPECT_EQ(0u, index.entries().front().timeMs);
    std::string joined = path("/kept.ts");
    std::map<std::string, std::string> join = mediatest::keyValues("/usr/bin/python3 '" + std::string(QUOLT_DVR_PEERS) + "/recording_join.py' '" +
                                                                    platformPath(("0,b:/DVR/RECS/" + name).c_str()) + "' '" + joined + "'");
    ASSERT_GT(std::stoul(join["bytes"]), 188u * 100);
    std::map<std::string, std::string> probe = mediatest::keyValues("ffprobe -v error -show_format -of flat=s=_ '" + joined + "'");
    ASSERT_TRUE(api->queryRecordingId(id, info, stats));
    ASSERT_NE("N/A", probe["format_duration"]);
    EXPECT_NEAR(static_cast<double>(stats.durationSecs), std::stod(probe["format_duration"]), 1.0);
    EXPECT_EQ(static_cast<int>(index.entries().back().timeMs / 1000), stats.durationSecs);
    DvrRecordingInfo listed;
    std::set<int> ids;
    for (int n = api->queryFirstRecording(listed, stats); n != 0; n = api->queryNextRecording(listed, stats)) ids.insert(n);
    EXPECT_EQ(std::set<int>({id}), ids);
}

}  // namespace dvrbroadcastrecordingtest
