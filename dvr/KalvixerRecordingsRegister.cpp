#include "dvr/KalvixerRecordingsRegister.h"

#include "slx/acquisition/AnyTuner.h"
#include "utilities/os/zidad_debug.h"

std::atomic<KalvixerRecordingsRegister*> KalvixerRecordingsRegister::s_instance{nullptr};

namespace {

typedef AnyKalvixerReplies::Item Item;

const unsigned kUnknown = 9999;

unsigned channelOf(int channel) { return channel == -1 ? kUnknown : static_cast<unsigned>(channel); }

void totalHandler(void*) {
    if (KalvixerRecordingsRegister* r = KalvixerRecordingsRegister::instance()) r->total();
}
void statusHandler(void* argument) {
    if (KalvixerRecordingsRegister* r = KalvixerRecordingsRegister::instance()) r->status(*static_cast<int*>(argument));
}
void pidsHandler(void* argument) {
    if (KalvixerRecordingsRegister* r = KalvixerRecordingsRegister::instance()) r->pids(*static_cast<int*>(argument));
}
void allStatusHandler(void*) {
    if (KalvixerRecordingsRegister* r = KalvixerRecordingsRegister::instance()) r->allStatus();
}
void allPidsHandler(void*) {
    if (KalvixerRecordingsRegister* r = KalvixerRecordingsRegister::instance()) r->allPids();
}

}  // namespace

KalvixerRecordingsRegister::KalvixerRecordingsRegister(unsigned capacity, AnyTuner* first, AnyTuner* second, KalvixerDvrIF* adapter,
                                                       AnyKalvixerReplies& replies)
    : m_capacity(capacity), m_tuners{first, second}, m_adapter(adapter), m_replies(replies) {
    if (m_adapter != nullptr) m_adapter->setRecordingsRegister(this);
    s_instance.store(this);
}

KalvixerRecordingsRegister::~KalvixerRecordingsRegister() {
    if (m_adapter != nullptr) m_adapter->removeRecordingsRegister();
    KalvixerRecordingsRegister* self = this;
    s_instance.compare_exchange_strong(self, nullptr);
}

// The commands address the live register, so they are registered once per process.
bool KalvixerRecordingsRegister::initialise() {
    static std::mutex once;
    static bool registered = false;
    std::lock_guard<std::mutex> lock(once);
    if (registered) return true;
    registered = ZIDAD_RegisterCommand("rt_rr_total", "Quolt Internal: number of recordings attempted since ran", totalHandler, ZIDAD_DEBUG_PARAM_NONE) &&
           ZIDAD_RegisterCommand("rt_rr_status",
                                 "Quolt Internal: status of a recording attempted since ran. (Max 50 recordings)\nOUTPUT FORMAT: status(string) "
                                 "tuner(int) channel(int or 9999 if unknown) timeslipSize(int) description(string) numberOfPids(int)",
                                 statusHandler, ZIDAD_DEBUG_PARAM_INT) &&
           ZIDAD_RegisterCommand("rt_rr_pids",
                                 "Quolt Internal: PIDs requested to be recorded, returns 10 values. (Max 50 recordings)\nOUTPUT FORMAT: "
                                 "status(string) tuner(int) channel(int or 9999) timeslipSize(int) (PID0value(int or 9999) PID0type(int or "
                                 "9999) etc)",
                                 pidsHandler, ZIDAD_DEBUG_PARAM_INT) &&
           ZIDAD_RegisterCommand("rt_rr_all_status",
                                 "Quolt Internal: Manual use only, not to be used by kalvixer. Verbose status of all recordings attempted "
                                 "since ran. (Max 50 recordings)",
                                 allStatusHandler, ZIDAD_DEBUG_PARAM_NONE) &&
           ZIDAD_RegisterCommand("rt_rr_all_pids",
                                 "Quolt Internal: Manual use only, not to be used by kalvixer. Verbose PIDs requested to be recorded. (Max 50 "
                                 "recordings)",
                                 allPidsHandler, ZIDAD_DEBUG_PARAM_NONE);
    return registered;
}

unsigned KalvixerRecordingsRegister::getNumberRecordings() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<unsigned>(m_records.size());
}

bool KalvixerRecordingsRegister::getRecording(unsigned index, KalvixerRecording& out) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index >= m_records.size()) return false;
    out = m_records[index];
    return true;
}

