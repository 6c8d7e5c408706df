#include "ui_framework_src/UIFrameworkControlInterface.h"

#include "ivra/AnyDlnaStack.h"
#include "ivra/IPParams.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAIPSettingsChangerInterface.h"
#include "ivra/IVRATestMenu.h"
#include "ivra/publishers/InternetMonitorEventsPublisher.h"
#include "ivra/InternetParams.h"
#include "ivra/publishers/AnyCommandPublisher.h"
#include "ivra/publishers/DlnaPublisher.h"
#include "ivra/publishers/AnyDvrPublisher.h"
#include "ivra/publishers/AnyGuidancePublisher.h"
#include "ivra/publishers/AnyIPTunerEventPublisher.h"
#include "ivra/publishers/AnyImageDecodedNotificationPublisher.h"
#include "ivra/publishers/AnyMHEGAvailabilityPublisher.h"
#include "ivra/publishers/AnyMHEGInterruptionStatusPublisher.h"
#include "ivra/publishers/AnyMediaFileInformationPublisher.h"
#include "ivra/publishers/AnyMouseEventPublisher.h"
#include "ivra/publishers/AnyNowNextUpdatePublisher.h"
#include "ivra/publishers/AnyRemoteKeyPressPublisher.h"
#include "ivra/publishers/AnyRemoteKeyPressResultCallback.h"
#include "ivra/publishers/AnyRemovableDeviceStatePublisher.h"
#include "ivra/publishers/AnyScanPublisher.h"
#include "ivra/publishers/AnyScheduleUpdatePublisher.h"
#include "ivra/publishers/AnyServiceChangedMessagePublisher.h"
#include "ivra/publishers/AnyServiceListUpdatePublisher.h"
#include "ivra/publishers/AnyServiceStatusPublisher.h"
#include "ivra/publishers/AnySocketPublisher.h"
#include "ivra/publishers/AnyTransportStreamMessagePublisher.h"
#include "ivra/publishers/AnyTuningUpdatePublisher.h"
#include "ivra/publishers/AnyUpdateFinderPublisher.h"
#include "ivra/publishers/AnyUpdateMonitorPublisher.h"
#include "ivra/publishers/AnyVideoEventPublisher.h"
#include "ivra/publishers/CommandPublisher.h"
#include "ivra/publishers/ExternalVideoStatusChangedPublisher.h"
#include "ivra/publishers/MediaPlayerPublisher.h"
#include "ivra/publishers/NetworkChangePublisher.h"
#include "ivra/publishers/TeletextNotificationPublisher.h"
#include "ivra/publishers/TeletextSubtitleNotificationPublisher.h"
#include "ivra/AnyIPSettingsPublisher.h"
#include "ivra/publishers/AnyReminderPublisher.h"
#include "ivra/relatedcontent/AnyTrailerBookingPublisher.h"
#include "profile/ProfileAccessors.h"
#include "slx/selection/ServiceInfoUpdatePublisher.h"
#include "slx/servicelist/ChannelServices.h"
#include "ui_framework_src/AnyUIMessageDispatcher.h"
#include "ui_framework_src/UIAudioFilePlaybackCompleteMessage.h"
#include "ui_framework_src/UIBrowserInitDoneMessage.h"
#include "ui_framework_src/UIChannelScanMessage.h"
#include "ui_framework_src/UICommandStringMessage.h"
#include "ui_framework_src/UIDlnaBrowseMessage.h"
#include "ui_framework_src/UIDlnaDiscoveryMessage.h"
#include "ui_framework_src/UIDlnaDmrRequestMessage.h"
#include "ui_framework_src/UIDvrMessage.h"
#include "ui_framework_src/UIExternalVideoStatusChangedMessage.h"
#include "ui_framework_src/UIFindTransportStreamMessage.h"
#include "ui_framework_src/UIGuidancePromptMessage.h"
#include "ui_framework_src/UIHbbtvAppChannelChangeMessage.h"
#include "ui_framework_src/UIHbbtvAppContentErrorMessage.h"
#include "ui_framework_src/UIHbbtvAppCreatedMessage.h"
#include "ui_framework_src/UIHbbtvAppDocDoneMessage.h"
#include "ui_framework_src/UIHbbtvAppHostChangedMessage.h"
#include "ui_framework_src/UIHbbtvAppPvrMessage.h"
#include "ui_framework_src/UIHbbtvAppTerminatedMessage.h"
#include "ui_framework_src/UIHbbtvHideProgressIndicatorMessage.h"
#include "ui_framework_src/UIHbbtvNoInternetConnectionWarningMessage.h"
#include "ui_framework_src/UIHbbtvShowProgressIndicatorMessage.h"
#include "ui_framework_src/UIHbbtvTextEntryMessage.h"
#include "ui_framework_src/UIIPSettingsMessage.h"
#include "ui_framework_src/UIIPTunerStatusMessage.h"
#include "ui_framework_src/UIImageDecodedNotificationMessage.h"
#include "ui_framework_src/UIInternetStatusMessage.h"
#include "ui_framework_src/UIMHEGAvailabilityMessage.h"
#include "ui_framework_src/UIMHEGInterruptionStatusMessage.h"
#include "ui_framework_src/UIMediaFileDetailsMessage.h"
#include "ui_framework_src/UIMediaFileReadProgressMessage.h"
#include "ui_framework_src/UIMediaFileReadStopCompletedMessage.h"
#include "ui_framework_src/UIMediaPlayerStatusMessage.h"
#include "ui_framework_src/UIMediaPlayerSubtitleMessage.h"
#include "ui_framework_src/UIMouseEventMessage.h"
#include "ui_framework_src/UINetworkChangeMessage.h"
#include "ui_framework_src/UINetworkInformationMessage.h"
#include "ui_framework_src/UINowNextListeners.h"
#include "ui_framework_src/UIReminderMessage.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"
#include "ui_framework_src/UIRemovableDeviceStateMessage.h"
#include "ui_framework_src/UIServiceChangedMessage.h"
#include "ui_framework_src/UIServiceEventUpdateMessage.h"
#include "ui_framework_src/UIServiceInfoUpdateMessage.h"
#include "ui_framework_src/UIServiceListUpdateMessage.h"
#include "ui_framework_src/UIServiceStatusMessage.h"
#include "ui_framework_src/UISocketMessage.h"
#include "ui_framework_src/UITeletextAciMenuMessage.h"
#include "ui_framework_src/UITeletextAciNotificationMessage.h"
#include "ui_framework_src/UITeletextNotificationMessage.h"
#include "ui_framework_src/UITeletextSubtitleNotificationMessage.h"
#include "ui_framework_src/UITestMenuUpdateMessage.h"
#include "ui_framework_src/UITrailerBookingFinishedMessage.h"
#include "ui_framework_src/UITrailerBookingMessage.h"
#include "ui_framework_src/UITransportStreamMessage.h"
#include "ui_framework_src/UIUpdateFinderMessage.h"
#include "ui_framework_src/UIUpdateMonitorMessage.h"
#include "ui_framework_src/UIUsbMouseDetectedMessage.h"
#include "ui_framework_src/UIUsbMouseUnpluggedMessage.h"
#include "ui_framework_src/UIVideoAttributeChangedMessage.h"
#include "ui_framework_src/UIVideoDecodingErrorMessage.h"
#include "ui_framework_src/UIVideoDecodingRestartedMessage.h"
#include "ui_framework_src/UIVideoDecodingStoppedMessage.h"
#include "ui_framework_src/UIVideoScalingNotificationMessage.h"
#include "ui_framework_src/UIVideoShowingNotificationMessage.h"
#include "ui_framework_src/UIWebBrowserLaunchMessage.h"
#include "ui_framework_src/UIWebBrowserSupportMessage.h"
#include "ui_framework_src/UIWebUpdateFinderMessage.h"
#include "ui_framework_src/UIWebUpdateMonitorMessage.h"
#include "utilities/CountedPointerHelper.h"
#include "utilities/QuoltTracer.h"

