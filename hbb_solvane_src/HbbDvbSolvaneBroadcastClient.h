// HbbDvbSolvaneBroadcastClient: the HbbTV layer's view of the broadcast receiver behind the
// HBB_DVB channel, selection, programme, configuration, component, parental and recording
// functions. It listens to the control API's service status, now/next, tuner status and DVR
// publishers and relays their events to the call-backs registered through the HBB_DVB functions.
// Channel changes an application asks for go to the UI application (AnyHbbTvUIIF), which applies
// its own rules as for a key press; the outcome comes back as a service status. So do recording,
// pause, resume and the end of time-shift: the DVR's events move the recording state (0 none, 4
// recording, 6 finished, 10 time-shift asked for, 11 time-shift playback); speed and position go
// to the DVR itself, and a poll of the play speed after each change reports the new speed.
//
// Threads: the publishers call on the control task's thread, the HBB_DVB functions on the
// browser's threads. The client mutex guards the registries and the recording state; the
// channel-change, programme, recording and tuner call-backs are called with it held and must not
// register or deregister; the play-speed and play-position call-backs are called without it.
// The last programme query is the calling thread's own: the engine's queries and a search
// thread's never read each other's lists.
#ifndef HBB_SOLVANE_SRC_HBBDVBSOLVANEBROADCASTCLIENT_H
#define HBB_SOLVANE_SRC_HBBDVBSOLVANEBROADCASTCLIENT_H

#include "hbb_src/HbbDvbInterfaces.h"
#include "ivra/publishers/AnyDvrListener.h"
#include "ivra/publishers/AnyNowNextUpdateListener.h"
#include "ivra/publishers/AnyServiceStatusListener.h"
#include "ivra/publishers/AnyTunerStatusListener.h"
#include "utilities/AnyTimeoutHandler.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <memory>
#include <vector>

class AnyHbbDvrAccess;
class HbbControlApiAccess;
class TimerServicesHandle;
class AnyHbbTvUIIF;
class IVRAControlInterface;
class IVRAServiceList;
class RFChannelDetails;

