// Helpers of the record and playback tests of the simulated chip: a folder of the test's own, a
// recording of the DVR test stream's service (PAT, SDT, video indexed, audio) made by a Record
// from a parser band fed as fast as it takes the packets, and the recorded stream read back.
#ifndef TESTS_PLATFORM_CHIP_RECORDINGTESTSUPPORT_H
#define TESTS_PLATFORM_CHIP_RECORDINGTESTSUPPORT_H

#include "platform/chip/ChipNotifier.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChunkedFileRecord.h"
#include "platform/chip/Demux.h"
#include "platform/chip/Record.h"
#include "platform/chip/VideoStreamInfo.h"
#include "tests/support/DvrStreams.h"
#include "tests/support/PacketCollector.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ftw.h>
#include <set>
#include <string>
#include <sys/stat.h>

namespace recordingtest {

using mediatest::Bytes;

const unsigned kVideoPid = 0x100;
const unsigned kAudioPid = 0x101;
const unsigned kBand = 5;  // a parser band no tuner uses in these tests

class Folder {
public:
    Folder() {
        char pattern[] = "/tmp/quolt-record-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = made != nullptr ? made : "";
    }
    ~Folder() {
        if (!m_path.empty()) nftw(m_path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16,
                                  FTW_DEPTH | FTW_PHYS);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

using testsupport::waitFor;

// The packets of the stream whose PIDs are in the set, in order.
inline Bytes packetsOfPids(const Bytes& stream, const std::set<unsigned>& pids) {
    Bytes out;
    for (size_t at = 0; at + 188 <= stream.size(); at += 188) {
        if (pids.count(mediatest::pidOf(&stream[at])) != 0) out.insert(out.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
                                                                       stream.begin() + static_cast<std::ptrdiff_t>(at + 188));
    }
    return out;
}

// The chunk files of a recording folder joined in order.
inline Bytes joinChunks(const std::string& folder) {
    Bytes all;
    for (unsigned n = 0;; ++n) {
        std::string path = folder + "/" + ChunkedFileRecord::chunkName(n);
        struct stat info;
        if (stat(path.c_str(), &info) != 0) break;
        Bytes chunk = mediatest::readFile(path);
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    return all;
}

inline const std::set<unsigned>& recordedPids() {
    static const std::set<unsigned> pids = {0, 0x11, kVideoPid, kAudioPid};
    return pids;
}

// Records the DVR test stream's service into a record file (made by the caller) through a record
// with the given settings (recpump, call-backs, DMA); the record is stopped at the end.
inline void recordStream(Record& record, AnyRecordFile* file, const Bytes& stream, unsigned batchPackets = 512) {
    Demux& demux = Demux::instance();
    DemuxInput* input = demux.parserBand(kBand);
    std::vector<PidChannel*> channels;
    for (unsigned pid : recordedPids()) {
        PidChannel* channel = demux.openPidChannel(input, pid);
        Record::PidSettings settings;
        Record::getDefaultPidSettings(&settings);
        if (pid == kVideoPid) {
            settings.pidType = Record::PID_TYPE_VIDEO;
            settings.index = true;
            settings.codec = VIDEO_CODEC_MPEG2;
        } else if (pid == kAudioPid) {
            settings.pidType = Record::PID_TYPE_AUDIO;
        }
        EXPECT_EQ(0, record.addPidChannel(channel, settings));
        channels.push_back(channel);
    }
    EXPECT_EQ(0, record.start(file));
    unsigned count = static_cast<unsigned>(stream.size() / 188);
    for (unsigned at = 0; at < count; at += batchPackets) {
        unsigned n = std::min(batchPackets, count - at);
        input->deliverPackets(stream.data() + static_cast<size_t>(at) * 188, n);
    }
    record.stop();
    record.removeAllPidChannels();
    for (PidChannel* channel : channels) demux.closePidChannel(channel);
}

// A recpump large enough for the whole test stream.
inline Recpump* bigRecpump(unsigned index) {
    Recpump::OpenSettings open;
    Recpump::getDefaultOpenSettings(&open);
    open.dataBufferBytes = 8 << 20;
    return ChipPlatform::instance().openRecpump(index, open);
}

}  // namespace recordingtest

#endif
