/*
 * Forwards a television middleware's operations to one IVRAControlTask, mostly as a single call
 * whose result goes back unchanged. A reporting operation first sends its own name through
 * quolt::app_notify and then acts; the names in kSilentOperations belong to operations that skip
 * that step. The code here works with the task given to the constructor, which must outlive this
 * object, and a service list control built around this object. A few operations do work of their
 * own: the band helpers read a frequency plan, the language getters take the first entry of a
 * preference record, and some answer with a fixed value or call the porting layer.
 */
#include "ivra/IVRAControlInterface.h"

#include "ivra/ControlInterfaceServiceListControl.h"
#include "ivra/IVRAControlTask.h"
#include "porting/system/zaz_remote_control.h"
#include "slx/av/AudioPreferences.h"
#include "slx/selection/RFScanParameters.h"
#include "slx/selection/ServiceDeselectionParameters.h"
#include "utilities/AppNotify.h"
#include "utilities/DateTime.h"
#include "utilities/QuoltTracer.h"
#include "slx/guide/ServiceEventList.h"

namespace {

QuoltTracer s_tracer("slx/uicontrolinterface", false);

// Every reporting operation reports exactly its own name, first, before any effect.
#define REPORT() quolt::app_notify.callNotifyFunction(__func__)

// Names of operations that make no report. The table is kept by hand and the compiler does not tie
// it to the bodies, so adding REPORT() to a listed operation means taking its name out here. For
// example queryCurrentServiceHandle is listed and has no REPORT(), while queryServiceStatus has
// one and is not listed.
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

// The table has no closing null, so a reader must stop at count. The count is the array's size in
// bytes divided by the size of one pointer and follows the initializer by itself: three names of 8
// bytes each would give 24 / 8 = 3. Array and strings have static storage, so the caller frees
// nothing.
const char* const* IVRAControlInterface::silentOperations(unsigned& count) {
    count = sizeof kSilentOperations / sizeof kSilentOperations[0];
    return kSilentOperations;
}

// The service list control receives a reference to this object while it is still being
// constructed, and before the body sends its report. Its constructor may keep that reference but
// must not count on a finished object behind it.
IVRAControlInterface::IVRAControlInterface(IVRAControlTask& task)
    : m_task(task), m_serviceListControl(new ControlInterfaceServiceListControl(*this)) {
    REPORT();
}

// The name is written out because the language leaves the text of __func__ to the compiler; the
// literal fixes the reported text, tilde included.
IVRAControlInterface::~IVRAControlInterface() { quolt::app_notify.callNotifyFunction("~IVRAControlInterface"); }

// Calls made directly on the returned task bypass the reports of this class, so code whose actions
// must show up in the notifications has to go through the forwarding operations instead.
IVRAControlTask& IVRAControlInterface::controlTask() {
    REPORT();
    return m_task;
}

// The pointer is passed by reference so that the task can fill it in. Nothing is stored in it here
// beforehand, so a caller should initialize it and test the returned bool before using it.
bool IVRAControlInterface::reminderManager(IVRAReminderManager*& manager) {
    REPORT();
    return m_task.reminderManager(manager);
}

// This layer keeps no list of listeners. The pointer that comes back is the task's answer, not
// necessarily the listener passed in, so callers should not assume that the two are equal.
AnyWebBrowserListener* IVRAControlInterface::attach(AnyWebBrowserListener* listener) {
    REPORT();
    return m_task.attach(listener);
}

// Counterpart of attach(): the same listener pointer has to be given again, because this class
// remembers none. The listener is not deleted here.
AnyWebBrowserListener* IVRAControlInterface::detach(AnyWebBrowserListener* listener) {
    REPORT();
    return m_task.detach(listener);
}

// The report goes out before the task receives the new function, so this operation's own name
// cannot depend on the function being installed by the call.
void IVRAControlInterface::setNotifyFunction(void (*function)(const char*)) {
    REPORT();
    m_task.setNotifyFunction(function);
}

// Two things are sent in turn: first this operation's name through quolt::app_notify, then the
// caller's text through the task. Someone following the notifications should expect the name ahead
// of the text.
void IVRAControlInterface::callNotifyFunction(char* text) {
    REPORT();
    m_task.callNotifyFunction(text);
}

// This getter and the one-line getters after it, down to pairingProtocolInterface(), make no
// report and are listed in kSilentOperations. The returned pointers come from the task at each
// call and are not cached here.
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
// Has the same return type as getWebUpdateFinderPublisher() below but asks the task for a
// different publisher. The compiler cannot notice when a caller picks the wrong one of the two.
AnyUpdateFinderPublisher* IVRAControlInterface::getUpdateFinderPublisher() { return m_task.getUpdateFinderPublisher(); }
AnyUpdateMonitorPublisher* IVRAControlInterface::getUpdateMonitorPublisher() { return m_task.getUpdateMonitorPublisher(); }
AnyVideoEventPublisher* IVRAControlInterface::getVideoEventPublisher() { return m_task.getVideoEventPublisher(); }
AnyServiceChangedMessagePublisher* IVRAControlInterface::getServiceChangedMessagePublisher() {
    return m_task.getServiceChangedMessagePublisher();
}
ExternalVideoStatusChangedPublisher* IVRAControlInterface::getExternalVideoStatusChangedPublisher() {
    return m_task.getExternalVideoStatusChangedPublisher();
}
// Called on the class and not on m_task: the task's function is static, so this publisher does not
// depend on which task object this interface was built with. The next getter works the same way.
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
// The web counterpart of getUpdateFinderPublisher(). A listener attached to one of the two
// publishers has to be attached to the other as well if it is to follow both kinds of search.
AnyUpdateFinderPublisher* IVRAControlInterface::getWebUpdateFinderPublisher() { return m_task.getWebUpdateFinderPublisher(); }
AnyUpdateMonitorPublisher* IVRAControlInterface::getWebUpdateMonitorPublisher() { return m_task.getWebUpdateMonitorPublisher(); }
// The task's function has a shorter name, getMousePublisher(). The silent table holds the name
// used in this class, so a search for the task's name will not find the entry.
AnyMouseEventPublisher* IVRAControlInterface::getMouseEventPublisher() { return m_task.getMousePublisher(); }
// Returns the same type as getUIAppClient() further down, yet from a separate task call and
// without a report. The two should not be exchanged for each other on the strength of the type.
UIAppClient* IVRAControlInterface::getResourceManagerInterface() { return m_task.getResourceManagerInterface(); }
AnyTrailerBookingPublisher* IVRAControlInterface::getTrailerBookingPublisher() { return m_task.getTrailerBookingPublisher(); }
AnyMediaFileInformationPublisher* IVRAControlInterface::getMediaFileInformationPublisher() {
    return m_task.getMediaFileInformationPublisher();
}
// The record comes back by value, so a caller keeps its own object when clearMediaFileDetails() is
// called afterwards.
MediaFileDetails IVRAControlInterface::getLastMediaFileDetails() { return m_task.getLastMediaFileDetails(); }
void IVRAControlInterface::clearMediaFileDetails() { m_task.clearMediaFileDetails(); }
AnyMediaDataSource* IVRAControlInterface::getMediaDataSource() { return m_task.getMediaDataSource(); }
AnyMediaDataSink* IVRAControlInterface::getMediaDataSink() { return m_task.getMediaDataSink(); }
InternetMonitorEventsPublisher* IVRAControlInterface::getInternetMonitorEventsPublisher() {
    return m_task.getInternetMonitorEventsPublisher();
}
IVRAInternetMonitorInterface* IVRAControlInterface::getInternetMonitorInterface() { return m_task.getInternetMonitorInterface(); }
IVRAIPSettingsChangerInterface* IVRAControlInterface::getIPSettingsChanger() { return m_task.getIPSettingsChanger(); }
IVRAPairingProtocolInterface* IVRAControlInterface::pairingProtocolInterface() { return m_task.pairingProtocolInterface(); }

// From here on the getters report again; handing out a pointer does not by itself make an
// operation silent.
IVRATestMenu* IVRAControlInterface::getTestMenu() {
    REPORT();
    return m_task.getTestMenu();
}

BookingSystem* IVRAControlInterface::bookingSystem() {
    REPORT();
    return m_task.bookingSystem();
}

AnyCridLocationProvider* IVRAControlInterface::locationProvider() {
    REPORT();
    return m_task.locationProvider();
}

AnyFreeviewPlaybackFactory* IVRAControlInterface::freeviewPlaybackFactory() {
    REPORT();
    return m_task.freeviewPlaybackFactory();
}

// Collaborators handed out that report all the same.
bool IVRAControlInterface::conditionalAccess(IVRAConditionalAccessInterface*& access) {
    REPORT();
    return m_task.conditionalAccess(access);
}

// Worth asking before dvr(), since that operation does not consult this answer and returns the
// task's pointer as it comes.
bool IVRAControlInterface::isDvrEnabled() {
    REPORT();
    return m_task.isDvrEnabled();
}

// The pointer is passed back untested, so a caller has to check it for null before use.
IVRADvrInterface* IVRAControlInterface::dvr() {
    REPORT();
    return m_task.dvr();
}

// Reports its name, unlike the other publisher getters of this class, which are silent. Its name
// must therefore stay out of kSilentOperations.
AnyRemoteKeyPressPublisher* IVRAControlInterface::getRemoteKeyPressPublisher() {
    REPORT();
    return m_task.getRemoteKeyPressPublisher();
}

UIAppClient* IVRAControlInterface::getUIAppClient() {
    REPORT();
    return m_task.getUIAppClient();
}

// Tuner numbers given to other operations are not compared with this count here; an out-of-range
// number travels on to the task unchanged.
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
    // The empty braces set all nine fields to zero. If the task wrote nothing at all, the counts
    // would still read 0 and the bands would count as empty, instead of holding whatever was on
    // the stack.
    Plan p = {};
    // The order is first, last, count for VHF, then for UHF, then for the full band. All nine
    // fields are of type int, so two exchanged arguments would compile and give wrong channels
    // without a warning.
    m_task.getRadioFrequencyPlans(p.firstVhf, p.lastVhf, p.vhfCount, p.firstUhf, p.lastUhf, p.uhfCount, p.firstFullBand,
                                  p.lastFullBand, p.fullBandCount);
    return p;
}

// A channel of a band: false when the band is empty, else the channel's details from the task.
bool IVRAControlInterface::bandChannel(int Plan::*count, int Plan::*channel, RFChannelDetails& details) {
    // The two member pointers name a band's count and one of its ends, so one body serves six
    // getters. With uhfCount 49 and firstUhf 21, passing &Plan::uhfCount and &Plan::firstUhf asks
    // the task for channel 21.
    Plan p = plan();
    // The count has to be tested first. With a count of 0 the && stops there: the task is not
    // asked about a meaningless channel number and details stays as the caller left it.
    return p.*count > 0 && m_task.getRFChannelDetails(p.*channel, details);
}

// A plain sum of the three counts: 8 VHF, 49 UHF and 0 full-band channels give 57. The ranges are
// not compared, so a channel belonging to two bands would be counted twice.
int IVRAControlInterface::getNumberOfTunerChannels() {
    REPORT();
    Plan p = plan();
    return p.vhfCount + p.uhfCount + p.fullBandCount;
}

// The plan is read from the task again at each call and not kept, so there is nothing here to
// refresh when the task changes its plan. The five band getters below behave alike.
bool IVRAControlInterface::getFirstVhfChannel(RFChannelDetails& details) {
    REPORT();
    return bandChannel(&Plan::vhfCount, &Plan::firstVhf, details);
}

// For a band with a single channel the first and last numbers of the plan would be equal, and this
// getter and getFirstVhfChannel() then ask the task for the same channel.
bool IVRAControlInterface::getLastVhfChannel(RFChannelDetails& details) {
    REPORT();
    return bandChannel(&Plan::vhfCount, &Plan::lastVhf, details);
}

// A false answer has two possible causes that look alike to the caller: the band has no channels,
// or the task could not give details for the channel number in its plan.
bool IVRAControlInterface::getFirstUhfChannel(RFChannelDetails& details) {
    REPORT();
    return bandChannel(&Plan::uhfCount, &Plan::firstUhf, details);
}

bool IVRAControlInterface::getLastUhfChannel(RFChannelDetails& details) {
    REPORT();
    return bandChannel(&Plan::uhfCount, &Plan::lastUhf, details);
}

// The full band has its own pair of getters. getFirstTunerChannel() and getLastTunerChannel() do
// not look at it, although getNumberOfTunerChannels() includes its count.
bool IVRAControlInterface::getFirstFullBandChannel(RFChannelDetails& details) {
    REPORT();
    return bandChannel(&Plan::fullBandCount, &Plan::firstFullBand, details);
}

bool IVRAControlInterface::getLastFullBandChannel(RFChannelDetails& details) {
    REPORT();
    return bandChannel(&Plan::fullBandCount, &Plan::lastFullBand, details);
}

// VHF comes first because it lies below UHF in frequency. The || moves on to UHF when the VHF band
// is empty, and equally when the task has no details for its first channel.
bool IVRAControlInterface::getFirstTunerChannel(RFChannelDetails& details) {
    REPORT();
    // The public getters are called, so their names are reported too. Without VHF the sequence is
    // getFirstTunerChannel, getFirstVhfChannel, getFirstUhfChannel; with VHF the third name does
    // not appear.
    return getFirstVhfChannel(details) || getFirstUhfChannel(details);
}

// Mirror image of getFirstTunerChannel(): the search for the highest channel starts with UHF and
// falls back to VHF. Exchanging the two calls would return the top of VHF on a set that has both
// bands.
bool IVRAControlInterface::getLastTunerChannel(RFChannelDetails& details) {
    REPORT();
    return getLastUhfChannel(details) || getLastVhfChannel(details);
}

