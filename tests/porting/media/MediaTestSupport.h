// Helpers of the tests over the media porting layer: the video and audio records opened once for
// the process with call-backs that keep every event, the layer put back in its start state around
// each test, the chip's clock stopped where a test wants it, and streams fed into a parser band.
#ifndef TESTS_PORTING_MEDIA_MEDIATESTSUPPORT_H
#define TESTS_PORTING_MEDIA_MEDIATESTSUPPORT_H

#include "platform/chip/ChipClock.h"
#include "platform/chip/ChipNotifier.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/Demux.h"
#include "porting/media/zaz_audio_private.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_spdif.h"
#include "porting/media/zaz_stc.h"
#include "porting/media/zaz_video_private.h"
#include "tests/support/MediaStreams.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mediatest {

// Every event of the video call-back and of the audio start call-backs.
class EventLog {
public:
    struct Event {
        int source;  // 0 video, 1 main audio, 2 audio description
        uint32_t status;
    };

    static EventLog& instance() {
        static EventLog log;
        return log;
    }
    static void video(void*, ZAZ_VideoStatus status, uint32_t, uint32_t) { instance().add(0, status); }
    static void audio(void* user, ZAZ_AudioStatus status, uint32_t, uint32_t) {
        instance().add(user == reinterpret_cast<void*>(2) ? 2 : 1, status);
    }

    void add(int source, uint32_t status) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(Event{source, status});
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }
    unsigned count(int source, uint32_t status) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        unsigned n = 0;
        for (const Event& e : m_events) n += e.source == source && e.status == status;
        return n;
    }
    std::vector<uint32_t> of(int source) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<uint32_t> out;
        for (const Event& e : m_events) {
            if (e.source == source) out.push_back(e.status);
        }
        return out;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
};

using testsupport::waitFor;

// The chip's clock stopped for the life of the object.
class ManualClock {
public:
    ManualClock() { ChipClock::instance().setManual(true); }
    ~ManualClock() { ChipClock::instance().setManual(false); }
    // Moves the clock on and lets the notifications run.
    void advance(uint64_t ticks) {
        ChipClock::instance().advance(ticks);
        ChipNotifier::instance().waitIdle();
    }
};

// The media layer in its start state on construction and again on destruction; the video record
// and both audio records are opened once per process.
class MediaLayer {
public:
    MediaLayer() {
        static bool opened = false;
        if (!opened) {
            opened = true;
            ZAZ_VideoInit(0, 0);
            ZAZ_VideoOpen(0, EventLog::video, nullptr);
            for (unsigned index = 0; index < 2; ++index) {
                ZAZ_AudioInit(&index);
                ZAZ_AudioOpenParams params = {index, 0};
                ZAZ_AudioOpen(&params);
            }
        }
        reset();
    }
    ~MediaLayer() { reset(); }

    static ZAZ_VideoHandle video() { return zaz_video_record(); }
    static ZAZ_AudioHandle audio(unsigned index = 0) { return zaz_audio_record(index); }

    static void reset() {
        zaz_set_power_mode(1);
        zaz_video_set_monitor_period(0);
        ZAZ_AudioStop(audio(1));
        ZAZ_AudioStop(audio(0));
        zaz_video_reset_for_test();
        zaz_audio_reset_for_test();
        zaz_spdif_reset_for_test();
        ZAZ_StcHandle stc = ZAZ_StcOpen(0);
        ZAZ_StcClearPcrPid(stc);
        ZAZ_StcSelectSource(stc, 0);
        ChipNotifier::instance().waitIdle();
        ChipPlatform& chip = ChipPlatform::instance();
        for (unsigned i = 0; i < 2; ++i) chip.display(i)->reset();
        ChipPlatform::Configuration configuration;
        chip.getConfiguration(&configuration);
        configuration.audioDac->reset();
        if (configuration.spdifOutput != nullptr) configuration.spdifOutput->reset();
        configuration.hdmiOutput->reset();
        chip.setSpdifPresent(true);
        chip.audioMixer(0)->reset();
        Demux::instance().reset();
        EventLog::instance().clear();
    }
};

// Feeds packets into parser band 0 (source 0).
inline void deliver(const Bytes& packets, unsigned band = 0) {
    Demux::instance().parserBand(band)->deliverPackets(packets.data(), static_cast<unsigned>(packets.size() / 188));
}

// A stream of the test folder with its probe and PIDs.
struct TestStream {
    explicit TestStream(const std::string& name)
        : probe(streamPath(name + ".ts")), packets(packetsOf(readFile(streamPath(name + ".ts")))) {
        videoStream = probe.streamOf("video");
        audioStream = probe.streamOf("audio");
        videoPid = static_cast<unsigned>(probe.number(videoStream, "id"));
        audioPid = static_cast<unsigned>(probe.number(audioStream, "id"));
    }
    // The packets up to (not including) the first one of the given index onwards.
    Bytes head(size_t packetCount) const {
        size_t n = std::min(packetCount * 188, packets.size());
        return Bytes(packets.begin(), packets.begin() + static_cast<std::ptrdiff_t>(n));
    }
    uint32_t videoType() const { return probe.text(videoStream, "codec_name") == "h264" ? 3 : 2; }
    uint32_t audioType() const {
        std::string codec = probe.text(audioStream, "codec_name");
        if (codec == "ac3") return ZAZ_AUDIO_AC3;
        if (codec == "eac3") return ZAZ_AUDIO_EAC3;
        if (codec == "aac") return ZAZ_AUDIO_AAC_ADTS;
        if (codec == "aac_latm") return ZAZ_AUDIO_AAC;
        return ZAZ_AUDIO_MPEG;
    }

    Probe probe;
    Bytes packets;
    int videoStream;
    int audioStream;
    unsigned videoPid;
    unsigned audioPid;
};

}  // namespace mediatest

#endif