class HbbDvbSolvaneBroadcastClient : public AnyHbbBroadcastClient,
                                     public AnyServiceStatusListener,
                                     public AnyNowNextUpdateListener,
                                     public AnyTunerStatusListener,
                                     public AnyDvrListener,
                                     public AnyTimeoutHandler {
public:
    enum { kMaxSchemes = 3 };
    // The play-speed poll: its first timer id (each poll timer takes the next of kPollTimerIds
    // from there, so that the expiry of a timer replaced meanwhile, already on its way to the
    // control task, is told from the current one's), the first delay after a change, the delay
    // between two polls that saw the same speed, and the number of such polls before it stops.
    enum { kPollTimerId = 1, kPollTimerIds = 0x10000, kPollFirstMs = 1000, kPollAgainMs = 500, kPollUnchanged = 5 };

    HbbDvbSolvaneBroadcastClient(IVRAControlInterface& control, IVRAServiceList& services, AnyHbbTvUIIF& ui);
    ~HbbDvbSolvaneBroadcastClient() override;
    // The mutex, the publishers (service status, now/next, tuner status, DVR) and the rating
    // scheme.
    bool initialise();
    // The DVR and timers the recording family uses in place of the control API's (tests).
    void useDvrAccess(AnyHbbDvrAccess& dvr) { m_dvr = &dvr; }

    // The control API's events.
    void serviceStatus(int serviceHandle, int actualServiceHandle, int tuner, DecoderSet decoderSet,
                       IVRAServiceStatus status) override;
    void nowNextUpdated(int service, IVRAEventType type) override;
    void tuneStarted(const TransportStreamAddress& address, int tuner) override;
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, int tuner) override;
    void lockFailed(const TransportStreamAddress& address, int tuner) override;
    void lockInProgress(const TransportStreamAddress& address, int tuner) override;
    void lostLock(const TransportStreamAddress& address, int tuner) override;
    void lockSucceededAnalog(const TransportStreamAddress&, int) override {}
    void lockFailedAnalog(const TransportStreamAddress&, int) override {}
    // The DVR's events (the control task's thread).
    void dvrStatus(const IVRAReminder* event, int recordingId, unsigned int timeShiftBufferSeconds,
                   DOREVO_RecordingsMode mode, DvrStatus status) override;
    // The play-speed poll (the control task's thread).
    void timeout(int id) override;

    // The channel-change status an application hears for a control API service status; -1 when
    // none is relayed.
    static int channelChangeStatusOf(int serviceStatus);
    // The channel details of a delivery system descriptor (tag, length 11, body); false for a
    // null one, another length or tag, or a terrestrial bandwidth code of 4 to 7.
    static bool detailsOfDescriptor(const unsigned char* descriptor, RFChannelDetails& details);
    // The name of a parental rating code ("parental_rating_invalid" for codes not known).
    static const char* ratingName(unsigned code);
    int selectCurrentChannel();

    // AnyHbbBroadcastClient.
    int getChannelListSize() override;
    int getChannelIdByIndex(int index) override;
    int getChannelIdByTriplet(int originalNetworkId, int transportStreamId, int serviceId) override;
    bool getChannelInfoById(int channelId, HBB_DVB_Channel* channel) override;
    int getCurrentChannel() override { return m_currentChannel.load(); }
    bool isValidChannel(int channelId) override;
    int createChannelByDescriptor(const unsigned char* descriptor, int serviceId) override;
    int createIpChannel(const char* line, int* channelId) override;
    int getSidById(int channelId) override;
    int selectChannel(HBB_DVB_ChannelChangeMethod method, int channelId) override;
    int selectIpChannel(HBB_DVB_ChannelChangeMethod method, int channelIndex) override;
    int stopCurrentChannel() override;
    int stopCurrentIpChannel() override;
    bool registerChannelChange(HBB_ChannelChangeCallback callback, void* userData) override;
    bool deregisterChannelChange(HBB_ChannelChangeCallback callback, void* userData) override;
    bool registerTunerStatus(HBB_TunerStatusCallback callback, void* userData) override;
    bool deregisterTunerStatus(HBB_TunerStatusCallback callback, void* userData) override;
    int getNumProgrammes(int channelId, int nowNext, int start, int window) override;
    int getProgramIdByIndex(int index) override;
    bool getProgramInfo(int programmeId, HBB_DVB_Program* programme) override;
    bool registerProgrammeChange(HBB_ProgrammeChangeCallback callback, void* userData) override;
    bool deregisterProgrammeChange(HBB_ProgrammeChangeCallback callback, void* userData) override;
    const char* preferredAudioLanguage() override;
    const char* preferredSubtitleLanguage() override;
    const char* countryId() override;
    bool getComponents(HBB_ComponentType type, HBB_AVComponentList* list) override;
    bool selectComponent(const HBB_AVComponent& component) override;
    bool unselectComponent(const HBB_AVComponent& component) override;
    bool registerParentalBlock(HBB_ParentalBlockCallback callback, void* userData) override;
    bool deregisterParentalBlock(HBB_ParentalBlockCallback callback, void* userData) override;
    int getNumParentalRatingSchemes() override { return m_schemeCount; }
    const char* getParentalRatingSchemeNameByIndex(int index) override;
    bool getParentalRatingSchemeInfoByName(const char* name, HBB_DVB_ParentalRatingScheme* scheme) override;
    bool getParentalRatingSchemeThresholdByIndex(int index, HBB_DVB_ParentalRating** threshold) override;
    int getParentalRatingSchemeIndexByName(const char* name) override;
    bool isParentalRatingSchemeSupported(const char* name) override;
    int getNumParentalRatings(int schemeIndex) override;
    int getParentalRatingIdByIndex(int schemeIndex, int ratingIndex) override;
    bool getParentalRatingInfo(int programmeId, HBB_DVB_ParentalRating* rating) override;
    bool recordNow(int durationSeconds, char* recordingId) override;
    bool stopRecording() override;
    int pause() override;
    bool resume() override;
    bool setSpeed(int speed) override;
    bool seek(int offsetSeconds, HBB_DVB_PlaybackPositionReference reference) override;
    bool stopTimeshift() override;
    int getPlaybackOffset() override;
    HBB_DVB_PvrStatus getRecordingState() override { return m_recordingState.load(); }
    int getPlayPosition() override;
    int getPlaySpeed() override;
    bool registerRecordingEvent(HBB_RecordingEventCallback callback, void* userData) override;
    bool deregisterRecordingEvent(HBB_RecordingEventCallback callback, void* userData) override;
    bool registerPlaySpeedChanged(HBB_PlaySpeedCallback callback, void* userData) override;
    bool deregisterPlaySpeedChanged(HBB_PlaySpeedCallback callback, void* userData) override;
    bool registerPlayPositionChanged(HBB_PlayPositionCallback callback, void* userData) override;
    bool deregisterPlayPositionChanged(HBB_PlayPositionCallback callback, void* userData) override;