// The porting layer takes the code alone: its remote control filters by no system code.
bool IVRAControlInterface::setRCSystemCode(bool, uint8_t code) { return ZAZ_SetRCSystemCode(code) == 1; }

// Refuses whatever delay it is given, which agrees with getAudioDelay() answering 0. The S/PDIF
// output has delay operations of its own further down, and those do reach the task.
bool IVRAControlInterface::setAudioDelay(unsigned int) { return false; }

unsigned int IVRAControlInterface::getAudioDelay() { return 0; }

void IVRAControlInterface::conditionalAccessEnterActiveStandby() {}

void IVRAControlInterface::conditionalAccessCancelActiveStandby() {}

// The text is taken by value and left unread. A caller sees false for any text, so the result must
// not be read as a temporary failure that is worth a retry.
bool IVRAControlInterface::sendIpcMessage(UString) { return false; }

// Answers false just as loadEITCache() does below, so neither of the two reaches the task. Code
// using this pair must be able to go on without a stored cache.
bool IVRAControlInterface::storeEITCache() { return false; }

bool IVRAControlInterface::loadEITCache() { return false; }

// The result is null on each call, so a caller has to test it before use. The request is still
// reported.
IVRADivxDrmInterface* IVRAControlInterface::requestDivxDrmInterface() {
    REPORT();
    return nullptr;
}

// Only reports: since the request above hands out no object, there is nothing to give back, and
// the argument has no name because it is not looked at.
void IVRAControlInterface::releaseDivxDrmInterface(IVRADivxDrmInterface*) { REPORT(); }

// percentDone is handed on without being read or given a starting value. A caller that displays
// the number should initialize it itself.
bool IVRAControlInterface::upgradeSoftware(unsigned* percentDone) {
    REPORT();
    return m_task.upgradeSoftware(percentDone);
}

// The array and the count are separate outputs. Neither is cleared here first, so old entries in a
// reused array are removed only if the task does so.
bool IVRAControlInterface::getAlternativesForFrequency(ArrayOfInt& frequencies, int& count) {
    REPORT();
    return m_task.getAlternativesForFrequency(frequencies, count);
}

// Belongs with backUpFlashFiles(), recoverFlashFiles() and clearBackedUpFlashFiles() near the end.
// recoverFlashFiles() does not ask this question itself, so a caller who needs the answer has to
// ask first.
bool IVRAControlInterface::backUpFileExists() {
    REPORT();
    return m_task.backUpFileExists();
}

// ---- Service selection and decoders; MHEG control ----

bool IVRAControlInterface::selectService(const ServiceSelectionParameters& parameters, bool force, int tuner, DecoderSet decoderSet) {
    REPORT();
    return m_task.selectService(parameters, force, tuner, decoderSet);
}

// The report uses __func__, which holds the bare function name without parameters. The three
// overloads of selectService therefore produce the same notification, and a log of names cannot
// tell which one ran.
bool IVRAControlInterface::selectService(const ServiceSelectionParameters& parameters, bool force) {
    REPORT();
    return m_task.selectService(parameters, force);
}

// Selects by service handle. An integer literal as first argument fits this overload exactly, so a
// call such as selectService(5, true) does not end up building selection parameters.
bool IVRAControlInterface::selectService(int serviceHandle, bool force) {
    REPORT();
    return m_task.selectService(serviceHandle, force);
}

// Takes the handle first and the tuner second. Both are int, so a swapped pair compiles;
// prepareService(7, 0) means service 7 on tuner 0.
bool IVRAControlInterface::prepareService(int serviceHandle, int tuner) {
    REPORT();
    return m_task.prepareService(serviceHandle, tuner);
}

// Without a tuner argument the choice of tuner rests with the task. No default number is filled in
// here.
bool IVRAControlInterface::prepareService(int serviceHandle) {
    REPORT();
    return m_task.prepareService(serviceHandle);
}

// The whole array is given in one call, and there is no operation here to add a single service. To
// change one entry, pass the complete list again.
void IVRAControlInterface::setPrimerServices(const ArrayOfInt& services, int tuner) {
    REPORT();
    m_task.setPrimerServices(services, tuner);
}

// Deselection parameters without caller data, the flag hiding the video, not the VOD service.
bool IVRAControlInterface::deselectService(bool hideVideo) {
    REPORT();
    return m_task.deselectService(ServiceDeselectionParameters(nullptr, hideVideo, false, false));
}

// For callers that need more than the bool overload offers: caller data and the two flags which
// that overload fixes to false.
bool IVRAControlInterface::deselectService(const ServiceDeselectionParameters& parameters) {
    REPORT();
    return m_task.deselectService(parameters);
}

// The tuner is an extra argument next to the parameters, not a part of them. The same parameter
// object can therefore be used for several tuners in turn.
bool IVRAControlInterface::deselectService(const ServiceDeselectionParameters& parameters, int tuner) {
    REPORT();
    return m_task.deselectService(parameters, tuner);
}

// Makes no report, while queryServiceStatus() just below does. The two are close in purpose but
// differ in what a notification log shows of them.
int IVRAControlInterface::queryCurrentServiceHandle() {
    return m_task.queryCurrentServiceHandle();
}

IVRAServiceStatus IVRAControlInterface::queryServiceStatus() {
    REPORT();
    return m_task.queryServiceStatus();
}

// The number is not checked here against getNumberOfTuners(). A caller must look at the bool and
// should not take the tuner as selected without it.
bool IVRAControlInterface::selectTuner(int tuner) {
    REPORT();
    return m_task.selectTuner(tuner);
}

int IVRAControlInterface::getSelectedTuner() {
    REPORT();
    return m_task.getSelectedTuner();
}

// Leaves it to the task which tuner is meant. Code that works with several tuners should name one
// through the overload below, since the selection may have changed since it last looked.
bool IVRAControlInterface::releaseTuner() {
    REPORT();
    return m_task.releaseTuner();
}

bool IVRAControlInterface::releaseTuner(int tuner) {
    REPORT();
    return m_task.releaseTuner(tuner);
}

void IVRAControlInterface::setTunerIdleProcessingEnabled(bool enabled) {
    REPORT();
    m_task.setTunerIdleProcessingEnabled(enabled);
}

// Suspending a tuner and suspending its monitor are two separate requests. This class keeps no
// record of them, so the caller has to match each suspend with the resume of the same kind and the
// same tuner number.
bool IVRAControlInterface::suspendTuner(int tuner) {
    REPORT();
    return m_task.suspendTuner(tuner);
}

bool IVRAControlInterface::resumeTuner(int tuner) {
    REPORT();
    return m_task.resumeTuner(tuner);
}

// Concerns the monitor alone; resumeTuner() does not call resumeTunerMonitor() here. A caller that
// suspended both has to resume both.
bool IVRAControlInterface::suspendTunerMonitor(int tuner) {
    REPORT();
    return m_task.suspendTunerMonitor(tuner);
}

bool IVRAControlInterface::resumeTunerMonitor(int tuner) {
    REPORT();
    return m_task.resumeTunerMonitor(tuner);
}

// To be asked before a secondary DecoderSet value is used. The operations that take a decoder set
// pass it on without consulting this answer.
bool IVRAControlInterface::hasSecondaryDecoderSet() {
    REPORT();
    return m_task.hasSecondaryDecoderSet();
}

bool IVRAControlInterface::selectVideoDecoder(DecoderSet decoderSet) {
    REPORT();
    return m_task.selectVideoDecoder(decoderSet);
}

// Names the tuner as well as the decoder set, unlike selectVideoDecoder() above. The last flag
// reads negatively: true asks for the output to be disabled.
bool IVRAControlInterface::changeVideoDecoder(int tuner, DecoderSet decoderSet, bool disableOutput) {
    REPORT();
    return m_task.changeVideoDecoder(tuner, decoderSet, disableOutput);
}

// Showing or hiding the video and moving it to the back or front are independent task calls.
// Bringing the video to the front does not call showVideo() here.
bool IVRAControlInterface::showVideo() {
    REPORT();
    return m_task.showVideo();
}

bool IVRAControlInterface::hideVideo() {
    REPORT();
    return m_task.hideVideo();
}

bool IVRAControlInterface::videoToBack() {
    REPORT();
    return m_task.videoToBack();
}

bool IVRAControlInterface::videoToFront() {
    REPORT();
    return m_task.videoToFront();
}

// Asks the task afresh and does not remember the last showVideo() or hideVideo(), so the answer
// may differ from this class's last request.
bool IVRAControlInterface::isVideoShowing() {
    REPORT();
    return m_task.isVideoShowing();
}

// Has its own counterpart in deselectVODService(). The deselectService(bool) overload leaves the
// VOD service alone, so calling that one is not enough to end what was begun here.
bool IVRAControlInterface::selectVODService(const char* url) {
    REPORT();
    return m_task.selectVODService(url);
}

bool IVRAControlInterface::deselectVODService() {
    REPORT();
    return m_task.deselectVODService();
}

// The speed is a signed int and is neither clamped nor checked; a negative or zero value reaches
// the task as it is.
bool IVRAControlInterface::setVODTrickMode(int speed) {
    REPORT();
    return m_task.setVODTrickMode(speed);
}

bool IVRAControlInterface::getVODTrickMode(int& speed) {
    REPORT();
    return m_task.getVODTrickMode(speed);
}

// No unit is converted in the position and duration operations. Values are on the task's scale in
// both directions, and a position is not compared with getVODDuration() before it is passed on.
bool IVRAControlInterface::setVODPosition(int position) {
    REPORT();
    return m_task.setVODPosition(position);
}

bool IVRAControlInterface::getVODPosition(int& position) {
    REPORT();
    return m_task.getVODPosition(position);
}

bool IVRAControlInterface::getVODDuration(int& duration) {
    REPORT();
    return m_task.getVODDuration(duration);
}

// Two answers come back: the task's return value and the flag written through the reference. A
// caller must not take one for the other, since a true return value does not mean that available
// is true.
bool IVRAControlInterface::queryMHEGAvailability(bool& available) {
    REPORT();
    return m_task.queryMHEGAvailability(available);
}

bool IVRAControlInterface::queryMhegSubtitleMode(SolvaneMhegSubtitleMode& mode) {
    REPORT();
    return m_task.queryMhegSubtitleMode(mode);
}

bool IVRAControlInterface::queryMhegProfile(SolvaneMHEGProfile& profile) {
    REPORT();
    return m_task.queryMhegProfile(profile);
}

// Has no result, unlike selectMhegProfile() below, so a mode that was not taken up cannot be seen
// from the call. Reading the mode back with queryMhegSubtitleMode() is the way to find out.
void IVRAControlInterface::selectMhegSubtitleMode(SolvaneMhegSubtitleMode mode) {
    REPORT();
    m_task.selectMhegSubtitleMode(mode);
}

// Does not ask isMhegProfileSupported() first. A caller offering a choice of profiles should ask
// that itself and still test the result here.
bool IVRAControlInterface::selectMhegProfile(SolvaneMHEGProfile profile) {
    REPORT();
    return m_task.selectMhegProfile(profile);
}

bool IVRAControlInterface::isMhegProfileSupported(SolvaneMHEGProfile profile) {
    REPORT();
    return m_task.isMhegProfileSupported(profile);
}

bool IVRAControlInterface::mhegAllowDisplayScaling() {
    REPORT();
    return m_task.mhegAllowDisplayScaling();
}

// The plain on and off operations go to different task calls than the ServiceSuperVisor pair
// below. This class does not combine the two switches, so undoing one does not undo the other.
bool IVRAControlInterface::mhegOn() {
    REPORT();
    return m_task.mhegOn();
}

bool IVRAControlInterface::mhegOff() {
    REPORT();
    return m_task.mhegOff();
}

bool IVRAControlInterface::mhegRestart() {
    REPORT();
    return m_task.mhegRestart();
}

bool IVRAControlInterface::enableMhegKeypressHandler(bool enable) {
    REPORT();
    return m_task.enableMhegKeypressHandler(enable);
}

// The key is a non-const reference, so the task is able to replace it. A caller should keep a copy
// if it needs the original key after the call. The operation is silent and listed as such.
bool IVRAControlInterface::mhegHandleKeypress(ZAZ_keypressId& key) {
    return m_task.mhegHandleKeypress(key);
}

// The off half of the second switch; mhegOnForServiceSuperVisor() is the call that matches it.
// Using mhegOn() instead would go to another task operation.
bool IVRAControlInterface::mhegOffForServiceSuperVisor() {
    REPORT();
    return m_task.mhegOffForServiceSuperVisor();
}

bool IVRAControlInterface::mhegOnForServiceSuperVisor() {
    REPORT();
    return m_task.mhegOnForServiceSuperVisor();
}

bool IVRAControlInterface::isMhegEnabled() {
    REPORT();
    return m_task.isMhegEnabled();
}

// Tells the state of the ServiceSuperVisor switch, whereas isMhegEnabled() is a separate question
// to the task. This query makes no report, and the other one does.
bool IVRAControlInterface::isMhegEnabledByServiceSuperVisor() {
    return m_task.isMhegEnabledByServiceSuperVisor();
}

bool IVRAControlInterface::enableMhegPinProtection(bool enable) {
    REPORT();
    return m_task.enableMhegPinProtection(enable);
}

// A publisher getter like those in the block near the top, silent and listed in kSilentOperations.
ServiceInfoUpdatePublisher* IVRAControlInterface::getServiceInfoUpdatePublisher() { return m_task.getServiceInfoUpdatePublisher(); }

// ---- Service list control ----

const AnyServiceListFactory* IVRAControlInterface::uiServiceListFactory() {
    REPORT();
    return m_task.uiServiceListFactory();
}

// The pointer goes to the task and is not kept here, and uiServiceList() asks the task again at
// each call. The list is not deleted by this class.
void IVRAControlInterface::registerIVRAServiceList(AnyServiceList* list) {
    REPORT();
    m_task.registerIVRAServiceList(list);
}

