// IVRAMediaPlayerInterface: the control API's media player over the porting layer's player. It
// plays local files, HTTP streams and DLNA items, claims the audio and video resources and the
// main decoders around playback, publishes the player's events, file details and subtitles
// through the MediaPlayerPublisher, and passes data pushed into the media data sink on to the
// player. A DLNA renderer session it plays reads its position and duration (in milliseconds, as the
// controller's queries want them) until it stops or plays something else.
//
// The porting layer's call-backs run on its threads and touch only the end-of-stream counter (one
// per interface, atomic) and the publisher. From the ninth end of stream in a row on, each end
// is posted to the control task, whose thread stops the player when this interface is still the
// one it handed out. Play, stop and the stream selection are serialised by the play lock: the
// control task's stop and the user's next play come on different threads. The lock is taken
// before the resource lock the claims and releases take, never under it.
#ifndef MEDIA_IVRAMEDIAPLAYERINTERFACE_H
#define MEDIA_IVRAMEDIAPLAYERINTERFACE_H

#include "ivra/AnyMediaDataConsumer.h"
#include "ivra/AnyMediaDataProvider.h"
#include "ivra/AnyDlnaPlaybackInformation.h"
#include "ivra/AnyMediaPlayerInterface.h"
#include "ivra/publishers/IVRADlnaDmrSessionPtr.h"
#include "media/MediaPlayerPlaybackStateHelper.h"
#include "media/MediaPlayerTextHelper.h"
#include "porting/media/zaz_media_player.h"
#include "utilities/Active.h"

#include <atomic>
#include <mutex>

class AnyControlTaskPoster;
class AnyDlnaStack;
class AnyMediaDataSource;
class AnyResourceManagerInterface;
class AnySolvaneClient;
class AudioIF;
class MediaPlayerPublisher;
class TSFilePlayer;

class IVRAMediaPlayerInterface : public AnyMediaPlayerInterface, public Active, public AnyMediaDataConsumer, public AnyMediaDataProvider {
public:
    enum { END_OF_STREAM_STOP_COUNT = 9 };
    IVRAMediaPlayerInterface(AnySolvaneClient& video, AudioIF* audio, AnyResourceManagerInterface& resources, MediaPlayerPublisher& publisher,
                             AnyMediaDataSource& source, TSFilePlayer* filePlayer, AnyDlnaStack* dlna, AnyControlTaskPoster* poster);
    ~IVRAMediaPlayerInterface() override;
    // Opens the porting layer's player; false when no handle comes back.
    bool initialise() override;

    bool getPosition(unsigned* position) override;
    bool getDuration(unsigned* duration) override;
    bool getPositionInBytes(zidad_uint64s* position) override;
    bool getSizeInBytes(zidad_uint64s* size) override;
    bool getSupportedSeekModes(bool* byTime, bool* byBytes) override;

    bool selectStream(const char* url, ZAZ_MediaPlayerStreamType type, int index, void* userData) override;
    bool play(bool argument) override;
    bool stop() override;
    bool setSpeed(int speed) override;
    int getSpeed() override;
    bool setPosition(unsigned position) override;
    bool setTimeCorrection(ZAZ_MediaPlayerStreamType type, int ms) override;
    bool getFileDetails(const char* path, MediaFileDetails& details, void* userData) override;
    unsigned getTotalPlaybackTime() override;
    void setLanguagePreference(const LanguageCode& language) override { m_text.setLanguagePreference(language); }
    void setLanguageTable(int table) override { m_text.setLanguageTable(table); }
    bool isRewindSupported() override;
    bool isPlayingFileCodecDivx() override;
    bool getBufferingStatus(ZAZ_MediaPlayerBufferingStatus* status) override;
    void setAVSync(bool on) override;
    bool setParam(MediaPlayerParam* param) override;
    int getError() override;
    MediaPlayerPlaybackStateHelper& getStateHelper() override { return m_state; }
    int getAudioStreamType() override { return m_audioStreamType; }
    void disableInteractiveOSDPlanes() override;
    bool getDurationDlnaDmp(const IVRADlnaMediaObjectPtr& object, unsigned* duration) override;
    bool setPositionInBytes(const zidad_uint64s* position) override;
    bool getFileDetailsDlnaDmp(const IVRADlnaMediaObjectPtr& object, MediaFileDetails& details) override;
    bool playVideoDlnaDmp(const IVRADlnaMediaObjectPtr& object) override;
    bool playVideoDlnaDmr(const IVRADlnaDmrSessionPtr& session) override;
    UString getUrlDlna(const IVRADlnaMediaObjectPtr& object) override;
    bool playAudioDlnaDmp(const IVRADlnaMediaObjectPtr& object) override;
    bool playAudioDlnaDmr(const IVRADlnaDmrSessionPtr& session) override;
    bool attachSource(unsigned source) override;
    bool detachSource(unsigned source) override;