private:
    struct Listener {
        void* callback;
        void* userData;
        bool operator==(const Listener& other) const {
            return callback == other.callback && userData == other.userData;
        }
    };
    typedef std::vector<Listener> Registry;

    bool add(Registry& registry, void* callback, void* userData);
    bool remove(Registry& registry, void* callback, void* userData);
    void fireTunerStatus(int tuner, HBB_DVB_TunerStatus status);
    void updateThresholdFromSettings(HBB_DVB_ParentalRatingScheme& scheme);
    // The recording family's inner steps, each with the mutex held.
    void setRecordingState(HBB_DVB_PvrStatus state);
    void pauseRecording();
    bool setSpeedLocked(int speed);
    bool stopRecordingLocked();
    void startPoll(int delayMs, bool resetCount);
    // Without the mutex: a recording event to a copy of the listeners.
    void relayRecordingEvent(HBB_DVB_PvrStatus state, int error, int recordingId);
    Registry copyOf(const Registry& registry);

    HbbDvbSolvaneBroadcastClient(const HbbDvbSolvaneBroadcastClient&) = delete;
    HbbDvbSolvaneBroadcastClient& operator=(const HbbDvbSolvaneBroadcastClient&) = delete;

    IVRAControlInterface& m_control;
    IVRAServiceList& m_services;
    AnyHbbTvUIIF& m_ui;
    std::atomic<int> m_lastStatus{6};
    std::atomic<int> m_currentChannel{-1};
    std::atomic<int> m_currentTuner{-1};
    std::atomic<int> m_currentDecoderSet{2};
    ZidadMutex m_mutex;
    Registry m_channelChange;
    Registry m_programmeChange;
    Registry m_parentalBlock;
    Registry m_recordingEvent;
    Registry m_playSpeed;
    Registry m_playPosition;
    Registry m_tunerStatus;
    HBB_DVB_ParentalRatingScheme m_schemes[kMaxSchemes];
    int m_schemeCount = 0;
    std::atomic<bool> m_audioDeselected{false};
    std::atomic<bool> m_subtitlesDeselected{false};
    std::unique_ptr<HbbControlApiAccess> m_controlAccess;
    AnyHbbDvrAccess* m_dvr = nullptr;
    std::atomic<HBB_DVB_PvrStatus> m_recordingState{HBB_DVB_PVR_NONE};
    HBB_DVB_PvrStatus m_previousRecordingState = HBB_DVB_PVR_NONE;
    int m_playbackHandle = 0;
    int m_lastPlaySpeed = -1;
    bool m_paused = false;
    TimerServicesHandle* m_pollTimer = nullptr;
    int m_pollTimerId = kPollTimerId;  // the current poll timer's id
    int m_pollCount = 0;
    bool m_registered[4] = {false, false, false, false};
};

#endif
