// Recording in the DVR module: the recorded files (chunks joined into exactly the recorded PIDs,
// encrypted so that openssl decrypts them with the key of the pattern setting and the MAC, or
// clear where the product allows it), the information file read by python's crcmod, ffprobe on the
// recording, the information while a recording runs, the radio time-shift, the contexts, and the
// events of a failing disk and of the inode shortage.
#include "tests/porting/media/dvr/DvrTestSupport.h"

#include "platform/chip/NavigationIndex.h"
#include "utilities/os/zidad_debug.h"

#include <cerrno>
#include <map>

namespace {

using namespace dvrtest;

// The fields python reads in an information file.
std::map<std::string, std::string> readInformation(const std::string& file) {
    return mediatest::keyValues("/usr/bin/python3 '" + std::string(QUOLT_DVR_TEST_DIR) + "/peers/ifo_read.py' '" + file + "'");
}

// ffprobe's duration of a transport stream file, -1 when it reads none.
double probedDuration(const std::string& file, std::string* codecs) {
    std::string command = "ffprobe -v error -show_entries stream=codec_name:format=duration -of default=nw=1 '" + file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    double duration = -1;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        if (text.rfind("duration=", 0) == 0) duration = std::atof(text.c_str() + 9);
        if (text.rfind("codec_name=", 0) == 0) *codecs += text.substr(11, text.find_last_not_of("\r\n") - 10) + " ";
    }
    pclose(pipe);
    return duration;
}

class DvrRecordingTest : public DvrTest {};

TEST_F(DvrRecordingTest, ARecordingIsItsPidsEncryptedWithAValidInformationFile) {
    ASSERT_FALSE(stream().empty()) << "the DVR test streams could not be made";
    DOREVO_RecordingHandle h = recordWhole("0001", stream());
    ASSERT_NE(nullptr, h);
    ASSERT_TRUE(waitFor([&] { return Events::instance().of(false).size() >= 2; }));
    EXPECT_EQ(std::vector<int>({DOREVO_RECORD_STARTED, DOREVO_RECORD_STOPPED}), Events::instance().of(false, h));
    Bytes expected = packetsOfPids(stream(), {0, 0x11, kVideoPid, kAudioPid});
    Bytes joined = chunks("0001");
    ASSERT_EQ(expected.size(), joined.size());
    EXPECT_FALSE(expected == joined) << "the recording is encrypted";
    Bytes clear = decrypt(joined, keyOf(kDefaultPattern, kMac));
    EXPECT_TRUE(expected == clear);
    EXPECT_TRUE(exists("/dev/sda2/RECS/0001.rec.nav"));
    EXPECT_FALSE(exists("/dev/sda2/RECS/0001.ifo.new"));

    std::map<std::string, std::string> info = readInformation(recordings("0001.ifo"));
    EXPECT_EQ("ok", info["crc"]);
    EXPECT_EQ("71", info["sync"]);
    EXPECT_EQ("1", info["ff1"]);
    EXPECT_EQ("CR", info["tag"]);
    EXPECT_EQ("1", info["zero7"]);
    EXPECT_EQ(std::to_string(joined.size() / 1024), info["size"]);
    EXPECT_EQ("19", info["duration"]);
    EXPECT_EQ(std::to_string(kVideoPid), info["video"]);
    EXPECT_EQ(std::to_string(kAudioPid), info["audio"]);
    EXPECT_EQ(std::to_string(kVideoPid), info["pcr"]);
    EXPECT_EQ("2", info["vcodec"]);
    EXPECT_EQ("1", info["acodec"]);
    EXPECT_EQ("0", info["byte29"]);
    EXPECT_EQ("0", info["byte30"]);
    EXPECT_EQ("1", info["ff31"]);

    // ffprobe finds both streams in the decrypted recording, of the information file's duration.
    std::string file = path("/decrypted.ts");
    mediatest::writeFile(file, clear);
    std::string codecs;
    double duration = probedDuration(file, &codecs);
    EXPECT_NE(std::string::npos, codecs.find("mpeg2video")) << codecs;
    EXPECT_NE(std::string::npos, codecs.find("mp2")) << codecs;
    EXPECT_NEAR(std::stod(info["duration"]), duration, 1.0);

    DOREVO_RecordingInfo recording;
    ASSERT_TRUE(DOREVO_GetRecordingInfo(descriptor("0001"), &recording));
    EXPECT_EQ(19u, recording.durationSeconds);
    EXPECT_EQ(joined.size() / 1024, recording.sizeKb);
    EXPECT_EQ(0u, recording.mode);
}

