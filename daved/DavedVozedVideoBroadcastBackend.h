// The back end of a page's video/broadcast object: drives one VideoBroadcastObject (made through
// the object factory) and, as its event generator, turns its reports into events for the
// engine's client. Time-shift and recording are not offered. Also the A/V component list that
// the back ends give the engine (DavedVozedAVComponentHelper).
#ifndef DAVED_DAVEDVOZEDVIDEOBROADCASTBACKEND_H
#define DAVED_DAVEDVOZEDVIDEOBROADCASTBACKEND_H

#include "hbb_src/VideoBroadcastObject.h"
#include "platform/browser/media/Vozed.h"

#include <string>
#include <vector>

class DavedVozedAVComponent : public VozedBackend::AVComponent {
public:
    DavedVozedAVComponent(int kind, const char* encoding, bool encrypted, double aspectRatio, const char* language,
                          bool audioDescription, int audioChannels, bool hearingImpaired, bool active, HBB_AVComponent* record);
    ~DavedVozedAVComponent() override;
    HBB_AVComponent* record() const { return m_record; }
    void markAsUnused() { backendMarkUnused(); }

private:
    HBB_AVComponent* m_record;
};

class DavedVozedAVComponentHelper {
public:
    enum { MAX_COMPONENTS = 24 };
    explicit DavedVozedAVComponentHelper(VideoControlObject* object) : m_object(object) {}
    // Marks every component it made unused (the engine's release deletes them then).
    ~DavedVozedAVComponentHelper();
    int getComponents(VozedBackend::AVComponent*** list);
    int selectComponent(VozedBackend::AVComponent* component);
    int unselectComponent(VozedBackend::AVComponent* component);

    static const char* encodingOf(int kind);
    static std::string languageOf(const HBB_AVComponent& record);

private:
    VideoControlObject* m_object;
    std::vector<DavedVozedAVComponent*> m_components;
};

class DavedVozedVideoBroadcastBackend : public VozedVideoBroadcastBackend, public AnyVbObjectEventGenerator {
public:
    explicit DavedVozedVideoBroadcastBackend(VozedClient* client);
    ~DavedVozedVideoBroadcastBackend() override;

    int initBackend(const char* text) override;
    int release() override;
    int setVideoWindow(int x, int y, int width, int height) override;
    int setClipRect(int, int, int, int) override { return 0; }
    int setFullScreen(bool on) override;
    int setVisibility(bool visible) override;
    int setVolume(double volume) override;
    int nextChannel() override;
    int previousChannel() override;
    int stop() override;
    int getComponents(AVComponent*** list) override;
    int selectComponent(AVComponent* component) override;
    int unselectComponent(AVComponent* component) override;
    int getPlayState(int* state) override;
    int onListenerChanged() override { return 1; }
    int getCurrentChannel(void** channel) override;
    int setChannel(void* channel, bool trickplay, const char* contentAccessDescriptor) override;
    int bindToCurrentChannel() override;
    int getPlaybackOffset(double* offset) override;
    int getMaxOffset(double* offset) override;
    int getPlaybackSpeeds(double**, int*) override { return 2; }
    int recordNow(double duration, char** id) override;
    int stopRecording() override { return 2; }
    int pause() override { return 2; }
    int resume() override { return 2; }
    int setPlaybackSpeed(double) override { return 2; }
    int setPosition(double, int) override { return 2; }
    int stopTimeShift() override { return 2; }
    int getRecordingState(int* state) override;
    int getPosition(double* position) override;
    int getPlaybackSpeed(double* speed) override;
    int getProgrammes(int* count, void*** programmes) override;
    int createChannelObject3(double idType, const unsigned char* descriptor, int length, double serviceId,
                             void** channel) override;
    int createChannelObject6(double idType, int hasOnid, double onid, int hasTsid, double tsid, int hasSid, double sid,
                             int hasSourceId, double sourceId, const char* ipBroadcastId, void** channel) override;
    int addStreamEventListener(const char* target, const char* name, int listenerId, StreamEventListener function,
                               void* userData) override;
    int removeStreamEventListener(const char* target, const char* name, int listenerId) override;
    int removeAllStreamEventListeners() override;
    int hasStreamEventListener(int listenerId) override;

    bool generateChannelChangeError(const std::string& ccid, HBB_DVB_ChannelChangeStatus status) override;
    bool generateChannelChangeSucceeded(const std::string& ccid) override;
    bool generatePlayStateChanged(int state) override;
    bool generateProgrammesChanged() override;
    bool generateStreamEvent(void* listener, const std::string& url, const std::string& name, const std::string& data,
                             const std::string& text, StreamEventStatus status) override;
    bool generateFullScreenChanged() override;
    bool generateRecordingEvent(int, int, const std::string&) override { return false; }
    bool generatePlaySpeedChangedEvent(int speed) override;
    bool generatePlayPositionChangedEvent(int position) override;

    VideoBroadcastObject* object() const { return m_object; }
    size_t listenerCount() const { return m_listeners.size(); }

private:
    struct Listener {
        int id;
        StreamEventListener function;
        std::string target;
        std::string name;
        void* userData;
    };
    bool send(VozedEvent* event);

    VideoBroadcastObject* m_object = nullptr;
    VozedClient* m_client;
    std::string m_text;
    DavedVozedAVComponentHelper* m_helper = nullptr;
    std::vector<Listener*> m_listeners;
    bool m_hidden = false;
    bool m_fullScreen = false;  // the page asked for full screen
    HBB_DisplayWindow m_window{0, 0, 720, 576};
};

#endif