#include <new>
#include <utility>

namespace {

QuoltTracer s_tracer("uiframeworkcontrolinterface", false);

// A publisher the facade does not have is named once, and the bridge does without it.
template <class Publisher>
Publisher* present(Publisher* publisher, const char* name) {
    if (publisher == nullptr) trace_output(&s_tracer, 3, 1, 0, trace_string("no %s publisher: its events are not heard\n", name));
    return publisher;
}

// The service status a message carries for a publisher's status; -1 for one that posts nothing.
int serviceStatusAttribute(IVRAServiceStatus status) {
    static const int attributes[] = {1, 2, 3, 4, 5, 6, -1, 0, 7, 8, 9, 10, 11, 12};
    int index = static_cast<int>(status);
    if (index < 0 || index >= static_cast<int>(sizeof attributes / sizeof attributes[0])) return -1;
    return attributes[index];
}

bool sameSlot(const CountedPointerOfUIMessageTargetPtr& a, const CountedPointerOfUIMessageTargetPtr& b) {
    return !a.isNull() && a.get() == b.get();
}

}  // namespace

// ---- Construction and destruction ----

UIFrameworkControlInterface::UIFrameworkControlInterface(IVRAControlInterface& control, AnyUIMessageDispatcher& dispatcher)
    : m_control(control),
      m_dispatcher(dispatcher),
      m_scanRegistered(false),
      m_serviceStatusRegistered(false),
      m_updateFinderRegistered(false),
      m_webUpdateFinderRegistered(false),
      m_nowNextRegistered(false),
      m_externalSourceWanted(false),
      m_scheduleRegistered(false),
      m_mhegAvailabilityRegistered(false),
      m_mediaDetailsWanted(false),
      m_mediaPlayerRegistered(false),
      m_internetStatusWanted(false),
      m_transportStreamRegistered(false),
      m_trailerBookingRegistered(false),
      m_testMenu(nullptr),
      m_internetMonitorRegistered(false),
      m_nowNextListeners(new UINowNextListeners),
      m_dvrRegistered(false),
      m_remoteKeysRegistered(false) {
    m_lock.initialise();
    // The DLNA stack's publisher: renderer requests, devices found and gone, browses ended.
    if (AnyDlnaStack* dlna = present(m_control.getDlnaInterface(), "DLNA")) {
        DlnaPublisher* p = dlna->getDlnaPublisher();
        if (p != nullptr && p->registerListener(this)) m_dlnaPublisher = p;
    }
    if (AnyVideoEventPublisher* p = present(m_control.getVideoEventPublisher(), "video event")) p->registerListener(this);
    if (AnyUpdateMonitorPublisher* p = present(m_control.getUpdateMonitorPublisher(), "update monitor")) p->registerListener(this);
    if (AnyUpdateMonitorPublisher* p = present(m_control.getWebUpdateMonitorPublisher(), "web update monitor")) p->registerListener(this);
    if (AnyTuningUpdatePublisher* p = present(m_control.getTuningUpdatePublisher(), "tuning update")) p->registerListener(this);
    if (AnyRemoteKeyPressPublisher* p = present(m_control.getRemoteKeyPressPublisher(), "remote key press"))
        m_remoteKeysRegistered = p->registerListener(this);
    if (AnyServiceChangedMessagePublisher* p = present(m_control.getServiceChangedMessagePublisher(), "service changed"))
        p->registerListener(this);
    if (ExternalVideoStatusChangedPublisher* p = present(m_control.getExternalVideoStatusChangedPublisher(), "external video status"))
        p->registerListener(this);
    if (ServiceInfoUpdatePublisher* p = present(m_control.getServiceInfoUpdatePublisher(), "service info update")) p->registerListener(*this);
    if (AnySocketPublisher* p = present(m_control.getSocketPublisher(), "socket")) p->registerListener(this);
    if (TeletextSubtitleNotificationPublisher* p = present(m_control.getTeletextSubtitleNotificationPublisher(), "teletext subtitle"))
        p->registerListener(this);
    if (TeletextNotificationPublisher* p = present(m_control.getTeletextNotificationPublisher(), "teletext")) p->registerListener(this);
    if (AnyImageDecodedNotificationPublisher* p = present(m_control.getImageDecodedNotificationPublisher(), "image decoded"))
        p->registerListener(this);
    if (AnyRemovableDeviceStatePublisher* p = present(m_control.getRemovableDeviceStatePublisher(), "removable device"))
        p->registerListener(this);
    if (MediaPlayerPublisher* p = present(m_control.getMediaPlayerPublisher(), "media player")) {
        m_mediaPlayerRegistered = p->registerListener(this);
        m_mediaDetailsWanted = m_mediaPlayerRegistered;
    }
    if (NetworkChangePublisher* p = present(m_control.getNetworkChangePublisher(), "network change")) p->registerListener(this);
    if (CommandPublisher* p = present(m_control.getCommandPublisher(), "command")) p->registerListener(this);
    if (AnyReminderPublisher* p = present(m_control.getReminderPublisher(), "reminder")) p->registerListener(this);
    if (Profile_IsPVRFeaturesEnabled() == 1 && m_control.isDvrEnabled()) {
        if (AnyDvrPublisher* p = present(m_control.getDvrPublisher(), "DVR")) m_dvrRegistered = p->registerListener(this);
    }
    if (AnyMHEGInterruptionStatusPublisher* p = present(m_control.getMHEGInterruptionStatusPublisher(), "MHEG interruption status"))
        p->registerListener(this);
    if (AnyIPSettingsPublisher* p = present(m_control.getIPSettingsPublisher(), "IP settings")) p->registerListener(this);
    // Registering hears the last report at once; it is posted only once a target asks for it.
    if (InternetMonitorEventsPublisher* p = present(m_control.getInternetMonitorEventsPublisher(), "internet monitor events"))
        m_internetMonitorRegistered = p->registerListener(this);
    if (AnyGuidancePublisher* p = present(m_control.getGuidancePublisher(), "guidance")) p->registerListener(this);
    if (AnyMediaFileInformationPublisher* p = present(m_control.getMediaFileInformationPublisher(), "media file information"))
        p->registerListener(this);
    if (AnyIPTunerEventPublisher* p = present(m_control.getIPTunerEventPublisher(), "IP tuner event")) p->registerListener(this);
    if (AnyTransportStreamMessagePublisher* p = present(m_control.getTransportStreamMessagePublisher(), "transport stream")) {
        p->registerListener(this);
        m_transportStreamRegistered = true;
    }
    if (AnyMouseEventPublisher* p = present(m_control.getMouseEventPublisher(), "mouse event")) {
        p->registerDeviceEventListener(this);
        p->registerListener(this);
    }
    m_trailerBookingRegistered = false;
    if (AnyServiceListUpdatePublisher* p = present(m_control.getServiceListUpdatePublisher(), "service list update")) p->registerListener(this);
    m_control.attach(static_cast<AnyWebBrowserListener*>(this));
}

