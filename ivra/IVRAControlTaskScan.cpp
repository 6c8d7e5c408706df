// The control task's side of channel scanning: requests through the control API, the range
// search job on tuner 0 that the task thread creates and deletes, the job's and the finder's
// reports turned into scan events, what is saved or restored at the end, and the scan settings
// and RF channel helpers of the installation menus.
#include "ivra/IVRAControlTask.h"

#include "ivra/AnyEITCacheController.h"
#include "ivra/ControlTaskReportPoster.h"
#include "ivra/IVRAConfiguration.h"
#include "porting/system/zaz_hardware_state.h"
#include "porting/system/zaz_settings.h"
#include "slx/acquisition/AnyTimeKeeper.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/NITEntry.h"
#include "slx/acquisition/NITHub.h"
#include "slx/acquisition/SDTHub.h"
#include "slx/descriptors/SatelliteDeliveryDescriptor.h"
#include "slx/av/AnySubtitleControl.h"
#include "slx/av/AudioIF.h"
#include "slx/guide/EITHub.h"
#include "slx/scan/AnyServiceFinder.h"
#include "slx/scan/DoRangeSearchMessage.h"
#include "slx/scan/MultiRangeSearchNITProcessor.h"
#include "slx/scan/NITServiceListUpdater.h"
#include "slx/scan/RangeSearchJob.h"
#include "slx/scan/SatelliteFastScanServiceFinder.h"
#include "slx/scan/ServiceFinderProxy.h"
#include "slx/scan/TransportStreamListRangeSearchIterator.h"
#include "slx/selection/AnyNetworkHelper.h"
#include "slx/selection/AnyRangeSearchIterator.h"
#include "slx/selection/AnyTunerCache.h"
#include "slx/selection/AnyTunerTraits.h"
#include "slx/selection/RadioFrequencyPlans.h"
#include "slx/selection/RFScanParameters.h"
#include "slx/selection/ServiceDeselectionParameters.h"
#include "slx/selection/ServiceSelection.h"
#include "slx/selection/TerrestrialRangeSearchNITProcessor.h"
#include "slx/selection/TerrestrialTunerTraits.h"
#include "slx/servicelist/AnyServiceList.h"
#include "slx/servicelist/AnySetTop.h"
#include "slx/servicelist/ChannelServices.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/servicelist/ServiceListMessage.h"
#include "slx/tables/NIT.h"
#include "utilities/NeverFail.h"

namespace {

const CountryCode kFrance = 4;
const CountryCode kNorway = 8;
const CountryCode kIreland = 37;
const CountryCode kFrequencySearchPlan = 52;
const unsigned kTerrestrialMask = NETWORK_TERRESTRIAL;
// DVB-S and DVB-S2.
const int kSatelliteMask = 34;

bool isSatellite(NetworkType type) { return type == NETWORK_DVB_S || type == NETWORK_DVB_S2 || type == NETWORK_SATELLITE; }

VectorOfint handlesOf(const CountedPointerOfSolvaneServices& services) {
    VectorOfint handles;
    if (!services.isNull()) {
        for (const Service& service : *services) handles.push_back(service.handle());
    }
    return handles;
}

}  // namespace

// ---- Start-up and take-down ----

// The terrestrial NIT processor behind the multi-range one, the NIT service-list updater over the
// service finder (stopped until background updates are asked for), and the task as an observer
// of the finder proxy.
bool IVRAControlTask::initialiseScan() {
    m_terrestrialNitProcessor.reset(new (quolt::neverFail) TerrestrialRangeSearchNITProcessor);
    m_nitProcessor.reset(new (quolt::neverFail) MultiRangeSearchNITProcessor);
    m_nitProcessor->addProcessor(kTerrestrialMask, *m_terrestrialNitProcessor);
    if (m_collaborators.serviceFinder != nullptr) {
        m_reportPoster.reset(new (quolt::neverFail) ControlTaskReportPoster(*this));
        m_nitUpdater.reset(new (quolt::neverFail) NITServiceListUpdater(*m_collaborators.serviceFinder, *m_reportPoster));
    }
    if (m_collaborators.serviceFinderProxy != nullptr) m_collaborators.serviceFinderProxy->attach(*this);
    return true;
}