AnyServiceList* IVRAControlInterface::uiServiceList() {
    REPORT();
    return m_task.uiServiceList();
}

// A notice without a list argument: it does not say what changed. Changes made directly in a list
// object are not noticed by this class, so the code making them has to call this.
void IVRAControlInterface::uiServiceListChanged() {
    REPORT();
    m_task.uiServiceListChanged();
}

// The list is a non-const reference although it is being written out, so the signature does not
// promise that the caller's object stays unchanged.
bool IVRAControlInterface::writeServiceList(AnyServiceList& list) {
    REPORT();
    return m_task.writeServiceList(list);
}

// The list is not emptied here before the task reads into it. A caller reusing an object should
// not assume that earlier entries have gone.
bool IVRAControlInterface::readServiceList(AnyServiceList& list) {
    REPORT();
    return m_task.readServiceList(list);
}

// Takes just the handle. Copies of the handle held elsewhere, for example in the array given to
// setEventServices(), are not updated here.
bool IVRAControlInterface::removeServiceFromList(int handle) {
    REPORT();
    return m_task.removeServiceFromList(handle);
}

bool IVRAControlInterface::addDownloadedServiceToList(const TransportStreamAddress& address, Service& service, const UString& name) {
    REPORT();
    return m_task.addDownloadedServiceToList(address, service, name);
}

// One of three separate notices around the arrival of services: before one is added, after it was
// added, and when the download has ended. Their order is up to the caller and is not checked here.
void IVRAControlInterface::newServiceWillBeAdded(const TransportStreamAddress& address) {
    REPORT();
    m_task.newServiceWillBeAdded(address);
}

void IVRAControlInterface::newServiceAdded(const TransportStreamAddress& address, Service& service) {
    REPORT();
    m_task.newServiceAdded(address, service);
}

// Carries no address or service, so it stands for the download as a whole and not for a single
// transport stream.
void IVRAControlInterface::newServicesDownloadCompleted() {
    REPORT();
    m_task.newServicesDownloadCompleted();
}

// Address and name are taken by value, so the caller's objects stay as they are. The ids surround
// the name, with the original network id ahead of the transport stream id; those two are both int
// and easily swapped.
int IVRAControlInterface::addServiceToCommonServiceList(TransportStreamAddress address, int serviceId, quolt::String name,
                                                        int originalNetworkId, int transportStreamId) {
    return m_task.addServiceToCommonServiceList(address, serviceId, name, originalNetworkId, transportStreamId);
}

// The channel number comes back through a pointer, not a reference, and this layer neither tests
// nor fills it.
bool IVRAControlInterface::createIPChannel(const char* line, int* number) {
    REPORT();
    return m_task.createIPChannel(line, number);
}

// Silent, like clearServiceListUpdateRequiredFlags() further down. A notification log shows
// neither the question nor the clearing.
bool IVRAControlInterface::isNITServiceUpdateRequired() { return m_task.isNITServiceUpdateRequired(); }

// Gives out the object built in the constructor, without asking the task and without a report. It
// is the same object that numberingControl() returns.
AnyServiceListControl& IVRAControlInterface::serviceListControl() { return *m_serviceListControl; }

// The same object as above, seen through the numbering interface and const. State kept in it is
// therefore shared between users of the two views.
const AnyServiceNumberingControl& IVRAControlInterface::numberingControl() { return *m_serviceListControl; }

// ---- Service queries the numbering and the lists use ----

bool IVRAControlInterface::queryServiceTransportStreamAddress(int handle, TransportStreamAddress& address) {
    REPORT();
    return m_task.queryServiceTransportStreamAddress(handle, address);
}

// The task's operation is querySignalInfo(); a search for the name used here will not lead to it.
// The reported name is still queryCachedSignalInfo.
bool IVRAControlInterface::queryCachedSignalInfo(const TransportStreamAddress& address, ZAZ_SignalParams& signal) {
    REPORT();
    // The task fills in tuning parameters along with the signal. This signature has no place for
    // them, so they go into a local record, zeroed by the braces, that is dropped on return.
    ZAZ_TuneToParams tuning{};
    return m_task.querySignalInfo(address, signal, tuning);
}

// ---- Scan control ----

CountryCode IVRAControlInterface::getCountry() {
    REPORT();
    return m_task.getCountry();
}

// Does not start a scan or touch the service list here. What follows from a new country is left to
// the task and the caller.
void IVRAControlInterface::setCountry(CountryCode country) {
    REPORT();
    m_task.setCountry(country);
}

// The range is not put in order or checked: a call with 69 as first and 21 as last channel reaches
// the task just so. The three scan overloads share one reported name.
bool IVRAControlInterface::startRFChannelScan(int firstChannel, int lastChannel, bool fullScan, NetworkType networkType) {
    REPORT();
    return m_task.startRFChannelScan(firstChannel, lastChannel, fullScan, networkType);
}

// Takes a list of channels where the overload above takes a range, so gaps are possible. An empty
// array is not caught here and goes on to the task.
bool IVRAControlInterface::startRFChannelScan(const ArrayOfRFChannelDetails& channels, bool networkScan) {
    REPORT();
    return m_task.startRFChannelScan(channels, networkScan);
}

// Takes a parameter object, so further settings can be added to it without another overload. Its
// contents are not examined before the call.
bool IVRAControlInterface::startRFChannelScan(const RFScanParameters& parameters) {
    REPORT();
    return m_task.startRFChannelScan(parameters);
}

// The LNB array is a non-const reference, so the task is able to change the caller's array. Pass a
// copy if the original is still needed as it was.
bool IVRAControlInterface::setSatelliteFastScanAcquisitionMode(bool on, ArrayOfLNBInfoWithOrbitalPosition& lnbs, int lnbId,
                                                               PreferredNetwork network) {
    REPORT();
    return m_task.setSatelliteFastScanAcquisitionMode(on, lnbs, lnbId, network);
}

// The flag lets a caller stop a scan with or without the finish being reported. It concerns the
// scan's own end report; the name of this operation is sent either way.
bool IVRAControlInterface::stopRFChannelScan(bool reportFinished) {
    REPORT();
    return m_task.stopRFChannelScan(reportFinished);
}

// Three bool arguments in a row: calls should be checked against this order, since the compiler
// accepts any arrangement.
void IVRAControlInterface::setTuning(bool option1, bool option2, bool fullBand) {
    REPORT();
    m_task.setTuning(option1, option2, fullBand);
}

// Only passes the request on. isFullBandSupported() below is not consulted, so a caller has to ask
// that first if it matters.
void IVRAControlInterface::setFullBandSearchRequest(bool requested) {
    REPORT();
    m_task.setFullBandSearchRequest(requested);
}

bool IVRAControlInterface::isFullBandSupported() {
    REPORT();
    return m_task.isFullBandSupported();
}

void IVRAControlInterface::setCurrentNetwork(NetworkType type) {
    REPORT();
    m_task.setCurrentNetwork(type);
}

// Silent and listed in kSilentOperations, in contrast to the neighbouring scan operations, which
// report.
bool IVRAControlInterface::isAutoSearchTestWaitEnabled() {
    return m_task.isAutoSearchTestWaitEnabled();
}

bool IVRAControlInterface::queryNetworkScanAvailability() {
    REPORT();
    return m_task.queryNetworkScanAvailability();
}

// The count is unsigned, so a loop that runs down from it must not wait for a value below zero.
unsigned IVRAControlInterface::getNumberOfTranspondersInNIT() {
    return m_task.getNumberOfTranspondersInNIT();
}

// Start and stop are not counted here. Two starts followed by one stop reach the task as exactly
// these three calls.
void IVRAControlInterface::startBackgroundServiceListUpdates() {
    REPORT();
    m_task.startBackgroundServiceListUpdates();
}

void IVRAControlInterface::stopBackgroundServiceListUpdates() {
    REPORT();
    m_task.stopBackgroundServiceListUpdates();
}

AnyServiceListUpdatePublisher* IVRAControlInterface::getServiceListUpdatePublisher() {
    return m_task.getServiceListUpdatePublisher();
}

// Uses the same task operation as bandChannel() and getCachedChannelDetails(), so a change of its
// behaviour in the task shows up in the band getters as well.
bool IVRAControlInterface::getRFChannelDetails(int channel, RFChannelDetails& details) {
    REPORT();
    return m_task.getRFChannelDetails(channel, details);
}

// This conversion and the next are inverse in direction and are separate task calls. In both, the
// source comes first and the object to be filled comes second.
bool IVRAControlInterface::setAddressFromRFChannelDetails(const RFChannelDetails& details, TransportStreamAddress& address) {
    REPORT();
    return m_task.setAddressFromRFChannelDetails(details, address);
}

bool IVRAControlInterface::setRFChannelDetailsFromAddress(const TransportStreamAddress& address, RFChannelDetails& details) {
    REPORT();
    return m_task.setRFChannelDetailsFromAddress(address, details);
}

// The transport stream id comes first here, as the name says. getServiceHandleFromDvbService()
// takes the original network id first, so arguments must not be copied between the two calls
// without a look at the order.
bool IVRAControlInterface::getRFChannelDetailsUsingTsidAndOnid(int tsid, int onid, RFChannelDetails& details) {
    REPORT();
    return m_task.getRFChannelDetailsUsingTsidAndOnid(tsid, onid, details);
}

// Needs the service id in addition to the channel, because one transport stream can carry several
// services. The handle is an output and has no meaning when the call fails.
bool IVRAControlInterface::queryServiceHandleUsingRfChannelDetails(const RFChannelDetails& details, int serviceId, int& handle) {
    REPORT();
    return m_task.queryServiceHandleUsingRfChannelDetails(details, serviceId, handle);
}

// Not the same as getFirstTunerChannel(): the task answers directly, and neither the plan nor the
// VHF-before-UHF order of this class is involved.
bool IVRAControlInterface::getFirstTunerFrequency(RFChannelDetails& details) {
    REPORT();
    return m_task.getFirstTunerFrequency(details);
}

bool IVRAControlInterface::getLastTunerFrequency(RFChannelDetails& details) {
    REPORT();
    return m_task.getLastTunerFrequency(details);
}

// Gives the index at which to begin with getFrequencySearchRFChannelDetails(). It need not be 0,
// so a loop should start from this value and not from a constant.
int IVRAControlInterface::getFrequencySearchStartIndex() {
    REPORT();
    return m_task.getFrequencySearchStartIndex();
}

// The index is not checked here. A caller stepping through the indexes has to watch the bool and
// must not use details after false.
bool IVRAControlInterface::getFrequencySearchRFChannelDetails(int index, RFChannelDetails& details) {
    REPORT();
    return m_task.getFrequencySearchRFChannelDetails(index, details);
}

// The reverse lookup, from frequency to index. The output index sits between the two inputs, so
// the order differs from the call above.
bool IVRAControlInterface::getFrequencySearchChannelIndex(int frequency, int& index, NetworkType type) {
    REPORT();
    return m_task.getFrequencySearchChannelIndex(frequency, index, type);
}

// bypassCache is what sets this overload apart from the one below, which leaves that decision to
// the task. Both report the same name.
bool IVRAControlInterface::setCurrentTunerChannel(const RFChannelDetails& details, bool bypassCache) {
    REPORT();
    return m_task.setCurrentTunerChannel(details, bypassCache);
}

bool IVRAControlInterface::setCurrentTunerChannel(const RFChannelDetails& details) {
    REPORT();
    return m_task.setCurrentTunerChannel(details);
}

bool IVRAControlInterface::getCurrentTunerChannel(RFChannelDetails& details) {
    REPORT();
    return m_task.getCurrentTunerChannel(details);
}

// Answers with the address form of the current stream, while getCurrentTunerChannel() gives
// channel details. Two calls in a row may straddle a tuning change, since nothing is locked across
// them here.
bool IVRAControlInterface::getCurrentTransportStreamAddress(TransportStreamAddress& address) {
    REPORT();
    return m_task.getCurrentTransportStreamAddress(address);
}

// The output comes first and the tuner number second, as in getTunerLockInfo() below. The tuner is
// named explicitly, so the call does not follow getSelectedTuner().
bool IVRAControlInterface::getSignalParameters(ZAZ_SignalParams& signal, int tuner) {
    REPORT();
    return m_task.getSignalParameters(signal, tuner);
}

bool IVRAControlInterface::getTunerLockInfo(ZAZ_TuneToParams& tuning, int tuner) {
    REPORT();
    return m_task.getTunerLockInfo(tuning, tuner);
}

// Tells the task about a state; it does not start the scanning of frequencies here. The caller has
// to call it again with false when the scanning has ended.
bool IVRAControlInterface::setAlternativeFrequencyScaningStarted(bool started) {
    REPORT();
    return m_task.setAlternativeFrequencyScaningStarted(started);
}

// The value read back by getModulatorChannelNumber() comes from the task and not from a copy made
// here, so a refused number does not linger in this class.
bool IVRAControlInterface::setModulatorChannelNumber(int channel) {
    REPORT();
    return m_task.setModulatorChannelNumber(channel);
}

int IVRAControlInterface::getModulatorChannelNumber() {
    REPORT();
    return m_task.getModulatorChannelNumber();
}

bool IVRAControlInterface::deleteAlternativeFrequencyList() {
    REPORT();
    return m_task.deleteAlternativeFrequencyList();
}

// Limited to the given network type. A caller wanting a fresh start for several types has to call
// it once for each of them.
bool IVRAControlInterface::clearNitVersionList(NetworkType type) {
    REPORT();
    return m_task.clearNitVersionList(type);
}

bool IVRAControlInterface::setParsingServiceDetailsEnabled(bool enabled) {
    REPORT();
    return m_task.setParsingServiceDetailsEnabled(enabled);
}

