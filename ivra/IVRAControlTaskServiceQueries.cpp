// The control task's questions about one service or channel of the service list: names and texts
// (first from the SI hubs, then what the list stored at scan time), identifiers, visibility rules,
// HD simulcast data, guidance, default authority, relocation, target regions and deletion marks;
// and the languages the broadcast texts are taken in. Each runs on the caller's thread without
// the task mutex: the list, the hubs and the caches guard their own data.
#include "ivra/IVRAControlTask.h"

#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/NITHub.h"
#include "slx/acquisition/SDTHub.h"
#include "slx/core/Iso13818.h"
#include "slx/descriptors/GuidanceDescriptor.h"
#include "slx/guide/AnyEITCacheController.h"
#include "slx/guide/NowNextCache.h"
#include "slx/selection/AnyTunerCache.h"
#include "slx/selection/AnyTunerTraits.h"
#include "slx/selection/ServiceSupervisor.h"
#include "slx/servicelist/AnySetTop.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/tables/SDT.h"
#include "slx/tables/SDTSubtableConstIterator.h"
#include "slx/tables/NIT.h"
#include "utilities/AppNotify.h"

namespace {

enum : unsigned {
    UNITED_KINGDOM = 13,
    SATELLITE_MASK = 0x22,
    RF_CHANNEL_MASK = 0x19,
    IP_NETWORK = 64,
    NO_PID = 8192,
    GUIDANCE_TAG = 0x89,
    UK_SPECIFIER = 0x233A,
    ADVANCED_CODEC_HD_TELEVISION = 0x19
};
const int NO_NETWORK_ID = 0x1FFFF;

DIRU_DVBService dvbOf(const Service& service) {
    DIRU_DVBService dvb;
    dvb.networkId = service.nid();
    dvb.originalNetworkId = service.onid();
    dvb.transportStreamId = service.tsid();
    dvb.serviceId = static_cast<int>(service.id());
    return dvb;
}

}  // namespace

bool IVRAControlTask::lookupService(int handle, Service& service) const {
    const ServiceList* list = m_setTop.serviceList();
    return list != nullptr && list->lookupService(handle, service);
}

bool IVRAControlTask::lookupDvbService(int handle, DIRU_DVBService& dvb) const {
    Service service;
    if (!lookupService(handle, service)) return false;
    dvb = dvbOf(service);
    return true;
}

bool IVRAControlTask::queryService(int handle, Service& service) const { return lookupService(handle, service); }

// The SDT's name in the first matching priority language; else an IP service's raw name (UTF-8);
// else the stored long name. True whenever the service exists.
bool IVRAControlTask::queryServiceName(int handle, UString& name) const {
    Service service;
    if (!lookupService(handle, service)) return false;
    SDTHub* sdt = m_setTop.sdtHub();
    UString found;
    if (sdt != nullptr && sdt->queryMultilingualServiceName(dvbOf(service), found)) {
        name = found;
    } else if (static_cast<unsigned>(service.networkType()) == IP_NETWORK) {
        name = UString(service.rawName().charArray(), service.rawName().size());
    } else {
        name = service.longName();
    }
    return true;
}

bool IVRAControlTask::queryServiceShortName(int handle, UString& name) const {
    Service service;
    if (!lookupService(handle, service)) return false;
    SDTHub* sdt = m_setTop.sdtHub();
    UString found;
    name = sdt != nullptr && sdt->queryMultilingualShortServiceName(dvbOf(service), found) ? found : service.shortName();
    return !name.empty();
}

bool IVRAControlTask::queryServiceRawName(int handle, quolt::String& name) const {
    Service service;
    if (!lookupService(handle, service)) return false;
    name = service.rawName();
    return true;
}

