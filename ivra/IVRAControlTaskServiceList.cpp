// The control task's side of the service lists: the UI's view registered with the task, its
// storage with the service list, the notifications that follow, services added one by one
// (downloaded, from the service-list file, by hand) and the IP channel list built line by line.
#include "ivra/IVRAControlTask.h"

#include "dvr/IVRADvrInterface.h"

#include "ivra/AnyEITCacheController.h"
#include "profile/nvds/AnyPersistentStorage.h"
#include "profile/nvds/FlashStreamStorage.h"
#include "slx/acquisition/NITHub.h"
#include "slx/acquisition/NITEntry.h"
#include "slx/scan/AnyServiceFinder.h"
#include "slx/scan/DynamicNITServiceInfo.h"
#include "slx/scan/ServiceListUpdater.h"
#include "slx/selection/AnyNetworkHelper.h"
#include "slx/selection/AnyTunerCache.h"
#include "slx/selection/AnyTunerTraits.h"
#include "slx/servicelist/AnyServiceList.h"
#include "slx/servicelist/AnySetTop.h"
#include "slx/servicelist/ChannelServices.h"
#include "slx/servicelist/IVRAServiceListSerialiser.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/servicelist/ServiceListFileMessage.h"
#include "utilities/NeverFail.h"

#include <cstdio>
#include <cstring>

namespace {

const char kEndOfChannelList[] = "END OF CHANNEL LIST";
// The IP address of a channel line runs from its seventh character to five before its end.
const unsigned kAddressStart = 6;
const unsigned kAddressTail = 5;
const unsigned kAddressMaxLength = 19;
const unsigned kShortestAddressLine = 11;
const unsigned short kIPChannelPort = 1234;

// Counts the lines of the IP channel list being built; back to 0 at its end.
int s_ipChannelCounter = 0;

}  // namespace

void IVRAControlTask::registerIVRAServiceList(AnyServiceList* list) {
    AnyServiceList* none = nullptr;
    if (!m_uiServiceList.compare_exchange_strong(none, list)) return;
    // The recordings are named as the viewer's list names their services.
    IVRADvrInterface* recorder = dvr();
    if (recorder != nullptr && list != nullptr) recorder->registerIVRAServiceList(list);
}

void IVRAControlTask::setDvr(IVRADvrInterface* recorder) {
    m_dvr.store(recorder);
    // A recording back end that starts after the application has registered its list gets it too.
    AnyServiceList* list = m_uiServiceList.load();
    if (recorder != nullptr && list != nullptr) recorder->registerIVRAServiceList(list);
}

AnyServiceList* IVRAControlTask::uiServiceList() const { return m_uiServiceList.load(); }

void IVRAControlTask::registerIVRAServiceListLock(std::recursive_mutex* lock) {
    std::recursive_mutex* none = nullptr;
    m_uiServiceListLock.compare_exchange_strong(none, lock);
}

void IVRAControlTask::uiServiceListChanged() {
    TaskLock lock(*this);
    m_serviceListObservers.broadcastServiceListChanged();
    if (m_collaborators.eitCacheController != nullptr) m_collaborators.eitCacheController->serviceListChanged();
}

bool IVRAControlTask::writeServiceList(AnyServiceList& list) {
    ServiceList* services = m_setTop.serviceList();
    AnyPersistentStorage* storage = m_collaborators.storage;
    if (services == nullptr || storage == nullptr) return false;
    FlashStreamStorage stream(*storage);
    if (!stream.initialise()) return false;
    bool written = IVRAServiceListSerialiser(list, *services, stream).write();
    if (written && m_collaborators.tunerTraits != nullptr) storage->backup();
    m_channelListObservers.broadcastChannelListChanged();
    return written;
}

