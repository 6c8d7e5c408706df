// IVRAControlInterface: the control API facade, the one object through which the UI application
// and every other client drive the middleware. It holds only the control task: each operation
// reports its own name to the process-wide notify hook (quolt::app_notify) and then runs the
// control task's operation of the same name, with the same arguments, on the caller's thread,
// returning its result unchanged. The publisher getters and about a hundred other operations do
// not report (silentOperations() lists them); a few answer by themselves.
//
// The facade adds no lock, no check and no message; the control task takes its own mutex where
// it needs it. Each family of control operations brings its forwards here when it is built.
#ifndef IVRA_IVRACONTROLINTERFACE_H
#define IVRA_IVRACONTROLINTERFACE_H

#include "ivra/publishers/PublishedTypes.h"
#include "utilities/UString.h"

#include <cstdint>

class AnyAudioFilePlaybackPublisher;
class AnyCAPublisher;
class AnyChannelListChangePublisher;
class AnyDlnaStack;
class AnyDvrPublisher;
class AnyGuidancePublisher;
class AnyIPSettingsPublisher;
class AnyIPTunerEventPublisher;
class AnyImageDecodedNotificationPublisher;
class AnyMHEGAvailabilityPublisher;
class AnyMHEGInterruptionStatusPublisher;
class AnyMouseEventPublisher;
class AnyNowNextUpdatePublisher;
class AnyReminderPublisher;
class AnyRemovableDeviceStatePublisher;
class AnyScanPublisher;
class AnyScheduleUpdatePublisher;
class AnyServiceChangedMessagePublisher;
class AnyServiceListChangePublisher;
class AnyServiceStatusPublisher;
class AnySocketPublisher;
class AnyTimeChangePublisher;
class AnyTransportStreamMessagePublisher;
class AnyTunerStatusPublisher;
class AnyTuningUpdatePublisher;
class AnyUpdateFinderPublisher;
class AnyUpdateMonitorPublisher;
class AnyVideoEventPublisher;
class AnyWebBrowserListener;
class ArrayOfInt;
class CECMessagePublisher;
class CommandPublisher;
class ExternalAVSourceStatePublisher;
class ExternalVideoStatusChangedPublisher;
class IVRAConditionalAccessInterface;
class IVRAControlTask;
class IVRADivxDrmInterface;
class IVRADvrInterface;
class MediaPlayerPublisher;
class NetworkChangePublisher;
class RCTSectionPublisher;
class TeletextNotificationPublisher;
class TeletextSubtitleNotificationPublisher;
class UIAppClient;

class IVRAControlInterface {
public:
    // The names of the operations that do not report to the hook.
    static const char* const* silentOperations(unsigned& count);

    explicit IVRAControlInterface(IVRAControlTask& task);
    ~IVRAControlInterface();

    // The control task itself, for clients that call operations the facade does not carry.
    IVRAControlTask& controlTask();

    // The web browser listener and the notify hook.
    AnyWebBrowserListener* attach(AnyWebBrowserListener* listener);
    AnyWebBrowserListener* detach(AnyWebBrowserListener* listener);
    // Reports to the hook installed so far, then installs function.
    void setNotifyFunction(void (*function)(const char*));
    void callNotifyFunction(char* text);