bool IVRAControlTask::queryServiceProvider(int handle, UString& provider) const {
    Service service;
    if (!lookupService(handle, service)) return false;
    SDTHub* sdt = m_setTop.sdtHub();
    UString found;
    provider = sdt != nullptr && sdt->queryMultilingualServiceProvider(dvbOf(service), found) ? found : service.provider();
    return !provider.empty();
}

bool IVRAControlTask::queryCurrentEventServiceName(int handle, UString& name) const {
    return m_collaborators.nowNextCache != nullptr && m_collaborators.nowNextCache->queryCurrentEventServiceName(handle, name);
}

bool IVRAControlTask::queryCurrentEventServiceShortName(int handle, UString& name) const {
    return m_collaborators.nowNextCache != nullptr && m_collaborators.nowNextCache->queryCurrentEventServiceShortName(handle, name);
}

bool IVRAControlTask::queryChannelNetworkName(int channelHandle, UString& name) const {
    const ServiceList* list = m_setTop.serviceList();
    if (list == nullptr) return false;
    unsigned nid = 0, onid = 0, tsid = 0;
    NITHub* nit = m_collaborators.nitHub;
    if (nit != nullptr && list->lookupChannel(channelHandle, nid, onid, tsid)) {
        UString found;
        if (nit->multilingualNetworkName(found, nid) || nit->networkName(found, nid)) {
            name = found;
            return true;
        }
    }
    return list->lookupNetworkName(channelHandle, name);
}

bool IVRAControlTask::queryServiceDefaultAuthority(int handle, UString& authority) const {
    Service service;
    if (!lookupService(handle, service)) return false;
    DIRU_DVBService dvb = dvbOf(service);
    SDTHub* sdt = m_setTop.sdtHub();
    if (sdt != nullptr && sdt->queryDefaultAuthority(dvb, authority)) return true;
    return m_collaborators.nitHub != nullptr && m_collaborators.nitHub->queryDefaultAuthority(dvb, authority);
}

bool IVRAControlTask::queryServiceDefaultAuthority(unsigned originalNetworkId, unsigned serviceId, UString& authority) const {
    const ServiceList* list = m_setTop.serviceList();
    ArrayOfInt handles;
    if (list == nullptr || !list->lookup(originalNetworkId, serviceId, handles, false) || handles.empty()) return false;
    return queryServiceDefaultAuthority(handles[0], authority);
}

bool IVRAControlTask::queryServiceRelocated(int handle, int& oldOriginalNetworkId, int& oldTransportStreamId, int& oldServiceId) const {
    Service service;
    SDTHub* sdt = m_setTop.sdtHub();
    if (sdt == nullptr || !lookupService(handle, service)) return false;
    unsigned onid = 0, tsid = 0, sid = 0;
    if (!sdt->queryServiceRelocated(dvbOf(service), onid, tsid, sid)) return false;
    oldOriginalNetworkId = static_cast<int>(onid);
    oldTransportStreamId = static_cast<int>(tsid);
    oldServiceId = static_cast<int>(sid);
    return true;
}

// The guidance descriptor of the service's SDT entry in the first priority language that has
// one, else the entry's first.
bool IVRAControlTask::queryServiceGuidanceInformation(int handle, UString& text, unsigned char& type, bool& mode) const {
    Service service;
    SDTHub* sdtHub = m_setTop.sdtHub();
    if (sdtHub == nullptr || !lookupService(handle, service)) return false;
    CountedPointerOfSDT sdt = sdtHub->getSDT(static_cast<unsigned>(service.tsid()), static_cast<unsigned>(service.onid()));
    if (sdt.isNull()) return false;
    SDTSubtableConstIterator entry = sdt->find(service.id());
    if (!(entry != sdt->end())) return false;
    Descriptor chosen;
    ArrayOfLanguageCode languages = getEventLanguages();
    for (unsigned l = 0; l < languages.size() && chosen.isNull(); ++l) {
        LanguageCode wanted = languages[l];
        wanted.normalise();
        for (unsigned i = 0;; ++i) {
            Descriptor d = entry.privateDescriptor(GUIDANCE_TAG, UK_SPECIFIER, i);
            if (d.isNull()) break;
            LanguageCode language = GuidanceDescriptor(d).languageCode();
            language.normalise();
            if (language == wanted) {
                chosen = d;
                break;
            }
        }
    }
    if (chosen.isNull()) chosen = entry.privateDescriptor(GUIDANCE_TAG, UK_SPECIFIER, 0);
    if (chosen.isNull()) return false;
    GuidanceDescriptor guidance(chosen);
    text = guidance.guidanceText();
    type = static_cast<unsigned char>(guidance.guidanceType());
    mode = guidance.guidanceMode() != 0;
    return true;
}