// After the task thread has ended: a scan still running is cut short and its job deleted.
void IVRAControlTask::destroyScan() {
    if (m_collaborators.serviceFinderProxy != nullptr) m_collaborators.serviceFinderProxy->detach(*this);
    if (m_nitUpdater != nullptr) m_nitUpdater->stop();
    if (m_mutex.isInitialised()) {
        TaskLock lock(*this);
        if (m_rangeSearch != nullptr) m_rangeSearch->stop(false);
        destroyRangeSearchLocked();
    }
    m_nitUpdater.reset();
    m_reportPoster.reset();
}

void IVRAControlTask::destroyRangeSearchLocked() {
    m_rangeSearchRunning.store(false);
    m_rangeSearch.reset();
    m_rangeSearchIterator.reset();
}

bool IVRAControlTask::isRangeSearchRunningLocked() const { return m_rangeSearch != nullptr; }

// ---- Starting and stopping ----

bool IVRAControlTask::startRFChannelScan(const RFScanParameters& parameters, bool fullScan, bool networkScan, bool multipleNetworks,
                                         const ArrayOfInt& symbolRates, bool usePredefinedFrequencyList) {
    TaskLock lock(*this);
    if (m_rangeSearch != nullptr) {
        // The task thread deletes a finished job under the task mutex: the wait lets it, and
        // every other caller, go on meanwhile.
        m_mutexOwner.store(std::thread::id());
        m_mutex.unlock();
        ZIDAD_Sleep(SCAN_START_WAIT_MS);
        m_mutex.lock();
        m_mutexOwner.store(std::this_thread::get_id());
    }
    return startRFChannelScanLocked(parameters, fullScan, networkScan, multipleNetworks, symbolRates, usePredefinedFrequencyList);
}

bool IVRAControlTask::startRFChannelScanLocked(const RFScanParameters& parameters, bool fullScan, bool networkScan, bool multipleNetworks,
                                               const ArrayOfInt& symbolRates, bool usePredefinedFrequencyList) {
    if (m_rangeSearch != nullptr) return false;
    if (parameters.endFrequency < parameters.startFrequency) return false;
    AnyNetworkHelper* helper = m_collaborators.networkHelper;
    m_rangeSearchIterator.reset();
    AnyRangeSearchIterator* iterator = nullptr;
    if (helper == nullptr || !helper->createRangeSearchIterator(parameters, iterator) || iterator == nullptr) return false;
    m_rangeSearchIterator.reset(iterator);
    m_transportStreamsInNIT = 0;
    m_transportStreamsInNITRead = false;
    return postRangeSearchRequestLocked(symbolRates, fullScan, networkScan, multipleNetworks, usePredefinedFrequencyList);
}

bool IVRAControlTask::postRangeSearchRequestLocked(const ArrayOfInt& symbolRates, bool fullScan, bool networkScan, bool multipleNetworks,
                                                   bool usePredefinedFrequencyList) {
    DoRangeSearchMessage* message =
        new (quolt::neverFail) DoRangeSearchMessage(symbolRates, fullScan, networkScan, multipleNetworks, usePredefinedFrequencyList);
    if (postMessage(message)) return true;
    delete message;
    return false;
}

bool IVRAControlTask::startRFChannelScan(int firstChannel, int lastChannel, bool fullScan, NetworkType networkType) {
    if (!IVRAConfiguration::isTerrestrialTunerEnabled() || (networkType & kTerrestrialMask) == 0) return false;
    RFScanParameters parameters;
    {
        TaskLock lock(*this);
        RadioFrequencyPlans plans(getCountry(), m_planOption1, m_planOption2, m_fullBandInUse, CABLE_CHANNEL_BANDWIDTH_DEFAULT);
        VhfUhfRange range = plans.getVhfUhfRange();
        if (firstChannel == -1) firstChannel = range.firstValidChannel();
        if (lastChannel == -1) lastChannel = range.lastValidChannel();
        RFChannelDetails first, last;
        if (!plans.getRFChannelDetails(firstChannel, first) || !plans.getRFChannelDetails(lastChannel, last)) return false;
        parameters.startFrequency = first.frequency() - first.bandwidth() / 2;
        parameters.endFrequency = last.frequency() + last.bandwidth() / 2;
        parameters.networkType = networkType;
    }
    return startRFChannelScan(parameters, fullScan, false, false, ArrayOfInt(), false);
}