// A service with audio description and subtitles gives three further PIDs beside its PAT: the
// description, the subtitles and the PMT. Every one is recorded (two were held once, and the PMT
// was lost); the PAT among them is the one the record always takes.
TEST_F(DvrRecordingTest, EveryFurtherPidIsRecordedUpToTheRecordsChannels) {
    DOREVO_RecordParams params = serviceParams();
    const unsigned further[] = {0x103, 0x104, 0, 0x105};  // description, subtitles, PAT, PMT
    const uint32_t types[] = {11, 4, DOREVO_STREAM_OTHER, DOREVO_STREAM_OTHER};  // audio description, subtitles, PSI
    for (unsigned i = 0; i < 4; ++i) params.entries[params.count++] = DOREVO_StreamEntry{types[i], further[i]};
    DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor("further"), 0, &params, Events::record, nullptr, 0, 1);
    ASSERT_NE(nullptr, h);
    for (unsigned pid : {0u, 0x11u, unsigned(kVideoPid), unsigned(kAudioPid), 0x103u, 0x104u, 0x105u}) {
        EXPECT_NE(0xFFFF, DOREVO_GetPidChannel(pid)) << "PID " << pid;
    }
    EXPECT_TRUE(DOREVO_RecordStop(h));

    // As many as the record has channels for, and no more.
    DOREVO_RecordParams many;
    std::memset(&many, 0, sizeof many);
    for (unsigned i = 0; i < DOREVO_MAX_STREAMS; ++i) many.entries[many.count++] = DOREVO_StreamEntry{DOREVO_STREAM_OTHER, 0x200 + i};
    h = DOREVO_RecordStart(descriptor("many"), 0, &many, Events::record, nullptr, 0, 1);
    ASSERT_NE(nullptr, h);
    for (unsigned i = 0; i < DOREVO_MAX_STREAMS; ++i) {
        EXPECT_EQ(i < DOREVO_FURTHER_PIDS, DOREVO_GetPidChannel(0x200 + i) != 0xFFFF) << "further PID " << i;
    }
    EXPECT_TRUE(DOREVO_RecordStop(h));
}

TEST_F(DvrRecordingTest, TheKeyPatternIsASettingOfTheSoftwareProfile) {
    softwareProfile(false, "000102030405060708090a0b0c0d0e0f");
    DOREVO_RecordingHandle h = recordWhole("0002", stream());
    ASSERT_NE(nullptr, h);
    Bytes pattern;
    for (uint8_t i = 0; i < 16; ++i) pattern.push_back(i);
    Bytes clear = decrypt(chunks("0002"), keyOf(pattern, kMac));
    EXPECT_TRUE(packetsOfPids(stream(), {0, 0x11, kVideoPid, kAudioPid}) == clear);
}

// The key comes from the simulated box's own MAC address (the one its root folder gives eth0), so
// that two boxes never share it; where the box has no address of its own (none, unreadable or all
// zero) an encrypted recording is refused rather than made with a key every such box makes.
TEST_F(DvrRecordingTest, TheKeyIsMadeFromTheBoxsOwnMacAddressAndNoneRefusesTheRecording) {
    ASSERT_FALSE(stream().empty()) << "the DVR test streams could not be made";
    const char boxMac[] = "02:5a:17:c3:09:e4";
    dorevo_set_mac_text("");
    makeFolder("/sys/class/net/eth0");
    writeFile("/sys/class/net/eth0/address", std::string(boxMac) + "\n");
    DOREVO_RecordingHandle h = recordWhole("0004", stream());
    ASSERT_NE(nullptr, h);
    EXPECT_TRUE(packetsOfPids(stream(), {0, 0x11, kVideoPid, kAudioPid}) == decrypt(chunks("0004"), keyOf(kDefaultPattern, boxMac)));

    struct Case {
        const char* name;
        const char* address;  // null: no address file
    };
    const Case cases[] = {{"no address", nullptr}, {"all zero", "00:00:00:00:00:00\n"}, {"not an address", "eth0\n"}};
    int refused = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dorevo_set_mac_text("");
        unlink(path("/sys/class/net/eth0/address").c_str());
        if (c.address != nullptr) writeFile("/sys/class/net/eth0/address", c.address);
        DOREVO_RecordParams params = serviceParams(true);
        EXPECT_EQ(nullptr, DOREVO_RecordStart(descriptor("0005"), 0, &params, Events::record, nullptr, 0, 1));
        EXPECT_FALSE(exists("/dev/sda2/RECS/0005.ifo"));
        ++refused;
    }
    EXPECT_EQ(3, refused);
    // A clear recording needs no key.
    DOREVO_RecordingHandle clear = recordClear("0006", SIZE_MAX);
    ASSERT_NE(nullptr, clear);
    EXPECT_TRUE(DOREVO_RecordStop(clear));
}