// Has no result and makes no report; isNITServiceUpdateRequired() can be asked before clearing, as
// the state cannot be seen from this call.
void IVRAControlInterface::clearServiceListUpdateRequiredFlags() {
    m_task.clearServiceListUpdateRequiredFlags();
}

int IVRAControlInterface::getSizeOfChannelListFromServiceList() {
    REPORT();
    return m_task.getSizeOfChannelListFromServiceList();
}

// Clearing and updating are separate steps. This call does not refill the cache here;
// updateTunerCache() has to be called for that.
void IVRAControlInterface::clearTunerCache() {
    m_task.clearTunerCache();
}

void IVRAControlInterface::updateTunerCache() {
    m_task.updateTunerCache();
}

VhfUhfRange IVRAControlInterface::getVhfUhfRange() {
    REPORT();
    return m_task.getVhfUhfRange();
}

bool IVRAControlInterface::setTunerAntennaVoltage(ZAZ_Voltage voltage) {
    REPORT();
    return m_task.setTunerAntennaVoltage(voltage);
}

// The error value is the answer, the bool is the outcome of the asking. A value left over in error
// from an earlier call must not be read after false.
bool IVRAControlInterface::getTunerErrorStatus(ZAZ_TunerError& error, int tuner) {
    REPORT();
    return m_task.getTunerErrorStatus(error, tuner);
}

// No cache is consulted in this class: it is the same task call as in getRFChannelDetails(), with
// a different reported name.
bool IVRAControlInterface::getCachedChannelDetails(int channel, RFChannelDetails& details) {
    REPORT();
    return m_task.getRFChannelDetails(channel, details);
}

// The transport stream id comes ahead of the original network id. All three arguments are
// unsigned, so a mistake in the order goes unnoticed by the compiler.
bool IVRAControlInterface::setSDTVersion(unsigned transportStreamId, unsigned originalNetworkId, unsigned version) {
    REPORT();
    return m_task.setSDTVersion(transportStreamId, originalNetworkId, version);
}

void IVRAControlInterface::sdtRefresh() {
    REPORT();
    m_task.sdtRefresh();
}

// The position comes as a number plus a direction flag, not as a signed value. Both outputs are
// needed: 19 with east true and 19 with east false are two different places in the sky.
bool IVRAControlInterface::getCurrentSatellitePosition(int& position, bool& east) {
    REPORT();
    return m_task.getCurrentSatellitePosition(position, east);
}

bool IVRAControlInterface::getCurrentNetworkName(UString& name) {
    REPORT();
    return m_task.getCurrentNetworkName(name);
}

// Sets one LNB at a time, by number. Removal works for all of them together through
// clearLNBConfigurations(); there is no call here to clear a single one.
void IVRAControlInterface::setLNBConfiguration(int lnb, const LNBConfiguration& configuration) {
    REPORT();
    m_task.setLNBConfiguration(lnb, configuration);
}

void IVRAControlInterface::clearLNBConfigurations() {
    REPORT();
    m_task.clearLNBConfigurations();
}

// Start and stop both name the network type, so a stop has to give the type that was used for the
// start. No record of a running scan is kept here.
bool IVRAControlInterface::startNetworkServiceScan(NetworkType type) {
    REPORT();
    return m_task.startNetworkServiceScan(type);
}

bool IVRAControlInterface::stopNetworkServiceScan(NetworkType type) {
    REPORT();
    return m_task.stopNetworkServiceScan(type);
}

bool IVRAControlInterface::forceUpdateByFakeVersion() {
    REPORT();
    return m_task.forceUpdateByFakeVersion();
}

// ---- Audio, subtitles and teletext ----

bool IVRAControlInterface::selectAudioPid(int pid, AudioStreamType type) {
    REPORT();
    return m_task.selectAudioPid(pid, type);
}

// Takes no pid, so what is deselected is whatever the task has selected at that moment. It pairs
// with selectAudioPid().
bool IVRAControlInterface::deselectAudioPid() {
    REPORT();
    return m_task.deselectAudioPid();
}

bool IVRAControlInterface::freezeAudio(ZAZ_FreezeMode mode) {
    REPORT();
    return m_task.freezeAudio(mode);
}

// Separate calls choose the device source for audio, video and subtitles. To move a whole
// programme to another source a caller has to use each one it needs; none of them calls the others
// here.
bool IVRAControlInterface::selectAudioDeviceSource(ZAZ_DeviceSource source) {
    REPORT();
    return m_task.selectAudioDeviceSource(source);
}

// Has no result, so an empty list and a failed request look alike to the caller. The array is not
// cleared here beforehand.
void IVRAControlInterface::getAvailableAudioSources(ArrayOfAudioSource& sources) {
    REPORT();
    m_task.getAvailableAudioSources(sources);
}

bool IVRAControlInterface::selectAudioSource(const Audio::Source& source) {
    REPORT();
    return m_task.selectAudioSource(source);
}

void IVRAControlInterface::setAudioPreference(const Audio::Preferences& preferences) {
    REPORT();
    m_task.setAudioPreference(preferences);
}

// Fills the complete record. To change one field, read the record with this call, alter it and
// give it back to setAudioPreference(), so that the other fields keep their values.
void IVRAControlInterface::getAudioPreference(Audio::Preferences& preferences) {
    REPORT();
    m_task.getAudioPreference(preferences);
}

// Reads the complete preference record from the task but returns just its first language. Later
// entries are lost in this form; getAudioPreference() is the way to see them.
LanguageCode IVRAControlInterface::getAudioLanguagePreference() {
    REPORT();
    Audio::Preferences preferences;
    m_task.getAudioPreference(preferences);
    // The record was default-constructed, so if the task leaves it untouched this is the default
    // first language and not an error sign.
    return preferences.languageCodes[0].code;
}

// Sets the language by a task operation of its own, without going through setAudioPreference(). It
// is silent, while that call reports.
void IVRAControlInterface::setPreferredAudioLanguage(const LanguageCode& language) {
    m_task.setPreferredAudioLanguage(language);
}

// Names the service by handle, so it can concern a service other than the current one.
// selectAudioSource() has no handle and leaves the service to the task.
bool IVRAControlInterface::setServiceSelectedAudioSource(int serviceHandle, const Audio::Source& source) {
    return m_task.setServiceSelectedAudioSource(serviceHandle, source);
}

// Fills the same record type as getAudioChannelInfo() below but by a different task call. The type
// does not show which of the two a record came from, so callers should keep them apart by name.
bool IVRAControlInterface::getSelectedAudioChannelInfo(AudioChannelInfo& info) {
    REPORT();
    return m_task.getSelectedAudioChannelInfo(info);
}

bool IVRAControlInterface::getAudioChannelInfo(AudioChannelInfo& info) {
    REPORT();
    return m_task.getAudioChannelInfo(info);
}

bool IVRAControlInterface::getAudioStreamType(AudioStreamType& type) {
    REPORT();
    return m_task.getAudioStreamType(type);
}

// The mode may be refused, so the bool has to be tested; getAudioChannelMode() reads back what the
// task holds.
bool IVRAControlInterface::setAudioChannelMode(AudioChannelMode mode) {
    REPORT();
    return m_task.setAudioChannelMode(mode);
}

bool IVRAControlInterface::getAudioChannelMode(AudioChannelMode& mode) {
    REPORT();
    return m_task.getAudioChannelMode(mode);
}

// Each of the availability queries from here to queryTeletextAvailability() asks about one format
// or component. They do not imply one another here: an answer for AC-3 says nothing about E-AC-3.
bool IVRAControlInterface::queryAC3Availability(bool& available) {
    REPORT();
    return m_task.queryAC3Availability(available);
}

bool IVRAControlInterface::queryEAC3Availability(bool& available) {
    REPORT();
    return m_task.queryEAC3Availability(available);
}

bool IVRAControlInterface::queryAACAvailability(bool& available) {
    REPORT();
    return m_task.queryAACAvailability(available);
}

// Level 2 of HE-AAC has its own query below, so this answer alone does not settle whether that
// level is available.
bool IVRAControlInterface::queryHEAACAvailability(bool& available) {
    REPORT();
    return m_task.queryHEAACAvailability(available);
}

bool IVRAControlInterface::queryHEAACLevel2Availability(bool& available) {
    REPORT();
    return m_task.queryHEAACLevel2Availability(available);
}

bool IVRAControlInterface::queryADAvailability(bool& available) {
    REPORT();
    return m_task.queryADAvailability(available);
}

bool IVRAControlInterface::querySubtitleAvailability(bool& available) {
    REPORT();
    return m_task.querySubtitleAvailability(available);
}

bool IVRAControlInterface::queryTeletextAvailability(bool& available) {
    REPORT();
    return m_task.queryTeletextAvailability(available);
}

// Again two answers: the flag tells whether the audio is dual mono, the bool whether the task's
// call succeeded. A false result must not be shown to the user as "not dual mono".
bool IVRAControlInterface::isAC3DualMono(bool& dualMono) {
    REPORT();
    return m_task.isAC3DualMono(dualMono);
}

void IVRAControlInterface::setPreferredADLanguage(const LanguageCode& language) {
    REPORT();
    m_task.setPreferredADLanguage(language);
}

// Audio description has its own source list, filled by getAvailableADSources(). A source taken
// from getAvailableAudioSources() has the same type and would compile just as well.
bool IVRAControlInterface::selectADSource(const Audio::Source& source) {
    REPORT();
    return m_task.selectADSource(source);
}

void IVRAControlInterface::getAvailableADSources(ArrayOfAudioSource& sources) {
    REPORT();
    m_task.getAvailableADSources(sources);
}

// Choosing a source or a language for audio description does not start it in this class; this
// separate call does that, and stopAudioDescription() ends it.
bool IVRAControlInterface::startAudioDescription() {
    REPORT();
    return m_task.startAudioDescription();
}

bool IVRAControlInterface::stopAudioDescription() {
    REPORT();
    return m_task.stopAudioDescription();
}

// The offset is signed, since it is relative to something else, whereas setVolume() takes an
// unsigned absolute value. It is not limited here.
void IVRAControlInterface::setADRelativeVolume(int offset) {
    REPORT();
    m_task.setADRelativeVolume(offset);
}

// No upper limit is applied here. As the parameter is unsigned, a negative int is converted: -1
// becomes 4294967295 with a 32-bit unsigned, so callers computing a lower volume must stop at 0
// themselves.
bool IVRAControlInterface::setVolume(unsigned volume) {
    REPORT();
    return m_task.setVolume(volume);
}

unsigned IVRAControlInterface::getVolume() {
    REPORT();
    return m_task.getVolume();
}

bool IVRAControlInterface::isMuted() {
    REPORT();
    return m_task.isMuted();
}

// Muting is a state apart from the volume. Neither this call nor muteOff() reads or sets the
// volume in this class, so there is no value to save before and restore after.
bool IVRAControlInterface::muteOn() {
    REPORT();
    return m_task.muteOn();
}

bool IVRAControlInterface::muteOff() {
    REPORT();
    return m_task.muteOff();
}

// Switching subtitles on does not choose a source here. The source comes from
// selectSubtitleSource() or from the task's handling of the preferences.
bool IVRAControlInterface::subtitlesOn() {
    REPORT();
    return m_task.subtitlesOn();
}

bool IVRAControlInterface::subtitlesOff() {
    REPORT();
    return m_task.subtitlesOff();
}

bool IVRAControlInterface::getAvailableSubtitleSources(ArrayOfSubtitleSource& sources) {
    REPORT();
    return m_task.getAvailableSubtitleSources(sources);
}

bool IVRAControlInterface::selectSubtitleSource(const SubtitleSource& source) {
    REPORT();
    return m_task.selectSubtitleSource(source);
}

// Replaces the record as a whole. setSubtitleLanguagePreference() and
// setSubtitleContentPreference() below exist for changing a single aspect without first reading
// the rest.
void IVRAControlInterface::setSubtitlePreference(const SubtitlePreference& preference) {
    REPORT();
    m_task.setSubtitlePreference(preference);
}

void IVRAControlInterface::getSubtitlePreference(SubtitlePreference& preference) {
    REPORT();
    m_task.getSubtitlePreference(preference);
}

void IVRAControlInterface::setSubtitleLanguagePreference(const LanguageCode& language) {
    REPORT();
    m_task.setSubtitleLanguagePreference(language);
}

void IVRAControlInterface::setSubtitleContentPreference(SubtitlingTypeContent content) {
    REPORT();
    m_task.setSubtitleContentPreference(content);
}

// Works like getAudioLanguagePreference(): the whole record is fetched and only its first language
// is returned. The task is called directly, so getSubtitlePreference() does not appear as a second
// report.
LanguageCode IVRAControlInterface::getSubtitleLanguagePreference() {
    REPORT();
    SubtitlePreference preference;
    m_task.getSubtitlePreference(preference);
    return preference.languages[0].language;
}

// Selects by raw pid, without the language and type details that a SubtitleSource can bring along.
// deselectSubtitlePid() is its counterpart.
bool IVRAControlInterface::selectSubtitlePid(int pid) {
    REPORT();
    return m_task.selectSubtitlePid(pid);
}

bool IVRAControlInterface::deselectSubtitlePid() {
    REPORT();
    return m_task.deselectSubtitlePid();
}

bool IVRAControlInterface::selectSubtitleDeviceSource(ZAZ_DeviceSource source) {
    REPORT();
    return m_task.selectSubtitleDeviceSource(source);
}

// The handler is passed on and not owned here. It has to stay alive until
// deRegisterSubtitleOSDHandler() was called, since the task may use it in between.
bool IVRAControlInterface::registerSubtitleOSDHandler(IVRAOSDHandler* handler) {
    REPORT();
    return m_task.registerSubtitleOSDHandler(handler);
}

// Takes no handler, so it ends whichever registration the task holds. Two users registering in
// turn could therefore remove each other's handler.
bool IVRAControlInterface::deRegisterSubtitleOSDHandler() {
    REPORT();
    return m_task.deRegisterSubtitleOSDHandler();
}

