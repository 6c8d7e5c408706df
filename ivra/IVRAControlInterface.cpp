#include "ivra/IVRAControlInterface.h"

#include "ivra/IVRAControlTask.h"
#include "utilities/AppNotify.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/uicontrolinterface", false);

// Every reporting operation reports exactly its own name, first, before any effect.
#define REPORT() quolt::app_notify.callNotifyFunction(__func__)

const char* const kSilentOperations[] = {
    "getScanPublisher", "getTuningUpdatePublisher", "getServiceStatusPublisher", "getNowNextUpdatePublisher",
    "getScheduleUpdatePublisher", "getSocketPublisher", "getMHEGAvailabilityPublisher",
    "getMHEGInterruptionStatusPublisher", "getUpdateFinderPublisher", "getUpdateMonitorPublisher",
    "getVideoEventPublisher", "getServiceChangedMessagePublisher", "getExternalVideoStatusChangedPublisher",
    "getServiceInfoUpdatePublisher", "getTeletextSubtitleNotificationPublisher", "getTeletextNotificationPublisher",
    "getAudioFilePlaybackPublisher", "getImageDecodedNotificationPublisher", "getRemovableDeviceStatePublisher",
    "getMediaPlayerPublisher", "getMediaDataSource", "getMediaDataSink", "clearMediaFileDetails",
    "getLastMediaFileDetails", "getReminderPublisher", "getDvrPublisher", "getCAPublisher",
    "getExternalAVSourceStatePublisher", "getNetworkChangePublisher", "getCommandPublisher",
    "getCECMessagePublisher", "clearServiceListUpdateRequiredFlags", "getIPSettingsPublisher",
    "getInternetMonitorEventsPublisher", "getInternetMonitorInterface", "getIPSettingsChanger",
    "setHttpProxySettings", "getRCTSectionPublisher", "queryRCTLinkInfo", "queryRCTIconInfo",
    "getTunerStatusPublisher", "getChannelListChangePublisher", "getServiceListChangePublisher",
    "getTimeChangePublisher", "getGuidancePublisher", "getTrailerBookingPublisher",
    "getMediaFileInformationPublisher", "getTransportStreamMessagePublisher", "queryCurrentServiceHandle",
    "setEITThreadDelay", "queryServiceIsbProtected", "queryServiceXMLProtected", "getDCFName",
    "getCachedLocalTimeOffsetDetails", "muteHDMI", "unmuteHDMI", "setVideoScalingEnabled", "setAudioDelay",
    "getAudioDelay", "mhegHandleKeypress", "isMhegEnabledByServiceSuperVisor", "setVideoFrozenStatus",
    "getVideoFrozenStatus", "conditionalAccessEnterActiveStandby", "conditionalAccessCancelActiveStandby",
    "setRCSystemCode", "getResourceManagerInterface", "isMediaPlayerInUse", "setFileTypeHelper",
    "startMediaFileQuery", "stopMediaFileQuery", "setMaxFileCount", "setFileInformCount", "getMediaFileBuffer",
    "fileReadFromBufferCompleted", "disableInteractiveMediaOSDPlanes", "addServiceToCommonServiceList",
    "isAutoSearchTestWaitEnabled", "getIPTunerEventPublisher", "getWebUpdateFinderPublisher",
    "getWebUpdateMonitorPublisher", "clearTunerCache", "updateTunerCache", "getMouseEventPublisher",
    "sendIpcMessage", "getOSDScreenResolution", "getOSDCapability", "pairingProtocolInterface", "storeEITCache",
    "loadEITCache", "enableCurrentDateTimeAutoUpdate", "isCurrentDateTimeAutoUpdateEnabled",
    "getServiceListUpdatePublisher", "isNITServiceUpdateRequired", "getBrowserUserAgent",
    "setServiceSelectedAudioSource", "setPreferredAudioLanguage", "getNumberOfTranspondersInNIT",
    "isRetentionLimitEnable", "getRetentionLimit", "postConnectivityLog", "postChannelInfoLog", "postPortalUrlLog",
    "postExtendedTvLog", "sendReplyToKalvixer", "setURIMacrovisionUsage", "reReadHWConfiguration",
    "setParentalRating", "getParentalRating"
};

}  // namespace

