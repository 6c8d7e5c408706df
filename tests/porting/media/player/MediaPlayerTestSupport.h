// Helpers of the media player tests: the test files (made once in the build tree), the player
// opened around each test with its events kept, and a stand-in for the media framework player.
#ifndef TESTS_PORTING_MEDIA_PLAYER_MEDIAPLAYERTESTSUPPORT_H
#define TESTS_PORTING_MEDIA_PLAYER_MEDIAPLAYERTESTSUPPORT_H

#include "porting/media/zaz_media_framework.h"
#include "porting/media/zaz_media_player.h"
#include "porting/media/zaz_media_player_private.h"
#include "tests/porting/media/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace playertest {

inline std::string filesFolder() { return mediatest::madeFolder("make-media-player-test-files.sh", "media-player-files"); }
inline std::string filePath(const std::string& name) { return filesFolder() + "/" + name; }

// The events of the player's call-back, in order.
class PlayerEvents {
public:
    static PlayerEvents& instance() {
        static PlayerEvents events;
        return events;
    }
    static void callback(ZAZ_MediaPlayerPlaybackEvent event, ZAZ_MediaPlayerStreamType, void*, void*) { instance().add(event); }

    void add(int event) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }
    std::vector<int> all() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    bool has(int event) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int e : m_events) {
            if (e == event) return true;
        }
        return false;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_events;
};

// What the media files and players subsystem would install: records the calls it receives.
class FrameworkDouble : public AnyMediaFrameworkPlayer {
public:
    static FrameworkDouble* instance;
    static AnyMediaFrameworkPlayer* make() {
        instance = new FrameworkDouble();
        return instance;
    }

    bool initialise() override { return true; }
    bool play(ZAZ_MediaPlayerEventCallback, ZAZ_MediaPlayerSubtitleCallback, void*) override {
        note("play", PlayerEvents::instance().has(ZAZ_MP_EVENT_STARTED) ? "after-start" : "before-start");
        return true;
    }
    void stop() override { note("stop", ""); }
    bool selectStream(const char* name, int kind, int number) override {
        note("select", std::string(name) + " " + std::to_string(kind) + " " + std::to_string(number) +
                           (PlayerEvents::instance().has(ZAZ_MP_EVENT_STARTED) ? " after-start" : " before-start"));
        return true;
    }
    void setPosition(uint32_t seconds) override { note("position", std::to_string(seconds)); }
    void setSpeed(int speed) override { note("speed", std::to_string(speed)); }
    void setTimeCorrection(int kind, int ms) override { note("correction", std::to_string(kind) + " " + std::to_string(ms)); }

    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
    }
    bool called(const std::string& prefix) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& c : m_calls) {
            if (c.compare(0, prefix.size(), prefix) == 0) return true;
        }
        return false;
    }

private:
    void note(const std::string& what, const std::string& detail) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(detail.empty() ? what : what + " " + detail);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

// The media layer in its start state with the decoders following the media player, and the
// player opened; stopped and closed afterwards. A start that shows nothing for a minute has
// failed (a test of the start watch itself sets the player's own limit again).
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(filesFolder().empty());
        m_startWatchMs = zaz_mp_module().startWatchMs.exchange(60000);
        m_retryWatchMs = zaz_mp_module().retryWatchMs.exchange(60000);
        zaz_media_player_set_framework_factory(FrameworkDouble::make);
        ZAZ_VideoSelectSource(mediatest::MediaLayer::video(), ZAZ_SOURCE_MEDIA_PLAYER);
        ZAZ_AudioSelectSource(mediatest::MediaLayer::audio(0), ZAZ_SOURCE_MEDIA_PLAYER);
        PlayerEvents::instance().clear();
        m_player = ZAZ_MediaPlayerOpen();
        ASSERT_NE(nullptr, m_player);
        if (FrameworkDouble::instance != nullptr) FrameworkDouble::instance->clear();
    }
    void TearDown() override {
        ZAZ_MediaPlayerStop(m_player);
        ZAZ_MediaPlayerClose(m_player);
        ZAZ_VideoSelectSource(mediatest::MediaLayer::video(), static_cast<ZAZ_DeviceSource>(0));
        ZAZ_AudioSelectSource(mediatest::MediaLayer::audio(0), static_cast<ZAZ_DeviceSource>(0));
        zaz_mp_module().startWatchMs = m_startWatchMs;
        zaz_mp_module().retryWatchMs = m_retryWatchMs;
    }

    // Describes and selects a local file (video and audio track 0) and plays it.
    bool playFile(const std::string& path, int audio = 0, int video = 0) {
        ZAZ_MediaPlayerFileDetails* details = ZAZ_MediaPlayerGetFileDetails(m_player, path.c_str(), nullptr, 1);
        if (details == nullptr) return false;
        ZAZ_MediaPlayerSelectStream(m_player, path.c_str(), ZAZ_MP_STREAM_VIDEO, nullptr, video);
        ZAZ_MediaPlayerSelectStream(m_player, path.c_str(), ZAZ_MP_STREAM_AUDIO, nullptr, audio);
        return ZAZ_MediaPlayerPlay(m_player, PlayerEvents::callback, nullptr, nullptr, 0, this);
    }

    bool waitEvent(int event, unsigned ms = 60000) {
        return testsupport::waitFor([event] { return PlayerEvents::instance().has(event); }, ms);
    }

    mediatest::MediaLayer m_layer;
    ZAZ_MediaPlayerHandle m_player = nullptr;
    int m_startWatchMs = 0;  // the player's own limits, given back at the end
    int m_retryWatchMs = 0;
};

}  // namespace playertest

#endif
