#include "diagnostics/KalvixerInterface.h"

#include "diagnostics/ConsoleCommand.h"
#include "diagnostics/KalvixerArguments.h"
#include "diagnostics/KalvixerProtocol.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "slx/av/AnyVideoIF.h"
#include "slx/av/AudioIF.h"
#include "slx/av/SubtitleIF.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/servicelist/AnyScanPublisher.h"
#include "slx/servicelist/AnyServiceList.h"
#include "utilities/UString.h"
#include "utilities/os/zidad_debug.h"

#include <cstdlib>
#include <mutex>

namespace {

// Guards the live object and the one reply being built.
std::mutex s_lock;
KalvixerInterface* s_instance = nullptr;

// The lock of the UI's service list, held (when its owner registered one) while a reply reads the
// list: a scan may be merging into it on another thread.
std::unique_lock<std::recursive_mutex> holdUIList(IVRAControlTask& task) {
    std::recursive_mutex* lock = task.uiServiceListLock();
    return lock != nullptr ? std::unique_lock<std::recursive_mutex>(*lock) : std::unique_lock<std::recursive_mutex>();
}

template <void (KalvixerInterface::*query)()>
void noArgument(void*) {
    std::lock_guard<std::mutex> hold(s_lock);
    if (s_instance != nullptr) (s_instance->*query)();
}

void resetSequenceNumberCommand(void* argument) {
    std::lock_guard<std::mutex> hold(s_lock);
    if (s_instance != nullptr) s_instance->resetSequenceNumber(*static_cast<int*>(argument));
}

void scheduleEventsCommand(void* argument) {
    const ZIDAD_DebugStringIntParam* words = static_cast<const ZIDAD_DebugStringIntParam*>(argument);
    uint32_t start = 0;
    bool valid = KalvixerInterface::readScheduleWindow(words->text, words->value, &start);
    std::lock_guard<std::mutex> hold(s_lock);
    if (s_instance == nullptr) return;
    if (valid) {
        // The start's 32 bits travel through the int of the query unchanged.
        s_instance->getCurrentServiceScheduleEvents(static_cast<int>(start), words->value);
    } else {
        s_instance->refuseArguments();
    }
}

const ConsoleCommand kCommands[] = {
    {"rt_rsn", ZIDAD_DEBUG_PARAM_INT, "Quolt Internal: Reset sequence number", resetSequenceNumberCommand},
    {"rt_gcnn", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get current network name", noArgument<&KalvixerInterface::getCurrentNetworkName>},
    {"rt_gsp", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get current service provider", noArgument<&KalvixerInterface::getServiceProvider>},
    {"rt_gsn", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get current service name", noArgument<&KalvixerInterface::getServiceName>},
    {"rt_gpe", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get present event", noArgument<&KalvixerInterface::getPresentEvent>},
    {"rt_gfe", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get following event", noArgument<&KalvixerInterface::getFollowingEvent>},
    {"rt_gcsse", ZIDAD_DEBUG_PARAM_STRING_INT, "Quolt Internal: Get current service schedule events", scheduleEventsCommand},
    {"rt_gnlc", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get number of logical channels",
     noArgument<&KalvixerInterface::getNumberOfLogicalChannels>},
    {"rt_gsrvt", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get service type", noArgument<&KalvixerInterface::getServiceType>},
    {"rt_gcnlan", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get channel list names and numbers",
     noArgument<&KalvixerInterface::getChannelListNamesAndNumbers>},
    {"rt_grt", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get receiver time", noArgument<&KalvixerInterface::getReceiverTime>},
    {"rt_gscrmi", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get scrambled indicator", noArgument<&KalvixerInterface::getScrambledIndicator>},
    {"rt_geei", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get extended event information",
     noArgument<&KalvixerInterface::getExtendedEventInfo>},
    {"rt_gaudpid", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get audio pid", noArgument<&KalvixerInterface::getAudioPID>},
    {"rt_gaud2pid", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get secondary audio pid",
     noArgument<&KalvixerInterface::getSecondaryAudioPID>},
    {"rt_gvidpid", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get video pid", noArgument<&KalvixerInterface::getVideoPID>},
    {"rt_gsubpid", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get subtitle pid", noArgument<&KalvixerInterface::getSubtitlePID>},
    {"rt_gdspid", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get data service pid", noArgument<&KalvixerInterface::getDataServicePID>},
    {"rt_gss", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get service status", noArgument<&KalvixerInterface::getServiceStatus>},
    {"rt_gtlcs", ZIDAD_DEBUG_PARAM_NONE, "Quolt Internal: Get time of last channel scan",
     noArgument<&KalvixerInterface::getTimeOfLastChannelScan>},
};

}  // namespace

KalvixerInterface::KalvixerInterface(IVRAControlInterface& facade, AnyVideoIF* video, AudioIF* audio, SubtitleIF* subtitle,
                                     KalvixerProtocol& protocol)
    : m_facade(facade), m_video(video), m_audio(audio), m_subtitle(subtitle), m_protocol(protocol), m_listening(false) {
    std::lock_guard<std::mutex> hold(s_lock);
    s_instance = this;
}

KalvixerInterface::~KalvixerInterface() {
    if (m_listening) {
        if (AnyScanPublisher* scans = m_facade.getScanPublisher()) scans->deregisterListener(&m_scanListener);
        m_facade.controlTask().detach(m_scanListener);
    }
    std::lock_guard<std::mutex> hold(s_lock);
    if (s_instance == this) s_instance = nullptr;
}

KalvixerInterface* KalvixerInterface::instance() {
    std::lock_guard<std::mutex> hold(s_lock);
    return s_instance;
}

bool KalvixerInterface::initialise() {
    if (AnyScanPublisher* scans = m_facade.getScanPublisher()) m_listening = scans->registerListener(&m_scanListener);
    if (m_listening) {
        // The time of a scan waits for the viewer's list to take it in (KalvScanListener.h).
        IVRAControlTask& task = m_facade.controlTask();
        task.attach(m_scanListener);
        m_scanListener.followListOf(&task);
    }
    return registerConsoleCommands(kCommands);
}

bool KalvixerInterface::readScheduleWindow(const char* startText, int duration, uint32_t* start) {
    return kalvixerScheduleWindow(startText, duration, start);
}

void KalvixerInterface::refuseArguments() {
    m_protocol.startMessage();
    m_protocol.catFailToMessageBody();
    send();
}

int KalvixerInterface::currentService() { return m_facade.controlTask().getCurrentService(); }

std::mutex& KalvixerInterface::replyLock() { return s_lock; }

void KalvixerInterface::send() { ZIDAD_DebugOut(m_protocol.endMessage(), 0); }

void KalvixerInterface::resetSequenceNumber(int n) {
    m_protocol.resetSequenceNumber(n);
    m_protocol.startMessage();
    m_protocol.catUIntToMessageBody(static_cast<unsigned>(n));
    send();
}

void KalvixerInterface::getCurrentNetworkName() {
    m_protocol.startMessage();
    UString name;
    if (m_facade.getCurrentNetworkName(name)) {
        m_protocol.catUStringToMessageBody(name);
    } else {
        m_protocol.catFailToMessageBody();
    }
    send();
}

void KalvixerInterface::getServiceProvider() {
    m_protocol.startMessage();
    UString provider;
    if (m_facade.queryServiceProvider(currentService(), provider)) {
        m_protocol.catUStringToMessageBody(provider);
    } else {
        m_protocol.catFailToMessageBody();
    }
    send();
}

void KalvixerInterface::getServiceName() {
    m_protocol.startMessage();
    UString name;
    if (m_facade.queryServiceName(currentService(), name)) {
        m_protocol.catUStringToMessageBody(name);
    } else {
        m_protocol.catFailToMessageBody();
    }
    send();
}

void KalvixerInterface::addEventToMessage(const ServiceEvent& event) {
    DateTime start = event.startTime();
    DateTime end = event.endTime();
    m_protocol.catUIntToMessageBody(event.id());
    m_protocol.catUStringToMessageBody(event.name());
    m_protocol.catUStringToMessageBody(event.description());
    m_protocol.catUIntToMessageBody(start.cTime32());
    m_protocol.catUIntToMessageBody(m_facade.localDateTime(start, nullptr).cTime32());
    m_protocol.catUIntToMessageBody(end.cTime32());
    m_protocol.catUIntToMessageBody(m_facade.localDateTime(end, nullptr).cTime32());
    m_protocol.catUIntToMessageBody(static_cast<unsigned>(event.genre(0)));
    m_protocol.catUIntToMessageBody(static_cast<unsigned>(event.parentalRating(0, false)));
    m_protocol.catUStringToMessageBody(event.serviceName());
    m_protocol.catUStringToMessageBody(event.shortServiceName());
}

bool KalvixerInterface::nowNextEvent(bool present, ServiceEvent& event) {
    ServiceEvent now, next;
    if (!m_facade.queryNowNext(currentService(), now, next)) return false;
    event = present ? now : next;
    return event.valid();
}

void KalvixerInterface::getPresentEvent() {
    m_protocol.startMessage();
    ServiceEvent event;
    if (nowNextEvent(true, event)) {
        addEventToMessage(event);
    } else {
        m_protocol.catFailToMessageBody();
    }
    send();
}

void KalvixerInterface::getFollowingEvent() {
    m_protocol.startMessage();
    ServiceEvent event;
    if (nowNextEvent(false, event)) {
        addEventToMessage(event);
    } else {
        m_protocol.catFailToMessageBody();
    }
    send();
}

void KalvixerInterface::getCurrentServiceScheduleEvents(int start, int duration) {
    m_protocol.startMessage();
    ServiceEventList events;
    if (m_facade.querySchedule(DateTime(static_cast<unsigned>(start)), static_cast<unsigned>(duration), currentService(), events)) {
        m_protocol.catUIntToMessageBody(events.numberOfEvents());
        for (unsigned i = 0; i < events.numberOfEvents() && i < 5; ++i) addEventToMessage(*events.getEvent(i));
    } else {
        m_protocol.catFailToMessageBody();
    }
    send();
}

void KalvixerInterface::getServiceType() {
    m_protocol.startMessage();
    ServiceType type = 0;
    if (m_facade.queryServiceType(currentService(), type)) {
        m_protocol.catUIntToMessageBody(static_cast<unsigned>(type));
    } else {
        m_protocol.catFailToMessageBody();
    }
    send();
}

void KalvixerInterface::getNumberOfLogicalChannels() {
    m_protocol.startMessage();
    std::unique_lock<std::recursive_mutex> hold = holdUIList(m_facade.controlTask());
    AnyServiceList* list = m_facade.controlTask().uiServiceList();
    if (list != nullptr) {
        m_protocol.catUIntToMessageBody(static_cast<unsigned>(list->size()));
    } else {
        m_protocol.catFailToMessageBody();
    }
    send();
}

// Every entry: its name, then its channel number. A long list makes a long reply; it goes out
// whole.
void KalvixerInterface::getChannelListNamesAndNumbers() {
    m_protocol.startMessage();
    std::unique_lock<std::recursive_mutex> hold = holdUIList(m_facade.controlTask());
    AnyServiceList* list = m_facade.controlTask().uiServiceList();
    if (list != nullptr) {
        for (int i = 0; i < list->size(); ++i) {
            m_protocol.catUStringToMessageBody(list->name(i));
            m_protocol.catUIntToMessageBody(static_cast<unsigned>(list->rsn(i)));
        }
    } else {
        m_protocol.catFailToMessageBody();
    }
    send();
}

void KalvixerInterface::getReceiverTime() {
    m_protocol.startMessage();
    DateTime utc = m_facade.getCurrentDateTime();
    m_protocol.catUIntToMessageBody(utc.cTime32());
    m_protocol.catUIntToMessageBody(m_facade.localDateTime(utc, nullptr).cTime32());
    send();
}

void KalvixerInterface::getScrambledIndicator() {
    m_protocol.startMessage();
    bool scrambled = false;
    if (m_facade.queryServiceEncryption(currentService(), scrambled)) {
        m_protocol.catUIntToMessageBody(scrambled ? 1u : 0u);
    } else {
        m_protocol.catFailToMessageBody();
    }
    send();
}

void KalvixerInterface::getExtendedEventInfo() {
    m_protocol.startMessage();
    ServiceEvent event;
    ExtendedEventDescription description;
    if (nowNextEvent(true, event) && event.extendedDescription(description)) {
        m_protocol.catUStringToMessageBody(description.text);
        for (const ExtendedEventItem& item : description.items) {
            m_protocol.catUStringToMessageBody(item.description);
            m_protocol.catUStringToMessageBody(item.text);
        }
    } else {
        m_protocol.catFailToMessageBody();
    }
    send();
}

// Without an audio or video interface the PID reads as 8192, the value of no PID.
void KalvixerInterface::getAudioPID() {
    m_protocol.startMessage();
    m_protocol.catUIntToMessageBody(m_audio != nullptr ? m_audio->getAudioPid() : 8192u);
    send();
}

void KalvixerInterface::getSecondaryAudioPID() {
    m_protocol.startMessage();
    m_protocol.catUIntToMessageBody(m_audio != nullptr ? m_audio->getADAudioPid() : 8192u);
    send();
}

// The MHEG boot PID of the current stream, 8192 when it has none; FAIL without a carousel.
void KalvixerInterface::getDataServicePID() {
    m_protocol.startMessage();
    QuoltDsmcc* carousel = QuoltDsmcc::instance();
    unsigned pid = 8192;
    if (carousel == nullptr) {
        m_protocol.catFailToMessageBody();
    } else {
        if (!carousel->getMhegBootPid(pid)) pid = 8192;
        m_protocol.catUIntToMessageBody(pid);
    }
    send();
}

void KalvixerInterface::getSubtitlePID() {
    m_protocol.startMessage();
    m_protocol.catUIntToMessageBody(m_subtitle != nullptr ? m_subtitle->getSubtitlePid() : 8192u);
    send();
}

void KalvixerInterface::getVideoPID() {
    m_protocol.startMessage();
    m_protocol.catUIntToMessageBody(m_video != nullptr ? m_video->getVideoPid() : 8192u);
    send();
}

void KalvixerInterface::getServiceStatus() {
    m_protocol.startMessage();
    m_protocol.catUIntToMessageBody(static_cast<unsigned>(m_facade.queryServiceStatus()));
    send();
}

void KalvixerInterface::getTimeOfLastChannelScan() {
    m_protocol.startMessage();
    m_protocol.catUIntToMessageBody(m_scanListener.lastScan().cTime32());
    send();
}
