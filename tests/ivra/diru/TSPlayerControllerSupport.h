// The peers of the transport-stream player controller in its tests and its benchmark: the engine
// side (the non-buffered media player's call-backs, recorded, with a hold on the status call-back),
// a component player that records what it is asked to play, the audio interface over recording
// decoders and the subtitle interface over a subtitler that does nothing.
#ifndef TESTS_IVRA_DIRU_TSPLAYERCONTROLLERSUPPORT_H
#define TESTS_IVRA_DIRU_TSPLAYERCONTROLLERSUPPORT_H

#include "ivra/diru/AnyMHEGMediaPlayerIF.h"
#include "ivra/diru/AnyMediaComponentPlayer.h"
#include "ivra/diru/TSPlayerController.h"
#include "ivra/diru/ZazTSPlayerIF.h"
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_section_filter.h"
#include "porting/media/zaz_ts_player.h"
#include "porting/media/zaz_video.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/PMTHub.h"
#include "slx/av/SubtitleIF.h"
#include "slx/av/subtitle/AnyDVBSubtitler.h"
#include "tests/slx/av/AudioStack.h"
#include "tests/support/MediaStreams.h"
#include "utilities/CallbackMonitor.h"
#include "utilities/QuoltTimer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tsplayertestsupport {

// The engine's non-buffered media player as the controller's call-backs reach it: every status in
// order, every data request queued for the feeder. While held, the status call-back waits (the
// monitor's thread stays in it).
class EngineSide {
public:
    struct Request {
        void* request;
        unsigned char* buffer;
        unsigned size;
    };

    static zidad_bool request(void* request, unsigned char* buffer, unsigned size, void* user) {
        EngineSide* self = static_cast<EngineSide*>(user);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_requests.push_back(Request{request, buffer, size});
        ++self->m_requestCount;
        self->m_changed.notify_all();
        return 1;
    }
    static void status(DIRU_NonBufferedMediaPlayerStatus_t status, void* user) {
        EngineSide* self = static_cast<EngineSide*>(user);
        std::unique_lock<std::mutex> lock(self->m_mutex);
        ++self->m_inStatus;
        self->m_changed.notify_all();
        self->m_changed.wait(lock, [self] { return !self->m_held; });
        --self->m_inStatus;
        self->m_statuses.push_back(static_cast<int>(status));
        self->m_changed.notify_all();
        if (self->m_onStatus) {
            auto reaction = self->m_onStatus;
            lock.unlock();
            reaction(static_cast<int>(status));
        }
    }

    void hold(bool held) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = held;
        m_changed.notify_all();
    }
    // Waits (a minute at most) until the monitor's thread is in the held status call-back.
    bool waitUntilHeldInside() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_inStatus > 0; });
    }
    void onStatus(std::function<void(int)> reaction) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_onStatus = std::move(reaction);
    }
    std::vector<int> statuses() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_statuses;
    }
    unsigned count(int status) {
        std::lock_guard<std::mutex> lock(m_mutex);
        unsigned n = 0;
        for (int s : m_statuses) n += s == status;
        return n;
    }
    // Waits for the next data request, at most timeoutMs; false when none came.
    bool nextRequest(Request& out, unsigned timeoutMs = 60000) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_requests.empty(); })) return false;
        out = m_requests.front();
        m_requests.pop_front();
        return true;
    }
    unsigned requestCount() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requestCount;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_statuses;
    std::deque<Request> m_requests;
    unsigned m_requestCount = 0;
    bool m_held = false;
    unsigned m_inStatus = 0;
    std::function<void(int)> m_onStatus;
};

// The MHEG client's component side, recording: "video", "audio", "subtitles", "pcr" and the stops,
// with the source and the component.
class RecordingComponentPlayer : public AnyMediaComponentPlayer {
public:
    struct Call {
        std::string what;
        ZAZ_DeviceSource source;
        ServiceComponent component;
        unsigned pid;
    };

    bool playVideoComponent(ZAZ_DeviceSource source, const ServiceComponent& c) override { return add("video", source, c, c.pid); }
    bool playAudioComponent(ZAZ_DeviceSource source, const ServiceComponent& c) override { return add("audio", source, c, c.pid); }
    bool playSubtitleComponent(ZAZ_DeviceSource source, const ServiceComponent& c) override {
        return add("subtitles", source, c, c.pid);
    }
    bool stopVideoComponent() override { return add("stop video", 0, ServiceComponent(), 0); }
    bool stopAudioComponent() override { return add("stop audio", 0, ServiceComponent(), 0); }
    bool stopSubtitleComponent() override { return add("stop subtitles", 0, ServiceComponent(), 0); }
    bool setPcr(ZAZ_DeviceSource source, unsigned pid) override { return add("pcr", source, ServiceComponent(), pid); }

    std::vector<Call> calls() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    std::vector<std::string> names() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        for (const Call& c : m_calls) out.push_back(c.what);
        return out;
    }
    // The last call of the kind; false when there is none.
    bool last(const std::string& what, Call& out) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it) {
            if (it->what == what) {
                out = *it;
                return true;
            }
        }
        return false;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
    }

    bool answer = true;

