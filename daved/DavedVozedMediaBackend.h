// The back end of a page's broadband media (an HTML5 media element, type 0, or an A/V control
// object, type 1): drives one AVControlObject (made through the object factory) and, as its event
// generator, turns its play states, positions and file details into events for the engine's
// client. It adds what the object lacks: looping, a seek and a stop asked for while the player
// connects (carried out once it plays), the window scaled from the page's 1280x720 pixels, the
// duration kept once known, and the list of media types offered.
//
// Events sent: 3 finished, 4 duration changed, 6 error, 7 position changed, 20 details known,
// 22 error of kind 1 or 5, 24 play started or buffering, 25 playing. Engine thread only: the
// object's events come from commands on the browser command thread, which is the engine's.
#ifndef DAVED_DAVEDVOZEDMEDIABACKEND_H
#define DAVED_DAVEDVOZEDMEDIABACKEND_H

#include "hbb_src/AVControlObject.h"
#include "platform/browser/media/Vozed.h"

#include <cstdint>
#include <string>

class DavedVozedAVComponentHelper;

class DavedVozedMediaBackend : public VozedMediaBackend, public AnyAVControlObjectEventGenerator {
public:
    enum { SUPPORTED_TYPE_COUNT = 46, SUPPORTED_TYPE_ROOM = 188 };

    DavedVozedMediaBackend(VozedBackendType type, VozedClient* client);
    ~DavedVozedMediaBackend() override;

    int initBackend(const char* pageUrl, const char* mediaUrl, bool enabled, const char* text, int number) override;
    int setVideoWindow(int x, int y, int width, int height) override;
    int setClipRect(int, int, int, int) override { return 1; }
    int getNativeSize(int* width, int* height, double* aspect) override;
    int getVideoFrame(void**) override { return 2; }
    int getSeekableTimeRanges(double*** ranges) override;
    int getBufferedTimeRanges(double*** ranges, bool bytes) override;
    int canPlayURL(const char*) override { return 1; }
    int play() override;
    int stop() override;
    int pause() override;
    int setPlaybackRate(double rate) override;
    int setVolume(double) override { return 1; }
    int getDuration(double* seconds) override;
    int getPosition(double* seconds) override;
    int setPosition(double seconds) override;
    int setVisibility(bool) override { return 1; }
    int getSizeFromDuration(double, long*) override { return 2; }
    int writeData(const void*, long) override { return 0; }
    int canPlayType(const char* type, const char* const* codecs) override;
    int setFullScreen(bool on) override;
    int getSupportedMimetypes(char*** list) override;
    int setLoop(const char* count) override;
    int getComponents(AVComponent*** list) override;
    int selectComponent(AVComponent* component) override;
    int unselectComponent(AVComponent* component) override;
    int setSource(const char* url) override;
    int onListenerChanged() override { return 1; }
    int setBufferingStrategy(int) override { return 0; }
    int getBytesInBuffer(long*) override { return 0; }
    int forceStop() override;

    void generateFullScreenChangedEvent() override {}
    void generatePlayStateChangedEvent(HBB_MediaPlayerStatus status) override;
    void generatePlaySpeedChangedEvent(int) override {}
    void generatePlayPositionChangedEvent(int position) override;
    void generateFileDetailsParsedEvent(HBB_MediaFileDetails* details) override;

    bool isLoopEnabled() const { return m_loopCount > 0; }
    AVControlObject* object() const { return m_object; }
    static const char* const kSupportedTypes[SUPPORTED_TYPE_COUNT];

private:
    void send(VozedEvent* event);
    void checkRate();

    VozedClient* m_client;
    AVControlObject* m_object = nullptr;
    DavedVozedAVComponentHelper* m_helper = nullptr;
    int32_t m_loopCount = 0;
    int32_t m_loopCounter = 0;
    std::string m_source;
    double m_duration = 0;
    uint32_t m_pendingSeek = 0;
    bool m_seekPending = false;
    bool m_stopPending = false;
    bool m_durationKnown = false;
    double m_rate = 1000;
    bool m_playing = false;
};

#endif