// ---- identifiers, type and network ----

#define QUERY_FIELD(operation, Type, expression)                  \
    bool IVRAControlTask::operation(int handle, Type& out) const { \
        Service service;                                           \
        if (!lookupService(handle, service)) return false;         \
        out = (expression);                                        \
        return true;                                               \
    }

QUERY_FIELD(queryServiceId, int, static_cast<int>(service.id()))
QUERY_FIELD(queryServiceOriginalNetworkId, int, service.onid())
QUERY_FIELD(queryServiceTransportStreamId, int, service.tsid())
QUERY_FIELD(queryServiceChannelHandle, int, service.channelHandle())
QUERY_FIELD(queryServiceLogicalChannelNumber, int, service.logicalChannel())
QUERY_FIELD(queryServiceType, ServiceType, service.type())
QUERY_FIELD(queryServiceCountry, CountryCode, service.country())
QUERY_FIELD(queryServiceIsbProtected, bool, service.isbProtectedService())
QUERY_FIELD(queryServiceXMLProtected, bool, service.XMLProtectedService())
QUERY_FIELD(queryServiceCiPlusProtected, bool, service.ciPlusProtectedService())
QUERY_FIELD(queryServiceEncryption, bool, service.hasScrambledComponents())
QUERY_FIELD(queryServiceEITPresentFollowingStatus, bool, service.EITPresentFollowingStatus())
QUERY_FIELD(queryHDSimulcastLogicalChannelPresent, bool, service.hdSimulcastLogicalChannelPresent())
QUERY_FIELD(queryHDSimulcastLogicalChannelServiceVisible, bool, service.hdSimulcastLogicalChannelServiceVisible())
QUERY_FIELD(queryHDSimulcastLogicalChannelLcn, int, service.hdSimulcastLogicalChannelLcn())
QUERY_FIELD(queryNordigSimulcastReplacementServiceId, int, service.nordigSimulcastReplacementSid())

#undef QUERY_FIELD

bool IVRAControlTask::queryServiceNetworkId(int handle, int& networkId) const {
    Service service;
    if (!lookupService(handle, service) || service.nid() == 0 || service.nid() == NO_NETWORK_ID) return false;
    networkId = service.nid();
    return true;
}

bool IVRAControlTask::queryServiceNetworkType(int handle, NetworkType& type) const {
    const ServiceList* list = m_setTop.serviceList();
    TransportStreamAddress address;
    if (list == nullptr || !list->lookup(handle, address)) return false;
    type = address.getNetworkType();
    return true;
}

// The RF channel number for a terrestrial or analogue channel, else the channel handle.
bool IVRAControlTask::queryServiceChannel(int handle, int& channel) const {
    Service service;
    if (!lookupService(handle, service)) return false;
    channel = service.channelHandle();
    const ServiceList* list = m_setTop.serviceList();
    TransportStreamAddress address;
    if (list->channelValid(service.channelHandle()) && list->lookupChannel(service.channelHandle(), address) &&
        (static_cast<unsigned>(address.getNetworkType()) & RF_CHANNEL_MASK) != 0) {
        channel = address.channelNumber();
    }
    return true;
}