bool IVRAControlTask::startRFChannelScan(const RFScanParameters& parameters) {
    return startRFChannelScan(parameters, parameters.fullScan, parameters.networkScan, parameters.multipleNetworks,
                              parameters.symbolRates, parameters.usePredefinedFrequencyList);
}

// On: the fast-scan finder serves satellite networks (with the LNB searched) and the NIT-driven
// background updates run; off: the ordinary finder serves them again and the updates stop. The
// finder is given the LNBs, the LNB searched and the preferred network either way.
bool IVRAControlTask::setSatelliteFastScanAcquisitionMode(bool on, ArrayOfLNBInfoWithOrbitalPosition& lnbs, int lnbId,
                                                          PreferredNetwork network) {
    ServiceFinderProxy* proxy = m_collaborators.serviceFinderProxy;
    AnyServiceFinder* finder = m_collaborators.serviceFinder;
    SatelliteFastScanServiceFinder* fastScan = m_collaborators.fastScanFinder;
    if (proxy == nullptr || finder == nullptr || fastScan == nullptr) return false;
    TaskLock lock(*this);
    fastScan->setListOfLNBInfoWithOrbitalPosition(lnbs);
    fastScan->setSearchedLNBId(lnbId);
    fastScan->setSatellitePreferredNetwork(network);
    bool registered = proxy->registerServiceFinder(kSatelliteMask, on ? static_cast<AnyServiceFinder&>(*fastScan) : *finder);
    m_fastScanMode = on;
    if (on) {
        startBackgroundServiceListUpdatesLocked();
    } else {
        stopBackgroundServiceListUpdatesLocked();
    }
    return registered;
}

bool IVRAControlTask::startRFChannelScan(const ArrayOfRFChannelDetails& channels, bool networkScan) {
    TaskLock lock(*this);
    if (m_rangeSearch != nullptr || channels.size() == 0) return false;
    m_scanAddresses.clear();
    for (const RFChannelDetails& details : channels) {
        TransportStreamAddress address;
        if (setAddressFromRFChannelDetails(details, address)) m_scanAddresses.push_back(address);
    }
    m_rangeSearchIterator.reset(new (quolt::neverFail) TransportStreamListRangeSearchIterator(m_scanAddresses));
    return postRangeSearchRequestLocked(ArrayOfInt(), false, networkScan, false, false);
}

bool IVRAControlTask::stopRFChannelScan(bool reportFinished) {
    TaskLock lock(*this);
    if (m_rangeSearch == nullptr) return false;
    m_rangeSearch->stop(reportFinished);
    return true;
}

// ---- Message 3: the scan starts on the task thread ----

void IVRAControlTask::failRangeSearchLocked() {
    destroyRangeSearchLocked();
    startBackgroundServiceListUpdatesLocked();
    m_scanPublisher.scanFailed();
}

void IVRAControlTask::handleDoRangeSearchMessageLocked(AnyMessage& message) {
    const DoRangeSearchMessage& request = static_cast<const DoRangeSearchMessage&>(message);
    stopTunerIdleProcessingLocked(-1);
    if (m_rangeSearch != nullptr) {
        m_scanPublisher.scanFailed();
        return;
    }
    AnyTuner* tuner = m_setTop.tuner(0);
    ServiceFinderProxy* proxy = m_collaborators.serviceFinderProxy;
    if (proxy == nullptr || m_rangeSearchIterator == nullptr || tuner == nullptr || m_collaborators.nitHub == nullptr) {
        failRangeSearchLocked();
        return;
    }
    // The satellite fast-scan finder is never built here, so the proxy always serves.
    m_rangeSearch.reset(new (quolt::neverFail) RangeSearchJob(*tuner, 0, *proxy, *m_collaborators.nitHub, m_queue, *m_rangeSearchIterator,
                                                              m_nitProcessor.get(), request.getSymbolRates(), nullptr));
    if (!m_rangeSearch->initialise()) {
        failRangeSearchLocked();
        return;
    }
    m_rangeSearchRunning.store(true);
    m_rangeSearch->setCountry(getCountry());
    proxy->clearServiceListUpdateFromSDTRequiredFlag();
    proxy->clearServiceListUpdateFromNITRequiredFlag();
    if (AnyServiceList* list = m_uiServiceList.load()) list->clearLastScanInfo();
    stopBackgroundServiceListUpdatesLocked();
    deselectServiceSynchronouslyLocked(0, ServiceDeselectionParameters(nullptr, true, false, false));
    if (EITHub* eit = m_setTop.eitHub()) {
        eit->suspendActivity();
        eit->clearCache();
    }
    m_rangeSearch->start(request.fullScan(), request.networkScan(), m_fastScanMode, request.multipleNetworks(),
                         request.usePredefinedFrequencyList());
}