UIFrameworkControlInterface::~UIFrameworkControlInterface() {
    if (m_dlnaPublisher != nullptr) m_dlnaPublisher->deregisterListener(this);
    finishedRFChannelScan();
    if (m_serviceStatusRegistered) m_control.getServiceStatusPublisher()->deregisterListener(this);
    if (m_mhegAvailabilityRegistered) m_control.getMHEGAvailabilityPublisher()->deregisterListener(this);
    if (m_nowNextRegistered) m_control.getNowNextUpdatePublisher()->deregisterListener(this);
    if (m_scheduleRegistered) m_control.getScheduleUpdatePublisher()->deregisterListener(this);
    if (m_updateFinderRegistered) m_control.getUpdateFinderPublisher()->deregisterListener(this);
    if (m_webUpdateFinderRegistered) m_control.getWebUpdateFinderPublisher()->deregisterListener(this);
    if (AnyUpdateMonitorPublisher* p = m_control.getUpdateMonitorPublisher()) p->deregisterListener(this);
    if (AnyUpdateMonitorPublisher* p = m_control.getWebUpdateMonitorPublisher()) p->deregisterListener(this);
    if (AnyVideoEventPublisher* p = m_control.getVideoEventPublisher()) p->deregisterListener(this);
    if (AnyTuningUpdatePublisher* p = m_control.getTuningUpdatePublisher()) p->deregisterListener(this);
    // The key publisher is the one the bridge registered with, even if the facade has none now.
    if (m_remoteKeysRegistered) {
        if (AnyRemoteKeyPressPublisher* p = m_control.getRemoteKeyPressPublisher()) p->deregisterListener(this);
    }
    if (AnyServiceChangedMessagePublisher* p = m_control.getServiceChangedMessagePublisher()) p->deregisterListener(this);
    if (AnySocketPublisher* p = m_control.getSocketPublisher()) p->deregisterListener(this);
    if (ExternalVideoStatusChangedPublisher* p = m_control.getExternalVideoStatusChangedPublisher()) p->deregisterListener(this);
    if (ServiceInfoUpdatePublisher* p = m_control.getServiceInfoUpdatePublisher()) p->deregisterListener(*this);
    if (TeletextSubtitleNotificationPublisher* p = m_control.getTeletextSubtitleNotificationPublisher()) p->deregisterListener(this);
    if (TeletextNotificationPublisher* p = m_control.getTeletextNotificationPublisher()) p->deregisterListener(this);
    if (AnyImageDecodedNotificationPublisher* p = m_control.getImageDecodedNotificationPublisher()) p->deregisterListener(this);
    if (AnyRemovableDeviceStatePublisher* p = m_control.getRemovableDeviceStatePublisher()) p->deregisterListener(this);
    // Whatever the media details flag says: the publisher must not keep a deleted listener.
    if (m_mediaPlayerRegistered) m_control.getMediaPlayerPublisher()->deregisterListener(this);
    if (NetworkChangePublisher* p = m_control.getNetworkChangePublisher()) p->deregisterListener(this);
    if (CommandPublisher* p = m_control.getCommandPublisher()) p->deregisterListener(this);
    if (AnyIPTunerEventPublisher* p = m_control.getIPTunerEventPublisher()) p->deregisterListener(this);
    if (AnyReminderPublisher* p = m_control.getReminderPublisher()) p->deregisterListener(this);
    if (m_dvrRegistered) m_control.getDvrPublisher()->deregisterListener(this);
    if (AnyMHEGInterruptionStatusPublisher* p = m_control.getMHEGInterruptionStatusPublisher()) p->deregisterListener(this);
    if (AnyIPSettingsPublisher* p = m_control.getIPSettingsPublisher()) p->deregisterListener(this);
    if (m_internetMonitorRegistered) m_control.getInternetMonitorEventsPublisher()->deregisterListener(this);
    if (AnyGuidancePublisher* p = m_control.getGuidancePublisher()) p->deregisterListener(this);
    if (AnyMediaFileInformationPublisher* p = m_control.getMediaFileInformationPublisher()) p->deregisterListener(this);
    if (AnyMouseEventPublisher* p = m_control.getMouseEventPublisher()) {
        p->deregisterDeviceEventListener(this);
        p->deregisterListener(this);
    }
    if (m_transportStreamRegistered) m_control.getTransportStreamMessagePublisher()->deregisterListener(this);
    if (AnyTrailerBookingPublisher* p = m_control.getTrailerBookingPublisher()) p->deregisterListener(this);
    {
        ZidadMutexLock lock(m_lock);
        delete m_nowNextListeners;
        m_nowNextListeners = nullptr;
    }
    if (AnyServiceListUpdatePublisher* p = m_control.getServiceListUpdatePublisher()) p->deregisterListener(this);
    m_control.detach(static_cast<AnyWebBrowserListener*>(this));
    // The menu's notifications name this object: it must not outlive it open.
    if (m_testMenu != nullptr && m_testMenu->isOpen()) m_testMenu->close();
    ZidadMutexLock lock(m_lock);
    m_trailerBookingTargets.clear();
}

// ---- Stored handles ----

CountedPointerOfUIMessageTargetPtr UIFrameworkControlInterface::copyOf(const CountedPointerOfUIMessageTargetPtr& stored) const {
    ZidadMutexLock lock(m_lock);
    return stored;
}

// A stored handle is replaced as every counted pointer is: the new one is copied (its count
// raised), copy and stored handle are exchanged under the counted pointers' global lock, and the
// old handle is released afterwards, outside both locks. The bridge's own lock is held around
// the exchange too, so that copyOf never copies a handle that is being exchanged.
void UIFrameworkControlInterface::replace(CountedPointerOfUIMessageTargetPtr& stored, const CountedPointerOfUIMessageTargetPtr& target) {
    CountedPointerOfUIMessageTargetPtr old(target);
    {
        ZidadMutexLock lock(m_lock);
        stored.swap(old);
    }
}

void UIFrameworkControlInterface::clearIfSame(CountedPointerOfUIMessageTargetPtr& stored, const CountedPointerOfUIMessageTargetPtr& target) {
    CountedPointerOfUIMessageTargetPtr old;
    {
        ZidadMutexLock lock(m_lock);
        if (sameSlot(stored, target)) stored.swap(old);
    }
}

CountedPointerOfUIMessageTargetPtr UIFrameworkControlInterface::tunerTarget(int tunerDeviceId) const {
    if (tunerDeviceId < 0 || tunerDeviceId >= TunerTargets) return CountedPointerOfUIMessageTargetPtr();
    return copyOf(m_tunerTargets[tunerDeviceId]);
}

void UIFrameworkControlInterface::post(AnyMessage* message, bool blocking) {
    if (message != nullptr) m_dispatcher.postMessage(message, blocking);
}

// ---- Events ----

void UIFrameworkControlInterface::postScan(const CountedPointerOfUIMessageTargetPtr& target, const ChannelServices* services,
                                           const RFChannelDetails& channel, int reason, int percentage) {
    int count = services != nullptr ? services->numberOfServices() : 0;
    int* handles = nullptr;
    if (count > 0) {
        handles = new (std::nothrow) int[count];
        if (handles == nullptr) return;
        for (int i = 0; i < count; ++i) handles[i] = services->handle(i);
    }
    bool networkScan = m_control.queryNetworkScanAvailability();
    post(new (std::nothrow) UIChannelScanMessage(target, handles, count, channel,
                                                 static_cast<UIChannelScanMessage::MessageReason>(reason), percentage, networkScan));
}