// On and off give no result. isTeletextEnabled() is the way to learn whether the request had an
// effect.
void IVRAControlInterface::teletextOn() {
    REPORT();
    m_task.teletextOn();
}

void IVRAControlInterface::teletextOff() {
    REPORT();
    m_task.teletextOff();
}

bool IVRAControlInterface::isTeletextEnabled() {
    REPORT();
    return m_task.isTeletextEnabled();
}

// Hands over the caller's complete record. The language setter below uses the same task operation,
// so whichever of the two is called last determines what the task was given.
bool IVRAControlInterface::setTeletextPreference(const TeletextPreference& preference) {
    REPORT();
    return m_task.setTeletextPreference(preference);
}

bool IVRAControlInterface::getTeletextPreference(TeletextPreference& preference) {
    REPORT();
    return m_task.getTeletextPreference(preference);
}

// Builds a fresh record and does not read the one in force. Settings made earlier through
// setTeletextPreference() are therefore not carried over; to keep them, read, change and set the
// whole record.
bool IVRAControlInterface::setTeletextLanguagePreference(const LanguageCode& language) {
    REPORT();
    TeletextPreference preference;
    // The caller's language takes the first slot, the one that getTeletextLanguagePreference()
    // reads back.
    preference.languages[0] = {language, 8};
    // "und" is the ISO 639-2 code for an undetermined language. It fills the second slot, so this
    // slot names no particular language as the alternative.
    preference.languages[1] = {LanguageCode("und"), 2};
    preference.mainLanguage = 4;
    preference.initialPage = 16;
    preference.firstStream = 1;
    // Calls the task directly and not this class's setTeletextPreference(), so the caller sees one
    // report and not two.
    return m_task.setTeletextPreference(preference);
}

// Returns the first language slot and drops the second slot and the other settings of the record.
LanguageCode IVRAControlInterface::getTeletextLanguagePreference() {
    REPORT();
    TeletextPreference preference;
    // The bool of this call is not looked at. When the task fails, the default-constructed record
    // supplies the answer, so the caller cannot tell a failure from a default language.
    m_task.getTeletextPreference(preference);
    return preference.languages[0].language;
}

// The language group is set apart from the language itself. setTeletextLanguagePreference() does
// not touch it in this class, so a change of language may call for both.
bool IVRAControlInterface::setTeletextLanguageGroupPreference(TeletextLanguageGroup group) {
    REPORT();
    return m_task.setTeletextLanguageGroupPreference(group);
}

TeletextLanguageGroup IVRAControlInterface::getTeletextLanguageGroupPreference() {
    REPORT();
    return m_task.getTeletextLanguageGroupPreference();
}

void IVRAControlInterface::getAvailableTeletextSources(ArrayOfTeletextSource& sources) {
    REPORT();
    m_task.getAvailableTeletextSources(sources);
}

bool IVRAControlInterface::selectTeletextSource(const TeletextSource& source) {
    REPORT();
    return m_task.selectTeletextSource(source);
}

// The pointer is passed on without copying the font, so the object should stay alive for as long
// as the task may draw with it.
bool IVRAControlInterface::setTeletextFont(hal::AnyBitmapFont* font) {
    REPORT();
    return m_task.setTeletextFont(font);
}

// ---- Video, outputs and output protection ----

bool IVRAControlInterface::selectVideoPid(int pid, ZAZ_VideoStreamType type) {
    REPORT();
    return m_task.selectVideoPid(pid, type);
}

bool IVRAControlInterface::deselectVideoPid() {
    REPORT();
    return m_task.deselectVideoPid();
}

// There are two routes for the PCR pid: this one with clearPcrPid(), and setPCR() with clearPCR()
// below. They end in different task calls, so a pid set by one should be cleared by its own
// partner.
bool IVRAControlInterface::selectPcrPid(int pid) {
    REPORT();
    return m_task.selectPcrPid(pid);
}

bool IVRAControlInterface::clearPcrPid() {
    REPORT();
    return m_task.clearPcrPid();
}

// Takes the pid as unsigned, unlike selectPcrPid(). A negative "no pid" value would turn into a
// large number here; use clearPCR() for that purpose.
bool IVRAControlInterface::setPCR(unsigned pid) {
    REPORT();
    return m_task.setPCR(pid);
}

bool IVRAControlInterface::clearPCR() {
    REPORT();
    return m_task.clearPCR();
}

// The clock is returned in two parts, low before high. A caller putting them together has to keep
// this order, since the two references have the same type.
bool IVRAControlInterface::getDecoderClock(DecoderSet decoderSet, unsigned& low, unsigned& high) {
    REPORT();
    return m_task.getDecoderClock(decoderSet, low, high);
}

bool IVRAControlInterface::selectVideoDeviceSource(ZAZ_DeviceSource source) {
    REPORT();
    return m_task.selectVideoDeviceSource(source);
}

// Fills a std::vector owned by the caller. It is not emptied here first, and with no result there
// is no separate sign of failure.
void IVRAControlInterface::getAvailableVideoSources(std::vector<VideoSource>& sources) {
    REPORT();
    m_task.getAvailableVideoSources(sources);
}

void IVRAControlInterface::selectVideoSource(const VideoSource& source) {
    REPORT();
    m_task.selectVideoSource(source);
}

// Hands out an interface that has to be given back through releaseVideo(). This class does not
// count or remember requests, and it passes a null on as it is.
AnyVideoInterface* IVRAControlInterface::requestVideo() {
    REPORT();
    return m_task.requestVideo();
}

// Expects the pointer obtained from requestVideo(). After this call the caller must not use it
// again, as the task is then free to dispose of it.
void IVRAControlInterface::releaseVideo(AnyVideoInterface* video) {
    REPORT();
    m_task.releaseVideo(video);
}

bool IVRAControlInterface::setNativeResolution(unsigned width, unsigned height) {
    REPORT();
    return m_task.setNativeResolution(width, height);
}

// Input and output rectangles have the same type, so exchanged arguments compile. Input comes
// first in both this call and getVideoPosition().
bool IVRAControlInterface::setVideoPosition(const IVRARect& input, const IVRARect& output) {
    REPORT();
    return m_task.setVideoPosition(input, output);
}

bool IVRAControlInterface::getVideoPosition(IVRARect& input, IVRARect& output) {
    REPORT();
    return m_task.getVideoPosition(input, output);
}

// Width and height come from two calls. If the stream changes in between, the pair may mix old and
// new values, as nothing here holds the two together.
unsigned IVRAControlInterface::getVideoDecodeWidth() {
    REPORT();
    return m_task.getVideoDecodeWidth();
}

unsigned IVRAControlInterface::getVideoDecodeHeight() {
    REPORT();
    return m_task.getVideoDecodeHeight();
}

// Asks about a given decoder set, while isVideoShowing() takes none. Decoding and being visible
// are separate questions here.
bool IVRAControlInterface::isVideoDecodingPresent(DecoderSet decoderSet) {
    REPORT();
    return m_task.isVideoDecodingPresent(decoderSet);
}

bool IVRAControlInterface::isVideoProgressive() {
    REPORT();
    return m_task.isVideoProgressive();
}

// One operation for both directions: true freezes, false releases. It does not call
// setVideoFrozenStatus(), so the status kept by the task's other pair is not set from here.
bool IVRAControlInterface::videoFreeze(bool freeze) {
    REPORT();
    return m_task.videoFreeze(freeze);
}

// Sets a status and does not call videoFreeze() in this class. Setter and getter are both silent,
// so a log shows the freezing but not this bookkeeping.
void IVRAControlInterface::setVideoFrozenStatus(bool frozen) {
    m_task.setVideoFrozenStatus(frozen);
}

bool IVRAControlInterface::getVideoFrozenStatus() {
    return m_task.getVideoFrozenStatus();
}

// The task's operation is called videoEncodingMode(), without "set"; the reported name keeps the
// prefix.
bool IVRAControlInterface::setVideoEncodingMode(ZAZ_VideoEncodingMode mode) {
    REPORT();
    return m_task.videoEncodingMode(mode);
}

// Takes a pointer, where getVideoEncodingMode() below takes a reference. It is passed on untested.
bool IVRAControlInterface::getVideoEncodingCapability(unsigned* capability) {
    REPORT();
    return m_task.getVideoEncodingCapability(capability);
}

bool IVRAControlInterface::getVideoEncodingMode(ZAZ_VideoEncodingMode& mode) {
    REPORT();
    return m_task.getVideoEncodingMode(mode);
}

// The shape of the television, to be kept apart from getVideoAspectRatio() below, which concerns
// the video. The two use different types, so the compiler catches a mix-up.
bool IVRAControlInterface::getTVAspectRatio(TVAspectRatio& ratio) {
    REPORT();
    return m_task.getTVAspectRatio(ratio);
}

bool IVRAControlInterface::setTVAspectRatio(TVAspectRatio ratio) {
    REPORT();
    return m_task.setTVAspectRatio(ratio);
}

bool IVRAControlInterface::getVideoAspectRatio(ZAZ_VideoAspectRatio& ratio) {
    REPORT();
    return m_task.getVideoAspectRatio(ratio);
}

// Gives the ratio as a number where the call above gives an enumeration value. Compare such a
// float with a tolerance: 16.0f / 9 is rounded and need not equal a ratio worked out in another
// way.
bool IVRAControlInterface::getVideoExactAspectRatio(float& ratio) {
    REPORT();
    return m_task.getVideoExactAspectRatio(ratio);
}

bool IVRAControlInterface::setVideoScalingEnabled(bool enabled) {
    return m_task.setVideoScalingEnabled(enabled);
}

bool IVRAControlInterface::setAFDEnabled(bool enabled) {
    REPORT();
    return m_task.setAFDEnabled(enabled);
}

bool IVRAControlInterface::setVideoDisplayFormat(VideoDisplayFormat format) {
    REPORT();
    return m_task.setVideoDisplayFormat(format);
}

// Reads the complete scheme into the caller's object. It is the starting point for changing one
// part of it, as setVideoConversionScheme() takes the scheme as a whole.
bool IVRAControlInterface::getVideoConversionScheme(VideoConversion& scheme) {
    REPORT();
    return m_task.getVideoConversionScheme(scheme);
}

bool IVRAControlInterface::setVideoConversionScheme(const VideoConversion& scheme) {
    REPORT();
    return m_task.setVideoConversionScheme(scheme);
}

// Chooses where the scaling is done, while setDisplayScalingMode() chooses how. Neither call sets
// the other here.
bool IVRAControlInterface::performDisplayScalingInDecoder(bool inDecoder) {
    REPORT();
    return m_task.performDisplayScalingInDecoder(inDecoder);
}

bool IVRAControlInterface::setDisplayScalingMode(DisplayScalingConversionMode mode) {
    REPORT();
    return m_task.setDisplayScalingMode(mode);
}

bool IVRAControlInterface::setVideoDecoderConversionAndSignalling(const VideoDecoderConversionAndSignalling& value) {
    REPORT();
    return m_task.setVideoDecoderConversionAndSignalling(value);
}

// The result is an int and not a bool, unlike most setters around it. Testing it as true or false
// would lose or even reverse its meaning, so use it by value.
int IVRAControlInterface::setHdmiOutputResolution(ZAZ_HDMIOutputResolution resolution, bool keepSound, bool flag) {
    REPORT();
    return m_task.setHdmiOutputResolution(resolution, keepSound, flag);
}

uint32_t IVRAControlInterface::getSupportedHDMIOutputResolutions() {
    REPORT();
    return m_task.getSupportedHDMIOutputResolutions();
}

ZAZ_HDMIOutputResolution IVRAControlInterface::getCurrentHDMIOutputResolution() {
    REPORT();
    return m_task.getCurrentHDMIOutputResolution();
}

// Only tells which resolution is best. Applying it takes a further call to
// setHdmiOutputResolution().
ZAZ_HDMIOutputResolution IVRAControlInterface::getBestHDMIOutputResolution() {
    REPORT();
    return m_task.getBestHDMIOutputResolution();
}

bool IVRAControlInterface::setHDMIAudioOutput(AudioOutputType type) {
    REPORT();
    return m_task.setHDMIAudioOutput(type);
}

// Both HDMI mute calls are silent and listed as such. They are separate from muteOn() and
// muteOff(), so HDMI may stay muted after muteOff().
bool IVRAControlInterface::muteHDMI() {
    return m_task.muteHDMI();
}

bool IVRAControlInterface::unmuteHDMI() {
    return m_task.unmuteHDMI();
}

// The limit is for the caller to observe: setSPDIFAudioDelay() below does not compare its argument
// with it.
int IVRAControlInterface::getSPDIFMaximumAudioDelay() {
    REPORT();
    return m_task.getSPDIFMaximumAudioDelay();
}

int IVRAControlInterface::getSPDIFDefaultAudioDelay() {
    REPORT();
    return m_task.getSPDIFDefaultAudioDelay();
}

int IVRAControlInterface::getSPDIFAudioDelay() {
    REPORT();
    return m_task.getSPDIFAudioDelay();
}

// The delay is signed and passed on unchecked. To return to the normal setting, pass the value of
// getSPDIFDefaultAudioDelay(), since there is no reset operation here.
bool IVRAControlInterface::setSPDIFAudioDelay(int delay) {
    REPORT();
    return m_task.setSPDIFAudioDelay(delay);
}

bool IVRAControlInterface::setSPDIFAudioOutput(AudioOutputType type) {
    REPORT();
    return m_task.setSPDIFAudioOutput(type);
}

// The SCART connector is chosen by number, and on and off are two operations. The number has to be
// the same in both.
bool IVRAControlInterface::setScartOn(int scart) {
    REPORT();
    return m_task.setScartOn(scart);
}

bool IVRAControlInterface::setScartOff(int scart) {
    REPORT();
    return m_task.setScartOff(scart);
}