const char* const* IVRAControlInterface::silentOperations(unsigned& count) {
    count = sizeof kSilentOperations / sizeof kSilentOperations[0];
    return kSilentOperations;
}

IVRAControlInterface::IVRAControlInterface(IVRAControlTask& task) : m_task(task) { REPORT(); }

IVRAControlInterface::~IVRAControlInterface() { quolt::app_notify.callNotifyFunction("~IVRAControlInterface"); }

IVRAControlTask& IVRAControlInterface::controlTask() {
    REPORT();
    return m_task;
}

AnyWebBrowserListener* IVRAControlInterface::attach(AnyWebBrowserListener* listener) {
    REPORT();
    return m_task.attach(listener);
}

AnyWebBrowserListener* IVRAControlInterface::detach(AnyWebBrowserListener* listener) {
    REPORT();
    return m_task.detach(listener);
}

void IVRAControlInterface::setNotifyFunction(void (*function)(const char*)) {
    REPORT();
    m_task.setNotifyFunction(function);
}

void IVRAControlInterface::callNotifyFunction(char* text) {
    REPORT();
    m_task.callNotifyFunction(text);
}

AnyScanPublisher* IVRAControlInterface::getScanPublisher() { return m_task.getScanPublisher(); }
AnyTuningUpdatePublisher* IVRAControlInterface::getTuningUpdatePublisher() { return m_task.getTuningUpdatePublisher(); }
AnyServiceStatusPublisher* IVRAControlInterface::getServiceStatusPublisher() { return m_task.getServiceStatusPublisher(); }
AnyNowNextUpdatePublisher* IVRAControlInterface::getNowNextUpdatePublisher() { return m_task.getNowNextUpdatePublisher(); }
AnyScheduleUpdatePublisher* IVRAControlInterface::getScheduleUpdatePublisher() { return m_task.getScheduleUpdatePublisher(); }
AnySocketPublisher* IVRAControlInterface::getSocketPublisher() { return m_task.getSocketPublisher(); }
AnyMHEGAvailabilityPublisher* IVRAControlInterface::getMHEGAvailabilityPublisher() { return m_task.getMHEGAvailabilityPublisher(); }
AnyMHEGInterruptionStatusPublisher* IVRAControlInterface::getMHEGInterruptionStatusPublisher() {
    return m_task.getMHEGInterruptionStatusPublisher();
}
AnyUpdateFinderPublisher* IVRAControlInterface::getUpdateFinderPublisher() { return m_task.getUpdateFinderPublisher(); }
AnyUpdateMonitorPublisher* IVRAControlInterface::getUpdateMonitorPublisher() { return m_task.getUpdateMonitorPublisher(); }
AnyVideoEventPublisher* IVRAControlInterface::getVideoEventPublisher() { return m_task.getVideoEventPublisher(); }
AnyServiceChangedMessagePublisher* IVRAControlInterface::getServiceChangedMessagePublisher() {
    return m_task.getServiceChangedMessagePublisher();
}
ExternalVideoStatusChangedPublisher* IVRAControlInterface::getExternalVideoStatusChangedPublisher() {
    return m_task.getExternalVideoStatusChangedPublisher();
}
TeletextSubtitleNotificationPublisher* IVRAControlInterface::getTeletextSubtitleNotificationPublisher() {
    return IVRAControlTask::getTeletextSubtitleNotificationPublisher();
}
TeletextNotificationPublisher* IVRAControlInterface::getTeletextNotificationPublisher() {
    return IVRAControlTask::getTeletextNotificationPublisher();
}
AnyAudioFilePlaybackPublisher* IVRAControlInterface::getAudioFilePlaybackPublisher() { return m_task.getAudioFilePlaybackPublisher(); }
AnyImageDecodedNotificationPublisher* IVRAControlInterface::getImageDecodedNotificationPublisher() {
    return m_task.getImageDecodedNotificationPublisher();
}
AnyRemovableDeviceStatePublisher* IVRAControlInterface::getRemovableDeviceStatePublisher() {
    return m_task.getRemovableDeviceStatePublisher();
}
MediaPlayerPublisher* IVRAControlInterface::getMediaPlayerPublisher() { return m_task.getMediaPlayerPublisher(); }
AnyReminderPublisher* IVRAControlInterface::getReminderPublisher() { return m_task.getReminderPublisher(); }
AnyDvrPublisher* IVRAControlInterface::getDvrPublisher() { return m_task.getDvrPublisher(); }
AnyCAPublisher* IVRAControlInterface::getCAPublisher() { return m_task.getCAPublisher(); }
ExternalAVSourceStatePublisher* IVRAControlInterface::getExternalAVSourceStatePublisher() {
    return m_task.getExternalAVSourceStatePublisher();
}
NetworkChangePublisher* IVRAControlInterface::getNetworkChangePublisher() { return m_task.getNetworkChangePublisher(); }
CommandPublisher* IVRAControlInterface::getCommandPublisher() { return m_task.getCommandPublisher(); }
CECMessagePublisher* IVRAControlInterface::getCECMessagePublisher() { return m_task.getCECMessagePublisher(); }
AnyIPSettingsPublisher* IVRAControlInterface::getIPSettingsPublisher() { return m_task.getIPSettingsPublisher(); }
RCTSectionPublisher* IVRAControlInterface::getRCTSectionPublisher() { return m_task.getRCTSectionPublisher(); }
AnyTunerStatusPublisher* IVRAControlInterface::getTunerStatusPublisher() { return m_task.getTunerStatusPublisher(); }
AnyChannelListChangePublisher* IVRAControlInterface::getChannelListChangePublisher() { return m_task.getChannelListChangePublisher(); }
AnyServiceListChangePublisher* IVRAControlInterface::getServiceListChangePublisher() { return m_task.getServiceListChangePublisher(); }
AnyTimeChangePublisher* IVRAControlInterface::getTimeChangePublisher() { return m_task.getTimeChangePublisher(); }
AnyGuidancePublisher* IVRAControlInterface::getGuidancePublisher() { return m_task.getGuidancePublisher(); }
AnyTransportStreamMessagePublisher* IVRAControlInterface::getTransportStreamMessagePublisher() {
    return m_task.getTransportStreamMessagePublisher();
}
AnyIPTunerEventPublisher* IVRAControlInterface::getIPTunerEventPublisher() { return m_task.getIPTunerEventPublisher(); }
AnyUpdateFinderPublisher* IVRAControlInterface::getWebUpdateFinderPublisher() { return m_task.getWebUpdateFinderPublisher(); }
AnyUpdateMonitorPublisher* IVRAControlInterface::getWebUpdateMonitorPublisher() { return m_task.getWebUpdateMonitorPublisher(); }
AnyMouseEventPublisher* IVRAControlInterface::getMouseEventPublisher() { return m_task.getMousePublisher(); }
UIAppClient* IVRAControlInterface::getResourceManagerInterface() { return m_task.getResourceManagerInterface(); }

