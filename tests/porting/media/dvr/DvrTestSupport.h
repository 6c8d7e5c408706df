// Helpers of the DVR tests: a root folder with a fixed disk of two partitions mounted by the
// system porting layer, the DVR module initialised on "0,b:/RECS" with a known MAC address, the
// events its call-backs receive, the DVR test stream fed into parser band 0 as fast as the demux
// takes it, the recording's files read back, and the key of its encryption made independently.
#ifndef TESTS_PORTING_MEDIA_DVR_DVRTESTSUPPORT_H
#define TESTS_PORTING_MEDIA_DVR_DVRTESTSUPPORT_H

#include "platform/chip/ChipClock.h"
#include "platform/chip/ChipNotifier.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChunkedFileRecord.h"
#include "platform/chip/Demux.h"
#include "porting/media/dorevo.h"
#include "porting/media/dorevo_info_file.h"
#include "porting/media/dorevo_lock.h"
#include "porting/media/dorevo_playback.h"
#include "porting/media/dorevo_private.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/porting/media/dvr/DvrRecordingDescriptor.h"
#include "tests/porting/system/PortingTestSupport.h"
#include "tests/support/DvrStreams.h"
#include "tests/support/WaitFor.h"

#include <mutex>
#include <set>

namespace dvrtest {

using mediatest::Bytes;

const unsigned kVideoPid = 0x100;
const unsigned kAudioPid = 0x101;
// The built-in key pattern of the recordings (the setting's default), and the test's MAC address.
const Bytes kDefaultPattern = {0x51, 0x75, 0xD0, 0x1C, 0x7A, 0x3E, 0x9B, 0x42, 0xC6, 0xD0, 0x8E, 0x15, 0x2B, 0x94, 0xA7, 0xF3};
const char kMac[] = "00:1a:2b:3c:4d:5e";

// The key the recordings are encrypted with: the pattern, its bytes 0, 3, 6, 9, 12 and 15 the
// MAC address's octets.
inline Bytes keyOf(const Bytes& pattern, const char* mac) {
    Bytes key = pattern;
    unsigned octets[6];
    std::sscanf(mac, "%x:%x:%x:%x:%x:%x", &octets[0], &octets[1], &octets[2], &octets[3], &octets[4], &octets[5]);
    for (unsigned i = 0; i < 6; ++i) key[3 * i] = static_cast<uint8_t>(octets[i]);
    return key;
}

// A field of a recording context read under the module's lock (its threads write them).
template <typename T>
T field(const T& value) {
    DorevoLock hold;
    return value;
}

using testsupport::waitFor;

// Every event of the record and playback call-backs.
class Events {
public:
    struct Event {
        DOREVO_RecordingHandle context;
        int event;
        int mode;
        bool playback;
    };

    static Events& instance() {
        static Events events;
        return events;
    }
    static void record(void* context, int event, void*, int mode) {
        instance().add(Event{static_cast<DOREVO_RecordingHandle>(context), event, mode, false});
    }
    static void playback(void* context, int event, void*, int mode) {
        instance().add(Event{static_cast<DOREVO_RecordingHandle>(context), event, mode, true});
    }
    void add(const Event& e) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(e);
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }
    std::vector<int> of(bool playback, DOREVO_RecordingHandle context = nullptr) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<int> out;
        for (const Event& e : m_events) {
            if (e.playback == playback && (context == nullptr || e.context == context)) out.push_back(e.event);
        }
        return out;
    }
    unsigned count(bool playback, int event) {
        std::vector<int> all = of(playback);
        return static_cast<unsigned>(std::count(all.begin(), all.end(), event));
    }

private:
    std::mutex m_mutex;
    std::vector<Event> m_events;
};

// Video, audio and PCR of the DVR test stream's service; of the radio service (its audio on
// PID 0x100, with the PCR) without video.
inline DOREVO_RecordParams serviceParams(bool video = true) {
    DOREVO_RecordParams params;
    std::memset(&params, 0, sizeof params);
    if (video) params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_MPEG2_VIDEO, kVideoPid};
    unsigned audio = video ? kAudioPid : 0x100;
    params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_MPEG_AUDIO, audio};
    params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_PCR, video ? kVideoPid : audio};
    return params;
}

class DvrTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        setFixedDrives(1);
        PlatPartition partitions[] = {{1, "ext2", 400000, false}, {2, "ext2", 4000000, false}};
        ASSERT_TRUE(plat_plug_disk("sda", 5000000, partitions, 2));
        ASSERT_EQ(1, ZAZ_FileSystemInit(2));
        ZAZ_FsCreateDirectory("0,b:/RECS");
        dorevo_set_mac_text(kMac);
        ASSERT_TRUE(DOREVO_Init("0,b:/RECS"));
        Events::instance().clear();
    }
    void TearDown() override {
        dorevo_reset_for_test();
        ChunkedFileRecord::injectWriteError(0);
        ChipClock::instance().setManual(false);
        Demux::instance().reset();
        if (m_software != nullptr) {
            ProfileManager::getInstance().detachProfile(m_software);
            delete m_software;
            m_software = nullptr;
        }
        PortingRootTest::TearDown();
    }

    // A software profile with the settings the test gives.
    void softwareProfile(bool fransat, const std::string& keyPattern = std::string()) {
        ProfileImageBuilder builder(PROFILE_SOFTWARE);
        builder.setNumber("Config/SatelliteSupport", "FransatSupport", fransat ? 1 : 0);
        if (!keyPattern.empty()) builder.setText("Config/Pvr", "RecordingKeyPattern", keyPattern);
        std::vector<uint8_t> bytes = builder.build();
        void* buffer = malloc(bytes.size());
        memcpy(buffer, bytes.data(), bytes.size());
        m_software = new ROMProfile(static_cast<ROMProfileHeader*>(buffer), bytes.size(), false);
        ASSERT_TRUE(ProfileManager::getInstance().attachProfile(m_software));
        ProfileCacheEntry::resetAll();
    }

    static Bytes stream() {
        static Bytes packets = mediatest::packetsOf(mediatest::readFile(mediatest::dvrStreamPath("dvr-mpeg2.ts")));
        return packets;
    }
    static Bytes radio() {
        static Bytes packets = mediatest::packetsOf(mediatest::readFile(mediatest::dvrStreamPath("dvr-radio.ts")));
        return packets;
    }

    // Feeds packets into parser band 0 (the source of the recordings), in pieces.
    static void feed(const Bytes& packets, size_t from = 0, size_t to = SIZE_MAX) {
        to = std::min(to, packets.size() / 188);
        for (size_t at = from; at < to; at += 256) {
            unsigned n = static_cast<unsigned>(std::min<size_t>(256, to - at));
            Demux::instance().parserBand(0)->deliverPackets(packets.data() + at * 188, n);
        }
    }

    // Records the whole test stream under the name and stops; the handle (stopped).
    DOREVO_RecordingHandle recordWhole(const char* name, const Bytes& packets, bool video = true, uint32_t timeshift = 0) {
        DOREVO_RecordParams params = serviceParams(video);
        DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor(name), 0, &params, Events::record, nullptr, timeshift, 1);
        EXPECT_NE(nullptr, h);
        if (h == nullptr) return nullptr;
        feed(packets);
        EXPECT_TRUE(waitFor([&] { return h->record != nullptr && h->record->status().fifoDepth < Record::WRITE_UNIT; }));
        EXPECT_TRUE(DOREVO_RecordStop(h));
        return h;
    }

    // A clear recording of the stream's packets before `to` (the product lets it be clear), still
    // recording.
    DOREVO_RecordingHandle recordClear(const char* name, size_t to) {
        softwareProfile(true);
        DOREVO_RecordParams params = serviceParams();
        DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor(name), 0, &params, Events::record, nullptr, 0, 0);
        EXPECT_NE(nullptr, h);
        if (h == nullptr) return nullptr;
        feed(stream(), 0, to);
        EXPECT_TRUE(waitFor([&] { return h->record->status().fifoDepth < Record::WRITE_UNIT; }));
        return h;
    }

    // A file of the recordings folder, by name.
    std::string recordings(const std::string& name) const { return path("/dev/sda2/RECS/" + name); }

    Bytes information(const std::string& name) const { return mediatest::readFile(recordings(name + ".ifo")); }

    Bytes chunks(const std::string& name) const {
        Bytes all;
        for (unsigned n = 0;; ++n) {
            std::string file = recordings(name) + "/" + ChunkedFileRecord::chunkName(n);
            if (!exists("/dev/sda2/RECS/" + name + "/" + ChunkedFileRecord::chunkName(n))) break;
            Bytes chunk = mediatest::readFile(file);
            all.insert(all.end(), chunk.begin(), chunk.end());
        }
        return all;
    }

    static Bytes decrypt(const Bytes& data, const Bytes& key) {
        size_t whole = data.size() / 16 * 16;
        Bytes out = mediatest::opensslAes("ecb", key, Bytes(), Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(whole)), true);
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(whole), data.end());
        return out;
    }

    static Bytes packetsOfPids(const Bytes& packets, const std::set<unsigned>& pids) {
        Bytes out;
        for (size_t at = 0; at + 188 <= packets.size(); at += 188) {
            if (pids.count(mediatest::pidOf(&packets[at])) != 0) {
                out.insert(out.end(), packets.begin() + static_cast<std::ptrdiff_t>(at), packets.begin() + static_cast<std::ptrdiff_t>(at + 188));
            }
        }
        return out;
    }

    AnyProfile* m_software = nullptr;
};

}  // namespace dvrtest

#endif