TEST_F(DvrRecordingTest, WhereTheProductAllowsItARecordingIsClearAndSaysSo) {
    DOREVO_RecordingHandle h = recordClear("0003", SIZE_MAX);
    ASSERT_NE(nullptr, h);
    ASSERT_TRUE(DOREVO_RecordStop(h));
    EXPECT_TRUE(packetsOfPids(stream(), {0, 0x11, kVideoPid, kAudioPid}) == chunks("0003"));
    std::map<std::string, std::string> info = readInformation(recordings("0003.ifo"));
    EXPECT_EQ("ok", info["crc"]);
    EXPECT_EQ("1", info["byte29"]);
}

TEST_F(DvrRecordingTest, AnInformationFileThatCannotBeReplacedLeavesTheOldOneWhole) {
    DOREVO_RecordParams params = serviceParams();
    DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor("0004"), 0, &params, Events::record, nullptr, 0, 1);
    ASSERT_NE(nullptr, h);
    feed(stream(), 0, 2000);
    ASSERT_TRUE(waitFor([&] { return readInformation(recordings("0004.ifo"))["duration"] != "0"; }));
    Bytes before;
    {
        // Under the module's lock no rewrite is under way: the bytes read are the file in place,
        // and no rewrite's new file stands where the folder goes.
        DorevoLock hold;
        before = information("0004");
        // The new file cannot be made: a rewrite fails and the one in place stays valid.
        makeFolder("/dev/sda2/RECS/0004.ifo.new");
    }
    feed(stream(), 2000);
    ASSERT_TRUE(waitFor([&] { return h->record->status().fifoDepth < Record::WRITE_UNIT; }));
    // A rewrite of the grown recording, as the module's thread makes each second.
    {
        DorevoLock hold;
        ZIDAD_MutexLock(h->mutex);
        dorevo_update_size(h);
        dorevo_write_info(h);
        ZIDAD_MutexUnlock(h->mutex);
    }
    EXPECT_EQ(before, information("0004"));
    EXPECT_EQ("ok", readInformation(recordings("0004.ifo"))["crc"]);
    std::string command = "rmdir '" + recordings("0004.ifo.new") + "'";
    ASSERT_EQ(0, system(command.c_str()));
    ASSERT_TRUE(waitFor([&] { return information("0004") != before; }));
    EXPECT_EQ("ok", readInformation(recordings("0004.ifo"))["crc"]);
    EXPECT_TRUE(DOREVO_RecordStop(h));
}

TEST_F(DvrRecordingTest, ARunningTimeShiftNeverReportsMoreThanTheLengthAskedFor) {
    DOREVO_RecordParams params = serviceParams();
    DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor("0005"), 0, &params, Events::record, nullptr, 5, 1);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(15u, field(h->timeshiftLength));
    feed(stream());
    ASSERT_TRUE(waitFor([&] { return h->record->status().lastPictureTimeMs > 19000; }));
    DOREVO_RecordingInfo info;
    ASSERT_TRUE(DOREVO_GetRecordingInfo(descriptor("0005"), &info));
    EXPECT_EQ(5u, info.durationSeconds);
    EXPECT_EQ(DOREVO_MODE_RECORDING, info.mode);
    EXPECT_EQ(1, dorevo_is_record_active());
    EXPECT_TRUE(DOREVO_RecordStop(h));
    // A time-shift recording's files go once it stops.
    EXPECT_TRUE(waitFor([&] { return !exists("/dev/sda2/RECS/0005") && !exists("/dev/sda2/RECS/0005.ifo"); }));
    EXPECT_FALSE(exists("/dev/sda2/RECS/0005.rec.nav"));
}

TEST_F(DvrRecordingTest, ARadioTimeShiftIsRecordedAsANormalRecordingWithItsAudioIndexed) {
    ASSERT_FALSE(radio().empty());
    DOREVO_RecordingHandle h = recordWhole("0006", radio(), false, 30);
    ASSERT_NE(nullptr, h);
    EXPECT_TRUE(field(h->audioOnlyConverted));
    EXPECT_EQ(0u, field(h->timeshiftLength));
    NavigationIndex nav(recordings("0006.rec.nav"));
    ASSERT_TRUE(nav.valid());
    // The audio PES packets, several frames each.
    EXPECT_GT(nav.entries().size(), 20u);
    EXPECT_NEAR(9950, nav.entries().back().timeMs, 400);
    // A normal recording: its files stay.
    ZIDAD_Sleep(1500);
    EXPECT_TRUE(exists("/dev/sda2/RECS/0006.ifo"));
    Bytes clear = decrypt(chunks("0006"), keyOf(kDefaultPattern, kMac));
    EXPECT_TRUE(packetsOfPids(radio(), {0, 0x11, 0x100}) == clear);
}

