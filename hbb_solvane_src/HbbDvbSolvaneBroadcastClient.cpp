#include "hbb_solvane_src/HbbDvbSolvaneBroadcastClient.h"

#include "daved/AnyHbbTvUIIF.h"
#include "ivra/IVRAControlInterface.h"
#include "hbb_solvane_src/HbbControlApiAccess.h"
#include "ivra/IVRAServiceList.h"
#include "ivra/publishers/AnyDvrPublisher.h"
#include "utilities/TimerServicesHandle.h"
#include "ivra/publishers/AnyNowNextUpdatePublisher.h"
#include "ivra/publishers/AnyServiceStatusPublisher.h"
#include "ivra/publishers/AnyTunerStatusPublisher.h"
#include "porting/media/zaz_video.h"
#include "slx/av/AudioSource.h"
#include "slx/av/AudioTypes.h"
#include "slx/av/SubtitleSource.h"
#include "slx/core/CountryIF.h"
#include "slx/core/Iso13818.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "slx/tables/VideoSource.h"
#include "utilities/DateTime.h"
#include "utilities/QuoltTracer.h"
#include "utilities/UString.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

QuoltTracer s_tracer("hbb_solvane_src/broadcastclient", false);

// Copies text into a field of size bytes, cut to fit with its zero.
void copyField(char* field, size_t size, const char* text) {
    if (size == 0) return;
    std::snprintf(field, size, "%s", text ? text : "");
}

// The last programme query of the calling thread.
struct ProgrammeQuery {
    const void* owner = nullptr;
    unsigned count = 0;
    int channel = -1;  // whose events they are
    std::unique_ptr<ServiceEventList> list;
};
thread_local ProgrammeQuery t_query;

ProgrammeQuery& queryOf(const void* owner) {
    if (t_query.owner != owner) {
        t_query.owner = owner;
        t_query.count = 0;
        t_query.list.reset();
    }
    return t_query;
}

unsigned bcd(const unsigned char* bytes, unsigned digits) {
    unsigned value = 0;
    for (unsigned i = 0; i < digits; ++i) {
        const unsigned nibble = (bytes[i / 2] >> ((i % 2) ? 0 : 4)) & 0x0F;
        value = value * 10 + (nibble > 9 ? 9 : nibble);
    }
    return value;
}

}  // namespace

HbbDvbSolvaneBroadcastClient::HbbDvbSolvaneBroadcastClient(IVRAControlInterface& control, IVRAServiceList& services,
                                                           AnyHbbTvUIIF& ui)
    : m_control(control), m_services(services), m_ui(ui), m_controlAccess(new HbbControlApiAccess(control)),
      m_dvr(m_controlAccess.get()) {
    std::memset(m_schemes, 0, sizeof m_schemes);
}

HbbDvbSolvaneBroadcastClient::~HbbDvbSolvaneBroadcastClient() {
    if (m_registered[0]) m_control.getServiceStatusPublisher()->deregisterListener(this);
    if (m_registered[1]) m_control.getNowNextUpdatePublisher()->deregisterListener(this);
    if (m_registered[2]) m_control.getTunerStatusPublisher()->deregisterListener(this);
    if (m_registered[3]) m_control.getDvrPublisher()->deregisterListener(this);
    delete m_pollTimer;
}