bool IVRAControlTask::readServiceList(AnyServiceList& list) {
    ServiceList* services = m_setTop.serviceList();
    AnyPersistentStorage* storage = m_collaborators.storage;
    if (services == nullptr || storage == nullptr) return false;
    FlashStreamStorage stream(*storage);
    if (!stream.initialise()) return false;
    return IVRAServiceListSerialiser(list, *services, stream).read();
}

bool IVRAControlTask::removeServiceFromList(int handle) {
    ServiceList* list = m_setTop.serviceList();
    return list != nullptr && list->remove(handle);
}

bool IVRAControlTask::addDownloadedServiceToList(const TransportStreamAddress& address, Service& service, const UString& name) {
    ServiceList* list = m_setTop.serviceList();
    return list != nullptr && list->addDownloadedService(address, service, name);
}

void IVRAControlTask::newServiceWillBeAdded(const TransportStreamAddress& address) {
    RFChannelDetails details;
    if (address.isValid()) setRFChannelDetailsFromAddress(address, details);
    m_scanPublisher.scanChannelStarted(details);
}

void IVRAControlTask::newServiceAdded(const TransportStreamAddress& address, Service& service) {
    RFChannelDetails details;
    if (address.isValid()) setRFChannelDetailsFromAddress(address, details);
    VectorOfint handles;
    handles.push_back(service.handle());
    m_scanPublisher.scanChannelFinished(ChannelServices(handles, details), true);
}

void IVRAControlTask::newServicesDownloadCompleted() {
    updateServiceListFromNITs(NETWORK_TERRESTRIAL);
    ServiceList* list = m_setTop.serviceList();
    if (list != nullptr && list->saveToNVStorage()) m_channelListObservers.broadcastChannelListChanged();
    m_scanPublisher.scanFinished();
}

void IVRAControlTask::handleServiceListFileMessageLocked(AnyMessage& message) {
    const ServiceListFileMessage& report = static_cast<const ServiceListFileMessage&>(message);
    switch (report.status()) {
        case ServiceListFileMessage::CHANNEL_STARTING:
            newServiceWillBeAdded(report.channelAddress());
            break;
        case ServiceListFileMessage::CHANNEL_SERVICES: {
            CountedPointerOfSolvaneServices services = report.services();
            if (services.isNull()) break;
            for (Service& service : *services) newServiceAdded(report.channelAddress(), service);
            break;
        }
        case ServiceListFileMessage::COMPLETE:
            newServicesDownloadCompleted();
            break;
        default:
            break;
    }
}

void IVRAControlTask::updateServiceListFromNITs(NetworkType type) {
    ServiceList* list = m_setTop.serviceList();
    NITHub* hub = m_collaborators.nitHub;
    if (list == nullptr || hub == nullptr) return;
    ArrayOfNITEntry nits;
    hub->getNITs(nits);
    ServiceListUpdater updater(*list);
    for (const NITEntry& entry : nits) {
        if (entry.nit().isNull()) continue;
        updater.updateFromNIT(DynamicNITServiceInfo(*entry.nit(), type, getCountry()));
    }
}

int IVRAControlTask::addServiceToCommonServiceList(TransportStreamAddress address, int serviceId, quolt::String name, int originalNetworkId,
                                                   int transportStreamId) {
    ServiceList* list = m_setTop.serviceList();
    if (list == nullptr) return -1;
    CountedPointerOfSolvaneServices services(new (quolt::neverFail) ArrayOfService);
    services->push_back(Service(name, quolt::String("ProviderName"), static_cast<unsigned>(serviceId), -1, -1, -1, -1, originalNetworkId,
                                transportStreamId, 0, 256, 0, 0, static_cast<ServiceType>(1), address.getNetworkType(), 7));
    list->foundServices(m_selectedTuner.load(), address, services, UString("network name"));
    Service& added = (*services)[0];
    // Announced as a scan's reports are, under the task mutex: a scan's own reports on the task
    // thread cannot come between this service's and its "scan finished".
    TaskLock lock(*this);
    newServiceAdded(address, added);
    m_scanPublisher.scanFinished();
    return added.handle();
}

