// The engine of the data-path framework: the component pools, the data paths with their shared
// reference clock, and a thread that turns the paths' events into the porting layer's playback
// events.
#ifndef MEDIA_FRAMEWORK_MEDIAPLAYERIMPL_H
#define MEDIA_FRAMEWORK_MEDIAPLAYERIMPL_H

#include "media/framework/AnyDataPathObserver.h"
#include "media/framework/ComponentPool.h"
#include "media/framework/DataPathManager.h"
#include "media/framework/SubtitleListener.h"
#include "porting/media/zaz_media_player.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"
#include "utilities/os/zidad_os.h"

#include <atomic>

namespace Media {

class AnyMediaPlayerMessage;

class MediaPlayerImpl : public ZidadThreadTarget, public AnyDataPathObserver {
public:
    enum { QUEUE_SIZE = 100, STACK_SIZE = 8192, PRIORITY = 4 };
    MediaPlayerImpl();
    ~MediaPlayerImpl() override;
    bool initialise();
    bool registerSource(AnySource* source);
    bool registerParser(AnyParser* parser);
    bool registerDecoder(AnyDecoder* decoder);
    bool registerRenderer(AnyRenderer* renderer);
    SubtitleListener* subtitleListener() { return &m_subtitles; }
    bool selectStream(const char* filespec, int streamType, int index);
    bool play(ZAZ_MediaPlayerEventCallback events, ZAZ_MediaPlayerSubtitleCallback subtitles, void* user);
    bool stop();
    bool setSpeed(int speed);
    int getSpeed();
    bool setPosition(uint32_t seconds);
    uint32_t getPosition();
    bool setTimeCorrection(int streamType, int32_t ms);
    ZAZ_MediaPlayerFileDetails* getFileDetails(const char* filespec, bool flag);
    void releaseFileDetails(ZAZ_MediaPlayerFileDetails* details);
    bool isPlaying() const { return m_playing; }
    // The reference time in ms (the clock the subtitles are timed against).
    uint32_t referenceTime() { return m_manager.getReferenceTime(); }
    void notifyStreamUpdate(int streamType, DiscoveryEvent event) override;
    void notifyPlaybackEvent(int streamType, PlaybackEvent event) override;
    void threadMain() override;

private:
    MediaPlayerImpl(const MediaPlayerImpl&) = delete;
    MediaPlayerImpl& operator=(const MediaPlayerImpl&) = delete;
    bool sendMessage(AnyMediaPlayerMessage* message);
    void handlePlaybackEvent(int streamType, PlaybackEvent event);
    void handleStreamUpdate(int streamType, DiscoveryEvent event);
    void report(ZAZ_MediaPlayerPlaybackEvent event, int streamType);
    void resetPlayback();
    void finishStoppedPlayback();
    bool setSpeedLocked(int speed);
    AnyParser* findParserFor(AnySource* source);

    SourcePool m_sources;
    DecoderPool m_decoders;
    ParserPool m_parsers;
    RendererPool m_renderers;
    DataPathManager m_manager;
    bool m_initialised = false;
    std::atomic<bool> m_playing{false};
    // Stopped by the caller: the paths have closed and their last events may still be on the way.
    // Those carry an older generation and concern no later playback.
    bool m_stopRequested = false;
    std::atomic<unsigned> m_generation{0};
    int m_speed = 0;
    SubtitleListener m_subtitles;
    ZAZ_MediaPlayerEventCallback m_events = nullptr;
    void* m_user = nullptr;
    ZidadThread m_thread;
    ZIDAD_MessageQueue* m_queue = nullptr;
    ZidadMutex* m_lock;
    ZidadMutex m_startLock;
};

}  // namespace Media

#endif