bool HbbDvbSolvaneBroadcastClient::initialise() {
    if (!m_mutex.initialise()) return false;
    AnyServiceStatusPublisher* status = m_control.getServiceStatusPublisher();
    if (status == nullptr || !(m_registered[0] = status->registerListener(this))) return false;
    AnyNowNextUpdatePublisher* nowNext = m_control.getNowNextUpdatePublisher();
    if (nowNext == nullptr || !(m_registered[1] = nowNext->registerListener(this))) return false;
    AnyTunerStatusPublisher* tuners = m_control.getTunerStatusPublisher();
    if (tuners == nullptr || !(m_registered[2] = tuners->registerListener(this))) return false;
    AnyDvrPublisher* dvr = m_control.getDvrPublisher();
    if (dvr == nullptr || !(m_registered[3] = dvr->registerListener(this))) return false;
    // A client made while a service already runs (the browser starts once the broadcast time is
    // known) takes that service as the current channel, as its start would have made it.
    const int running = m_control.queryCurrentServiceHandle();
    if (running > 0 && m_currentChannel.load() == -1) {
        m_currentChannel = running;
        m_currentTuner = 0;
        m_lastStatus = 0;
    }
    HBB_DVB_ParentalRatingScheme& scheme = m_schemes[0];
    copyField(scheme.name, sizeof scheme.name, "dvb-si");
    scheme.numberOfRatings = 0;
    copyField(scheme.threshold.schemeName, sizeof scheme.threshold.schemeName, "dvb-si");
    updateThresholdFromSettings(scheme);
    m_schemeCount = 1;
    return true;
}

// Registries.

bool HbbDvbSolvaneBroadcastClient::add(Registry& registry, void* callback, void* userData) {
    if (callback == nullptr) return false;
    ZidadMutexLock lock(m_mutex);
    const Listener listener{callback, userData};
    for (const Listener& l : registry) {
        if (l == listener) return false;
    }
    registry.push_back(listener);
    return true;
}

bool HbbDvbSolvaneBroadcastClient::remove(Registry& registry, void* callback, void* userData) {
    ZidadMutexLock lock(m_mutex);
    const Listener listener{callback, userData};
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if (*it == listener) {
            registry.erase(it);
            return true;
        }
    }
    return false;
}

#define HBB_REGISTRY_PAIR(Name, Registry, Type)                                                   \
    bool HbbDvbSolvaneBroadcastClient::register##Name(Type callback, void* userData) {             \
        return add(Registry, reinterpret_cast<void*>(callback), userData);                          \
    }                                                                                               \
    bool HbbDvbSolvaneBroadcastClient::deregister##Name(Type callback, void* userData) {           \
        return remove(Registry, reinterpret_cast<void*>(callback), userData);                       \
    }

HBB_REGISTRY_PAIR(ChannelChange, m_channelChange, HBB_ChannelChangeCallback)
HBB_REGISTRY_PAIR(TunerStatus, m_tunerStatus, HBB_TunerStatusCallback)
HBB_REGISTRY_PAIR(ProgrammeChange, m_programmeChange, HBB_ProgrammeChangeCallback)
HBB_REGISTRY_PAIR(ParentalBlock, m_parentalBlock, HBB_ParentalBlockCallback)
HBB_REGISTRY_PAIR(RecordingEvent, m_recordingEvent, HBB_RecordingEventCallback)
HBB_REGISTRY_PAIR(PlaySpeedChanged, m_playSpeed, HBB_PlaySpeedCallback)
HBB_REGISTRY_PAIR(PlayPositionChanged, m_playPosition, HBB_PlayPositionCallback)

#undef HBB_REGISTRY_PAIR

// Service status and tuner events.

int HbbDvbSolvaneBroadcastClient::channelChangeStatusOf(int serviceStatus) {
    static const int kStatus[] = {HBB_DVB_CHANNEL_RUNNING,
                                  HBB_DVB_CHANNEL_RUNNING,
                                  HBB_DVB_CHANNEL_ENCRYPTED_NO_KEY,
                                  HBB_DVB_CHANNEL_CHANGE_INTERRUPTED,
                                  -1,
                                  HBB_DVB_CHANNEL_CANNOT_TUNE,
                                  -1,
                                  HBB_DVB_CHANNEL_CHANGE_BEGUN,
                                  HBB_DVB_CHANNEL_RECORDING_IN_PROGRESS,
                                  -1,
                                  HBB_DVB_CHANNEL_PARENTAL_LOCK,
                                  -1};
    return serviceStatus >= 0 && serviceStatus < 12 ? kStatus[serviceStatus] : -1;
}