// ---- Message 2: reports of the job and of background updates ----

void IVRAControlTask::handleServiceListMessageLocked(AnyMessage& message) {
    const ServiceListMessage& report = static_cast<const ServiceListMessage&>(message);
    const bool rangeSearch = m_rangeSearch != nullptr;
    // A background update's report queued before the range search started (its updater stops
    // then) belongs to no search: taken for the search's, its end would end the search.
    if (rangeSearch && report.backgroundUpdate()) return;
    AnyServiceFinder* finder = m_collaborators.serviceFinder;
    bool backgroundUpdatePending = false;
    if (!rangeSearch) {
        const bool nitUpdate = m_nitUpdater != nullptr && m_nitUpdater->isActive() && finder != nullptr &&
                               finder->isServiceListUpdateFromNITRequired();
        // No service-list file manager exists on this receiver.
        if (!nitUpdate) return;
        backgroundUpdatePending = true;
    }
    m_networkScanOfLastReport = report.networkScan();
    const TransportStreamAddress& address = report.channelAddress();
    switch (report.status()) {
        case ServiceListMessage::CHANNEL_STARTED: {
            RFChannelDetails details;
            if (address.isValid()) setRFChannelDetailsFromAddress(address, details);
            if (report.networkScan() && !m_transportStreamsInNITRead && rangeSearch) {
                m_transportStreamsInNIT = m_rangeSearch->getNumberOfTranspondersInNIT();
                m_transportStreamsInNITRead = true;
            }
            m_scanPublisher.scanChannelStarted(details);
            return;
        }
        case ServiceListMessage::CHANNEL_RESULT: {
            RFChannelDetails details;
            if (address.isValid()) setRFChannelDetailsFromAddress(address, details);
            m_scanPublisher.scanChannelFinished(ChannelServices(handlesOf(report.services()), details), false);
            return;
        }
        case ServiceListMessage::FINISHED: {
            if (!isSatellite(m_currentNetwork)) updateServiceListFromNITs(address.getNetworkType());
            ServiceList* list = m_setTop.serviceList();
            if (rangeSearch && list != nullptr) list->saveToNVStorage();
            if (finder != nullptr && finder->isServiceListUpdateWrittenToNVRAMRequired() && backgroundUpdatePending) {
                m_serviceListUpdatePublisher.backgroundServiceListUpdate(static_cast<BackgroundServiceListUpdateType>(3), NETWORK_TERRESTRIAL);
                finder->clearServiceListUpdateFromNITRequiredFlag();
                finder->setServiceListUpdateWrittenToNVRAMRequired(false);
            }
            m_scanPublisher.scanFinished();
            break;
        }
        case ServiceListMessage::ABORTED:
            restoreServiceListLocked();
            m_scanPublisher.scanAborted();
            break;
        case ServiceListMessage::APPLICATION_LIST_SCAN_FINISHED:
            if (backgroundUpdatePending) m_serviceListUpdatePublisher.backgroundServiceListUpdate(static_cast<BackgroundServiceListUpdateType>(0), NETWORK_TERRESTRIAL);
            break;
        default:
            m_scanPublisher.scanFinished();
            break;
    }
    endScanLocked(rangeSearch);
}

// What the scan found is dropped: the service list and the UI's view go back to what storage
// holds (nothing, before the first save).
void IVRAControlTask::restoreServiceListLocked() {
    ServiceList* list = m_setTop.serviceList();
    if (list == nullptr) return;
    list->readFromNVStorage();
    AnyServiceList* view = m_uiServiceList.load();
    if (view == nullptr) return;
    list->clear();
    view->clearView();
    readServiceList(*view);
}

void IVRAControlTask::endScanLocked(bool rangeSearch) {
    if (rangeSearch && m_collaborators.tunerTraits != nullptr) m_collaborators.tunerTraits->writeToPersistentStorage();
    destroyRangeSearchLocked();
    startBackgroundServiceListUpdatesLocked();
    TransportStreamAddress current;
    if (AnyTuner* tuner = m_setTop.tuner(0)) tuner->currentTransportStreamAddress(current);
    EITHub* eit = m_setTop.eitHub();
    if (eit != nullptr && current.getNetworkType() != NETWORK_ANALOGUE) eit->resumeActivity();
    startBackgroundServiceListUpdatesLocked();
}