bool IVRAControlTask::createIPChannel(const char* line, int* number) {
    if (line == nullptr) return true;
    TaskLock lock(*this);
    ServiceListFileData record;
    char name[32];
    std::snprintf(name, sizeof name, "%s%d", "Channel", s_ipChannelCounter);
    record.serviceName = quolt::String(name);
    record.domainName = quolt::String("PULMO");
    const unsigned length = static_cast<unsigned>(std::strlen(line));
    if (length >= kShortestAddressLine) {
        unsigned count = length - kAddressStart - kAddressTail;
        if (count > kAddressMaxLength) count = kAddressMaxLength;
        record.ipAddress = quolt::String(line + kAddressStart, count);
    }
    record.port = kIPChannelPort;
    record.serviceId = s_ipChannelCounter;
    record.logicalChannelNumber = s_ipChannelCounter;
    record.originalNetworkId = 0;
    record.transportStreamId = 1;
    record.serviceType = 1;
    record.networkType = NETWORK_IP;
    if (s_ipChannelCounter == 0 || m_ipChannels.isNull()) {
        m_ipChannels = CountedPointerOfVectorOfServiceListFileData(new (quolt::neverFail) VectorOfServiceListFileData);
    }
    if (std::strcmp(line, kEndOfChannelList) != 0) {
        m_ipChannels->push_back(record);
        if (number != nullptr) *number = s_ipChannelCounter;
        ++s_ipChannelCounter;
        return true;
    }
    // The service-list file manager of the PULMO customer mode would take the list here; this
    // receiver has no such mode, so the list is released.
    m_ipChannels.reset();
    s_ipChannelCounter = 0;
    return true;
}

CountedPointerOfVectorOfServiceListFileData IVRAControlTask::ipChannels() const {
    TaskLock lock(*this);
    return m_ipChannels;
}

void IVRAControlTask::markServiceUIDeletedState(int handle, bool deleted, bool all, bool mark) {
    ServiceList* list = m_setTop.serviceList();
    if (list == nullptr) return;
    list->markServiceUIDeletedState(handle, deleted, all, mark);
    if (!deleted || !all) return;
    // Deleting every service forgets the tuner cache too, and saves it.
    AnyTunerCache* cache = m_collaborators.tunerCache;
    if (cache == nullptr && m_collaborators.tunerTraits != nullptr) cache = m_collaborators.tunerTraits->getTunerCache(NETWORK_TERRESTRIAL);
    if (cache != nullptr) cache->clear();
    if (m_collaborators.tunerTraits != nullptr) m_collaborators.tunerTraits->writeToPersistentStorage();
}

bool IVRAControlTask::setAddressFromRFChannelDetails(const RFChannelDetails& details, TransportStreamAddress& address) const {
    AnyNetworkHelper* helper = m_collaborators.networkHelper;
    return helper != nullptr && helper->constructAddress(details, address);
}

bool IVRAControlTask::isNITServiceUpdateRequired() {
    AnyServiceFinder* finder = m_collaborators.serviceFinder;
    return finder != nullptr && finder->isServiceListUpdateFromNITRequired();
}

bool IVRAControlTask::setRFChannelDetailsFromAddress(const TransportStreamAddress& address, RFChannelDetails& details) const {
    AnyNetworkHelper* helper = m_collaborators.networkHelper;
    if (helper == nullptr || !helper->constructRFChannelDetails(address, details)) return false;
    ServiceList* list = m_setTop.serviceList();
    int channelHandle = -1;
    const unsigned rfNumbered = NETWORK_DVB_T | NETWORK_DVB_T2 | NETWORK_ANALOGUE;
    if (list != nullptr && (address.getNetworkType() & rfNumbered) == 0 && list->lookupChannel(address, channelHandle)) {
        details.setChannelNumber(channelHandle);
    }
    return true;
}