bool IVRAControlInterface::setScartVideoOutputMode(int scart, ZAZ_ScartVideoOutputMode mode) {
    REPORT();
    return m_task.setScartVideoOutputMode(scart, mode);
}

void IVRAControlInterface::setHDCPDefaultBehaviour(bool enabled) {
    REPORT();
    m_task.setHDCPDefaultBehaviour(enabled);
}

// The bool says whether a value could be had, and cgmsa holds that value. Zero in cgmsa may be a
// valid reading and should not be used as the failure sign.
bool IVRAControlInterface::queryVBICopyProtectionCGMSA(uint32_t& cgmsa) {
    REPORT();
    return m_task.queryVBICopyProtectionCGMSA(cgmsa);
}

bool IVRAControlInterface::queryNordigContentProtectionLevel(uint8_t& level) {
    REPORT();
    return m_task.queryNordigContentProtectionLevel(level);
}

// Asks about one plane at a time, so a size found for one plane should not be assumed for another.
// Silent, like getOSDCapability() below.
bool IVRAControlInterface::getOSDScreenResolution(unsigned plane, int& width, int& height) {
    return m_task.getOSDScreenResolution(plane, width, height);
}

bool IVRAControlInterface::getOSDCapability(ZAZ_OsdCapability* capability) {
    return m_task.getOSDCapability(capability);
}

// ---- Media files, images and players ----

bool IVRAControlInterface::stopMediaPlayer() {
    REPORT();
    return m_task.stopMediaPlayer();
}

// The length is a signed long and must describe the buffer exactly, because nothing here checks it
// against the data. Loading does not start playback in this class; audioFilePlay() does.
bool IVRAControlInterface::audioFileLoad(const unsigned char* data, long length) {
    REPORT();
    return m_task.audioFileLoad(data, length);
}

bool IVRAControlInterface::audioFilePlay(int count) {
    REPORT();
    return m_task.audioFilePlay(count);
}

// The flag tells the task whether the stop comes because playback had ended. A stop on the user's
// request should not claim that.
bool IVRAControlInterface::audioFileStop(bool playbackEnded) {
    REPORT();
    return m_task.audioFileStop(playbackEnded);
}

// Mind the sense of the flag: true asks for an interface without frame buffers. The returned
// pointer goes back through releaseImageInterface().
AnyImageInterface* IVRAControlInterface::requestImageInterface(bool withoutFrameBuffers) {
    REPORT();
    return m_task.requestImageInterface(withoutFrameBuffers);
}

bool IVRAControlInterface::releaseImageInterface(AnyImageInterface* image) {
    REPORT();
    return m_task.releaseImageInterface(image);
}

AnyMediaPlayerInterface* IVRAControlInterface::requestMediaPlayerInterface() {
    REPORT();
    return m_task.requestMediaPlayerInterface();
}

// Pairs with requestMediaPlayerInterface() and gives no result, whereas the image release returns
// a bool. The pointer must not be used afterwards.
void IVRAControlInterface::releaseMediaPlayerInterface(AnyMediaPlayerInterface* player) {
    REPORT();
    m_task.releaseMediaPlayerInterface(player);
}

bool IVRAControlInterface::isMediaPlayerInUse() {
    return m_task.isMediaPlayerInUse();
}

void IVRAControlInterface::setFileTypeHelper(CoreFileTypeHelper* helper) {
    m_task.setFileTypeHelper(helper);
}

// The path is copied because it is taken by value, while osPath, the image and the player are raw
// pointers. Those should stay valid while the query may run, until stopMediaFileQuery() at least.
bool IVRAControlInterface::startMediaFileQuery(UString path, const char* osPath, bool recursive, MediaFileType type, AnyImageInterface* image,
                                               int characterTable, AnyMediaPlayerInterface* player) {
    return m_task.startMediaFileQuery(path, osPath, recursive, type, image, characterTable, player);
}

bool IVRAControlInterface::stopMediaFileQuery(bool acknowledge) {
    return m_task.stopMediaFileQuery(acknowledge);
}

// Limits how many files a query handles, so it belongs before startMediaFileQuery(). The value is
// not range-checked, and zero or a negative count goes through.
void IVRAControlInterface::setMaxFileCount(int count) {
    m_task.setMaxFileCount(count);
}

void IVRAControlInterface::setFileInformCount(int count) {
    m_task.setFileInformCount(count);
}

// Returns the buffer together with its length through the reference. The memory is not copied, so
// read it before calling fileReadFromBufferCompleted(), after which the task may reuse it.
CoreDirectoryListEntry* IVRAControlInterface::getMediaFileBuffer(int& length) {
    return m_task.getMediaFileBuffer(length);
}

// The reader's side of the hand-over begun by getMediaFileBuffer(). It takes no argument, so it
// concerns the buffer the task handed out last.
void IVRAControlInterface::fileReadFromBufferCompleted() {
    m_task.fileReadFromBufferCompleted();
}

bool IVRAControlInterface::disableInteractiveMediaOSDPlanes() {
    return m_task.disableInteractiveMediaOSDPlanes();
}

// Takes the data like audioFileLoad(), as a pointer and a signed length that are not checked here.
// hideIFrame() is the counterpart that removes the picture.
bool IVRAControlInterface::displayIFrame(const unsigned char* data, long length) {
    REPORT();
    return m_task.displayIFrame(data, length);
}

bool IVRAControlInterface::hideIFrame() {
    REPORT();
    return m_task.hideIFrame();
}

// Width and height belong to whichever image the task has at the moment. This call takes no image
// argument, so ask directly after loading.
int IVRAControlInterface::getImageWidth() {
    REPORT();
    return m_task.getImageWidth();
}

int IVRAControlInterface::getImageHeight() {
    REPORT();
    return m_task.getImageHeight();
}

// Enabling the cache is one of several independent settings. Services, window and tuner for event
// acquisition are given by the three calls that follow, and this class puts them in no order.
bool IVRAControlInterface::enableEventCache(const EventCacheSettings& settings) {
    REPORT();
    return m_task.enableEventCache(settings);
}

bool IVRAControlInterface::disableEventCache() {
    REPORT();
    return m_task.disableEventCache();
}

// Gives the complete set of service handles. A handle that later leaves the service list is not
// taken out here.
void IVRAControlInterface::setEventServices(const ArrayOfInt& handles) {
    REPORT();
    m_task.setEventServices(handles);
}

void IVRAControlInterface::setEventWindow(const EventWindow& window) {
    REPORT();
    m_task.setEventWindow(window);
}

// Removes the window only. The services given to setEventServices() are untouched by this class.
void IVRAControlInterface::clearEventWindow() {
    REPORT();
    m_task.clearEventWindow();
}

bool IVRAControlInterface::setTunerForEventAcquisition(unsigned tuner) {
    REPORT();
    return m_task.setTunerForEventAcquisition(tuner);
}

// The delay is a signed number of milliseconds, passed on unchecked. The operation is silent,
// unlike the other event cache settings around it.
void IVRAControlInterface::setEITThreadDelay(int ms) {
    m_task.setEITThreadDelay(ms);
}

// Suspending the cache and suspending the EIT filters are two different switches with their own
// resume calls. Resuming the one does not resume the other here.
void IVRAControlInterface::suspendEitCache() {
    REPORT();
    m_task.suspendEitCache();
}

void IVRAControlInterface::resumeEitCache() {
    REPORT();
    m_task.resumeEitCache();
}

void IVRAControlInterface::suspendEITFilters() {
    REPORT();
    m_task.suspendEITFilters();
}

void IVRAControlInterface::resumeEITFilters() {
    REPORT();
    m_task.resumeEITFilters();
}

// Clears what has been gathered; it does not call disableEventCache() here. The publishers and
// update filters are separate as well.
void IVRAControlInterface::clearEitCache() {
    REPORT();
    m_task.clearEitCache();
}

// The answer is an int, not a bool like the other availability queries, so compare it by value and
// do not reduce it to true or false.
int IVRAControlInterface::queryEITAvailability() {
    REPORT();
    return m_task.queryEITAvailability();
}

ArrayOfLanguageCode IVRAControlInterface::getEventLanguages() {
    REPORT();
    return m_task.getEventLanguages();
}

// Filters updates for one service handle. The schedule filter below takes an array and a time
// span, and each has its own cancel call; cancelling one leaves the other in place here.
void IVRAControlInterface::setNowNextUpdateFilter(int handle) {
    REPORT();
    m_task.setNowNextUpdateFilter(handle);
}

void IVRAControlInterface::cancelNowNextUpdateFilter() {
    REPORT();
    m_task.cancelNowNextUpdateFilter();
}

void IVRAControlInterface::setScheduleUpdateFilter(const DateTime& start, unsigned duration, const ArrayOfInt& handles) {
    REPORT();
    m_task.setScheduleUpdateFilter(start, duration, handles);
}

void IVRAControlInterface::cancelScheduleUpdateFilter() {
    REPORT();
    m_task.cancelScheduleUpdateFilter();
}

// Asks by time span: a start and a duration, not a start and an end. A caller with two times has
// to subtract first, and as the duration is unsigned the end must not lie before the start.
bool IVRAControlInterface::querySchedule(const DateTime& start, unsigned duration, int handle, ServiceEventList& events) {
    REPORT();
    return m_task.querySchedule(start, duration, handle, events);
}

bool IVRAControlInterface::queryNowNextFromSchedule(const DateTime& start, unsigned duration, int handle, ServiceEventList& events) {
    REPORT();
    return m_task.queryNowNextFromSchedule(start, duration, handle, events);
}

bool IVRAControlInterface::queryScheduleForGenre(const DateTime& start, unsigned duration, int handle, ServiceEventList& events, GenreCode genre, unsigned eitType) {
    REPORT();
    return m_task.queryScheduleForGenre(start, duration, handle, events, genre, eitType);
}

// Asks for a single event by id. The event id comes before the service handle, and both are int,
// so a swapped pair compiles and looks up something else. It reports the same name as the overload
// above.
bool IVRAControlInterface::querySchedule(int eventId, int handle, ServiceEvent& event) {
    REPORT();
    return m_task.querySchedule(eventId, handle, event);
}

// The order of the outputs is present, then following. Both have the same type, so exchanging them
// would show the next programme as the current one.
bool IVRAControlInterface::queryNowNext(int handle, ServiceEvent& present, ServiceEvent& following) {
    REPORT();
    return m_task.queryNowNext(handle, present, following);
}

bool IVRAControlInterface::queryScheduleProgrammeCrid(const UString& authority, const UString& crid, ServiceEventList& events) {
    REPORT();
    // The task's operation takes a fourth text argument that this signature does not offer. A
    // default-constructed UString is passed for it; the series query below has no such argument.
    return m_task.queryScheduleProgrammeCrid(authority, crid, events, UString());
}

bool IVRAControlInterface::queryScheduleSeriesCrid(const UString& authority, const UString& crid, ServiceEventList& events) {
    REPORT();
    return m_task.queryScheduleSeriesCrid(authority, crid, events);
}

// Returns a pointer where the other event queries fill a list given by the caller. It is neither
// copied nor freed here, so test it for null and settle its ownership with the task's rules.
ServiceEventList* IVRAControlInterface::getRecommendations(const ServiceEvent* event) {
    REPORT();
    return m_task.getRecommendations(event);
}

bool IVRAControlInterface::queryHdSimulcastAlternative(const ServiceEvent& event, ServiceEventList& events) {
    REPORT();
    return m_task.queryHdSimulcastAlternative(event, events);
}

// The handle is the return value itself, with no separate bool. A caller has to compare it with
// the task's value for "not found" before using it.
int IVRAControlInterface::getServiceHandle(const ServiceEvent& event) {
    REPORT();
    return m_task.getServiceHandle(event);
}

bool IVRAControlInterface::getGuidance(const ServiceEvent& event, Guidance& guidance) {
    REPORT();
    return m_task.getGuidance(event, guidance);
}

// Copies the whole service record into the caller's object, which suits a caller needing many
// fields. The smaller queries below are separate task calls and do not use this record here.
bool IVRAControlInterface::queryService(int handle, Service& service) {
    REPORT();
    return m_task.queryService(handle, service);
}

bool IVRAControlInterface::queryServiceName(int handle, UString& name) {
    REPORT();
    return m_task.queryServiceName(handle, name);
}

bool IVRAControlInterface::queryServiceShortName(int handle, UString& name) {
    REPORT();
    return m_task.queryServiceShortName(handle, name);
}

// Gives a quolt::String and not a UString like the other name queries, so the result cannot be
// passed around with theirs without a conversion.
bool IVRAControlInterface::queryServiceRawName(int handle, quolt::String& name) {
    REPORT();
    return m_task.queryServiceRawName(handle, name);
}

bool IVRAControlInterface::queryServiceProvider(int handle, UString& provider) {
    REPORT();
    return m_task.queryServiceProvider(handle, provider);
}

bool IVRAControlInterface::queryCurrentEventServiceName(int handle, UString& name) {
    REPORT();
    return m_task.queryCurrentEventServiceName(handle, name);
}

bool IVRAControlInterface::queryCurrentEventServiceShortName(int handle, UString& name) {
    REPORT();
    return m_task.queryCurrentEventServiceShortName(handle, name);
}

// Expects a channel handle and not a service handle. Both are int; queryServiceChannelHandle()
// turns the one into the other.
bool IVRAControlInterface::queryChannelNetworkName(int channelHandle, UString& name) {
    REPORT();
    return m_task.queryChannelNetworkName(channelHandle, name);
}

bool IVRAControlInterface::queryServiceDefaultAuthority(int handle, UString& authority) {
    REPORT();
    return m_task.queryServiceDefaultAuthority(handle, authority);
}