void UIFrameworkControlInterface::postScanEnd(int reason, int percentage) {
    postScan(copyOf(m_scanTarget), nullptr, RFChannelDetails(-1), reason, percentage);
}

void UIFrameworkControlInterface::scanChannelStarted(const RFChannelDetails& channel) {
    postScan(copyOf(m_scanTarget), nullptr, channel, UIChannelScanMessage::CHANNEL_SCAN_STARTED, 0);
}

void UIFrameworkControlInterface::scanChannelFinished(const ChannelServices& services, bool) {
    postScan(copyOf(m_scanTarget), &services, services.channelDetails(), UIChannelScanMessage::CHANNEL_FINISHED, 0);
}

void UIFrameworkControlInterface::scanAborted() { postScanEnd(UIChannelScanMessage::SCAN_ABORTED, 0); }
void UIFrameworkControlInterface::scanFinished() { postScanEnd(UIChannelScanMessage::SCAN_FINISHED, 0); }
void UIFrameworkControlInterface::scanFailed() { postScanEnd(UIChannelScanMessage::SCAN_FAILED, 0); }

void UIFrameworkControlInterface::ipSettingsUpdated(const IPParams& params) {
    post(new (std::nothrow) UIIPSettingsMessage(copyOf(m_ipSettingsTarget), params));
}

void UIFrameworkControlInterface::internetStatusUpdatedEvent(const InternetParams& params) {
    if (!m_internetStatusWanted) return;
    post(new (std::nothrow) UIInternetStatusMessage(copyOf(m_internetStatusTarget), params));
}

void UIFrameworkControlInterface::trailerBooking(const RelatedContent& content) {
    std::vector<CountedPointerOfUIMessageTargetPtr> targets;
    {
        ZidadMutexLock lock(m_lock);
        targets = m_trailerBookingTargets;
    }
    for (const CountedPointerOfUIMessageTargetPtr& target : targets) post(new (std::nothrow) UITrailerBookingMessage(target, content));
}

void UIFrameworkControlInterface::trailerBookingFinished() {
    std::vector<CountedPointerOfUIMessageTargetPtr> targets;
    {
        ZidadMutexLock lock(m_lock);
        targets = m_trailerBookingTargets;
    }
    for (const CountedPointerOfUIMessageTargetPtr& target : targets) post(new (std::nothrow) UITrailerBookingFinishedMessage(target));
}

void UIFrameworkControlInterface::dmrRequest(const IVRADlnaDmrRequestPtr& request) {
    post(new (std::nothrow) UIDlnaDmrRequestMessage(request));
}

void UIFrameworkControlInterface::dlnaDeviceDetected() {
    post(new (std::nothrow) UIDlnaDiscoveryMessage(UIDlnaDiscoveryMessage::DEVICE_DETECTED));
}

void UIFrameworkControlInterface::dlnaDeviceRemoved() {
    post(new (std::nothrow) UIDlnaDiscoveryMessage(UIDlnaDiscoveryMessage::DEVICE_REMOVED));
}

void UIFrameworkControlInterface::dlnaBrowseComplete(IVRADlnaAsyncBrowsePtr& browse) {
    post(new (std::nothrow) UIDlnaBrowseMessage(browse));
}

void UIFrameworkControlInterface::serviceStatus(int serviceHandle, int actualServiceHandle, int tunerDeviceId, DecoderSet set,
                                                IVRAServiceStatus status) {
    int attribute = serviceStatusAttribute(status);
    if (attribute < 0) return;
    post(new (std::nothrow)
             UIServiceStatusMessage(tunerTarget(tunerDeviceId), serviceHandle, actualServiceHandle, tunerDeviceId, set, attribute));
}

void UIFrameworkControlInterface::postUpdateFinder(int state, int percent) {
    post(new (std::nothrow)
             UIUpdateFinderMessage(copyOf(m_updateSearchTarget), static_cast<UIUpdateFinderMessage::UpdateFinderState>(state), percent));
}

void UIFrameworkControlInterface::postWebUpdateFinder(int state, int percent) {
    post(new (std::nothrow) UIWebUpdateFinderMessage(copyOf(m_webUpdateSearchTarget),
                                                     static_cast<UIWebUpdateFinderMessage::UpdateFinderState>(state), percent));
}

void UIFrameworkControlInterface::updateFinding(int percent) { postUpdateFinder(UIUpdateFinderMessage::FINDING, percent); }
void UIFrameworkControlInterface::updateLoading(int percent) { postUpdateFinder(UIUpdateFinderMessage::LOADING, percent); }
void UIFrameworkControlInterface::updateComplete() { postUpdateFinder(UIUpdateFinderMessage::COMPLETE, 0); }
void UIFrameworkControlInterface::updateAuthenticationError() { postUpdateFinder(UIUpdateFinderMessage::AUTHENTICATION_ERROR, 0); }
void UIFrameworkControlInterface::updateWriteError() { postUpdateFinder(UIUpdateFinderMessage::WRITE_ERROR, 0); }
void UIFrameworkControlInterface::webUpdateFinding(int percent) { postWebUpdateFinder(UIWebUpdateFinderMessage::FINDING, percent); }
void UIFrameworkControlInterface::webUpdateLoading(int percent) { postWebUpdateFinder(UIWebUpdateFinderMessage::LOADING, percent); }
void UIFrameworkControlInterface::webUpdateComplete() { postWebUpdateFinder(UIWebUpdateFinderMessage::COMPLETE, 0); }
void UIFrameworkControlInterface::webUpdateAuthenticationError() {
    postWebUpdateFinder(UIWebUpdateFinderMessage::AUTHENTICATION_ERROR, 0);
}
void UIFrameworkControlInterface::webUpdateWriteError() { postWebUpdateFinder(UIWebUpdateFinderMessage::WRITE_ERROR, 0); }

void UIFrameworkControlInterface::updateMonitor(UpdateType type, const IVRASoftwareUpdateIdentifiers& identifiers,
                                                const RFChannelDetails& channel, IVRASoftwareUpdateDownloadType downloadType,
                                                const VectorOfIVRASoftwareUpdateMessageText& texts,
                                                const VectorOfIVRASoftwareUpdateSchedule& schedules,
                                                const IVRASoftwareUpdateProprietaryData& proprietaryData, unsigned int updatePid,
                                                unsigned int updateProgramNumber, bool hasUserValue, unsigned int userValue) {
    post(new (std::nothrow) UIUpdateMonitorMessage(type, identifiers, channel, downloadType, texts, schedules, proprietaryData, updatePid,
                                                   updateProgramNumber, hasUserValue, userValue));
}

void UIFrameworkControlInterface::webUpdateMonitor(UpdateType type, const IVRASoftwareUpdateIdentifiers& identifiers,
                                                   IVRASoftwareUpdateDownloadType downloadType,
                                                   const VectorOfIVRASoftwareUpdateMessageText& texts) {
    post(new (std::nothrow) UIWebUpdateMonitorMessage(type, identifiers, downloadType, texts));
}

void UIFrameworkControlInterface::nowNextUpdated(int serviceHandle, IVRAEventType type) {
    CountedPointerOfUIMessageTargetPtr target;
    {
        ZidadMutexLock lock(m_lock);
        if (m_nowNextListeners == nullptr) return;
        const UINowNextListeners::Listener* newest = m_nowNextListeners->getTarget();
        if (newest == nullptr || (newest->service != -1 && newest->service != serviceHandle)) return;
        target = newest->target;
    }
    post(new (std::nothrow) UIServiceEventUpdateMessage(target, serviceHandle, type));
}