void HbbDvbSolvaneBroadcastClient::serviceStatus(int serviceHandle, int, int tuner, DecoderSet decoderSet,
                                                 IVRAServiceStatus status) {
    trace_output(&s_tracer, 4, 1, 0,
                 trace_string("service %08x on tuner %d: status %d\n", unsigned(serviceHandle), tuner, int(status)));
    if (int(status) == m_lastStatus.load() && serviceHandle == m_currentChannel.load()) return;
    if (status == 0 || status == 1) {
        m_currentChannel = serviceHandle;
        m_currentTuner = tuner;
        m_currentDecoderSet = int(decoderSet);
    }
    m_lastStatus = int(status);
    const int mapped = channelChangeStatusOf(int(status));
    if (mapped < 0) return;
    {
        ZidadMutexLock lock(m_mutex);
        if (m_channelChange.empty()) return;
        for (const Listener& l : m_channelChange) {
            reinterpret_cast<HBB_ChannelChangeCallback>(l.callback)(serviceHandle, tuner, mapped, l.userData);
        }
    }
    m_audioDeselected = false;
    m_subtitlesDeselected = false;
}

void HbbDvbSolvaneBroadcastClient::nowNextUpdated(int service, IVRAEventType) {
    if (service != m_currentChannel.load()) return;
    ZidadMutexLock lock(m_mutex);
    for (const Listener& l : m_programmeChange) reinterpret_cast<HBB_ProgrammeChangeCallback>(l.callback)(l.userData);
}

void HbbDvbSolvaneBroadcastClient::fireTunerStatus(int tuner, HBB_DVB_TunerStatus status) {
    ZidadMutexLock lock(m_mutex);
    for (const Listener& l : m_tunerStatus) reinterpret_cast<HBB_TunerStatusCallback>(l.callback)(tuner, status, l.userData);
}

void HbbDvbSolvaneBroadcastClient::tuneStarted(const TransportStreamAddress&, int tuner) {
    fireTunerStatus(tuner, HBB_DVB_TUNE_STARTED);
}
void HbbDvbSolvaneBroadcastClient::lockSucceeded(const TransportStreamAddress&, const VectorRazidud_uint8&, int tuner) {
    fireTunerStatus(tuner, HBB_DVB_LOCK_SUCCEEDED);
}
void HbbDvbSolvaneBroadcastClient::lockFailed(const TransportStreamAddress&, int tuner) {
    fireTunerStatus(tuner, HBB_DVB_LOCK_FAILED);
}
void HbbDvbSolvaneBroadcastClient::lockInProgress(const TransportStreamAddress&, int tuner) {
    fireTunerStatus(tuner, HBB_DVB_LOCK_IN_PROGRESS);
}
void HbbDvbSolvaneBroadcastClient::lostLock(const TransportStreamAddress&, int tuner) {
    fireTunerStatus(tuner, HBB_DVB_LOCK_LOST);
}

// Channels.

int HbbDvbSolvaneBroadcastClient::getChannelListSize() { return m_services.size(); }

int HbbDvbSolvaneBroadcastClient::getChannelIdByIndex(int index) {
    return index >= 0 && index < m_services.size() ? m_services.handle(index) : -1;
}

int HbbDvbSolvaneBroadcastClient::getChannelIdByTriplet(int originalNetworkId, int transportStreamId, int serviceId) {
    int handle = -1;
    if (!m_control.getServiceHandleFromDvbService(unsigned(originalNetworkId), unsigned(transportStreamId),
                                                  unsigned(serviceId), handle)) {
        return -1;
    }
    return handle;
}

bool HbbDvbSolvaneBroadcastClient::isValidChannel(int channelId) {
    int serviceId = 0;
    return m_control.queryServiceId(channelId, serviceId);
}