    // Publishers and collaborators handed out.
    AnyScanPublisher* getScanPublisher();
    AnyTuningUpdatePublisher* getTuningUpdatePublisher();
    AnyServiceStatusPublisher* getServiceStatusPublisher();
    AnyNowNextUpdatePublisher* getNowNextUpdatePublisher();
    AnyScheduleUpdatePublisher* getScheduleUpdatePublisher();
    AnySocketPublisher* getSocketPublisher();
    AnyMHEGAvailabilityPublisher* getMHEGAvailabilityPublisher();
    AnyMHEGInterruptionStatusPublisher* getMHEGInterruptionStatusPublisher();
    AnyUpdateFinderPublisher* getUpdateFinderPublisher();
    AnyUpdateMonitorPublisher* getUpdateMonitorPublisher();
    AnyVideoEventPublisher* getVideoEventPublisher();
    AnyServiceChangedMessagePublisher* getServiceChangedMessagePublisher();
    ExternalVideoStatusChangedPublisher* getExternalVideoStatusChangedPublisher();
    TeletextSubtitleNotificationPublisher* getTeletextSubtitleNotificationPublisher();
    TeletextNotificationPublisher* getTeletextNotificationPublisher();
    AnyAudioFilePlaybackPublisher* getAudioFilePlaybackPublisher();
    AnyImageDecodedNotificationPublisher* getImageDecodedNotificationPublisher();
    AnyRemovableDeviceStatePublisher* getRemovableDeviceStatePublisher();
    MediaPlayerPublisher* getMediaPlayerPublisher();
    AnyReminderPublisher* getReminderPublisher();
    AnyDvrPublisher* getDvrPublisher();
    AnyCAPublisher* getCAPublisher();
    ExternalAVSourceStatePublisher* getExternalAVSourceStatePublisher();
    NetworkChangePublisher* getNetworkChangePublisher();
    CommandPublisher* getCommandPublisher();
    CECMessagePublisher* getCECMessagePublisher();
    AnyIPSettingsPublisher* getIPSettingsPublisher();
    RCTSectionPublisher* getRCTSectionPublisher();
    AnyTunerStatusPublisher* getTunerStatusPublisher();
    AnyChannelListChangePublisher* getChannelListChangePublisher();
    AnyServiceListChangePublisher* getServiceListChangePublisher();
    AnyTimeChangePublisher* getTimeChangePublisher();
    AnyGuidancePublisher* getGuidancePublisher();
    AnyTransportStreamMessagePublisher* getTransportStreamMessagePublisher();
    AnyIPTunerEventPublisher* getIPTunerEventPublisher();
    AnyUpdateFinderPublisher* getWebUpdateFinderPublisher();
    AnyUpdateMonitorPublisher* getWebUpdateMonitorPublisher();
    AnyMouseEventPublisher* getMouseEventPublisher();
    bool conditionalAccess(IVRAConditionalAccessInterface*& access);
    bool isDvrEnabled();
    IVRADvrInterface* dvr();
    UIAppClient* getUIAppClient();
    UIAppClient* getResourceManagerInterface();
    unsigned getNumberOfTuners();
    AnyDlnaStack* getDlnaInterface();

    // Frequency-plan helpers over the control task's plan of the country (see the source).
    int getNumberOfTunerChannels();
    bool getFirstVhfChannel(RFChannelDetails& details);
    bool getLastVhfChannel(RFChannelDetails& details);
    bool getFirstUhfChannel(RFChannelDetails& details);
    bool getLastUhfChannel(RFChannelDetails& details);
    bool getFirstFullBandChannel(RFChannelDetails& details);
    bool getLastFullBandChannel(RFChannelDetails& details);
    bool getFirstTunerChannel(RFChannelDetails& details);
    bool getLastTunerChannel(RFChannelDetails& details);

    // Operations with their own result.
    bool setAudioDelay(unsigned int delay);
    unsigned int getAudioDelay();
    void conditionalAccessEnterActiveStandby();
    void conditionalAccessCancelActiveStandby();
    bool sendIpcMessage(UString message);
    bool storeEITCache();
    bool loadEITCache();
    IVRADivxDrmInterface* requestDivxDrmInterface();
    void releaseDivxDrmInterface(IVRADivxDrmInterface* drm);

    // Delegated to the control task.
    bool upgradeSoftware(unsigned* percentDone);
    bool getAlternativesForFrequency(ArrayOfInt& frequencies, int& count);
    bool backUpFileExists();

private:
    IVRAControlInterface(const IVRAControlInterface&) = delete;
    IVRAControlInterface& operator=(const IVRAControlInterface&) = delete;

    // The nine values of the task's plan, in the task's order.
    struct Plan {
        int firstVhf, lastVhf, vhfCount, firstUhf, lastUhf, uhfCount, firstFullBand, lastFullBand, fullBandCount;
    };
    Plan plan();
    bool bandChannel(int Plan::*count, int Plan::*channel, RFChannelDetails& details);

    IVRAControlTask& m_task;
};

#endif