// ---- The finder's reports outside a scan ----

void IVRAControlTask::foundServices(int tuner, const TransportStreamAddress& address, CountedPointerOfSolvaneServices services,
                                    const UString&) {
    if (m_rangeSearchRunning.load()) return;
    RFChannelDetails details;
    setRFChannelDetailsFromAddress(address, details);
    m_tuningUpdatePublisher.tuningUpdated(tuner, ChannelServices(handlesOf(services), details));
}

// ---- Background service-list updates ----

void IVRAControlTask::startBackgroundServiceListUpdates() {
    TaskLock lock(*this);
    startBackgroundServiceListUpdatesLocked();
}

void IVRAControlTask::stopBackgroundServiceListUpdates() {
    TaskLock lock(*this);
    stopBackgroundServiceListUpdatesLocked();
}

void IVRAControlTask::startBackgroundServiceListUpdatesLocked() {
    if (m_nitUpdater != nullptr && !m_nitUpdater->isActive()) m_nitUpdater->start();
}

void IVRAControlTask::stopBackgroundServiceListUpdatesLocked() {
    if (m_nitUpdater != nullptr && m_nitUpdater->isActive()) m_nitUpdater->stop();
}

// ---- Settings ----

void IVRAControlTask::setCountry(CountryCode country) {
    TaskLock lock(*this);
    m_country.store(static_cast<int>(country));
    if (m_collaborators.timeKeeper != nullptr) m_collaborators.timeKeeper->setCountry(country);
    if (m_collaborators.eitCacheController != nullptr) m_collaborators.eitCacheController->setCountry(country);
    if (m_selection != nullptr) m_selection->setCountry(0, country);
    if (m_collaborators.serviceFinderProxy != nullptr) m_collaborators.serviceFinderProxy->setCountry(country);
    if (m_collaborators.subtitles != nullptr) m_collaborators.subtitles->setCountry(country);
    if (m_collaborators.audio != nullptr) m_collaborators.audio->setCountry(country);
    ZAZ_CountrySetCode(static_cast<int>(country));
    if (m_selection != nullptr) {
        m_selection->restartCurrent(0, false);
        if (m_numberOfTuners > 1) {
            m_selection->setCountry(1, country);
            m_selection->restartCurrent(1, false);
        }
    }
    if (country == kIreland) {
        setTuningLocked(true, true, false);
    } else if (country == kFrance || country == kNorway) {
        setTuningLocked(true, true, true);
    } else {
        setTuningLocked(true, false, false);
    }
}

void IVRAControlTask::setTuning(bool option1, bool option2, bool fullBand) {
    TaskLock lock(*this);
    setTuningLocked(option1, option2, fullBand);
}

void IVRAControlTask::setTuningLocked(bool option1, bool option2, bool fullBand) {
    m_planOption1 = option1;
    m_planOption2 = option2;
    m_fullBandInUse = fullBand ? true : m_fullBandSearchRequested;
    const CountryCode country = getCountry();
    if (m_collaborators.networkHelper != nullptr) m_collaborators.networkHelper->setConfiguration(country, option1, option2, m_fullBandInUse);
    // The terrestrial traits number channels by this plan; a new plan empties the tuner cache,
    // and the tuners must forget what they tuned by the old one.
    TerrestrialTunerTraits* traits = m_collaborators.terrestrialTraits;
    if (IVRAConfiguration::isTerrestrialTunerEnabled() && traits != nullptr &&
        traits->setRFPlanConfiguration(TerrestrialTunerConfiguration(country, option1, option2, m_fullBandInUse, ANALOG_TV_SYSTEM_DEFAULT))) {
        for (unsigned i = 0; i < m_numberOfTuners; ++i) {
            if (AnyTuner* tuner = m_setTop.tuner(i)) tuner->configurationChanged();
        }
    }
    if (IVRAConfiguration::isTerrestrialTunerEnabled() && m_terrestrialNitProcessor != nullptr) {
        m_terrestrialNitProcessor->setConfiguration(country, option1, option2, m_fullBandInUse);
    }
}