int HbbDvbSolvaneBroadcastClient::getSidById(int channelId) {
    int serviceId = 0;
    return m_control.queryServiceId(channelId, serviceId) ? serviceId : -1;
}

bool HbbDvbSolvaneBroadcastClient::getChannelInfoById(int channelId, HBB_DVB_Channel* channel) {
    if (channel == nullptr || !isValidChannel(channelId)) return false;
    ServiceType type = 0;
    if (m_control.queryServiceType(channelId, type)) channel->channelType = type == 1 ? 0 : type == 2 ? 1 : 2;
    std::snprintf(channel->ccid, sizeof channel->ccid, "ccid:%d", channelId);
    channel->second[0] = '\0';
    int value = 0;
    if (m_control.queryServiceOriginalNetworkId(channelId, value)) channel->originalNetworkId = value;
    if (m_control.queryServiceTransportStreamId(channelId, value)) channel->transportStreamId = value;
    if (m_control.queryServiceId(channelId, value)) channel->serviceId = value;
    UString name;
    if (m_control.queryServiceName(channelId, name)) copyField(channel->name, sizeof channel->name, name.charArray());
    return true;
}

int HbbDvbSolvaneBroadcastClient::createIpChannel(const char* line, int* channelId) {
    return m_control.createIPChannel(line, channelId) ? 1 : 0;
}

// Terrestrial descriptors go on to the lookup like the others; bandwidth codes 4 to 7 are
// reserved and refuse the descriptor.
bool HbbDvbSolvaneBroadcastClient::detailsOfDescriptor(const unsigned char* d, RFChannelDetails& details) {
    if (d == nullptr || d[1] != 11) return false;
    const unsigned char* body = d + 2;
    switch (d[0]) {
        case 0x43: {  // satellite
            static const int kCodeRate[16] = {0, 8, 32, 64, 256, 512, 1024, 16, 128, 2048, 8192, 8192, 8192, 8192, 8192, 4096};
            details.setNetworkType((body[6] & 0x04) ? 32 : 34);
            details.setFrequency(int(bcd(body, 8) * 10));
            details.setPolarisation(((body[6] >> 5) & 0x03) == 0 ? 1 : 0);
            details.setSymbolRate(int(bcd(body + 7, 7) / 10));
            details.setCodeRate(kCodeRate[body[10] & 0x0F]);
            details.setChannelNumber(0);
            return true;
        }
        case 0x44: {  // cable
            static const int kModulation[6] = {0, 5, 6, 7, 8, 9};
            details.setNetworkType(4);
            details.setFrequency(int(bcd(body, 8) / 10));
            details.setModulation(body[6] <= 5 ? kModulation[body[6]] : 10);
            details.setSymbolRate(int(bcd(body + 7, 7) / 10));
            return true;
        }
        case 0x5A: {  // terrestrial
            static const int kBandwidth[4] = {8000, 7000, 6000, 5000};
            const unsigned bandwidth = body[4] >> 5;
            if (bandwidth > 3) return false;
            const uint64_t centre = (uint64_t(body[0]) << 24) | (uint64_t(body[1]) << 16) | (uint64_t(body[2]) << 8) | body[3];
            details.setNetworkType(17);
            details.setFrequency(int(centre * 10 / 1000));
            details.setBandwidth(kBandwidth[bandwidth]);
            details.setHierarchical(((body[5] >> 3) & 0x07) != 0);
            details.setLowPriority(false);
            return true;
        }
        default: return false;
    }
}

int HbbDvbSolvaneBroadcastClient::createChannelByDescriptor(const unsigned char* descriptor, int serviceId) {
    RFChannelDetails details;
    if (!detailsOfDescriptor(descriptor, details)) return -1;
    int handle = -1;
    return m_control.queryServiceHandleUsingRfChannelDetails(details, serviceId, handle) ? handle : -1;
}

// Selection.