// Asks by ids for a service whose handle is not at hand. The overload is chosen by the number of
// arguments, and both versions report the same name.
bool IVRAControlInterface::queryServiceDefaultAuthority(unsigned originalNetworkId, unsigned serviceId, UString& authority) {
    REPORT();
    return m_task.queryServiceDefaultAuthority(originalNetworkId, serviceId, authority);
}

// Three outputs describe where the service was before, in the order original network, transport
// stream, service. Use them only after a true result, since nothing is preset here.
bool IVRAControlInterface::queryServiceRelocated(int handle, int& oldOriginalNetworkId, int& oldTransportStreamId, int& oldServiceId) {
    REPORT();
    return m_task.queryServiceRelocated(handle, oldOriginalNetworkId, oldTransportStreamId, oldServiceId);
}

// Text, type and mode belong together and come from one task call, so they describe the same
// state. Asking for them separately would not guarantee that.
bool IVRAControlInterface::queryServiceGuidanceInformation(int handle, UString& text, unsigned char& type, bool& mode) {
    REPORT();
    return m_task.queryServiceGuidanceInformation(handle, text, type, mode);
}

bool IVRAControlInterface::queryServiceId(int handle, int& serviceId) {
    REPORT();
    return m_task.queryServiceId(handle, serviceId);
}

bool IVRAControlInterface::queryServiceOriginalNetworkId(int handle, int& originalNetworkId) {
    REPORT();
    return m_task.queryServiceOriginalNetworkId(handle, originalNetworkId);
}

bool IVRAControlInterface::queryServiceTransportStreamId(int handle, int& transportStreamId) {
    REPORT();
    return m_task.queryServiceTransportStreamId(handle, transportStreamId);
}

bool IVRAControlInterface::queryServiceNetworkId(int handle, int& networkId) {
    REPORT();
    return m_task.queryServiceNetworkId(handle, networkId);
}

bool IVRAControlInterface::queryServiceChannelHandle(int handle, int& channelHandle) {
    REPORT();
    return m_task.queryServiceChannelHandle(handle, channelHandle);
}

// The logical channel number is what a viewer would enter. It is not the value given by
// queryServiceChannel(), although both are plain int values.
bool IVRAControlInterface::queryServiceLogicalChannelNumber(int handle, int& number) {
    REPORT();
    return m_task.queryServiceLogicalChannelNumber(handle, number);
}

bool IVRAControlInterface::queryServiceType(int handle, ServiceType& type) {
    REPORT();
    return m_task.queryServiceType(handle, type);
}

bool IVRAControlInterface::queryServiceCountry(int handle, CountryCode& country) {
    REPORT();
    return m_task.queryServiceCountry(handle, country);
}

bool IVRAControlInterface::queryServiceNetworkType(int handle, NetworkType& type) {
    REPORT();
    return m_task.queryServiceNetworkType(handle, type);
}

bool IVRAControlInterface::queryServiceChannel(int handle, int& channel) {
    REPORT();
    return m_task.queryServiceChannel(handle, channel);
}

// Saves the caller from comparing two channel queries itself. A false answer does not say whether
// the channels differ or a handle was unknown.
bool IVRAControlInterface::areServicesOnSameChannel(int handleA, int handleB) {
    REPORT();
    return m_task.areServicesOnSameChannel(handleA, handleB);
}

bool IVRAControlInterface::queryServiceFrequency(int handle, int& frequency) {
    REPORT();
    return m_task.queryServiceFrequency(handle, frequency);
}

// The order is original network id, transport stream id, service id, as in
// queryServiceRelocated(). All three are unsigned, so the compiler does not catch a different
// order.
bool IVRAControlInterface::getServiceHandleFromDvbService(unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId, int& handle) {
    REPORT();
    return m_task.getServiceHandleFromDvbService(originalNetworkId, transportStreamId, serviceId, handle);
}

// Fetches video, PCR and the component lists in one call, so they come from the same moment. The
// ISO stream type and the porting layer's stream type are two separate outputs for the same video.
bool IVRAControlInterface::queryServicePids(int handle, unsigned& videoPid, unsigned& isoVideoStreamType, ZAZ_VideoStreamType& videoStreamType, unsigned& pcrPid, MultiLanguageComponent& audio, MultiLanguageComponent& subtitle, MultiLanguageComponent& teletext) {
    REPORT();
    return m_task.queryServicePids(handle, videoPid, isoVideoStreamType, videoStreamType, pcrPid, audio, subtitle, teletext);
}

// Uses int for the pid, while queryServicePids() uses unsigned. Mixed comparisons convert a
// negative int to a large unsigned number.
bool IVRAControlInterface::queryServiceVideoPID(int handle, int& pid) {
    REPORT();
    return m_task.queryServiceVideoPID(handle, pid);
}

bool IVRAControlInterface::queryServiceAudioPID(int handle, int& pid) {
    REPORT();
    return m_task.queryServiceAudioPID(handle, pid);
}

bool IVRAControlInterface::queryServicePCRPID(int handle, int& pid) {
    REPORT();
    return m_task.queryServicePCRPID(handle, pid);
}

// Being visible in lists and being selectable by number are two properties.
// queryServiceNumericSelection() has to be asked for the second one.
bool IVRAControlInterface::queryServiceVisible(int handle, bool& visible) {
    REPORT();
    return m_task.queryServiceVisible(handle, visible);
}

bool IVRAControlInterface::queryServiceNumericSelection(int handle, bool& selectable) {
    REPORT();
    return m_task.queryServiceNumericSelection(handle, selectable);
}

// This protection query and the XML one below are silent, while the CI Plus and encryption queries
// after them report. The flag is the answer in all four; the bool tells how the query went.
bool IVRAControlInterface::queryServiceIsbProtected(int handle, bool& flag) {
    return m_task.queryServiceIsbProtected(handle, flag);
}

bool IVRAControlInterface::queryServiceXMLProtected(int handle, bool& flag) {
    return m_task.queryServiceXMLProtected(handle, flag);
}

bool IVRAControlInterface::queryServiceCiPlusProtected(int handle, bool& flag) {
    REPORT();
    return m_task.queryServiceCiPlusProtected(handle, flag);
}

bool IVRAControlInterface::queryServiceEncryption(int handle, bool& flag) {
    REPORT();
    return m_task.queryServiceEncryption(handle, flag);
}

bool IVRAControlInterface::queryServiceEITPresentFollowingStatus(int handle, bool& flag) {
    REPORT();
    return m_task.queryServiceEITPresentFollowingStatus(handle, flag);
}

// Tells whether a simulcast channel number exists at all. Ask this before
// queryHDSimulcastLogicalChannelLcn(), which does not check it here.
bool IVRAControlInterface::queryHDSimulcastLogicalChannelPresent(int handle, bool& present) {
    REPORT();
    return m_task.queryHDSimulcastLogicalChannelPresent(handle, present);
}

bool IVRAControlInterface::queryHDSimulcastLogicalChannelServiceVisible(int handle, bool& visible) {
    REPORT();
    return m_task.queryHDSimulcastLogicalChannelServiceVisible(handle, visible);
}

bool IVRAControlInterface::queryHDSimulcastLogicalChannelLcn(int handle, int& lcn) {
    REPORT();
    return m_task.queryHDSimulcastLogicalChannelLcn(handle, lcn);
}

bool IVRAControlInterface::queryNordigSimulcastReplacementServiceId(int handle, int& serviceId) {
    REPORT();
    return m_task.queryNordigSimulcastReplacementServiceId(handle, serviceId);
}

// Returns the state itself, so an unknown handle cannot be told from a service that was not
// replaced. Several queries around it return a success bool and a separate output instead.
bool IVRAControlInterface::isHDSimulcastReplacedService(int handle) {
    REPORT();
    return m_task.isHDSimulcastReplacedService(handle);
}

void IVRAControlInterface::setHDSimulcastReplacedService(int handle, bool replaced) {
    REPORT();
    m_task.setHDSimulcastReplacedService(handle, replaced);
}

void IVRAControlInterface::getHDSimulcastServiceInformation(VectorOfHDSimulcastServiceInformation& info) {
    REPORT();
    m_task.getHDSimulcastServiceInformation(info);
}

bool IVRAControlInterface::queryServiceTargetRegions(int handle, ArrayOfTargetRegion& regions) {
    REPORT();
    return m_task.queryServiceTargetRegions(handle, regions);
}

void IVRAControlInterface::queryRegionNames(const TargetRegion& region, ArrayOfRegionName& names) {
    REPORT();
    m_task.queryRegionNames(region, names);
}

// Takes three flags after the handle, while getServiceUIDeletedState() returns only two. The pair
// therefore does not form a full round trip: not every flag set here can be read back there.
void IVRAControlInterface::markServiceUIDeletedState(int handle, bool deleted, bool allServices, bool third) {
    REPORT();
    m_task.markServiceUIDeletedState(handle, deleted, allServices, third);
}

bool IVRAControlInterface::getServiceUIDeletedState(int handle, bool& deleted, bool& second) {
    REPORT();
    return m_task.getServiceUIDeletedState(handle, deleted, second);
}

// channelNumber is a reference although this is an update, so the task may write to it. Read the
// variable again afterwards if its value matters.
bool IVRAControlInterface::updateServiceChannelNo(int handle, int& channelNumber) {
    REPORT();
    return m_task.updateServiceChannelNo(handle, channelNumber);
}

// The position in the array carries the meaning, so the order must be kept when the list is built.
// The array is passed unsorted and with duplicates, if there are any.
void IVRAControlInterface::setLanguageSelectionPriorities(const ArrayOfLanguageCode& languages) {
    REPORT();
    m_task.setLanguageSelectionPriorities(languages);
}

// The link and icon queries are both silent. The icon query needs an icon id in addition to the
// service handle, and both are int, handle first.
bool IVRAControlInterface::queryRCTLinkInfo(int handle, ArrayOfRCTLinkInfo& links) {
    return m_task.queryRCTLinkInfo(handle, links);
}

bool IVRAControlInterface::queryRCTIconInfo(int handle, int iconId, RCTIconInfo& icon) {
    return m_task.queryRCTIconInfo(handle, iconId, icon);
}

// ---- Software update ----

bool IVRAControlInterface::searchForSoftwareUpgrade(const char* directory, long size, const char* name, bool* found, long* result) {
    REPORT();
    return m_task.searchForSoftwareUpgrade(directory, size, name, found, result);
}

// Cancel and stop are different task calls, though the names are close. Neither leads to the other
// here, so a caller has to choose the one it means.
bool IVRAControlInterface::cancelUpgradeSoftwareOperation() {
    REPORT();
    return m_task.cancelUpgradeSoftwareOperation();
}

bool IVRAControlInterface::stopUpgradeSoftwareOperation() {
    REPORT();
    return m_task.stopUpgradeSoftwareOperation();
}

// Works on a named tuner, so several searches may be told apart by number. The end of a search is
// asked for with stopSearchForUpdate(), which takes no tuner.
bool IVRAControlInterface::searchForUpdate(unsigned tuner, bool useData) {
    REPORT();
    return m_task.searchForUpdate(tuner, useData);
}

unsigned IVRAControlInterface::getUpdateDescriptionCount() {
    REPORT();
    return m_task.getUpdateDescriptionCount();
}

// The index is not compared with getUpdateDescriptionCount() here. Language and text come as a
// pair, so a caller can pick the text that suits its own language.
bool IVRAControlInterface::getUpdateDescription(unsigned index, LanguageCode& language, UString& text) {
    REPORT();
    return m_task.getUpdateDescription(index, language, text);
}

bool IVRAControlInterface::getUpdateSoftwareVersion(int& version) {
    REPORT();
    return m_task.getUpdateSoftwareVersion(version);
}

// Takes no version or index: it concerns the update the task knows of at this moment.
// getUpdateSoftwareVersion() should be read first if the user is to confirm a version.
bool IVRAControlInterface::activateUpdate() {
    REPORT();
    return m_task.activateUpdate();
}

bool IVRAControlInterface::stopSearchForUpdate() {
    REPORT();
    return m_task.stopSearchForUpdate();
}

bool IVRAControlInterface::isOadScanInProgress(unsigned tuner) {
    REPORT();
    return m_task.isOadScanInProgress(tuner);
}

// The task calls this queryVersions(), and the postfix and DCF name getters below are renamed in
// the same way. Look for the query names when following these calls into the task.
bool IVRAControlInterface::getSoftwareVersionInfo(IVRASoftwareVersionInfo& info) {
    REPORT();
    return m_task.queryVersions(info);
}

bool IVRAControlInterface::getSoftwareVersionPostfix(unsigned char& postfix) {
    REPORT();
    return m_task.querySoftwarePostfix(postfix);
}

// Silent, in contrast to the two version queries above it, and therefore listed in
// kSilentOperations.
bool IVRAControlInterface::getDCFName(UString& name) {
    return m_task.queryDCFName(name);
}

bool IVRAControlInterface::searchForWebUpdate(WebUpdateTriggerType trigger, WebSearchType type) {
    REPORT();
    return m_task.searchForWebUpdate(trigger, type);
}

bool IVRAControlInterface::activateWebUpdate() {
    REPORT();
    return m_task.activateWebUpdate();
}

bool IVRAControlInterface::stopSearchForWebUpdate() {
    REPORT();
    return m_task.stopSearchForWebUpdate();
}

// Needs no tuner number, unlike isOadScanInProgress(). A screen that must wait for both kinds of
// search has to ask both.
bool IVRAControlInterface::isWebScanInProgress() {
    REPORT();
    return m_task.isWebScanInProgress();
}

bool IVRAControlInterface::isAnyWebUpdateServerAvailable() {
    REPORT();
    return m_task.isAnyWebUpdateServerAvailable();
}

// Reading the flag does not clear it here. clearWebAutoUpdateSuccessFlag() is a separate step, to
// be done after the success has been dealt with, or the message could be shown again.
bool IVRAControlInterface::isWebAutoUpdateSuccess() {
    REPORT();
    return m_task.isWebAutoUpdateSuccess();
}