void IVRAControlTask::setFullBandSearchRequest(bool requested) {
    TaskLock lock(*this);
    m_fullBandSearchRequested = requested;
}

bool IVRAControlTask::isFullBandSupported() const {
    TaskLock lock(*this);
    return m_fullBandInUse;
}

void IVRAControlTask::getTuning(bool& option1, bool& option2, bool& fullBand) const {
    TaskLock lock(*this);
    option1 = m_planOption1;
    option2 = m_planOption2;
    fullBand = m_fullBandInUse;
}

void IVRAControlTask::setCurrentNetwork(NetworkType type) {
    TaskLock lock(*this);
    m_currentNetwork = type;
}

bool IVRAControlTask::queryNetworkScanAvailability() const { return m_networkScanOfLastReport; }

unsigned IVRAControlTask::getNumberOfTranspondersInNIT() const {
    TaskLock lock(*this);
    return m_transportStreamsInNIT;
}

// ---- Plans and RF channel helpers ----

VhfUhfRange IVRAControlTask::getVhfUhfRange() const { return RadioFrequencyPlans(getCountry(), false).getVhfUhfRange(); }

bool IVRAControlTask::getRadioFrequencyPlans(int& firstVhf, int& lastVhf, int& vhfCount, int& firstUhf, int& lastUhf, int& uhfCount,
                                             int& firstFullBand, int& lastFullBand, int& fullBandCount) {
    if (!IVRAConfiguration::isTerrestrialTunerEnabled()) return false;
    VhfUhfRange range = getVhfUhfRange();
    firstVhf = range.vhfFirst();
    lastVhf = range.vhfLast();
    vhfCount = range.vhfCount();
    firstUhf = range.uhfFirst();
    lastUhf = range.uhfLast();
    uhfCount = range.uhfCount();
    firstFullBand = range.fullBandFirst();
    lastFullBand = range.fullBandLast();
    fullBandCount = range.fullBandCount();
    return true;
}

bool IVRAControlTask::getRFChannelDetails(int channel, RFChannelDetails& details) {
    AnyNetworkHelper* helper = m_collaborators.networkHelper;
    return helper != nullptr && helper->getRFChannelDetails(channel, details);
}

bool IVRAControlTask::getFirstTunerFrequency(RFChannelDetails& details) {
    AnyNetworkHelper* helper = m_collaborators.networkHelper;
    return helper != nullptr && helper->getFirstTunerFrequency(details);
}

bool IVRAControlTask::getLastTunerFrequency(RFChannelDetails& details) {
    AnyNetworkHelper* helper = m_collaborators.networkHelper;
    return helper != nullptr && helper->getLastTunerFrequency(details);
}

int IVRAControlTask::getFrequencySearchStartIndex() const {
    return RadioFrequencyPlans(kFrequencySearchPlan, false).getFrequencySearchStartIndex();
}

bool IVRAControlTask::getFrequencySearchRFChannelDetails(int index, RFChannelDetails& details) const {
    return RadioFrequencyPlans(kFrequencySearchPlan, false).getFrequencySearchRFChannelDetails(index, details);
}

bool IVRAControlTask::getFrequencySearchChannelIndex(int frequency, int& index, NetworkType type) const {
    if (!IVRAConfiguration::isTerrestrialTunerEnabled() || (type & kTerrestrialMask) == 0) return false;
    return RadioFrequencyPlans(kFrequencySearchPlan, false).getFrequencySearchChannelIndex(frequency, index);
}

bool IVRAControlTask::getRFChannelDetailsUsingTsidAndOnid(int tsid, int onid, RFChannelDetails& details) const {
    ServiceList* list = m_setTop.serviceList();
    ArrayOfInt channels;
    TransportStreamAddress address;
    if (list == nullptr || tsid < 0 || onid < 0 ||
        !list->lookupChannel(static_cast<unsigned>(onid), static_cast<unsigned>(tsid), channels, false) || channels.size() == 0 ||
        !list->lookupChannel(channels[0], address)) {
        return false;
    }
    return setRFChannelDetailsFromAddress(address, details);
}

