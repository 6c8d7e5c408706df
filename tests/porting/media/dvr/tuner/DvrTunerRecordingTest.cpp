// A recording of the first demo service (tools/make-demo-broadcast.sh) received by tuner 0 of the
// PC board at the broadcast's pace, onto a USB drive: its chunks, decrypted by openssl with the key
// made from the pattern and the MAC, are exactly the broadcast's packets of the recorded PIDs
// (video, audio, PCR, PAT, SDT) in order; ffprobe finds both streams and a duration within a
// second of the information file's, whose fields and CRC python's crcmod reads. Nothing is timed
// against the wall clock: the recording stops when its index says enough was recorded.
#include "platform/chip/Demux.h"
#include "platform/frontends/FrontendBoard.h"
#include "platform/frontends/Headend.h"
#include "porting/media/dorevo.h"
#include "porting/media/dorevo_private.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/porting/tuners/TunerTestSupport.h"
#include "tests/support/DemoBroadcast.h"
#include "tests/support/DvrStreams.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using mediatest::Bytes;

const Bytes kDefaultPattern = {0x51, 0x75, 0xD0, 0x1C, 0x7A, 0x3E, 0x9B, 0x42, 0xC6, 0xD0, 0x8E, 0x15, 0x2B, 0x94, 0xA7, 0xF3};
const char kMac[] = "02:00:5e:10:20:30";

using mediatest::keyValues;
using testsupport::waitFor;

class DvrTunerRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string command = testsupport::demoBroadcastCommand(m_root.path() + "/broadcast");
        ASSERT_EQ(0, system(command.c_str())) << command;
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt")));
        SimulatedBroadcast::instance().setLockDelayMs(0);
        ASSERT_TRUE(m_profiles.attach(pcHardwareProfile()));
        // The recording drive: a USB drive in the first removable slot (the PC has no fixed disk).
        zaz_reset_slots();
        ASSERT_EQ(0, system(("mkdir -p '" + m_root.path() + "/mnt/sdb1/RECS'").c_str()));
        ZAZ_RemovableSlot& slot = zaz_removable_slots[ZAZ_GetFirstRemovableDriveNumber()];
        std::snprintf(slot.mountPoint, sizeof slot.mountPoint, "%s", at("/mnt/sdb1").c_str());
        slot.state = 1;
        zaz_fs_set_initialised(true);
        dorevo_set_mac_text(kMac);
        char spec[32];
        std::snprintf(spec, sizeof spec, "%u,a:/RECS", ZAZ_GetFirstRemovableDriveNumber());
        ASSERT_TRUE(DOREVO_Init(spec));
    }
    void TearDown() override {
        dorevo_reset_for_test();
        zaz_fs_set_initialised(false);
        zaz_reset_slots();
        FrontendBoard::instance().reset();
        Demux::instance().reset();
    }

    std::string at(const std::string& boxPath) const { return m_root.path() + boxPath; }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
};