bool IVRAControlInterface::getWebUpdateSoftwareVersion(int& version) {
    REPORT();
    return m_task.getWebUpdateSoftwareVersion(version);
}

void IVRAControlInterface::clearWebAutoUpdateSuccessFlag() {
    REPORT();
    m_task.clearWebAutoUpdateSuccessFlag();
}

// ---- Time, power, persistent storage and system ----

DateTime IVRAControlInterface::getCurrentDateTime() {
    REPORT();
    return m_task.getCurrentDateTime();
}

// Returns the stored time and not the running one of getCurrentDateTime(). Both have the type
// DateTime, so the name at the call is the only hint.
DateTime IVRAControlInterface::getStoredDateTime() {
    REPORT();
    return m_task.getStoredDateTime();
}

void IVRAControlInterface::setTimezone(Timezone timezone) {
    REPORT();
    m_task.setTimezone(timezone);
}

// The switch and the value are set separately. Giving the value with
// setOverrideTimezoneOffsetValue() first and then switching on avoids a moment with an old offset
// in force.
void IVRAControlInterface::overrideTimezoneOffset(bool on) {
    REPORT();
    m_task.overrideTimezoneOffset(on);
}

// The offset is in seconds and signed, so a zone two hours ahead would be 7200 and one hour behind
// -3600.
void IVRAControlInterface::setOverrideTimezoneOffsetValue(int seconds) {
    REPORT();
    m_task.setOverrideTimezoneOffsetValue(seconds);
}

DateTime IVRAControlInterface::localDateTime(const DateTime& utc, TimeConversionAmbiguity* ambiguity) {
    REPORT();
    return m_task.localDateTime(utc, ambiguity);
}

// The way back from local time needs a hint about ambiguity. When British clocks go back, 00:30
// UTC and 01:30 UTC are both 01:30 local time, so the local time alone cannot say which one is
// meant.
DateTime IVRAControlInterface::utcDateTime(const DateTime& local, TimeConversionStatus* status, TimeConversionAmbiguity ambiguity) {
    REPORT();
    return m_task.utcDateTime(local, status, ambiguity);
}

// Local times may be doubtful until this is true. The conversions above do not test it, so a
// caller that must not show a wrong time asks first.
bool IVRAControlInterface::isLocalTimeOffsetKnown() {
    REPORT();
    return m_task.isLocalTimeOffsetKnown();
}

bool IVRAControlInterface::isBroadcastTimeKnown() {
    REPORT();
    return m_task.isBroadcastTimeKnown();
}

// Does not switch off the automatic update in this class. With that update enabled, a time set
// here may be replaced later; see enableCurrentDateTimeAutoUpdate().
void IVRAControlInterface::setCurrentDateTime(const DateTime& time) {
    REPORT();
    m_task.setCurrentDateTime(time);
}

// The polarity is a separate output, because the two offsets are unsigned and cannot carry a sign.
// An offset without its polarity does not say whether to add or subtract it.
bool IVRAControlInterface::getCachedLocalTimeOffsetDetails(unsigned short& dateOfChange, unsigned& timeOfChange, unsigned short& nextTimeOffset, unsigned short& localTimeOffset, int& polarity) {
    return m_task.getCachedLocalTimeOffsetDetails(dateOfChange, timeOfChange, nextTimeOffset, localTimeOffset, polarity);
}

void IVRAControlInterface::enableCurrentDateTimeAutoUpdate(bool enabled) {
    m_task.enableCurrentDateTimeAutoUpdate(enabled);
}

bool IVRAControlInterface::isCurrentDateTimeAutoUpdateEnabled() {
    return m_task.isCurrentDateTimeAutoUpdateEnabled();
}

// The display data is a non-const pointer, so the task is able to change it. The caller keeps the
// ownership, as nothing is freed here.
bool IVRAControlInterface::setFrontPanelDisplay(ZAZ_FrontPanelData* data, bool flag) {
    REPORT();
    return m_task.setFrontPanelDisplay(data, flag);
}

bool IVRAControlInterface::setLed(unsigned led, unsigned state) {
    REPORT();
    return m_task.setLed(led, state);
}

// The time is an unsigned number of seconds. A negative difference, such as a wake time already
// past, would become a very long standby, so it has to be excluded before the call.
bool IVRAControlInterface::enterStandbyMode(unsigned long seconds) {
    REPORT();
    return m_task.enterStandbyMode(seconds);
}

// Calls the porting layer directly, bypassing the task, and turns the bool into the 1 or 0 which
// that C function takes.
void IVRAControlInterface::requestStandbyWake(bool on) { ZAZ_HardwareStandbyWakeRequest(on ? 1 : 0); }

bool IVRAControlInterface::activeStandby(ZAZ_HardwareActiveStandbyAction action) {
    REPORT();
    return m_task.activeStandby(action);
}

int IVRAControlInterface::powerUpReason() {
    REPORT();
    return m_task.powerUpReason();
}

// The report comes first, which matters here: the call into the task may not come back, and the
// name has then already been sent.
void IVRAControlInterface::systemReset() {
    REPORT();
    m_task.systemReset();
}

void IVRAControlInterface::warmReset() {
    REPORT();
    m_task.warmReset();
}

bool IVRAControlInterface::dropPrivileges(bool flag) {
    REPORT();
    return m_task.dropPrivileges(flag);
}

// Distinct from enterStandbyMode(), with its own parameter and its own queries below for what
// ended the mode.
bool IVRAControlInterface::enterLowPowerMode(unsigned timeout) {
    REPORT();
    return m_task.enterLowPowerMode(timeout);
}

int IVRAControlInterface::queryLowPowerExitType() {
    REPORT();
    return m_task.queryLowPowerExitType();
}

// Concerns the key belonging to the low power mode. Use the key only after a true result, as it is
// not preset here.
bool IVRAControlInterface::queryLowPowerKeypress(ZAZ_keypressId& key) {
    REPORT();
    return m_task.queryLowPowerKeypress(key);
}

unsigned IVRAControlInterface::queryLowPowerModeVersion() {
    REPORT();
    return m_task.queryLowPowerModeVersion();
}

void IVRAControlInterface::setPowerUpMode(char mode) {
    REPORT();
    m_task.setPowerUpMode(mode);
}

void IVRAControlInterface::initialiseLowPowerLocalKeys() {
    REPORT();
    m_task.initialiseLowPowerLocalKeys();
}

bool IVRAControlInterface::setLowPowerState(bool state) {
    REPORT();
    return m_task.setLowPowerState(state);
}

// Both times are in milliseconds, the delay before the first repeat and then the period between
// repeats. With 500 and 100, repeats would come at 500, 600 and 700 ms.
bool IVRAControlInterface::setKeyRepeatParameters(unsigned delayMs, unsigned periodMs) {
    REPORT();
    return m_task.setKeyRepeatParameters(delayMs, periodMs);
}

// Switches repetition for one key. The timing set above is shared, as setKeyRepeatParameters()
// takes no key.
bool IVRAControlInterface::setKeyRepeatOn(ZAZ_keypressId key) {
    REPORT();
    return m_task.setKeyRepeatOn(key);
}

bool IVRAControlInterface::setKeyRepeatOff(ZAZ_keypressId key) {
    REPORT();
    return m_task.setKeyRepeatOff(key);
}

bool IVRAControlInterface::isKeyRepeatOn(ZAZ_keypressId key) {
    REPORT();
    return m_task.isKeyRepeatOn(key);
}

// block, key, offset and size come in this order, and three of them are unsigned long, so
// exchanged values compile. size has to match the buffer behind data, as nothing here can check
// it.
bool IVRAControlInterface::writeToPersistentStorage(int block, unsigned long key, unsigned long offset, unsigned long size, const void* data) {
    REPORT();
    return m_task.writeToPersistentStorage(block, key, offset, size, data);
}

// Arguments mirror the write call, but data is written to and must have room for size bytes. On
// failure its contents should not be used.
bool IVRAControlInterface::readFromPersistentStorage(int block, unsigned long key, unsigned long offset, unsigned long size, void* data) {
    REPORT();
    return m_task.readFromPersistentStorage(block, key, offset, size, data);
}

// Affects the storage as a whole, while removeFromPersistentStorage() below is limited to one
// block. Choose the narrower call when just one block is meant.
bool IVRAControlInterface::resetPersistentStorage() {
    REPORT();
    return m_task.resetPersistentStorage();
}

bool IVRAControlInterface::removeFromPersistentStorage(int block) {
    REPORT();
    return m_task.removeFromPersistentStorage(block);
}

// Not the inverse of writeToPersistentStorage(): it takes no block or key. Values a caller has
// read earlier are not refreshed here and should be read again.
bool IVRAControlInterface::restorePersistentStorage() {
    REPORT();
    return m_task.restorePersistentStorage();
}

bool IVRAControlInterface::setDefaultSITextTable(int table) {
    REPORT();
    return m_task.setDefaultSITextTable(table);
}

void IVRAControlInterface::setIsFtiCompleted(bool completed, bool second) {
    REPORT();
    m_task.setIsFtiCompleted(completed, second);
}

void IVRAControlInterface::playBeep() {
    REPORT();
    m_task.playBeep();
}

// Filters are suspended for one tuner, and resumeDsmccFilters() has to name the same one. The EIT
// filters have their own pair above, without a tuner number.
void IVRAControlInterface::suspendDsmccFilters(int tuner) {
    REPORT();
    m_task.suspendDsmccFilters(tuner);
}

void IVRAControlInterface::resumeDsmccFilters(int tuner) {
    REPORT();
    m_task.resumeDsmccFilters(tuner);
}

void IVRAControlInterface::setHttpProxySettings(const IPProxyParams& parameters) {
    m_task.setHttpProxySettings(parameters);
}

bool IVRAControlInterface::IsiPhoneConnected() {
    REPORT();
    return m_task.IsiPhoneConnected();
}

bool IVRAControlInterface::IsStartUrlValid() {
    REPORT();
    return m_task.IsStartUrlValid();
}

bool IVRAControlInterface::UpdateProfileFiles(const char* path) {
    REPORT();
    return m_task.UpdateProfileFiles(path);
}

bool IVRAControlInterface::isIPTVEnabled() {
    REPORT();
    return m_task.isIPTVEnabled();
}

bool IVRAControlInterface::getBrowserUserAgent(char* agent) {
    return m_task.getBrowserUserAgent(agent);
}

bool IVRAControlInterface::sendSocket(unsigned port, const UString& text) {
    REPORT();
    return m_task.sendSocket(port, text);
}

// The switch and the limit are two silent queries. getRetentionLimit() does not consult this one,
// so its number should be applied only when this answer is true.
bool IVRAControlInterface::isRetentionLimitEnable() {
    return m_task.isRetentionLimitEnable();
}

int IVRAControlInterface::getRetentionLimit() {
    return m_task.getRetentionLimit();
}

// The four log operations take a non-const reference, so a temporary or a literal cannot be
// passed; the caller needs a named UString. They are silent.
void IVRAControlInterface::postConnectivityLog(UString& text) {
    m_task.postConnectivityLog(text);
}

void IVRAControlInterface::postChannelInfoLog(UString& text) {
    m_task.postChannelInfoLog(text);
}

void IVRAControlInterface::postPortalUrlLog(UString& text) {
    m_task.postPortalUrlLog(text);
}

void IVRAControlInterface::postExtendedTvLog(UString& text) {
    m_task.postExtendedTvLog(text);
}

// Takes a const reference, unlike the log operations above, so a temporary text is fine here. It
// is silent too.
void IVRAControlInterface::sendReplyToKalvixer(const UString& text) {
    m_task.sendReplyToKalvixer(text);
}

void IVRAControlInterface::setURIMacrovisionUsage(bool enabled) {
    m_task.setURIMacrovisionUsage(enabled);
}

bool IVRAControlInterface::uploadHWConfig() {
    REPORT();
    return m_task.uploadHWConfig();
}

bool IVRAControlInterface::downloadHWConfig(const char* path) {
    REPORT();
    return m_task.downloadHWConfig(path);
}

// Reads the configuration again in its own step. downloadHWConfig() does not call it here, so a
// caller that wants a new file to take effect has to consider both. It is silent and has no
// result.
void IVRAControlInterface::reReadHWConfiguration() {
    m_task.reReadHWConfiguration();
}

// The flag has no name that tells its purpose, so a call should follow the task's rules for it.
// recoverFlashFiles() takes a flag as well, and this class does not link the two.
bool IVRAControlInterface::backUpFlashFiles(bool flag) {
    REPORT();
    return m_task.backUpFlashFiles(flag);
}

bool IVRAControlInterface::recoverFlashFiles(bool flag) {
    REPORT();
    return m_task.recoverFlashFiles(flag);
}

// Returns an int, while the backup and recovery calls above return a bool. Keep its value as a
// number and do not treat non-zero as success without knowing the task's rules.
int IVRAControlInterface::clearBackedUpFlashFiles() {
    REPORT();
    return m_task.clearBackedUpFlashFiles();
}

// Setter and getter are both silent and listed in kSilentOperations. No copy of the rating is kept
// here; the getter asks the task.
void IVRAControlInterface::setParentalRating(ParentalRatingCode rating) {
    m_task.setParentalRating(rating);
}

ParentalRatingCode IVRAControlInterface::getParentalRating() {
    return m_task.getParentalRating();
}

bool IVRAControlInterface::virtualRemoteInit() {
    REPORT();
    return m_task.virtualRemoteInit();
}

// Start and stop give no result and are not counted. When two parts of the program use the disk,
// the first stopHDD() goes to the task although the other may still need it.
void IVRAControlInterface::startHDD() {
    REPORT();
    m_task.startHDD();
}

void IVRAControlInterface::stopHDD() {
    REPORT();
    m_task.stopHDD();
}