void UIFrameworkControlInterface::scheduleUpdated(int serviceHandle, IVRAEventType type) {
    post(new (std::nothrow) UIServiceEventUpdateMessage(copyOf(m_scheduleTarget), serviceHandle, type));
}

void UIFrameworkControlInterface::mhegAvailability(int serviceHandle, int tunerDeviceId, DecoderSet set, bool available) {
    post(new (std::nothrow) UIMHEGAvailabilityMessage(tunerTarget(tunerDeviceId), serviceHandle, tunerDeviceId, set, available));
}

void UIFrameworkControlInterface::mhegIsInterruptible(bool interruptible) {
    post(new (std::nothrow) UIMHEGInterruptionStatusMessage(interruptible));
}

void UIFrameworkControlInterface::videoScalingEvent(bool scaled) { post(new (std::nothrow) UIVideoScalingNotificationMessage(scaled)); }
void UIFrameworkControlInterface::videoShowingEvent(bool showing) { post(new (std::nothrow) UIVideoShowingNotificationMessage(showing)); }

void UIFrameworkControlInterface::videoAttributeChangedEvent(ZAZ_VideoAspectRatio aspectRatio, ZAZ_VideoAFD afd) {
    post(new (std::nothrow) UIVideoAttributeChangedMessage(aspectRatio, afd));
}

void UIFrameworkControlInterface::videoDecodingErrorEvent() { post(new (std::nothrow) UIVideoDecodingErrorMessage); }
void UIFrameworkControlInterface::videoDecodingRestartedEvent() { post(new (std::nothrow) UIVideoDecodingRestartedMessage); }
void UIFrameworkControlInterface::videoDecodingStoppedEvent() { post(new (std::nothrow) UIVideoDecodingStoppedMessage); }

void UIFrameworkControlInterface::tuningUpdated(int, const ChannelServices& services) {
    postScan(CountedPointerOfUIMessageTargetPtr(), &services, services.channelDetails(), UIChannelScanMessage::TUNING_UPDATED, 0);
}

void UIFrameworkControlInterface::remoteKeyPress(ZAZ_keypressId key, AnyRemoteKeyPressResultCallback& result) {
    UIRemoteKeyPressMessage* message = new (std::nothrow) UIRemoteKeyPressMessage(key, &result);
    if (message == nullptr) {
        result.keyPressHandled(false);
        return;
    }
    post(message, false);
}

void UIFrameworkControlInterface::serviceChanged(int, int newServiceHandle, bool suppressInformation) {
    post(new (std::nothrow) UIServiceChangedMessage(newServiceHandle, suppressInformation));
}

void UIFrameworkControlInterface::socketMessage(unsigned int port, const UString& data) {
    post(new (std::nothrow) UISocketMessage(port, data));
}

void UIFrameworkControlInterface::externalVideoStatusChanged(bool active, unsigned int source) {
    post(new (std::nothrow) UIExternalVideoStatusChangedMessage(active, source));
}

void UIFrameworkControlInterface::serviceInfoUpdate(int tunerDeviceId, DecoderSet set, unsigned video, unsigned, unsigned pcr,
                                                    const MultiLanguageComponent& audio, const MultiLanguageComponent& subtitles,
                                                    const MultiLanguageComponent& teletext) {
    post(new (std::nothrow) UIServiceInfoUpdateMessage(tunerDeviceId, set, video, pcr, audio, subtitles, teletext));
}

void UIFrameworkControlInterface::teletextSubtitleNotification(bool enabled, unsigned int page) {
    post(new (std::nothrow) UITeletextSubtitleNotificationMessage(enabled, page));
}

void UIFrameworkControlInterface::teletextNotification(bool enabled, unsigned int page) {
    post(new (std::nothrow) UITeletextNotificationMessage(enabled, page));
}

void UIFrameworkControlInterface::teletextAciNotification(TeletextAciState state) {
    post(new (std::nothrow) UITeletextAciNotificationMessage(copyOf(m_scanTarget), state));
}

void UIFrameworkControlInterface::teletextAciMenu(const VectorOfUString& items, unsigned int timeout) {
    post(new (std::nothrow) UITeletextAciMenuMessage(copyOf(m_scanTarget), items, timeout));
}

void UIFrameworkControlInterface::teletextAciSelectMenuItem(int) {}
void UIFrameworkControlInterface::teletextAciServices(const VectorOfIVRATeletextAciService&) {}

void UIFrameworkControlInterface::playbackComplete() { post(new (std::nothrow) UIAudioFilePlaybackCompleteMessage); }

void UIFrameworkControlInterface::imageDecodeSuccessful(UString path, void* userData) {
    post(new (std::nothrow) UIImageDecodedNotificationMessage(UIImageDecodedNotificationMessage::DECODED, path, userData));
}

void UIFrameworkControlInterface::imageDecodeFailed(UString path, void* userData) {
    post(new (std::nothrow) UIImageDecodedNotificationMessage(UIImageDecodedNotificationMessage::FAILED, path, userData));
}

void UIFrameworkControlInterface::deviceConnectedReadOnly(const char* name, unsigned int n, RemovableDeviceType type,
                                                          FileSystemFormatType format) {
    post(new (std::nothrow) UIRemovableDeviceStateMessage(UIRemovableDeviceStateMessage::CONNECTED_READ_ONLY, name, type, n, format));
}

void UIFrameworkControlInterface::deviceConnectedReadWrite(const char* name, unsigned int n, RemovableDeviceType type,
                                                           FileSystemFormatType format) {
    post(new (std::nothrow) UIRemovableDeviceStateMessage(UIRemovableDeviceStateMessage::CONNECTED_READ_WRITE, name, type, n, format));
}

void UIFrameworkControlInterface::deviceDisconnected(const char* name, unsigned int n, RemovableDeviceType type) {
    post(new (std::nothrow) UIRemovableDeviceStateMessage(UIRemovableDeviceStateMessage::DISCONNECTED, name, type, n,
                                                          static_cast<FileSystemFormatType>(4)));
}

void UIFrameworkControlInterface::mediaPlayerStatusEvent(MediaPlayerStatus status, ZAZ_MediaPlayerStreamType streamType) {
    post(new (std::nothrow) UIMediaPlayerStatusMessage(status, streamType));
}

void UIFrameworkControlInterface::mediaPlayerSubtitleEvent(const UString& text, unsigned int duration) {
    post(new (std::nothrow) UIMediaPlayerSubtitleMessage(text, duration));
}

void UIFrameworkControlInterface::mediaFileDetails(MediaFileDetails& details) {
    if (!m_mediaDetailsWanted) return;
    post(new (std::nothrow) UIMediaFileDetailsMessage(copyOf(m_mediaDetailsTarget), details));
}

void UIFrameworkControlInterface::reminderStarted(const IVRAReminder& reminder) {
    post(new (std::nothrow) UIReminderMessage(reminder, UIReminderMessage::STARTED, reminder.reminderStyle(), reminder.serviceHandle()));
}

void UIFrameworkControlInterface::reminderFinished(const IVRAReminder& reminder) {
    post(new (std::nothrow) UIReminderMessage(reminder, UIReminderMessage::FINISHED, reminder.reminderStyle(), reminder.serviceHandle()));
}