bool IVRAControlTask::areServicesOnSameChannel(int handleA, int handleB) const {
    int a = 0, b = 0;
    return queryServiceChannel(handleA, a) && queryServiceChannel(handleB, b) && a == b;
}

bool IVRAControlTask::queryServiceFrequency(int handle, int& frequency) {
    const ServiceList* list = m_setTop.serviceList();
    TransportStreamAddress address;
    if (list == nullptr || !list->lookup(handle, address)) return false;
    frequency = static_cast<int>(address.getFrequency());
    if (frequency != 0) return true;
    int channel = 0;
    RFChannelDetails details;
    if (queryServiceChannel(handle, channel) && getRFChannelDetails(channel, details)) frequency = details.frequency();
    return true;
}

bool IVRAControlTask::isServiceHD(unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId) const {
    int handle = -1;
    ServiceType type = 0;
    return getServiceHandleFromDvbService(originalNetworkId, transportStreamId, serviceId, handle) && queryServiceType(handle, type) &&
           type == ADVANCED_CODEC_HD_TELEVISION;
}

bool IVRAControlTask::getServiceHandleFromDvbService(unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId,
                                                     int& handle) const {
    const ServiceList* list = m_setTop.serviceList();
    AnyTuner* tuner0 = m_setTop.tuner(0);
    if (list == nullptr || tuner0 == nullptr) return false;
    DIRU_DVBService dvb;
    dvb.networkId = -1;
    dvb.originalNetworkId = static_cast<int>(originalNetworkId);
    dvb.transportStreamId = static_cast<int>(transportStreamId);
    dvb.serviceId = static_cast<int>(serviceId);
    if (list->lookup(*tuner0, dvb, handle, false, true)) return true;
    // The tuner's tracker prefers among multiplexes it has seen; a service on none of them is
    // still the list's.
    ArrayOfInt handles;
    if (!list->lookup(dvb, handles, false) || handles.size() == 0) return false;
    handle = handles[0];
    return true;
}

bool IVRAControlTask::queryServiceTransportStreamAddress(int handle, TransportStreamAddress& address) const {
    ServiceList* list = m_setTop.serviceList();
    return list != nullptr && list->lookup(handle, address);
}

bool IVRAControlTask::querySignalInfo(const TransportStreamAddress& address, ZAZ_SignalParams& signal, ZAZ_TuneToParams& tuning) const {
    AnyTuner* tuner = m_setTop.tuner(0);
    if (tuner == nullptr || address.getNetworkType() == NETWORK_NONE) return false;
    return tuner->getSignalInfo(address, signal, tuning);
}

bool IVRAControlTask::queryServicePids(int handle, unsigned& videoPid, unsigned& isoVideoStreamType, ZAZ_VideoStreamType& videoStreamType,
                                       unsigned& pcrPid, MultiLanguageComponent& audio, MultiLanguageComponent& subtitle,
                                       MultiLanguageComponent& teletext) const {
    callNotifyFunction("queryServicePids");
    int tuner = m_selectedTuner.load();
    if (tuner < 0 || static_cast<unsigned>(tuner) >= m_supervisors.size() || m_supervisors[tuner] == nullptr) return false;
    if (!m_supervisors[tuner]->queryServicePids(handle, videoPid, isoVideoStreamType, pcrPid, audio, subtitle, teletext)) return false;
    videoStreamType = static_cast<ZAZ_VideoStreamType>(mapISOVideoStreamTypeToZAZ(static_cast<ISO13818_1_StreamTypes>(isoVideoStreamType)));
    return true;
}

bool IVRAControlTask::queryServiceVideoPID(int, int& pid) const {
    pid = NO_PID;
    return false;
}

bool IVRAControlTask::queryServiceAudioPID(int, int& pid) const {
    pid = NO_PID;
    return false;
}

bool IVRAControlTask::queryServicePCRPID(int, int& pid) const {
    pid = NO_PID;
    return false;
}

// ---- flags ----