bool IVRAControlTask::queryServiceHandleUsingRfChannelDetails(const RFChannelDetails& details, int serviceId, int& handle) const {
    ServiceList* list = m_setTop.serviceList();
    TransportStreamAddress address;
    int channel = -1;
    unsigned nid = 0, onid = 0, tsid = 0;
    if (list == nullptr || !setAddressFromRFChannelDetails(details, address) || !list->lookupChannel(address, channel) ||
        !list->lookupChannel(channel, nid, onid, tsid)) {
        return false;
    }
    return getServiceHandleFromDvbService(static_cast<int>(onid), static_cast<int>(tsid), serviceId, handle);
}

// ---- Tuner helpers ----

bool IVRAControlTask::getCurrentTransportStreamAddress(TransportStreamAddress& address) const {
    AnyTuner* tuner = m_setTop.tuner(static_cast<unsigned>(m_selectedTuner.load()));
    if (tuner == nullptr) return false;
    tuner->currentTransportStreamAddress(address);
    return true;
}

bool IVRAControlTask::getSignalParameters(ZAZ_SignalParams& signal, int tuner) const {
    AnyTuner* t = inRange(tuner) ? m_setTop.tuner(static_cast<unsigned>(tuner)) : nullptr;
    ZAZ_TuneToParams tuning{};
    if (t == nullptr || !t->getSignalInfo(signal, tuning)) {
        signal = ZAZ_SignalParams{};
        return false;
    }
    return true;
}

bool IVRAControlTask::getTunerLockInfo(ZAZ_TuneToParams& tuning, int tuner) const {
    AnyTuner* t = inRange(tuner) ? m_setTop.tuner(static_cast<unsigned>(tuner)) : nullptr;
    ZAZ_SignalParams signal{};
    return t != nullptr && t->getSignalInfo(signal, tuning);
}

bool IVRAControlTask::getTunerErrorStatus(ZAZ_TunerError& error, int tuner) const {
    TaskLock lock(*this);
    AnyTuner* t = inRange(tuner) ? m_setTop.tuner(static_cast<unsigned>(tuner)) : nullptr;
    return t != nullptr && t->getTunerErrorStatus(error);
}

bool IVRAControlTask::setTunerAntennaVoltage(ZAZ_Voltage voltage) {
    TaskLock lock(*this);
    AnyTuner* t = m_setTop.tuner(0);
    return t != nullptr && t->setAntennaVoltage(voltage);
}

bool IVRAControlTask::setCurrentTunerChannel(const RFChannelDetails& details, bool bypassCache) {
    TaskLock lock(*this);
    stopTunerIdleProcessingLocked(0);
    const int selected = m_selectedTuner.load();
    AnyTuner* tuner = inRange(selected) ? m_setTop.tuner(static_cast<unsigned>(selected)) : nullptr;
    TransportStreamAddress address;
    bool tuned = tuner != nullptr && setAddressFromRFChannelDetails(details, address) && tuner->setCurrentTunerChannel(address, bypassCache);
    if (inRange(selected)) m_tunerReserved[selected] = tuned ? 1 : 0;
    return tuned;
}

bool IVRAControlTask::setCurrentTunerChannel(const RFChannelDetails& details) {
    return setCurrentTunerChannel(details, details.channelNumber() <= 0);
}

bool IVRAControlTask::getCurrentTunerChannel(RFChannelDetails& details) const {
    TransportStreamAddress address;
    if (!getCurrentTransportStreamAddress(address) || !address.isValid() || !setRFChannelDetailsFromAddress(address, details)) return false;
    return details.channelNumber() >= 0;
}

bool IVRAControlTask::setAlternativeFrequencyScaningStarted(bool started) {
    AnyTuner* other = m_setTop.tuner(m_selectedTuner.load() == 0 ? 1u : 0u);
    if (other == nullptr) return false;
    other->setAlternativeFrequencyScaningStarted(started);
    return true;
}

bool IVRAControlTask::setModulatorChannelNumber(int channel) {
    TaskLock lock(*this);
    if (ZAZ_HardwareModulator(0) != 1) return false;
    m_modulatorChannel = channel;
    return true;
}

int IVRAControlTask::getModulatorChannelNumber() const {
    TaskLock lock(*this);
    return m_modulatorChannel;
}

// ---- Service finder and tuner cache pass-throughs ----

bool IVRAControlTask::deleteAlternativeFrequencyList() {
    AnyServiceFinder* finder = m_collaborators.serviceFinder;
    return finder != nullptr && finder->deleteAlternativeFrequencyList();
}