// 1 when the change was asked for (its outcome comes through the channel-change listeners); 0 for
// a method there is none of, which changes nothing (the broadband media goes on), and for a direct
// re-selection the control interface refuses.
int HbbDvbSolvaneBroadcastClient::selectChannel(HBB_DVB_ChannelChangeMethod method, int channelId) {
    if (method < HBB_DVB_RESELECT_THROUGH_UI || method > HBB_DVB_RESELECT_DIRECTLY) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("channel change by unknown method %d refused\n", int(method)));
        return 0;
    }
    m_control.stopMediaPlayer();
    switch (method) {
        case HBB_DVB_RESELECT_THROUGH_UI: m_ui.selectChannel(m_currentChannel.load()); break;
        case HBB_DVB_PREVIOUS_CHANNEL: m_ui.selectPreviousChannel(); break;
        case HBB_DVB_NEXT_CHANNEL: m_ui.selectNextChannel(); break;
        case HBB_DVB_CHANNEL_BY_ID: m_ui.selectChannel(channelId); break;
        case HBB_DVB_RESELECT_DIRECTLY: return selectCurrentChannel();
    }
    return 1;
}

int HbbDvbSolvaneBroadcastClient::selectCurrentChannel() {
    return m_control.selectService(m_currentChannel.load(), true) ? 1 : 0;
}

int HbbDvbSolvaneBroadcastClient::selectIpChannel(HBB_DVB_ChannelChangeMethod method, int channelIndex) {
    const int id = getChannelIdByIndex(channelIndex);
    return id == -1 ? 0 : selectChannel(method, id);
}

int HbbDvbSolvaneBroadcastClient::stopCurrentChannel() {
    m_ui.deselectService();
    return 1;
}

int HbbDvbSolvaneBroadcastClient::stopCurrentIpChannel() {
    m_control.deselectVODService();
    return 1;
}

// Programmes.

int HbbDvbSolvaneBroadcastClient::getNumProgrammes(int channelId, int nowNext, int start, int window) {
    ProgrammeQuery& query = queryOf(this);
    query.count = 0;
    query.channel = nowNext == 1 || channelId == -1 ? m_currentChannel.load() : channelId;
    const int available = m_control.queryEITAvailability();
    query.list.reset(new (std::nothrow) ServiceEventList);
    if (!query.list) return 0;
    if (nowNext == 1) {
        ServiceEvent* events = new (std::nothrow) ServiceEvent[2];
        if (events == nullptr) return 0;
        if (m_control.queryNowNext(m_currentChannel.load(), events[0], events[1])) {
            query.list->setEventList(events, 2);
            query.count = 2;
        } else {
            delete[] events;
        }
    } else if (available) {
        const DateTime from{static_cast<unsigned>(start)};
        if (m_control.querySchedule(from, unsigned(window), channelId == -1 ? m_currentChannel.load() : channelId,
                                    *query.list)) {
            query.count = query.list->numberOfEvents();
        }
    }
    return int(query.count);
}

int HbbDvbSolvaneBroadcastClient::getProgramIdByIndex(int index) {
    const ProgrammeQuery& query = queryOf(this);
    return index >= 0 && unsigned(index) < query.count ? index : -1;
}

bool HbbDvbSolvaneBroadcastClient::getProgramInfo(int programmeId, HBB_DVB_Program* programme) {
    const ProgrammeQuery& query = queryOf(this);
    if (programme == nullptr || programmeId < 0 || unsigned(programmeId) >= query.count || !query.list) return false;
    const ServiceEvent* event = query.list->getEvent(unsigned(programmeId));
    if (event == nullptr || !event->valid()) return false;
    copyField(programme->name, sizeof programme->name, event->name().charArray());
    copyField(programme->description, sizeof programme->description, event->description().charArray());
    programme->startTime = int32_t(event->startTime().cTime32());
    programme->duration = int32_t(event->endTime().cTime32() - event->startTime().cTime32());
    // The channel asked for (a search's walk asks for every channel, not the one presented).
    programme->channelId = query.channel;
    programme->programmeId = programmeId;
    return true;
}