// Collaborators handed out that report all the same.
bool IVRAControlInterface::conditionalAccess(IVRAConditionalAccessInterface*& access) {
    REPORT();
    return m_task.conditionalAccess(access);
}

bool IVRAControlInterface::isDvrEnabled() {
    REPORT();
    return m_task.isDvrEnabled();
}

IVRADvrInterface* IVRAControlInterface::dvr() {
    REPORT();
    return m_task.dvr();
}

UIAppClient* IVRAControlInterface::getUIAppClient() {
    REPORT();
    return m_task.getUIAppClient();
}

unsigned IVRAControlInterface::getNumberOfTuners() {
    REPORT();
    return m_task.getNumberOfTuners();
}

AnyDlnaStack* IVRAControlInterface::getDlnaInterface() {
    REPORT();
    return m_task.getDlnaInterface();
}

// The helpers read the task's nine plan values without testing its result: when the task knows
// no plan it gives zero counts, so every helper then answers false (and 0 channels).
IVRAControlInterface::Plan IVRAControlInterface::plan() {
    Plan p;
    m_task.getRadioFrequencyPlans(p.firstVhf, p.lastVhf, p.vhfCount, p.firstUhf, p.lastUhf, p.uhfCount, p.firstFullBand,
                                  p.lastFullBand, p.fullBandCount);
    return p;
}

