// Helpers of the audio tests: a recording stand-in for a porting-layer decoder (every call kept in
// order, answers set by the test), observers that count events, a callback monitor the test drives
// by hand, and short ways to write languages and streams.
#ifndef TESTS_SLX_AV_AUDIOTESTSUPPORT_H
#define TESTS_SLX_AV_AUDIOTESTSUPPORT_H

#include "slx/av/AnyAudioIFEventsObserver.h"
#include "slx/av/AnyAudioStatusListener.h"
#include "slx/av/AnyZazAudioIF.h"
#include "slx/av/AudioStreamStore.h"
#include "utilities/AnyCallbackHandler.h"
#include "utilities/AnyCallbackMonitor.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace audiotest {

// A decoder that records every call as text ("start 256 1 l2=0", "volume 0 mute", "mode 2") and
// answers as told. Starting with a supported type makes it run; stopping makes it stop.
class RecordingDecoder : public AnyZazAudioIF {
public:
    bool initialise(unsigned) override { return true; }
    bool open() override { return opens; }
    void close() override {}
    void setVolume(unsigned volume, bool mute) override {
        log("volume " + std::to_string(volume) + (mute ? " mute" : ""));
        lastVolume = mute ? 0 : volume;
        lastMute = mute;
    }
    void setDeviceSource(ZAZ_DeviceSource s) override {
        log("source " + std::to_string(s));
        source = s;
    }
    ZAZ_DeviceSource getDeviceSource() const override { return source; }
    bool audioPause(ZAZ_FreezeMode mode) override {
        if (mode == pauseMode) return false;
        pauseMode = mode;
        log("pause " + std::to_string(mode));
        return true;
    }
    bool audioStop() override {
        log("stop");
        if (stops) running = false;
        return stops;
    }
    bool audioStart(unsigned pid, AnyAudioStatusListener& l, AudioStreamType type, bool heAacLevel2) override {
        log("start " + std::to_string(pid) + " " + std::to_string(type) + (heAacLevel2 ? " l2" : ""));
        listener = &l;
        running = starts;
        return starts;
    }
    // Like the porting-layer decoder, a mode it already plays is not a call.
    bool setAudioChannelMode(AudioChannelMode mode) override {
        if (mode == channelMode) return true;
        log("mode " + std::to_string(mode));
        channelMode = mode;
        return true;
    }
    bool getAudioChannelInfo(AudioChannelInfo& info) override {
        info = reportedLayout;
        return true;
    }
    AudioStreamType getAudioStreamType() override { return AudioStreamTypes::MPEG; }
    bool isAudioStreamTypeSupported(AudioStreamType type) override { return type < 32 && (supported & (1u << type)) != 0; }
    bool audioFileLoad(const unsigned char*, long length) override {
        log("load " + std::to_string(length));
        return true;
    }
    bool audioPlaySample(unsigned count, AnyAudioStatusListener& l) override {
        log("play " + std::to_string(count));
        listener = &l;
        return playsClips;
    }
    void setCountry(CountryCode) override {}
    void attachAudioStatusListener(AnyAudioStatusListener&) override {}
    void playBeep(unsigned a, unsigned b, unsigned c) override {
        log("beep " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
    void registerExtension(AnyZazAudioExtension&) override {}

    void log(const std::string& call) { calls.push_back(call); }
    // The calls since the last take, which empties the record.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    // The number of recorded calls that begin with the text.
    unsigned count(const std::string& prefix) const {
        unsigned n = 0;
        for (const std::string& c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    std::vector<std::string> calls;
    AnyAudioStatusListener* listener = nullptr;
    unsigned supported = 0x7FF;  // every type 0 to 10
    bool starts = true;
    bool stops = true;
    bool opens = true;
    bool playsClips = true;
    bool running = false;
    AudioChannelInfo reportedLayout = AUDIO_CHANNELS_OTHER;
    AudioChannelMode channelMode = AUDIO_MODE_STEREO;
    ZAZ_FreezeMode pauseMode = ZAZ_PLAY_NORMAL_SPEED;
    ZAZ_DeviceSource source = NO_DEVICE_SOURCE;
    unsigned lastVolume = 0;
    bool lastMute = false;
};

// Counts the events it hears (on the monitor's thread, read by the test's).
class CountingObserver : public AnyAudioIFEventsObserver {
public:
    void audioDecodingStartedEvent() override { ++started; }
    void audioDecodingErrorEvent() override { ++errors; }
    void audioFilePlaybackCompleteEvent() override { ++completed; }
    void reset() { started = errors = completed = 0; }
    std::atomic<unsigned> started{0};
    std::atomic<unsigned> errors{0};
    std::atomic<unsigned> completed{0};
};

// A callback monitor of a given capacity whose messages the test delivers by hand.
class ManualMonitor : public AnyCallbackMonitor {
public:
    explicit ManualMonitor(unsigned capacity = 16) : m_capacity(capacity) {}
    bool run() override { return true; }
    void stop() override {}
    bool signalCallback(const ZIDAD_Message& message) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queue.size() >= m_capacity) return false;
        m_queue.push_back(message);
        return true;
    }
    // Hands the oldest queued message to its handler; false when none is queued.
    bool deliverOne() {
        ZIDAD_Message message;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_queue.empty()) return false;
            message = m_queue.front();
            m_queue.pop_front();
        }
        if (message.word[1] != 0) reinterpret_cast<AnyCallbackHandler*>(message.word[1])->handleCallback(message);
        return true;
    }
    // Hands every queued message (and those queued meanwhile) to its handler; the count handled.
    unsigned deliverAll() {
        unsigned n = 0;
        while (deliverOne()) ++n;
        return n;
    }
    unsigned queued() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<unsigned>(m_queue.size());
    }
    std::vector<uintptr_t> kinds() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<uintptr_t> out;
        for (const ZIDAD_Message& m : m_queue) out.push_back(m.word[0] * 100 + m.word[2]);
        return out;
    }

private:
    mutable std::mutex m_mutex;
    std::deque<ZIDAD_Message> m_queue;
    unsigned m_capacity;
};

inline Audio::Iso639::Language lang(const char* code, unsigned type = 0) {
    return Audio::Iso639::Language(LanguageCode(code), static_cast<ISO639LanguageDescriptorAudioType>(type));
}

inline Audio::Iso639::VectorOfLanguage langs(std::initializer_list<Audio::Iso639::Language> list) {
    Audio::Iso639::VectorOfLanguage out;
    for (const Audio::Iso639::Language& l : list) out.push_back(l);
    return out;
}

// "code/type/mode" for each language, joined by blanks.
inline std::string describe(const Audio::Iso639::VectorOfLanguage& languages) {
    std::string out;
    for (const Audio::Iso639::Language& l : languages) {
        if (!out.empty()) out += " ";
        out += std::string(l.code.charArray()) + "/" + std::to_string(l.audioType) + "/" + std::to_string(l.channelMode);
    }
    return out;
}

inline std::string describe(const ArrayOfAudioSource& sources) {
    std::string out;
    for (const Audio::Source& s : sources) {
        if (!out.empty()) out += " ";
        out += std::to_string(s.pid()) + ":" + s.language().charArray() + "/" + std::to_string(s.audioType());
    }
    return out;
}

inline Audio::Source source(unsigned pid, AudioStreamType type, const char* code, unsigned audioType = 0) {
    return Audio::Source(Audio::LanguageSource(static_cast<ISO639LanguageDescriptorAudioType>(audioType), LanguageCode(code)),
                         Audio::StreamSource(pid, type));
}

}  // namespace audiotest

#endif