// Configuration.

const char* HbbDvbSolvaneBroadcastClient::preferredAudioLanguage() {
    thread_local char language[4];
    copyField(language, sizeof language, m_control.getAudioLanguagePreference().charArray());
    return language;
}

const char* HbbDvbSolvaneBroadcastClient::preferredSubtitleLanguage() {
    thread_local char language[4];
    copyField(language, sizeof language, m_control.getSubtitleLanguagePreference().charArray());
    return language;
}

const char* HbbDvbSolvaneBroadcastClient::countryId() { return CountryIF::getCountryString(m_control.getCountry(), 3); }

// Components of the broadcast service: the control API's audio, video and subtitle sources,
// at most 8 of a type; the caller's fields not named here keep their values.

bool HbbDvbSolvaneBroadcastClient::getComponents(HBB_ComponentType type, HBB_AVComponentList* list) {
    if (list == nullptr) return false;
    unsigned count = 0;
    switch (type) {
        case HBB_COMPONENT_AUDIO: {
            ArrayOfAudioSource sources;
            m_control.getAvailableAudioSources(sources);
            AudioChannelMode mode = 0;
            const uint8_t channels = m_control.getAudioChannelMode(mode) && mode == AUDIO_MODE_STEREO ? 2 : 1;
            for (unsigned i = 0; i < sources.size() && count < HBB_MAX_AV_COMPONENTS; ++i, ++count) {
                HBB_AVComponent& c = list->components[count];
                c.type = HBB_COMPONENT_AUDIO;
                c.index = int32_t(i);
                c.active = sources[i].selected && !m_audioDeselected.load();
                c.pid = int32_t(sources[i].pid());
                c.componentTag = 0;
                c.audioAttributes = int32_t(sources[i].streamType());
                copyField(c.language, sizeof c.language, sources[i].language().charArray());
                c.audioDescription = 0;
                c.audioChannels = channels;
            }
            break;
        }
        case HBB_COMPONENT_VIDEO: {
            std::vector<VideoSource> sources;
            m_control.getAvailableVideoSources(sources);
            ZAZ_VideoAspectRatio ratio = ZAZ_VideoAspectRatio(-1);
            if (!m_control.getVideoAspectRatio(ratio)) ratio = ZAZ_VideoAspectRatio(-1);
            for (unsigned i = 0; i < sources.size() && count < HBB_MAX_AV_COMPONENTS; ++i, ++count) {
                HBB_AVComponent& c = list->components[count];
                const unsigned encoding = mapISOVideoStreamTypeToZAZ(ISO13818_1_StreamTypes(sources[i].stream().streamType()));
                c.type = HBB_COMPONENT_VIDEO;
                c.index = int32_t(i);
                c.active = sources[i].selected();
                c.pid = int32_t(sources[i].stream().pid());
                c.componentTag = 0;
                c.videoEncoding = encoding >= 1 && encoding <= 3 ? int32_t(encoding) : 0;
                c.aspectRatio = int(ratio) == ZAZ_ASPECT_4X3 ? 1 : int(ratio) == ZAZ_ASPECT_16X9 ? 2 : 0;
            }
            break;
        }
        case HBB_COMPONENT_SUBTITLE: {
            ArrayOfSubtitleSource sources;
            m_control.getAvailableSubtitleSources(sources);
            for (unsigned i = 0; i < sources.size() && count < HBB_MAX_AV_COMPONENTS; ++i, ++count) {
                HBB_AVComponent& c = list->components[count];
                c.type = HBB_COMPONENT_SUBTITLE;
                c.index = int32_t(i);
                c.active = sources[i].selected && !m_subtitlesDeselected.load();
                c.pid = int32_t(sources[i].pid);
                copyField(c.language, sizeof c.language, sources[i].language.charArray());
                c.hearingImpaired = sources[i].hardOfHearing;
            }
            break;
        }
        default: return false;
    }
    list->count = int32_t(count);
    return true;
}