void UIFrameworkControlInterface::networkChangeNotification(int changeId, int version, int networkId, NetworkChangeType type,
                                                            bool invariantPresent, int tsid, int onid) {
    post(new (std::nothrow) UINetworkChangeMessage(changeId, version, networkId, type, invariantPresent, tsid, onid));
}

void UIFrameworkControlInterface::newNetworkMessage(int changeId, int version, int networkId, const UString& text, NetworkChangeType type,
                                                    const DateTime& start, const DateTime& end) {
    post(new (std::nothrow) UINetworkInformationMessage(changeId, version, networkId, type, text, start, end));
}

void UIFrameworkControlInterface::cancelNetworkMessage(int changeId, int version, int networkId) {
    post(new (std::nothrow) UINetworkInformationMessage(changeId, version, networkId));
}

void UIFrameworkControlInterface::findTransportStream(bool search, int tsid, int onid, bool invariantPresent) {
    post(new (std::nothrow) UIFindTransportStreamMessage(search, tsid, onid, invariantPresent));
}

void UIFrameworkControlInterface::menuExecuteAction(ZAZ_TestMenuAction action, const ZAZ_TestMenuActionData* data) {
    post(new (std::nothrow) UITestMenuUpdateMessage(copyOf(m_testMenuTarget), action, data));
}

void UIFrameworkControlInterface::commandReceived(UString& command) { post(new (std::nothrow) UICommandStringMessage(command)); }

void UIFrameworkControlInterface::dvrStatus(const IVRAReminder* reminder, int recordingId, unsigned int timeslipSeconds,
                                            DOREVO_RecordingsMode mode, DvrStatus status) {
    if (reminder == nullptr) return;
    post(new (std::nothrow) UIDvrMessage(reminder, recordingId, timeslipSeconds, mode, status));
}

void UIFrameworkControlInterface::backgroundServiceListUpdate(BackgroundServiceListUpdateType type, NetworkType networkType) {
    post(new (std::nothrow) UIServiceListUpdateMessage(type, networkType));
}

void UIFrameworkControlInterface::transportStreamLocked(const TransportStreamAddress& address) {
    post(new (std::nothrow) UITransportStreamMessage(UITransportStreamMessage::LOCKED, address));
}

void UIFrameworkControlInterface::transportStreamLockFailed(const TransportStreamAddress& address) {
    post(new (std::nothrow) UITransportStreamMessage(UITransportStreamMessage::LOCK_FAILED, address));
}

void UIFrameworkControlInterface::transportStreamLostLock(const TransportStreamAddress& address) {
    post(new (std::nothrow) UITransportStreamMessage(UITransportStreamMessage::LOCK_LOST, address));
}

void UIFrameworkControlInterface::promptForGuidance(const UString& restriction, GuidanceHandler& handler) {
    post(new (std::nothrow) UIGuidancePromptMessage(CountedPointerOfUIMessageTargetPtr(), restriction, &handler));
}

void UIFrameworkControlInterface::mediaFileReadProgress() { post(new (std::nothrow) UIMediaFileReadProgressMessage(false)); }
void UIFrameworkControlInterface::mediaFileReadCompleted() { post(new (std::nothrow) UIMediaFileReadProgressMessage(true)); }
void UIFrameworkControlInterface::mediaFileReadStopCompleted() { post(new (std::nothrow) UIMediaFileReadStopCompletedMessage); }

void UIFrameworkControlInterface::IPTunerStatusCallback(IPTunerStatusMessage* status) {
    post(new (std::nothrow) UIIPTunerStatusMessage(status));
}

void UIFrameworkControlInterface::usbMouseDetected() { post(new (std::nothrow) UIUsbMouseDetectedMessage(copyOf(m_usbMouseTarget))); }
void UIFrameworkControlInterface::usbMouseUnplugged() { post(new (std::nothrow) UIUsbMouseUnpluggedMessage(copyOf(m_usbMouseTarget))); }

void UIFrameworkControlInterface::mouseEvent(ZAZ_MouseEventData data) {
    post(new (std::nothrow) UIMouseEventMessage(copyOf(m_usbMouseTarget), data));
}

void UIFrameworkControlInterface::webBrowserLaunch(const char* url, AnyResultCallback& result) {
    UIWebBrowserLaunchMessage* message = new (std::nothrow) UIWebBrowserLaunchMessage(url, &result);
    if (message == nullptr) {
        result.failed();
        return;
    }
    post(message, false);
}

void UIFrameworkControlInterface::webBrowserSupport(const char* mimeType, AnyResultCallback& result) {
    UIWebBrowserSupportMessage* message = new (std::nothrow) UIWebBrowserSupportMessage(mimeType, &result);
    if (message == nullptr) {
        result.failed();
        return;
    }
    post(message, false);
}

// ---- HbbTV ----

void UIFrameworkControlInterface::hbbtvTextEntry(int entryType, char* text, int maxLength, void* callback, void* userData) {
    post(new (std::nothrow) UIHbbtvTextEntryMessage(entryType, UString(text != nullptr ? text : ""), maxLength, callback, userData));
}

void UIFrameworkControlInterface::hbbtvNoInternetConnectionWarning(int value) {
    post(new (std::nothrow) UIHbbtvNoInternetConnectionWarningMessage(value));
}

void UIFrameworkControlInterface::hbbtvNotifyAppCreated(const quolt::String& url, int appType) {
    post(new (std::nothrow) UIHbbtvAppCreatedMessage(url, appType));
}

void UIFrameworkControlInterface::hbbtvNotifyAppTerminated(bool creationError, int appType) {
    post(new (std::nothrow) UIHbbtvAppTerminatedMessage(creationError, appType));
}

void UIFrameworkControlInterface::hbbtvNotifyAppHostChanged(UString host) { post(new (std::nothrow) UIHbbtvAppHostChangedMessage(host)); }
void UIFrameworkControlInterface::hbbtvNotifyAppDocDone(UString text) { post(new (std::nothrow) UIHbbtvAppDocDoneMessage(text)); }
void UIFrameworkControlInterface::hbbtvNotifyAppContentError(int code) { post(new (std::nothrow) UIHbbtvAppContentErrorMessage(code)); }
void UIFrameworkControlInterface::hbbtvNotifyBrowserInitDone() { post(new (std::nothrow) UIBrowserInitDoneMessage); }

void UIFrameworkControlInterface::postHbbtvChannelChange(int targetChannel) {
    post(new (std::nothrow) UIHbbtvAppChannelChangeMessage(targetChannel, nullptr));
}

void UIFrameworkControlInterface::hbbtvDeselectService() {
    ServiceResult result;
    if (!result.initialise()) return;
    UIHbbtvAppChannelChangeMessage* message = new (std::nothrow) UIHbbtvAppChannelChangeMessage(-3, &result);
    if (message == nullptr) return;
    post(message);
    result.isOkay();
}

void UIFrameworkControlInterface::hbbtvSelectChannel(int serviceHandle) { postHbbtvChannelChange(serviceHandle); }
void UIFrameworkControlInterface::hbbtvSelectNextChannel() { postHbbtvChannelChange(-2); }
void UIFrameworkControlInterface::hbbtvSelectPreviousChannel() { postHbbtvChannelChange(-1); }

void UIFrameworkControlInterface::postHbbtvPvr(int operation) {
    post(new (std::nothrow) UIHbbtvAppPvrMessage(static_cast<UIHbbtvAppPvrMessage::TargetOperation>(operation)));
}

