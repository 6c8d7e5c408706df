// The media back-end library of the browser engine stand-in: what the engine's media elements,
// A/V control objects (type 0 and 1 back ends) and video/broadcast objects (type 2) call in the
// program, and what they give it back. The library never makes a back end itself: it asks the
// program through VozedFactory::requestBackend and gives it back through releaseBackend, both
// defined by the program and resolved by name when the engine runs (a program without them gets
// no back ends). A back end's events go to its VozedClient, which owns each event it is given.
//
// Answers of the back-end operations: 1 done, 0 failed, 2 not offered, 3 not available now; the
// operations that the OIPF natives pass on answer the natives' result codes (0 success, 1 no
// value, 4 error). Every operation runs on the engine's thread.
#ifndef PLATFORM_BROWSER_MEDIA_VOZED_H
#define PLATFORM_BROWSER_MEDIA_VOZED_H

#include <cstdint>
#include <mutex>

class VozedEvent {
public:
    enum Type {
        MEDIA_FINISHED = 3,
        DURATION_CHANGED = 4,
        MEDIA_ERROR = 6,
        POSITION_CHANGED = 7,
        BROADCAST_PLAYSTATE_CHANGED = 12,
        CHANNEL_CHANGE_ERROR = 13,
        CHANNEL_CHANGE_SUCCEEDED = 14,
        PROGRAMMES_CHANGED = 15,
        PLAY_SPEED_CHANGED = 17,
        PLAY_POSITION_CHANGED = 18,
        MEDIA_DETAILS_KNOWN = 20,
        MEDIA_ERROR_KIND = 22,
        PLAY_STARTED = 24,
        PLAYING = 25,
        // The player was taken over by another media object (one plays at a time): stopped.
        MEDIA_STOPPED = 26
    };
    explicit VozedEvent(int type) : m_type(type) {}
    virtual ~VozedEvent() {}
    int type() const { return m_type; }

private:
    int32_t m_type;
};

class BroadcastPlaystateChangeEvent : public VozedEvent {
public:
    BroadcastPlaystateChangeEvent(int state, int error) : VozedEvent(BROADCAST_PLAYSTATE_CHANGED), state(state), error(error) {}
    int32_t state;
    int32_t error;
};

class ChannelChangeErrorEvent : public VozedEvent {
public:
    ChannelChangeErrorEvent(int channel, int status) : VozedEvent(CHANNEL_CHANGE_ERROR), channel(channel), status(status) {}
    int32_t channel;
    int32_t status;
};

class ChannelChangeSucceededEvent : public VozedEvent {
public:
    explicit ChannelChangeSucceededEvent(int channel) : VozedEvent(CHANNEL_CHANGE_SUCCEEDED), channel(channel) {}
    int32_t channel;
};

class PlaySpeedChangedEvent : public VozedEvent {
public:
    explicit PlaySpeedChangedEvent(int speed) : VozedEvent(PLAY_SPEED_CHANGED), speed(speed) {}
    int32_t speed;
};

class PlayPositionChangedEvent : public VozedEvent {
public:
    explicit PlayPositionChangedEvent(int position) : VozedEvent(PLAY_POSITION_CHANGED), position(position) {}
    int32_t one = 1;
    int32_t position;
};

class DurationChangedEvent : public VozedEvent {
public:
    explicit DurationChangedEvent(double seconds) : VozedEvent(DURATION_CHANGED), seconds(seconds) {}
    double seconds;
};

// The receiver of a back end's events: the library's object behind it.
class VozedClient {
public:
    // Takes the event (deletes it in every case); 1 when it was taken in.
    virtual int event(VozedEvent* event) = 0;
    virtual ~VozedClient() {}
};

class VozedBackend {
public:
    enum VozedBackendType { MEDIA_ELEMENT = 0, AV_CONTROL = 1, VIDEO_BROADCAST = 2 };

    // A component of a back end's media, listed by getComponents (a null-ended array). The
    // library keeps it while the back end protects it and until it is both marked unused by the
    // back end and let go by the library.
    class AVComponent {
    public:
        AVComponent(int kind, const char* encoding, bool encrypted, double aspectRatio, const char* language,
                    bool audioDescription, int audioChannels, bool hearingImpaired, bool active);
        virtual ~AVComponent();
        // The back end still uses the component: the library's release does not delete it.
        void preventDestruction();
        // The back end is done with it: deleted now when the library let it go already.
        void backendMarkUnused();
        // The library is done with it: deleted now when the back end is too.
        void libraryRelease();

        int kind;  // 0 video, 1 audio, 2 subtitle
        char* encoding;
        bool encrypted;
        double aspectRatio;
        char* language;
        bool audioDescription;
        int audioChannels;
        bool hearingImpaired;
        bool active;

    private:
        std::mutex m_mutex;
        bool m_libraryReleased = false;
        bool m_backendUnused = false;
        bool m_protected = true;
    };

    explicit VozedBackend(VozedBackendType type) : m_type(type) {}
    virtual ~VozedBackend() {}
    VozedBackendType backendType() const { return m_type; }

private:
    VozedBackendType m_type;
};