TEST_F(DvrRecordingTest, ThreeContextsAndNotAFourth) {
    DOREVO_RecordParams params = serviceParams();
    std::vector<DOREVO_RecordingHandle> handles;
    for (const char* name : {"a", "b", "c"}) {
        handles.push_back(DOREVO_RecordStart(descriptor(name), 0, &params, Events::record, nullptr, 0, 1));
        ASSERT_NE(nullptr, handles.back()) << name;
    }
    EXPECT_EQ(nullptr, DOREVO_RecordStart(descriptor("d"), 0, &params, Events::record, nullptr, 0, 1));
    EXPECT_EQ(nullptr, DOREVO_PlaybackStart(0, descriptor("a"), &params, Events::playback, nullptr, 0));
    EXPECT_EQ(0, dorevo_is_recording_playback_active());
    for (DOREVO_RecordingHandle h : handles) EXPECT_TRUE(DOREVO_RecordStop(h));
    ASSERT_TRUE(waitFor([&] { return field(handles[0]->state) == DOREVO_STATE_FREE; }));
    EXPECT_FALSE(DOREVO_RecordStop(handles[0]));
}

TEST_F(DvrRecordingTest, AFailingRecordTellsDiskFullOnlyUnderAMegabyteFree) {
    struct Case {
        const char* freeKb;
        int event;
    };
    for (const Case& c : {Case{"1020", DOREVO_RECORD_DISK_FULL}, Case{"4096", DOREVO_RECORD_FAILURE}}) {
        SCOPED_TRACE(c.freeKb);
        Events::instance().clear();
        plat_set_block_attribute("sda2", "free_kb", c.freeKb);
        DOREVO_RecordParams params = serviceParams();
        DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor("full"), 0, &params, Events::record, nullptr, 0, 1);
        ASSERT_NE(nullptr, h);
        ChunkedFileRecord::injectWriteError(ENOSPC);
        feed(stream(), 0, 3000);
        ASSERT_TRUE(waitFor([&] { return Events::instance().count(false, c.event) == 1; }));
        ChunkedFileRecord::injectWriteError(0);
        EXPECT_TRUE(DOREVO_RecordStop(h));
        EXPECT_EQ(0u, Events::instance().count(false, c.event == 3 ? 5 : 3));
    }
}

TEST_F(DvrRecordingTest, TheConsolesPretendedInodeShortageReachesTheRecording) {
    DOREVO_RecordParams params = serviceParams();
    DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor("inodes"), 0, &params, Events::record, nullptr, 0, 1);
    ASSERT_EQ(dorevo_context(0), h);
    // The file system stops first, with its free-inode watch: a pass of the watch of the start
    // before, due while the shortage is pretended (its first pass late on a loaded machine, or its
    // next one ten seconds on), would report it too, and the report counted here would be a second.
    zaz_drives_reset();
    char fni[] = "FNI";
    char* words[] = {fni, nullptr};
    ASSERT_TRUE(ZIDAD_RunTestToolCommand(words));
    EXPECT_TRUE(dorevo_inodes_shortage_pretended());
    // The free-inode watch looks again when the file system starts again.
    ASSERT_EQ(1, ZAZ_FileSystemInit(2));
    ASSERT_TRUE(waitFor([&] { return Events::instance().count(false, DOREVO_RECORD_INODES_LOW) == 1; }));
    EXPECT_TRUE(DOREVO_RecordStop(h));
}

TEST_F(DvrRecordingTest, AnErrorReportGoesToTheRecordAndThePlaybackCallBacks) {
    DOREVO_SetErrorCallback(nullptr);
    EXPECT_TRUE(Events::instance().of(false).empty());
    DOREVO_RecordParams params = serviceParams();
    DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor("err"), 0, &params, Events::record, nullptr, 0, 1);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(1, DOREVO_InformDvlErrorCallback(1, 0));
    EXPECT_EQ(0u, Events::instance().count(false, DOREVO_RECORD_ERROR));
    EXPECT_EQ(1, DOREVO_InformDvlErrorCallback(1, 5));
    EXPECT_EQ(1u, Events::instance().count(false, DOREVO_RECORD_ERROR));
    EXPECT_TRUE(DOREVO_RecordStop(h));
}

}  // namespace