void UIFrameworkControlInterface::hbbtvRecordNow(int n) { postHbbtvPvr(n); }
void UIFrameworkControlInterface::hbbtvResume() { postHbbtvPvr(UIHbbtvAppPvrMessage::RESUME); }
void UIFrameworkControlInterface::hbbtvPause() { postHbbtvPvr(UIHbbtvAppPvrMessage::PAUSE); }
void UIFrameworkControlInterface::hbbtvStopRecording() { postHbbtvPvr(UIHbbtvAppPvrMessage::STOP_RECORDING); }
void UIFrameworkControlInterface::hbbtvStopTimeshift() { postHbbtvPvr(UIHbbtvAppPvrMessage::STOP_TIMESHIFT); }
void UIFrameworkControlInterface::hbbtvNotifySpeedChanged() { postHbbtvPvr(UIHbbtvAppPvrMessage::SPEED_CHANGED); }

void UIFrameworkControlInterface::hbbtvShowProgressIndicatorMessage(int value) {
    post(new (std::nothrow) UIHbbtvShowProgressIndicatorMessage(value));
}

void UIFrameworkControlInterface::hbbtvHideProgressIndicatorMessage() { post(new (std::nothrow) UIHbbtvHideProgressIndicatorMessage); }

bool UIFrameworkControlInterface::ServiceResult::initialise() { return m_semaphore.initialise(0); }

void UIFrameworkControlInterface::ServiceResult::success() {
    m_ok = true;
    m_semaphore.signal();
}

void UIFrameworkControlInterface::ServiceResult::failed() {
    m_ok = false;
    m_semaphore.signal();
}

bool UIFrameworkControlInterface::ServiceResult::isOkay() {
    m_semaphore.wait();
    return m_ok;
}

// ---- Requests (UI thread) ----

void UIFrameworkControlInterface::registerScan() {
    if (m_scanRegistered) return;
    if (AnyScanPublisher* p = m_control.getScanPublisher()) {
        p->registerListener(this);
        m_scanRegistered = true;
    }
}

void UIFrameworkControlInterface::registerServiceStatus() {
    if (m_serviceStatusRegistered) return;
    if (AnyServiceStatusPublisher* p = m_control.getServiceStatusPublisher()) {
        p->registerListener(this);
        m_serviceStatusRegistered = true;
    }
}

void UIFrameworkControlInterface::registerMhegAvailability() {
    if (m_mhegAvailabilityRegistered) return;
    if (AnyMHEGAvailabilityPublisher* p = m_control.getMHEGAvailabilityPublisher()) {
        p->registerListener(this);
        m_mhegAvailabilityRegistered = true;
    }
}

bool UIFrameworkControlInterface::startRFChannelScan(CountedPointerOfUIMessageTargetPtr target, int firstChannel, int lastChannel,
                                                     bool fullScan, NetworkType networkType) {
    registerScan();
    replace(m_scanTarget, target);
    return m_control.startRFChannelScan(firstChannel, lastChannel, fullScan, networkType);
}

bool UIFrameworkControlInterface::startRFChannelScan(CountedPointerOfUIMessageTargetPtr target, const RFScanParameters& parameters) {
    registerScan();
    replace(m_scanTarget, target);
    return m_control.startRFChannelScan(parameters);
}

bool UIFrameworkControlInterface::startRFChannelScan(CountedPointerOfUIMessageTargetPtr target, const ArrayOfRFChannelDetails& channels,
                                                     bool networkScan) {
    registerScan();
    replace(m_scanTarget, target);
    return m_control.startRFChannelScan(channels, networkScan);
}

bool UIFrameworkControlInterface::setTargetHandleForChannelScanMessages(CountedPointerOfUIMessageTargetPtr target) {
    replace(m_scanTarget, target);
    return true;
}

bool UIFrameworkControlInterface::stopRFChannelScan() { return m_control.stopRFChannelScan(false); }

bool UIFrameworkControlInterface::finishedRFChannelScan() {
    if (!m_scanRegistered) return false;
    m_scanRegistered = false;
    AnyScanPublisher* p = m_control.getScanPublisher();
    return p != nullptr && p->deregisterListener(this);
}

bool UIFrameworkControlInterface::startNetworkServiceScan(NetworkType networkType) {
    registerScan();
    return m_control.startNetworkServiceScan(networkType);
}

bool UIFrameworkControlInterface::stopNetworkServiceScan(NetworkType networkType) { return m_control.stopNetworkServiceScan(networkType); }

void UIFrameworkControlInterface::scanChannelFinishedWithPercentage(const ChannelServices& services, int percentage, bool) {
    postScan(copyOf(m_scanTarget), &services, services.channelDetails(), UIChannelScanMessage::CHANNEL_FINISHED, percentage);
}

void UIFrameworkControlInterface::scanFinishedWithPercentage(int percentage) { postScanEnd(UIChannelScanMessage::SCAN_FINISHED, percentage); }

bool UIFrameworkControlInterface::selectService(CountedPointerOfUIMessageTargetPtr target, int serviceHandle, bool force) {
    registerServiceStatus();
    registerMhegAvailability();
    int tuner = m_control.getSelectedTuner();
    if (tuner >= 0 && tuner < TunerTargets) replace(m_tunerTargets[tuner], target);
    return m_control.selectService(serviceHandle, force);
}

bool UIFrameworkControlInterface::prepareService(CountedPointerOfUIMessageTargetPtr target, int serviceHandle) {
    registerServiceStatus();
    int tuner = m_control.getSelectedTuner();
    if (tuner >= 0 && tuner < TunerTargets) replace(m_tunerTargets[tuner], target);
    return m_control.prepareService(serviceHandle);
}

void UIFrameworkControlInterface::registerForAllServiceStatusMessages(CountedPointerOfUIMessageTargetPtr target) {
    registerServiceStatus();
    registerMhegAvailability();
    for (int tuner = 0; tuner < TunerTargets; ++tuner) replace(m_tunerTargets[tuner], target);
}

void UIFrameworkControlInterface::setPrimerServices(const ArrayOfInt& services, int tuner) { m_control.setPrimerServices(services, tuner); }

void UIFrameworkControlInterface::setNowNextUpdateFilter(CountedPointerOfUIMessageTargetPtr target, int serviceHandle) {
    if (!m_nowNextRegistered) {
        if (AnyNowNextUpdatePublisher* p = m_control.getNowNextUpdatePublisher()) {
            p->registerListener(this);
            m_nowNextRegistered = true;
        }
    }
    int service;
    {
        ZidadMutexLock lock(m_lock);
        if (m_nowNextListeners == nullptr) return;
        m_nowNextListeners->add(target, serviceHandle);
        service = m_nowNextListeners->getService();
    }
    m_control.setNowNextUpdateFilter(service);
}

void UIFrameworkControlInterface::cancelNowNextUpdateFilter(CountedPointerOfUIMessageTargetPtr target) {
    int service;
    {
        ZidadMutexLock lock(m_lock);
        if (m_nowNextListeners == nullptr) return;
        m_nowNextListeners->remove(target);
        if (m_nowNextListeners->getTarget() == nullptr) return;
        service = m_nowNextListeners->getService();
    }
    m_control.setNowNextUpdateFilter(service);
}

void UIFrameworkControlInterface::cancelNowNextUpdateFilter() {
    ZidadMutexLock lock(m_lock);
    if (m_nowNextListeners != nullptr) m_nowNextListeners->clear();
}