void KalvixerRecordingsRegister::ZAZRecordStart(DOREVO_RecordingHandle handle, const DOREVO_RecordingDescriptor& descriptor,
                                                ZAZ_DeviceSource source, const DOREVO_RecordParams* params, unsigned timeslipSize) {
    int channel = -1;
    AnyTuner* tuner = source == 0 ? m_tuners[0] : source == 1 ? m_tuners[1] : nullptr;
    if (tuner != nullptr) {
        TransportStreamAddress address;
        tuner->currentTransportStreamAddress(address);
        if ((static_cast<unsigned>(address.getNetworkType()) & 0x11u) != 0) channel = address.channelNumber();
    }
    KalvixerRecording record(handle, descriptor, source, params, timeslipSize, channel);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_records.size() >= m_capacity) return;
    m_records.push_back(record);
}

void KalvixerRecordingsRegister::ZAZRecordStop(bool result, DOREVO_RecordingHandle handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (KalvixerRecording& r : m_records) {
        if (r.getStatus() == KalvixerRecording::RECORD_STARTED && r.getHandle() == handle) {
            r.processStopRecord(result);
            return;
        }
    }
}

const char* KalvixerRecordingsRegister::streamTypeName(unsigned type) {
    static const char* const names[] = {"invalid",    "mpeg_2",     "audio",       "ttxt",        "subt",     "pcr",      "ac3",
                                        "unknown",    "other",      "aac",         "he_aac",      "ad (mpeg)", "ad (aac)", "ad (he-aac)",
                                        "ad (ac3)",   "ad (e-ac3)", "h264",        "he-aac-adts", "ad (he-aac-adts)", "aac-adts"};
    return type < 20 ? names[type] : "unknown";
}

void KalvixerRecordingsRegister::total() const { m_replies.reply({Item::of(getNumberRecordings())}); }

void KalvixerRecordingsRegister::status(int index) const {
    KalvixerRecording r;
    if (index < 0 || !getRecording(static_cast<unsigned>(index), r)) return m_replies.reply({Item::of(std::string("RECORDING NOT FOUND"))});
    m_replies.reply({Item::of(std::string(r.stateText())), Item::of(static_cast<unsigned>(r.getTunerId())), Item::of(channelOf(r.getChannelNumber())),
                     Item::of(r.getTimeslip()), Item::of(std::string(r.getDescriptor().name)), Item::of(r.getRecordParams().count)});
}

void KalvixerRecordingsRegister::pids(int index) const {
    KalvixerRecording r;
    if (index < 0 || !getRecording(static_cast<unsigned>(index), r)) return m_replies.reply({Item::of(std::string("RECORDING NOT FOUND"))});
    std::vector<Item> items = {Item::of(std::string(r.stateText())), Item::of(static_cast<unsigned>(r.getTunerId())), Item::of(channelOf(r.getChannelNumber())),
                               Item::of(r.getTimeslip()), Item::of(r.getRecordParams().count)};
    for (unsigned i = 0; i < 10; ++i) {
        bool present = i < r.getRecordParams().count && i < DOREVO_MAX_STREAMS;
        items.push_back(Item::of(present ? r.getRecordParams().entries[i].pid : kUnknown));
        items.push_back(Item::of(present ? r.getRecordParams().entries[i].streamType : kUnknown));
    }
    m_replies.reply(items);
}

void KalvixerRecordingsRegister::allStatus() const {
    for (unsigned i = 0; i < getNumberRecordings(); ++i) {
        KalvixerRecording r;
        if (!getRecording(i, r)) return;
        m_replies.reply({Item::of(std::string(r.stateText())), Item::of(std::string("tuner")), Item::of(static_cast<unsigned>(r.getTunerId())),
                         Item::of(std::string("chan")), Item::of(channelOf(r.getChannelNumber())), Item::of(std::string("slip")), Item::of(r.getTimeslip()),
                         Item::of(std::string("desc")), Item::of(std::string(r.getDescriptor().name)), Item::of(std::string("number_PIDs")),
                         Item::of(r.getRecordParams().count)});
    }
}

void KalvixerRecordingsRegister::allPids() const {
    for (unsigned i = 0; i < getNumberRecordings(); ++i) {
        KalvixerRecording r;
        if (!getRecording(i, r)) return;
        std::vector<Item> items = {Item::of(std::string(r.stateText())), Item::of(std::string("tuner")), Item::of(static_cast<unsigned>(r.getTunerId())),
                                   Item::of(std::string("chan")), Item::of(channelOf(r.getChannelNumber())), Item::of(std::string("slip")),
                                   Item::of(r.getTimeslip()), Item::of(std::string("numPIDs")), Item::of(r.getRecordParams().count)};
        for (unsigned p = 0; p < r.getRecordParams().count && p < DOREVO_MAX_STREAMS; ++p) {
            items.push_back(Item::of(std::string(streamTypeName(r.getRecordParams().entries[p].streamType))));
            items.push_back(Item::of(r.getRecordParams().entries[p].streamType));
            items.push_back(Item::of(r.getRecordParams().entries[p].pid));
        }
        m_replies.reply(items);
    }
}