TEST_F(DvrTunerRecordingTest, ARecordingOfADemoServiceIsItsPidsAndItsInformationFileTellsItsLength) {
    std::shared_ptr<const Headend> headend = SimulatedBroadcast::instance().headend();
    ASSERT_TRUE(headend != nullptr);
    const Multiplex& mux = *headend->multiplexes()[0];
    std::map<std::string, std::string> probe =
        keyValues("ffprobe -v error -show_streams -show_programs -of flat=s=_ '" + mux.stream->path() + "'");
    unsigned pcrPid = static_cast<unsigned>(std::stoul(probe["programs_program_0_pcr_pid"]));
    // The first service's video and audio (the file's own list of streams begins with the EIT's).
    ASSERT_EQ("mpeg2video", probe["programs_program_0_streams_stream_0_codec_name"]);
    ASSERT_EQ("mp2", probe["programs_program_0_streams_stream_1_codec_name"]);
    unsigned videoPid = static_cast<unsigned>(std::stoul(probe["programs_program_0_streams_stream_0_id"], nullptr, 16));
    unsigned audioPid = static_cast<unsigned>(std::stoul(probe["programs_program_0_streams_stream_1_id"], nullptr, 16));

    ZAZ_TunerHandle tuner = tuneToMultiplex(0, mux);
    ASSERT_NE(nullptr, tuner);

    DOREVO_RecordParams params = {};
    params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_MPEG2_VIDEO, videoPid};
    params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_MPEG_AUDIO, audioPid};
    params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_PCR, pcrPid};
    DOREVO_RecordingDescriptor descriptor = {};
    std::snprintf(descriptor.name, sizeof descriptor.name, "demo");
    DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor, 0, &params, nullptr, nullptr, 0, 1);
    ASSERT_NE(nullptr, h);
    // About two seconds of the broadcast, stopped early in a second of its index time (the file
    // loops every four seconds; the recording stays inside one pass).
    ASSERT_TRUE(waitFor([&] {
        uint32_t t = h->record->status().lastPictureTimeMs;
        return t >= 2000 && t % 1000 < 300;
    }, 30000));
    ASSERT_TRUE(DOREVO_RecordStop(h));
    ZAZ_TunerClose(tuner);

    // Decrypted with openssl, the chunks are the broadcast's packets of the recorded PIDs.
    std::string folder = at("/mnt/sdb1/RECS/demo");
    Bytes joined;
    for (unsigned n = 0;; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "/chunk-%06u.ts", n);
        Bytes chunk = mediatest::readFile(folder + name);
        if (chunk.empty()) break;
        joined.insert(joined.end(), chunk.begin(), chunk.end());
    }
    ASSERT_GT(joined.size(), 188u * 500);
    Bytes key = kDefaultPattern;
    unsigned octets[6];
    std::sscanf(kMac, "%x:%x:%x:%x:%x:%x", &octets[0], &octets[1], &octets[2], &octets[3], &octets[4], &octets[5]);
    for (unsigned i = 0; i < 6; ++i) key[3 * i] = static_cast<uint8_t>(octets[i]);
    size_t whole = joined.size() / 16 * 16;
    Bytes clear = mediatest::opensslAes("ecb", key, Bytes(), Bytes(joined.begin(), joined.begin() + static_cast<std::ptrdiff_t>(whole)), true);
    ASSERT_EQ(whole, clear.size());
    clear.insert(clear.end(), joined.begin() + static_cast<std::ptrdiff_t>(whole), joined.end());
    ASSERT_EQ(0u, clear.size() % 188);
    std::set<unsigned> recorded = {0, 0x11, videoPid, audioPid, pcrPid};
    Bytes broadcast;
    Bytes file = mediatest::packetsOf(mediatest::readFile(mux.stream->path()));
    for (size_t at = 0; at < file.size(); at += 188) {
        if (recorded.count(mediatest::pidOf(&file[at]))) broadcast.insert(broadcast.end(), file.begin() + at, file.begin() + at + 188);
    }
    auto start = std::search(broadcast.begin(), broadcast.end(), clear.begin(), clear.begin() + 188 * 4);
    ASSERT_NE(broadcast.end(), start) << "the recording's first packets are the broadcast's";
    size_t offset = static_cast<size_t>(start - broadcast.begin());
    // A stop that came late (the test's thread held up on a loaded machine) lets the recording run
    // into the file's next pass, which the broadcast restamps (clocks, timestamps, table times):
    // the packets are compared up to the end of the pass the recording started in.
    bool onePass = offset + clear.size() <= broadcast.size();
    size_t compared = onePass ? clear.size() : broadcast.size() - offset;
    EXPECT_TRUE(std::equal(clear.begin(), clear.begin() + static_cast<std::ptrdiff_t>(compared), broadcast.begin() + static_cast<std::ptrdiff_t>(offset)));

    // The information file, read with crcmod.
    std::map<std::string, std::string> info =
        keyValues("/usr/bin/python3 '" + std::string(QUOLT_DVR_TEST_DIR) + "/peers/ifo_read.py' '" + at("/mnt/sdb1/RECS/demo.ifo") + "'");
    EXPECT_EQ("ok", info["crc"]);
    EXPECT_EQ("CR", info["tag"]);
    EXPECT_EQ(std::to_string(videoPid), info["video"]);
    EXPECT_EQ(std::to_string(audioPid), info["audio"]);
    EXPECT_EQ(std::to_string(pcrPid), info["pcr"]);
    EXPECT_EQ("2", info["vcodec"]);
    EXPECT_EQ("1", info["acodec"]);
    EXPECT_EQ(std::to_string(joined.size() / 1024), info["size"]);
    EXPECT_EQ("0", info["byte29"]);

    // ffprobe finds both streams, and the video lasts the information file's duration within 1 s.
    std::string decrypted = at("/decrypted.ts");
    mediatest::writeFile(decrypted, clear);
    std::map<std::string, std::string> recording = keyValues("ffprobe -v error -show_streams -show_format -of flat=s=_ '" + decrypted + "'");
    std::set<std::string> codecs = {recording["streams_stream_0_codec_name"], recording["streams_stream_1_codec_name"]};
    EXPECT_EQ(std::set<std::string>({"mpeg2video", "mp2"}), codecs);
    std::string video = recording["streams_stream_0_codec_name"] == "mpeg2video" ? "0" : "1";
    std::string duration = recording["streams_stream_" + video + "_duration"];
    if (duration.empty() || duration == "N/A") duration = recording["format_duration"];
    // Across the pass the timestamps start again, so ffprobe's duration only counts within one.
    if (onePass) EXPECT_NEAR(std::stod(info["duration"]), std::stod(duration), 1.0) << "ffprobe: " << duration;
}

}  // namespace