void UIFrameworkControlInterface::setScheduleUpdateFilter(CountedPointerOfUIMessageTargetPtr target, const DateTime& start,
                                                          unsigned int duration, const ArrayOfInt& services) {
    if (!m_scheduleRegistered) {
        if (AnyScheduleUpdatePublisher* p = m_control.getScheduleUpdatePublisher()) {
            p->registerListener(this);
            m_scheduleRegistered = true;
        }
    }
    replace(m_scheduleTarget, target);
    m_control.setScheduleUpdateFilter(start, duration, services);
}

bool UIFrameworkControlInterface::searchForUpdate(CountedPointerOfUIMessageTargetPtr target, unsigned int tuner, bool useData) {
    if (!m_updateFinderRegistered) {
        if (AnyUpdateFinderPublisher* p = m_control.getUpdateFinderPublisher()) {
            p->registerListener(this);
            m_updateFinderRegistered = true;
        }
    }
    replace(m_updateSearchTarget, target);
    return m_control.searchForUpdate(tuner, useData);
}

bool UIFrameworkControlInterface::searchForWebUpdate(CountedPointerOfUIMessageTargetPtr target) {
    if (!m_webUpdateFinderRegistered) {
        if (AnyUpdateFinderPublisher* p = m_control.getWebUpdateFinderPublisher()) {
            p->registerListener(this);
            m_webUpdateFinderRegistered = true;
        }
    }
    replace(m_webUpdateSearchTarget, target);
    return m_control.searchForWebUpdate(static_cast<WebUpdateTriggerType>(2), static_cast<WebSearchType>(2));
}

void UIFrameworkControlInterface::registerForIPSettingsMessages(CountedPointerOfUIMessageTargetPtr target) {
    replace(m_ipSettingsTarget, target);
}

bool UIFrameworkControlInterface::staticIPSettings(const IPParams& params) {
    IVRAIPSettingsChangerInterface* changer = m_control.getIPSettingsChanger();
    return changer != nullptr && changer->ipStatic(params);
}

bool UIFrameworkControlInterface::dynamicIPSettings(const IPDevice& device) {
    IVRAIPSettingsChangerInterface* changer = m_control.getIPSettingsChanger();
    return changer != nullptr && changer->ipDynamic(device);
}

bool UIFrameworkControlInterface::dynamicIPSettings(const IPDevice& device, const IPParams& params) {
    IVRAIPSettingsChangerInterface* changer = m_control.getIPSettingsChanger();
    return changer != nullptr && changer->ipDynamic(device, params);
}

bool UIFrameworkControlInterface::disableIPDevice(IPDevice device) {
    IVRAIPSettingsChangerInterface* changer = m_control.getIPSettingsChanger();
    return changer != nullptr && changer->ipDisable(device);
}

const IPParams* UIFrameworkControlInterface::getIPSettings(const IPDevice& device) const {
    IVRAIPSettingsChangerInterface* changer = m_control.getIPSettingsChanger();
    return changer != nullptr ? changer->getIPSettings(device) : nullptr;
}

int UIFrameworkControlInterface::getNumberOfDevices() const {
    IVRAIPSettingsChangerInterface* changer = m_control.getIPSettingsChanger();
    return changer != nullptr ? changer->getNumberOfDevices() : 0;
}

void UIFrameworkControlInterface::deregisterForIPSettingsMessages(CountedPointerOfUIMessageTargetPtr target) {
    clearIfSame(m_ipSettingsTarget, target);
}

bool UIFrameworkControlInterface::registerForInternetStatusMessages(CountedPointerOfUIMessageTargetPtr target) {
    replace(m_internetStatusTarget, target);
    m_internetStatusWanted = true;
    return true;
}

void UIFrameworkControlInterface::deregisterFromInternetStatusMessages(CountedPointerOfUIMessageTargetPtr) {
    m_internetStatusWanted = false;
}

void UIFrameworkControlInterface::registerForUsbMouseMessages(CountedPointerOfUIMessageTargetPtr target) {
    replace(m_usbMouseTarget, target);
}

void UIFrameworkControlInterface::deregisterForUsbMouseMessages(CountedPointerOfUIMessageTargetPtr target) {
    clearIfSame(m_usbMouseTarget, target);
}

void UIFrameworkControlInterface::registerForMediaDetailsMessages(CountedPointerOfUIMessageTargetPtr target) {
    if (!m_mediaPlayerRegistered) {
        if (MediaPlayerPublisher* p = m_control.getMediaPlayerPublisher()) m_mediaPlayerRegistered = p->registerListener(this);
    }
    m_mediaDetailsWanted = true;
    replace(m_mediaDetailsTarget, target);
}

void UIFrameworkControlInterface::deregisterForMediaDetailsMessages(CountedPointerOfUIMessageTargetPtr) { m_mediaDetailsWanted = false; }

void UIFrameworkControlInterface::clearMediaFileDetails() { m_control.clearMediaFileDetails(); }
MediaFileDetails UIFrameworkControlInterface::getLastMediaFileDetails() { return m_control.getLastMediaFileDetails(); }
bool UIFrameworkControlInterface::isDvrEnabled() const { return m_control.isDvrEnabled(); }

void UIFrameworkControlInterface::setTestMenuTarget(CountedPointerOfUIMessageTargetPtr target) { replace(m_testMenuTarget, target); }

bool UIFrameworkControlInterface::testMenuOpen(CountedPointerOfUIMessageTargetPtr target, IVRATestMenu& menu) {
    replace(m_testMenuTarget, target);
    m_testMenu = &menu;
    return menu.open(*this);
}

void UIFrameworkControlInterface::registerForTrailerBookingMessages(CountedPointerOfUIMessageTargetPtr target) {
    AnyTrailerBookingPublisher* publisher = m_control.getTrailerBookingPublisher();
    if (publisher == nullptr) return;
    if (!m_trailerBookingRegistered) {
        publisher->registerListener(this);
        m_trailerBookingRegistered = true;
    }
    {
        ZidadMutexLock lock(m_lock);
        for (const CountedPointerOfUIMessageTargetPtr& element : m_trailerBookingTargets) {
            if (sameSlot(element, target)) return;
        }
        m_trailerBookingTargets.push_back(target);
    }
    // The replay comes back through trailerBooking on this thread; the bridge's lock is free.
    publisher->sendAll(this);
}

void UIFrameworkControlInterface::deregisterForTrailerBookingMessages(CountedPointerOfUIMessageTargetPtr target) {
    bool empty;
    {
        ZidadMutexLock lock(m_lock);
        for (auto it = m_trailerBookingTargets.begin(); it != m_trailerBookingTargets.end(); ++it) {
            if (sameSlot(*it, target)) {
                m_trailerBookingTargets.erase(it);
                break;
            }
        }
        empty = m_trailerBookingTargets.empty();
    }
    if (empty && m_trailerBookingRegistered) {
        if (AnyTrailerBookingPublisher* p = m_control.getTrailerBookingPublisher()) p->deregisterListener(this);
        m_trailerBookingRegistered = false;
    }
}

unsigned UIFrameworkControlInterface::trailerBookingTargets() const {
    ZidadMutexLock lock(m_lock);
    return m_trailerBookingTargets.size();
}

bool UIFrameworkControlInterface::setExternalSourceStatusTarget(CountedPointerOfUIMessageTargetPtr target) {
    replace(m_externalSourceTarget, target);
    m_externalSourceWanted = true;
    return true;
}

void UIFrameworkControlInterface::clearExternalSourceStatusTarget() { m_externalSourceWanted = false; }