private:
    bool add(const std::string& what, ZAZ_DeviceSource source, const ServiceComponent& c, unsigned pid) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(Call{what, source, c, pid});
        return answer;
    }

    std::mutex m_mutex;
    std::vector<Call> m_calls;
};

// The audio interface in the order the set-top makes it, English preferred.
struct AudioStack : audiotest::AudioStack {
    AudioStack() { wire(); }
    // The PIDs and languages the audio interface offers the viewer.
    std::vector<std::pair<unsigned, std::string>> offered() {
        ArrayOfAudioSource sources;
        audio.getAvailableSources(sources);
        std::vector<std::pair<unsigned, std::string>> out;
        for (const Audio::Source& s : sources) out.push_back({s.pid(), s.language().charArray()});
        return out;
    }
};

class IdleSubtitler : public AnyDVBSubtitler {
public:
    bool start(unsigned, unsigned short, unsigned short, const SolvaneIcsDecryptionData*) override { return true; }
    void stop() override {}
    bool show(OSDProxy*) override { return true; }
    bool hide() override { return true; }
    bool selectSource(ZAZ_DeviceSource) override { return true; }
    void lifecycleSuspendAction() override {}
    void lifecycleResumeAction() override {}
    bool initialise(AnyWSSUpdater*, SystemTimeClockIF*, bool) override { return true; }
    void suspend(bool) override {}
    void resume(bool) override {}
};

struct SubtitleStack {
    SubtitleStack() { subtitles.initialise(); }
    // The DVB subtitle streams announced to the subtitle interface: PID and language.
    std::vector<std::pair<unsigned, std::string>> announced() {
        ArrayOfSubtitleStreamRecord records;
        subtitles.getAvailableDVBStreams(records);
        std::vector<std::pair<unsigned, std::string>> out;
        for (const SubtitleStreamRecord& r : records) out.push_back({r.pid, r.language.charArray()});
        return out;
    }
    IdleSubtitler decoder;
    SubtitleIF subtitles{decoder};
};

// The UK capture's packets, handed out looped.
class LoopedStream {
public:
    static std::string path() { return std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts"; }
    bool load() {
        m_bytes = mediatest::packetsOf(mediatest::readFile(path()));
        return !m_bytes.empty();
    }
    // Fills the buffer with the whole packets that fit in size, from position at on (which moves
    // on, wrapping at the end); the length written.
    unsigned fill(unsigned char* buffer, unsigned size, size_t& at) const {
        unsigned wanted = size / 188 * 188;
        unsigned length = 0;
        while (length < wanted) {
            size_t n = std::min<size_t>(wanted - length, m_bytes.size() - at);
            std::memcpy(buffer + length, m_bytes.data() + at, n);
            length += static_cast<unsigned>(n);
            at = (at + n) % m_bytes.size();
        }
        return length;
    }

private:
    mediatest::Bytes m_bytes;
};

// The transport-stream player controller as the set-top makes it for MHEG streams, over the
// porting layer's memory player into the simulated playpump, with the decoders the player holds
// opened once, the file player's PMT hub, "TSPlayerMonitor" and the recording component player.
// For the benchmarks: start() brings it all up (false with `why` when a peer does not start).
class ControllerIntoThePlaypump {
public:
    ControllerIntoThePlaypump() : m_bank(ZAZ_SOURCE_TS_FILE_PLAYER) {}
    ~ControllerIntoThePlaypump() {
        m_monitor.stop();
        m_controller.reset();
        m_hub.reset();
        zaz_ts_player_reset_for_test();
        ZAZ_FilterBankReset(ZAZ_SOURCE_TS_FILE_PLAYER);
    }
    bool start(const char*& why) {
        openDecoders();
        QuoltTimerInitialise();
        why = "the controller's peers do not start";
        if (!m_bank.initialise() || !(m_hub.reset(new PMTHub(m_bank)), m_hub->initialise()) || !m_player.initialise() ||
            !m_monitor.initialise("TSPlayerMonitor", 16, 8192, 5))
            return false;
        m_controller.reset(new TSPlayerController(m_player, *m_hub, m_audio.audio, m_subtitles.subtitles));
        why = "the controller does not start";
        if (!m_controller->initialise(m_monitor) || !m_monitor.run()) return false;
        m_controller->setComponentPlayer(&m_components);
        return true;
    }
    TSPlayerController& controller() { return *m_controller; }

    static void openDecoders() {
        static bool opened = [] {
            ZAZ_VideoInit(0, 0);
            ZAZ_VideoOpen(0, nullptr, nullptr);
            unsigned index = 0;
            ZAZ_AudioInit(&index);
            ZAZ_AudioOpenParams params = {0, 0};
            ZAZ_AudioOpen(&params);
            return true;
        }();
        (void)opened;
    }

private:
    FilterBank m_bank;
    std::unique_ptr<PMTHub> m_hub;
    ZazTSPlayerIF m_player;
    AudioStack m_audio;
    SubtitleStack m_subtitles;
    CallbackMonitor m_monitor;
    RecordingComponentPlayer m_components;
    std::unique_ptr<TSPlayerController> m_controller;
};

}  // namespace tsplayertestsupport

#endif