// In the United Kingdom, for satellite services and for services with a logical channel number
// the visible flag holds; any other service is not visible.
bool IVRAControlTask::queryServiceVisible(int handle, bool& visible) const {
    Service service;
    if (!lookupService(handle, service)) return false;
    bool followsFlag = getCountry() == UNITED_KINGDOM || (static_cast<unsigned>(service.networkType()) & SATELLITE_MASK) != 0 ||
                       service.logicalChannel() != 0;
    visible = followsFlag && service.visibleService();
    return true;
}

bool IVRAControlTask::queryServiceNumericSelection(int handle, bool& selectable) const {
    Service service;
    if (!lookupService(handle, service)) return false;
    bool followsFlags = getCountry() == UNITED_KINGDOM || (static_cast<unsigned>(service.networkType()) & SATELLITE_MASK) != 0 ||
                        service.logicalChannel() != 0;
    selectable = followsFlags && (service.visibleService() || service.numericSelection());
    return true;
}

// ---- HD simulcast ----

bool IVRAControlTask::isHDSimulcastReplacedService(int handle) const {
    Service service;
    return lookupService(handle, service) && service.isHDSimulcastReplacedService();
}

void IVRAControlTask::setHDSimulcastReplacedService(int handle, bool replaced) {
    ServiceList* list = m_setTop.serviceList();
    Service service;
    if (list == nullptr || !list->lookupService(handle, service)) return;
    service.setHDSimulcastReplacedService(replaced);
    list->updateService(handle, service);
}

void IVRAControlTask::getHDSimulcastServiceInformation(VectorOfHDSimulcastServiceInformation& info) const {
    if (m_collaborators.nitHub == nullptr) return;
    ArrayOfNITEntry nits;
    m_collaborators.nitHub->getNITs(nits);
    for (const NITEntry& entry : nits) {
        if (!entry.nit().isNull()) entry.nit()->hdSimulcastServiceInformation(getCountry(), info);
    }
}

// ---- regions and deletion marks ----

bool IVRAControlTask::queryServiceTargetRegions(int handle, ArrayOfTargetRegion& regions) const {
    Service service;
    SDTHub* sdt = m_setTop.sdtHub();
    if (sdt == nullptr || !lookupService(handle, service)) return false;
    DIRU_DVBService dvb = dvbOf(service);
    if (!sdt->queryTargetRegions(dvb, regions)) return false;
    if (!regions.empty()) return true;
    return m_collaborators.nitHub != nullptr && m_collaborators.nitHub->queryTargetRegions(dvb, regions);
}

void IVRAControlTask::queryRegionNames(const TargetRegion& region, ArrayOfRegionName& names) const {
    if (m_collaborators.nitHub != nullptr) m_collaborators.nitHub->queryRegionNames(region, names);
}

bool IVRAControlTask::getServiceUIDeletedState(int handle, bool& deleted, bool& second) const {
    const ServiceList* list = m_setTop.serviceList();
    return list != nullptr && list->getServiceUIDeletedState(handle, deleted, second);
}

bool IVRAControlTask::updateServiceChannelNo(int handle, int& channelNumber) {
    ServiceList* list = m_setTop.serviceList();
    Service service;
    if (list == nullptr || !list->lookupService(handle, service)) return false;
    list->updateServiceChannelNo(handle, channelNumber);
    return true;
}

void IVRAControlTask::setLanguageSelectionPriorities(const ArrayOfLanguageCode& languages) {
    if (m_collaborators.nitHub != nullptr) m_collaborators.nitHub->setNetworkNameLanguages(languages);
    if (SDTHub* sdt = m_setTop.sdtHub()) sdt->setServiceNameLanguages(languages);
    if (m_collaborators.eitCacheController != nullptr) m_collaborators.eitCacheController->setEventLanguages(languages);
    std::lock_guard<std::mutex> lock(m_languagesLock);
    m_languages = languages;
}