    int writeData(unsigned stream, AnyStreamData* data, bool endOfStream) override;
    int needData(unsigned stream, unsigned length, unsigned char* buffer) override;
    void threadMain() override {}

    // The porting layer's call-backs (the interface is their user data).
    static void playbackEvent(ZAZ_MediaPlayerPlaybackEvent event, ZAZ_MediaPlayerStreamType type, void* caller, void* callerAgain);
    static void fileDetailsEvent(void* caller);
    static void subtitleEvent(const char* text, uint32_t durationMs, void* caller);
    static void needDataEvent(void* caller);
    // The status published for a porting-layer event; -1 for none.
    static int statusForEvent(int event);

    bool isPlaying() const { return m_playing; }
    bool isVideoSelected() const { return m_videoSelected; }
    unsigned endOfStreamCount() const { return m_endOfStreams; }
    ZAZ_MediaPlayerHandle handle() const { return m_handle; }
    const MediaPlayerTextHelper& textHelper() const { return m_text; }

private:
    IVRAMediaPlayerInterface(const IVRAMediaPlayerInterface&) = delete;
    IVRAMediaPlayerInterface& operator=(const IVRAMediaPlayerInterface&) = delete;
    void handleEvent(ZAZ_MediaPlayerPlaybackEvent event, ZAZ_MediaPlayerStreamType type);
    bool playDlna(const UString& url, const UString& protocolInfo, bool video);
    void releaseResources();
    void convertRecordText(const char* text, bool utf8, UString& out) const;
    // The renderer session being played hears of this playback (none: it hears no more).
    void setRendererSession(const IVRADlnaDmrSessionPtr& session);

    // The playback as a renderer session reads it: times in milliseconds.
    class RendererPlayback : public AnyDlnaPlaybackInformation {
    public:
        explicit RendererPlayback(IVRAMediaPlayerInterface& player) : m_player(player) {}
        bool getPosition(unsigned* position) override;
        bool getDuration(unsigned* duration) override;
        bool getPositionInBytes(zidad_uint64s* position) override { return m_player.getPositionInBytes(position); }
        bool getSizeInBytes(zidad_uint64s* size) override { return m_player.getSizeInBytes(size); }
        bool getSupportedSeekModes(bool* byTime, bool* byBytes) override { return m_player.getSupportedSeekModes(byTime, byBytes); }

    private:
        IVRAMediaPlayerInterface& m_player;
    };

    AnySolvaneClient& m_video;
    AudioIF* m_audio;
    AnyResourceManagerInterface& m_resources;
    MediaPlayerPublisher& m_publisher;
    AnyMediaDataSource& m_source;
    TSFilePlayer* m_filePlayer;
    AnyDlnaStack* m_dlna;
    AnyControlTaskPoster* m_poster;
    ZAZ_MediaPlayerHandle m_handle = nullptr;
    MediaPlayerTextHelper m_text;
    bool m_videoSelected = false;
    int m_audioStreamType = 1;
    std::atomic<bool> m_playing{false};
    MediaPlayerPlaybackStateHelper m_state;
    std::atomic<unsigned> m_endOfStreams{0};
    std::mutex m_playLock;
    RendererPlayback m_rendererPlayback{*this};
    // The session changes on the UI thread and with the control task's stop: under its own lock
    // (taken under the play lock, never the other way round).
    std::mutex m_rendererLock;
    IVRADlnaDmrSessionPtr m_rendererSession;
};

#endif