class VozedMediaBackend : public VozedBackend {
public:
    explicit VozedMediaBackend(VozedBackendType type) : VozedBackend(type) {}
    virtual int initBackend(const char* pageUrl, const char* mediaUrl, bool enabled, const char* text, int number) = 0;
    virtual int setVideoWindow(int x, int y, int width, int height) = 0;
    virtual int setClipRect(int x, int y, int width, int height) = 0;
    virtual int getNativeSize(int* width, int* height, double* aspect) = 0;
    virtual int getVideoFrame(void** frame) = 0;
    virtual int getSeekableTimeRanges(double*** ranges) = 0;
    virtual int getBufferedTimeRanges(double*** ranges, bool bytes) = 0;
    virtual int canPlayURL(const char* url) = 0;
    virtual int play() = 0;
    virtual int stop() = 0;
    virtual int pause() = 0;
    virtual int setPlaybackRate(double rate) = 0;
    virtual int setVolume(double volume) = 0;
    virtual int getDuration(double* seconds) = 0;
    virtual int getPosition(double* seconds) = 0;
    virtual int setPosition(double seconds) = 0;
    virtual int setVisibility(bool visible) = 0;
    virtual int getSizeFromDuration(double seconds, long* bytes) = 0;
    virtual int writeData(const void* data, long length) = 0;
    virtual int canPlayType(const char* type, const char* const* codecs) = 0;
    virtual int setFullScreen(bool on) = 0;
    virtual int getSupportedMimetypes(char*** list) = 0;
    virtual int setLoop(const char* count) = 0;
    virtual int getComponents(AVComponent*** list) = 0;
    virtual int selectComponent(AVComponent* component) = 0;
    virtual int unselectComponent(AVComponent* component) = 0;
    virtual int setSource(const char* url) = 0;
    virtual int onListenerChanged() = 0;
    virtual int setBufferingStrategy(int strategy) = 0;
    virtual int getBytesInBuffer(long* bytes) = 0;
    virtual int forceStop() = 0;
};

class VozedVideoBroadcastBackend : public VozedBackend {
public:
    // The listener function of a stream event: (event name, data as hexadecimal text, data as
    // text, "trigger" or "error", the user data given with it, the listener id given with it).
    // The id tells apart the listeners of one object: two stream event objects may name the same
    // event, and the user data is the object's handle.
    typedef void (*StreamEventListener)(const char* name, const char* data, const char* text, const char* status,
                                        void* userData, int listenerId);

    VozedVideoBroadcastBackend() : VozedBackend(VIDEO_BROADCAST) {}
    ~VozedVideoBroadcastBackend() override;

    virtual int initBackend(const char* text) = 0;
    virtual int release() = 0;
    // In the page's 1280x720 pixels.
    virtual int setVideoWindow(int x, int y, int width, int height) = 0;
    virtual int setClipRect(int x, int y, int width, int height) = 0;
    virtual int setFullScreen(bool on) = 0;
    virtual int setVisibility(bool visible) = 0;
    virtual int setVolume(double volume) = 0;
    virtual int nextChannel() = 0;
    virtual int previousChannel() = 0;
    virtual int stop() = 0;
    virtual int getComponents(AVComponent*** list) = 0;
    virtual int selectComponent(AVComponent* component) = 0;
    virtual int unselectComponent(AVComponent* component) = 0;
    virtual int getPlayState(int* state) = 0;
    virtual int onListenerChanged() = 0;
    // The channel handle is the receiver's channel id.
    virtual int getCurrentChannel(void** channel) = 0;
    virtual int setChannel(void* channel, bool trickplay, const char* contentAccessDescriptor) = 0;
    virtual int bindToCurrentChannel() = 0;
    virtual int getPlaybackOffset(double* offset) = 0;
    virtual int getMaxOffset(double* offset) = 0;
    virtual int getPlaybackSpeeds(double** speeds, int* count) = 0;
    virtual int recordNow(double duration, char** id) = 0;
    virtual int stopRecording() = 0;
    virtual int pause() = 0;
    virtual int resume() = 0;
    virtual int setPlaybackSpeed(double speed) = 0;
    virtual int setPosition(double offset, int reference) = 0;
    virtual int stopTimeShift() = 0;
    virtual int getRecordingState(int* state) = 0;
    virtual int getPosition(double* position) = 0;
    virtual int getPlaybackSpeed(double* speed) = 0;
    virtual int getProgressive(int* progressive) { return (*progressive = 0), 2; }
    virtual int getReadyState(int* state) { return (*state = 0), 2; }
    virtual int getBufferingTime(double* time) { return (*time = 0), 2; }
    virtual int getBufferingProgress(double* progress) { return (*progress = 0), 2; }
    virtual int getPdlChunks(void** chunks) { return (*chunks = nullptr), 2; }
    // Native result codes from here.
    virtual int getProgrammes(int* count, void*** programmes) = 0;
    virtual int createChannelObject3(double idType, const unsigned char* descriptor, int length, double serviceId,
                                     void** channel) = 0;
    virtual int createChannelObject6(double idType, int hasOnid, double onid, int hasTsid, double tsid, int hasSid, double sid,
                                     int hasSourceId, double sourceId, const char* ipBroadcastId, void** channel) = 0;
    virtual int addStreamEventListener(const char* target, const char* name, int listenerId, StreamEventListener function,
                                       void* userData) = 0;
    virtual int removeStreamEventListener(const char* target, const char* name, int listenerId) = 0;
    virtual int removeAllStreamEventListeners() = 0;
    // 1 while the listener's subscription is held, 0 once the receiver ended it by itself or for
    // an unknown id (a back end that never ends one: always 1).
    virtual int hasStreamEventListener(int listenerId) { return (void)listenerId, 1; }

    // The back end of an engine video/broadcast handle, null when the engine has none for it.
    static VozedVideoBroadcastBackend* getBackendByVideoBroadcastHandle(void* handle);
};

namespace vozed {
// The engine's map from its video/broadcast handles to their back ends (null: none).
typedef VozedVideoBroadcastBackend* (*HandleResolver)(void* handle);
void setHandleResolver(HandleResolver resolver);
}  // namespace vozed

// Defined by the program (see above).
namespace VozedFactory {
VozedBackend* requestBackend(VozedBackend::VozedBackendType type, VozedClient* client);
void releaseBackend(VozedBackend* backend);
}  // namespace VozedFactory

#endif