bool IVRAControlTask::clearNitVersionList(NetworkType type) {
    AnyServiceFinder* finder = m_collaborators.serviceFinder;
    return finder != nullptr && finder->clearNitVersionList(type);
}

bool IVRAControlTask::setParsingServiceDetailsEnabled(bool enabled) {
    AnyServiceFinder* finder = m_collaborators.serviceFinder;
    if (finder == nullptr) return false;
    finder->setParsingServiceDetailsEnabled(enabled);
    return true;
}

void IVRAControlTask::clearServiceListUpdateRequiredFlags() {
    AnyServiceFinder* finder = m_collaborators.serviceFinder;
    if (finder == nullptr) return;
    finder->clearServiceListUpdateFromSDTRequiredFlag();
    finder->clearServiceListUpdateFromNITRequiredFlag();
}

int IVRAControlTask::getSizeOfChannelListFromServiceList() const {
    ServiceList* list = m_setTop.serviceList();
    return list != nullptr ? list->sizeOfChannelList() : 0;
}

void IVRAControlTask::clearTunerCache() {
    AnyTunerTraits* traits = m_collaborators.tunerTraits;
    if (traits == nullptr) return;
    if (AnyTunerCache* cache = traits->getTunerCache(m_currentNetwork)) cache->clear();
    traits->writeToPersistentStorage();
}

void IVRAControlTask::updateTunerCache() {
    if (m_collaborators.tunerTraits != nullptr) m_collaborators.tunerTraits->writeToPersistentStorage();
}

// ---- SI pass-throughs and the network of tuner 0 ----

bool IVRAControlTask::setSDTVersion(unsigned transportStreamId, unsigned originalNetworkId, unsigned version) {
    AnyServiceFinder* finder = m_collaborators.serviceFinder;
    if (finder != nullptr) finder->setSDTVersion(transportStreamId, originalNetworkId, version);
    return true;
}

void IVRAControlTask::sdtRefresh() {
    if (SDTHub* hub = m_setTop.sdtHub()) hub->sdtRefresh();
}

// Tuner 0's multiplex is found in the NITs the hub holds by the original network and transport
// stream ids of its channel in the service list.
bool IVRAControlTask::getCurrentSatellitePosition(int& position, bool& east) const {
    AnyTuner* tuner = m_setTop.tuner(0);
    ServiceList* list = m_setTop.serviceList();
    NITHub* hub = m_collaborators.nitHub;
    if (tuner == nullptr || list == nullptr || hub == nullptr) return false;
    TransportStreamAddress address;
    tuner->currentTransportStreamAddress(address);
    int channel = -1;
    unsigned nid = 0, onid = 0, tsid = 0;
    if (!list->lookupChannel(address, channel) || !list->lookupChannel(channel, nid, onid, tsid)) return false;
    ArrayOfNITEntry nits;
    hub->getNITs(nits);
    for (const NITEntry& entry : nits) {
        if (entry.nit().isNull()) continue;
        for (NITSubtableConstIterator it = entry.nit()->begin(); it != entry.nit()->end(); ++it) {
            if (it.originalNetworkId() != onid || it.transportStreamId() != tsid) continue;
            Descriptor satellite = it.satelliteDeliveryDescriptor();
            if (satellite.isNull()) continue;
            SatelliteDeliveryDescriptor descriptor(satellite);
            int signedPosition = static_cast<int>(descriptor.orbitalPosition());
            if (descriptor.orbitalPositionEast() == 0) signedPosition = -signedPosition;
            east = signedPosition >= 0;
            position = east ? signedPosition : -signedPosition;
            return true;
        }
    }
    return false;
}

bool IVRAControlTask::getCurrentNetworkName(UString& name) const {
    NITHub* hub = m_collaborators.nitHub;
    Service service;
    if (hub == nullptr || !lookupService(getCurrentService(), service)) return false;
    unsigned networkId = static_cast<unsigned>(service.nid());
    return hub->multilingualNetworkName(name, networkId) || hub->networkName(name, networkId);
}

// ---- The IP channel list of the service-list file manager ----

bool IVRAControlTask::startNetworkServiceScan(NetworkType) { return true; }

bool IVRAControlTask::stopNetworkServiceScan(NetworkType type) { return type != NETWORK_IP; }

bool IVRAControlTask::forceUpdateByFakeVersion() { return false; }