// A channel of a band: false when the band is empty, else the channel's details from the task.
bool IVRAControlInterface::bandChannel(int Plan::*count, int Plan::*channel, RFChannelDetails& details) {
    Plan p = plan();
    return p.*count > 0 && m_task.getRFChannelDetails(p.*channel, details);
}

int IVRAControlInterface::getNumberOfTunerChannels() {
    REPORT();
    Plan p = plan();
    return p.vhfCount + p.uhfCount + p.fullBandCount;
}

bool IVRAControlInterface::getFirstVhfChannel(RFChannelDetails& details) {
    REPORT();
    return bandChannel(&Plan::vhfCount, &Plan::firstVhf, details);
}

bool IVRAControlInterface::getLastVhfChannel(RFChannelDetails& details) {
    REPORT();
    return bandChannel(&Plan::vhfCount, &Plan::lastVhf, details);
}

bool IVRAControlInterface::getFirstUhfChannel(RFChannelDetails& details) {
    REPORT();
    return bandChannel(&Plan::uhfCount, &Plan::firstUhf, details);
}

bool IVRAControlInterface::getLastUhfChannel(RFChannelDetails& details) {
    REPORT();
    return bandChannel(&Plan::uhfCount, &Plan::lastUhf, details);
}

bool IVRAControlInterface::getFirstFullBandChannel(RFChannelDetails& details) {
    REPORT();
    return bandChannel(&Plan::fullBandCount, &Plan::firstFullBand, details);
}

bool IVRAControlInterface::getLastFullBandChannel(RFChannelDetails& details) {
    REPORT();
    return bandChannel(&Plan::fullBandCount, &Plan::lastFullBand, details);
}

bool IVRAControlInterface::getFirstTunerChannel(RFChannelDetails& details) {
    REPORT();
    return getFirstVhfChannel(details) || getFirstUhfChannel(details);
}

bool IVRAControlInterface::getLastTunerChannel(RFChannelDetails& details) {
    REPORT();
    return getLastUhfChannel(details) || getLastVhfChannel(details);
}

bool IVRAControlInterface::setAudioDelay(unsigned int) { return false; }

unsigned int IVRAControlInterface::getAudioDelay() { return 0; }

void IVRAControlInterface::conditionalAccessEnterActiveStandby() {}

void IVRAControlInterface::conditionalAccessCancelActiveStandby() {}

bool IVRAControlInterface::sendIpcMessage(UString) { return false; }

bool IVRAControlInterface::storeEITCache() { return false; }

bool IVRAControlInterface::loadEITCache() { return false; }

IVRADivxDrmInterface* IVRAControlInterface::requestDivxDrmInterface() {
    REPORT();
    return nullptr;
}

void IVRAControlInterface::releaseDivxDrmInterface(IVRADivxDrmInterface*) { REPORT(); }

bool IVRAControlInterface::upgradeSoftware(unsigned* percentDone) {
    REPORT();
    return m_task.upgradeSoftware(percentDone);
}

bool IVRAControlInterface::getAlternativesForFrequency(ArrayOfInt& frequencies, int& count) {
    REPORT();
    return m_task.getAlternativesForFrequency(frequencies, count);
}

bool IVRAControlInterface::backUpFileExists() {
    REPORT();
    return m_task.backUpFileExists();
}