namespace {

// The control API's sources of a component's kind and the one the component names: the source at
// its index, when that one has the component's PID.
struct ComponentSources {
    ArrayOfAudioSource audio;
    ArrayOfSubtitleSource subtitles;
    std::vector<VideoSource> video;
    unsigned index = 0;
};

bool namedSource(IVRAControlInterface& control, const HBB_AVComponent& component, ComponentSources& sources) {
    if (component.index < 0) return false;
    const unsigned index = sources.index = unsigned(component.index);
    switch (component.type) {
        case HBB_COMPONENT_AUDIO:
            control.getAvailableAudioSources(sources.audio);
            return index < sources.audio.size() && int32_t(sources.audio[index].pid()) == component.pid;
        case HBB_COMPONENT_SUBTITLE:
            control.getAvailableSubtitleSources(sources.subtitles);
            return index < sources.subtitles.size() && int32_t(sources.subtitles[index].pid) == component.pid;
        case HBB_COMPONENT_VIDEO:
            control.getAvailableVideoSources(sources.video);
            return index < sources.video.size() && int32_t(sources.video[index].stream().pid()) == component.pid;
        default: return false;
    }
}

}  // namespace

bool HbbDvbSolvaneBroadcastClient::selectComponent(const HBB_AVComponent& component) {
    ComponentSources sources;
    if (!namedSource(m_control, component, sources)) return false;
    switch (component.type) {
        case HBB_COMPONENT_AUDIO:
            if (!m_control.selectAudioSource(sources.audio[sources.index])) return false;
            m_audioDeselected = false;
            return true;
        case HBB_COMPONENT_SUBTITLE:
            if (!m_control.selectSubtitleSource(sources.subtitles[sources.index])) return false;
            m_subtitlesDeselected = false;
            return true;
        default:  // video
            m_control.selectVideoSource(sources.video[sources.index]);
            m_control.showVideo();
            return true;
    }
}

bool HbbDvbSolvaneBroadcastClient::unselectComponent(const HBB_AVComponent& component) {
    ComponentSources sources;
    if (!namedSource(m_control, component, sources)) return false;
    switch (component.type) {
        case HBB_COMPONENT_AUDIO:
            if (!m_control.deselectAudioPid()) return false;
            if (component.active) m_audioDeselected = true;
            return true;
        case HBB_COMPONENT_SUBTITLE:
            m_control.subtitlesOff();
            if (component.active) m_subtitlesDeselected = true;
            return true;
        default:  // video
            m_control.hideVideo();
            return m_control.deselectVideoPid();
    }
}

// Parental ratings.

const char* HbbDvbSolvaneBroadcastClient::ratingName(unsigned code) {
    static const char* const kAustralia[] = {"parental_rating_australia_p",  "parental_rating_australia_c",
                                             "parental_rating_australia_g",  "parental_rating_australia_pg",
                                             "parental_rating_australia_m",  "parental_rating_australia_ma",
                                             "parental_rating_australia_av", "parental_rating_australia_r"};
    static const char* const kSweden[] = {"parental_rating_sweden_children", "parental_rating_sweden_youth",
                                          "parental_rating_sweden_adult"};
    static const char* const kAges[] = {
        "parental_rating_minimum_age_4",  "parental_rating_minimum_age_5",  "parental_rating_minimum_age_6",
        "parental_rating_minimum_age_7",  "parental_rating_minimum_age_8",  "parental_rating_minimum_age_9",
        "parental_rating_minimum_age_10", "parental_rating_minimum_age_11", "parental_rating_minimum_age_12",
        "parental_rating_minimum_age_13", "parental_rating_minimum_age_14", "parental_rating_minimum_age_15",
        "parental_rating_minimum_age_16", "parental_rating_minimum_age_17", "parental_rating_minimum_age_18"};
    if (code == 0) return "parental_rating_unrestricted";
    if (code >= 4 && code <= 18) return kAges[code - 4];
    if (code == 19) return "parental_rating_generic_x_rated";
    if (code == 100) return "parental_rating_france_universal";
    if (code == 101) return "parental_rating_france_parental_approval";
    if (code == 110) return "parental_rating_spain_x_rated";
    if (code >= 120 && code <= 127) return kAustralia[code - 120];
    if (code >= 130 && code <= 132) return kSweden[code - 130];
    if (code == 255) return "parental_rating_unknown";
    return "parental_rating_invalid";
}

void HbbDvbSolvaneBroadcastClient::updateThresholdFromSettings(HBB_DVB_ParentalRatingScheme& scheme) {
    const unsigned rating = m_control.getParentalRating();
    scheme.threshold.value = int32_t(rating) - 3;
    copyField(scheme.threshold.name, sizeof scheme.threshold.name, ratingName(rating));
    copyField(scheme.threshold.region, sizeof scheme.threshold.region, countryId());
    scheme.threshold.labels = 0;
}

const char* HbbDvbSolvaneBroadcastClient::getParentalRatingSchemeNameByIndex(int index) {
    return index >= 0 && index < m_schemeCount ? m_schemes[index].name : nullptr;
}

int HbbDvbSolvaneBroadcastClient::getParentalRatingSchemeIndexByName(const char* name) {
    for (int i = 0; name != nullptr && i < m_schemeCount; ++i) {
        if (std::strcmp(m_schemes[i].name, name) == 0) return i;
    }
    return -1;
}

bool HbbDvbSolvaneBroadcastClient::isParentalRatingSchemeSupported(const char* name) {
    return getParentalRatingSchemeIndexByName(name) >= 0;
}

bool HbbDvbSolvaneBroadcastClient::getParentalRatingSchemeInfoByName(const char* name,
                                                                     HBB_DVB_ParentalRatingScheme* scheme) {
    const int index = getParentalRatingSchemeIndexByName(name);
    if (index < 0 || scheme == nullptr) return false;
    *scheme = m_schemes[index];
    return true;
}

bool HbbDvbSolvaneBroadcastClient::getParentalRatingSchemeThresholdByIndex(int index, HBB_DVB_ParentalRating** threshold) {
    if (index < 0 || index >= m_schemeCount || threshold == nullptr) return false;
    updateThresholdFromSettings(m_schemes[index]);
    *threshold = &m_schemes[index].threshold;
    return true;
}

int HbbDvbSolvaneBroadcastClient::getNumParentalRatings(int schemeIndex) {
    return schemeIndex == 0 || schemeIndex == 1 ? 1 : 0;
}

int HbbDvbSolvaneBroadcastClient::getParentalRatingIdByIndex(int schemeIndex, int ratingIndex) {
    return schemeIndex == 0 && (ratingIndex == 0 || ratingIndex == 1) ? ratingIndex : -1;
}

bool HbbDvbSolvaneBroadcastClient::getParentalRatingInfo(int programmeId, HBB_DVB_ParentalRating* rating) {
    const ProgrammeQuery& query = queryOf(this);
    if (rating == nullptr || programmeId < 0 || unsigned(programmeId) >= query.count || !query.list) return false;
    const ServiceEvent* event = query.list->getEvent(unsigned(programmeId));
    if (event == nullptr) return false;
    rating->labels = 0;
    copyField(rating->schemeName, sizeof rating->schemeName, m_schemes[0].threshold.schemeName);
    copyField(rating->region, sizeof rating->region, m_schemes[0].threshold.region);
    const unsigned value = event->parentalRating(0, false);
    rating->value = int32_t(value);
    copyField(rating->name, sizeof rating->name, ratingName(value));
    return true;
}

