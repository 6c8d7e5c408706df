// The DVR module's life and shared parts: initialisation, the module thread "dvr msg task" with
// its messages and periodic work, the contexts, the recordings' key, and the small queries and
// switches of dorevo.h.
//
// One module lock (dorevo_lock) guards the contexts and the module record. It is never held while
// a client's call-back runs, while the module sleeps, or while another module of the porting layer
// (video, audio, outputs, clocks) is called: those take locks of their own and call back into
// this module.
#include "porting/media/dorevo_lock.h"
#include "porting/media/dorevo_private.h"

#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChunkedFileRecord.h"
#include "platform/chip/FifoFileRecord.h"
#include "platform/chip/KeySlot.h"
#include "platform/chip/PidChannel.h"
#include "porting/media/dorevo_playback.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_scart.h"
#include "porting/system/zaz_diagnostic.h"
#include "porting/system/zaz_ip.h"
#include "profile/ProfileAccessors.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/quolt_root.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int32_t rewind_feasibility = 0;
int32_t in_active_recording = 0;
int32_t in_active_playback = 0;

namespace {

DorevoModule g_module;
const ZIDAD_TaskPriority kThreadPriority = 2;
const unsigned kThreadStack = 2048;
const unsigned kQueueSize = 10;
const int kPostWaitMs = 2000;
// The information file is rewritten only while the record's buffer holds less than this.
const unsigned kQuietRecordBuffer = 1 << 20;

// The key pattern of the recordings unless the profile sets another (four 32-bit words).
const uint32_t kDefaultKeyPattern[4] = {0x5175D01C, 0x7A3E9B42, 0xC6D08E15, 0x2B94A7F3};

// Snapshot of a context's call-back, taken under the lock and run without it.
struct Event {
    DOREVO_RecordCallback callback;
    void* userData;
    DOREVO_RecordingsMode mode;
};

void runEvent(DOREVO_RecordingContext* context, const Event& event, int number) {
    if (event.callback != nullptr) event.callback(context, number, event.userData, static_cast<int>(event.mode));
}

Event recordEventOf(DOREVO_RecordingContext* context) {
    DorevoLock hold;
    return Event{context->recordCallback, context->recordUserData, context->mode};
}

Event playbackEventOf(DOREVO_RecordingContext* context) {
    DorevoLock hold;
    return Event{context->playbackCallback, context->playbackUserData, context->mode};
}

void periodicWork() {
    DorevoModule& m = g_module;
    for (DOREVO_RecordingContext& c : m.contexts) {
        bool behind = false;
        {
            DorevoLock hold;
            behind = c.mode == DOREVO_MODE_RECORDING_PLAYING && c.timeshiftLength != 0 && c.speed < 1000;
        }
        if (behind) dorevo_check_timeshift_behind(&c);
    }
}

void rewriteInformation() {
    DorevoModule& m = g_module;
    for (DOREVO_RecordingContext& c : m.contexts) {
        DorevoLock hold;
        if (c.state != DOREVO_STATE_RECORDING && c.state != DOREVO_STATE_RECORDING_PLAYING) continue;
        ZIDAD_MutexLock(c.mutex);
        if (c.record != nullptr) {
            c.recordStatus = c.record->status();
            if (c.recordStatus.fifoDepth < kQuietRecordBuffer) {
                dorevo_update_size(&c);
                dorevo_write_info(&c);
            }
        }
        ZIDAD_MutexUnlock(c.mutex);
    }
}

void handle(const ZIDAD_Message& message) {
    DOREVO_RecordingContext* c = reinterpret_cast<DOREVO_RecordingContext*>(message.word[1]);
    switch (message.word[0]) {
    case DOREVO_MSG_RECORD_STARTED:
        ZIDAD_Sleep(300);
        runEvent(c, recordEventOf(c), DOREVO_RECORD_STARTED);
        break;
    case DOREVO_MSG_RECORD_STOPPED: {
        runEvent(c, recordEventOf(c), DOREVO_RECORD_STOPPED);
        DorevoLock hold;
        if (c->state != DOREVO_STATE_PLAYING) dorevo_reset_context(c);
        break;
    }
    case DOREVO_MSG_PLAYBACK_STARTED: {
        ZIDAD_Sleep(300);
        bool video;
        {
            DorevoLock hold;
            video = c->videoPid != 0;
        }
        if (video && zaz_hdmiVideoVisble(1)) zaz_scartVideoVisble(1);
        runEvent(c, playbackEventOf(c), DOREVO_PLAYBACK_STARTED);
        break;
    }
    case DOREVO_MSG_PLAYBACK_STOPPED: {
        runEvent(c, playbackEventOf(c), DOREVO_PLAYBACK_STOPPED);
        DorevoLock hold;
        if (c->state != DOREVO_STATE_RECORDING) dorevo_reset_context(c);
        break;
    }
    case DOREVO_MSG_END:
        runEvent(c, playbackEventOf(c), DOREVO_PLAYBACK_END);
        break;
    case DOREVO_MSG_BEGINNING:
        runEvent(c, playbackEventOf(c), DOREVO_PLAYBACK_BEGINNING);
        break;
    case DOREVO_MSG_DELETE: {
        char* name = reinterpret_cast<char*>(message.word[2]);
        if (name != nullptr) dorevo_delete_files(name);
        std::free(name);
        break;
    }
    default:
        break;
    }
}

void moduleThread(void* argument) {
    ZIDAD_MessageQueue* queue = static_cast<ZIDAD_MessageQueue*>(argument);
    for (;;) {
        ZIDAD_Message message;
        bool got = ZIDAD_MessageGet(queue, &message, 1000) != 0;
        if (got) {
            if (message.word[0] == DOREVO_MSG_TERMINATE) return;
            ZIDAD_Sleep(100);
            handle(message);
        } else {
            periodicWork();
        }
        rewriteInformation();
    }
}

// The octet pairs of "aa:bb:cc:dd:ee:ff"; false when the text is not one.
bool parseMac(const char* text, uint8_t octets[6]) {
    unsigned values[6];
    if (std::sscanf(text, "%2x:%2x:%2x:%2x:%2x:%2x", &values[0], &values[1], &values[2], &values[3], &values[4], &values[5]) != 6) {
        return false;
    }
    for (unsigned i = 0; i < 6; ++i) octets[i] = static_cast<uint8_t>(values[i]);
    return true;
}

// The pattern setting as 16 bytes; the built-in one when the profile has none or it is not 32
// hexadecimal digits.
void keyPattern(uint8_t pattern[16]) {
    char text[40] = {};
    if (Profile_GetRecordingKeyPattern(text) && std::strlen(text) == 32) {
        bool ok = true;
        for (unsigned i = 0; i < 16 && ok; ++i) {
            unsigned value = 0;
            ok = std::sscanf(text + 2 * i, "%2x", &value) == 1 && std::isxdigit(static_cast<unsigned char>(text[2 * i])) &&
                 std::isxdigit(static_cast<unsigned char>(text[2 * i + 1]));
            pattern[i] = static_cast<uint8_t>(value);
        }
        if (ok) return;
    }
    for (unsigned word = 0; word < 4; ++word) {
        for (unsigned byte = 0; byte < 4; ++byte) pattern[4 * word + byte] = static_cast<uint8_t>(kDefaultKeyPattern[word] >> (24 - 8 * byte));
    }
}

}  // namespace

DorevoModule& dorevo_module() { return g_module; }

std::recursive_mutex& dorevo_lock_mutex() {
    static std::recursive_mutex* mutex = new std::recursive_mutex();
    return *mutex;
}

void dorevo_post(unsigned number, DOREVO_RecordingContext* context, void* payload) {
    ZIDAD_MessageQueue* queue;
    {
        DorevoLock hold;
        queue = g_module.queue;
    }
    if (queue == nullptr) {
        std::free(payload);
        return;
    }
    ZIDAD_Message message = {{number, reinterpret_cast<uintptr_t>(context), reinterpret_cast<uintptr_t>(payload)}};
    if (!ZIDAD_MessageSend(queue, &message, kPostWaitMs)) std::free(payload);
}

DOREVO_RecordingContext* dorevo_free_context() {
    DorevoLock hold;
    for (DOREVO_RecordingContext& c : g_module.contexts) {
        if (c.state != DOREVO_STATE_PLAYING && c.state != DOREVO_STATE_RECORDING && c.state != DOREVO_STATE_RECORDING_PLAYING &&
            c.state != DOREVO_STATE_PAUSED) {
            return &c;
        }
    }
    return nullptr;
}

void dorevo_reset_context(DOREVO_RecordingContext* c) {
    DorevoLock hold;
    c->state = DOREVO_STATE_FREE;
    c->recordCallback = nullptr;
    c->recordUserData = nullptr;
    c->playbackCallback = nullptr;
    c->playbackUserData = nullptr;
    c->mode = DOREVO_MODE_NONE;
    c->videoPid = 0;
    c->videoCodec = 0;
    c->audioPid = 0;
    c->audioCodec = 0;
    c->pcrPid = 0;
    std::fill(std::begin(c->furtherPids), std::end(c->furtherPids), uint16_t(0));
    c->fileSpec[0] = '\0';
    c->lastRawKb = 0;
    c->wraps = 0;
    c->infoPending = false;
    c->repositionAtNextPlay = false;
    c->audioOnlyConverted = false;
    c->speed = 1000;
    c->timeshiftLength = 0;
}

void dorevo_apply_params(DOREVO_RecordingContext* c, const DOREVO_RecordParams* params) {
    if (params == nullptr) return;
    unsigned further = 0;
    for (unsigned i = 0; i < params->count && i < DOREVO_MAX_STREAMS; ++i) {
        uint32_t type = params->entries[i].streamType;
        uint16_t pid = static_cast<uint16_t>(params->entries[i].pid);
        switch (type) {
        case DOREVO_STREAM_MPEG2_VIDEO: c->videoPid = pid; c->videoCodec = 2; break;
        case DOREVO_STREAM_H264: c->videoPid = pid; c->videoCodec = 5; break;
        case DOREVO_STREAM_MPEG_AUDIO: c->audioPid = pid; c->audioCodec = 1; break;
        case DOREVO_STREAM_AC3: c->audioPid = pid; c->audioCodec = 7; break;
        case DOREVO_STREAM_EAC3: c->audioPid = pid; c->audioCodec = 8; break;
        case DOREVO_STREAM_AAC:
        case DOREVO_STREAM_AAC_LATM: c->audioPid = pid; c->audioCodec = 3; break;
        case DOREVO_STREAM_AAC_HE: c->audioPid = pid; c->audioCodec = 5; break;
        case DOREVO_STREAM_PCR: c->pcrPid = pid; break;
        default:
            // The record always takes the PAT and the SDT; 0 also ends the list of further PIDs,
            // so a PAT among them would drop the PIDs after it (the PMT).
            if (pid == 0 || pid == 17) break;
            if (further < DOREVO_FURTHER_PIDS) c->furtherPids[further++] = pid;
            break;
        }
    }
}

void dorevo_file_spec(const char* name, const char* suffix, char* out, unsigned size) {
    DorevoLock hold;
    std::snprintf(out, size, "%d,%c:/%s/%s%s", g_module.driveNumber, g_module.partition, g_module.folder, name,
                  suffix != nullptr ? suffix : "");
}

void dorevo_recording_paths(const char* name, char* fileSpec, char* dataPath, char* indexPath) {
    dorevo_file_spec(name, nullptr, fileSpec, sizeof(DOREVO_RecordingContext::fileSpec));
    char indexSpec[300];
    dorevo_file_spec(name, ".rec.nav", indexSpec, sizeof indexSpec);
    dataPath[0] = '\0';
    indexPath[0] = '\0';
    ZAZ_FsFilespecToPlatformPath(fileSpec, dataPath);
    ZAZ_FsFilespecToPlatformPath(indexSpec, indexPath);
}

Dma* dorevo_dma() {
    DorevoLock hold;
    if (g_module.dma == nullptr) g_module.dma = ChipPlatform::instance().openDma();
    return g_module.dma;
}

namespace {

QuoltTracer s_keyTracer("dorevo/module", false);

// The box's own MAC address text: on a PC (a root folder is set) the simulated box's, the address
// its root folder gives eth0; on the box the wired interface's. Empty when there is none.
void boxMacText(char* text, size_t size) {
    text[0] = '\0';
    if (!quoltRootFolder().empty()) {
        const char* address = ZAZ_DiagnosticGetMacAddress();
        if (address != nullptr) std::snprintf(text, size, "%s", address);
        return;
    }
    char address[ZAZ_IP_MAC_TEXT_SIZE] = {};
    if (zaz_ip_GetMacAddress(address) == 1) std::snprintf(text, size, "%s", address);
}

}  // namespace

bool dorevo_recording_key(uint8_t key[16]) {
    uint8_t octets[6] = {};
    bool known = false;
    {
        DorevoLock hold;
        // Read once it is known; looked for again while it is not.
        if (!parseMac(g_module.macText, octets)) boxMacText(g_module.macText, sizeof g_module.macText);
        known = parseMac(g_module.macText, octets);
    }
    // Without an identity of its own the box would encrypt with a key any other box makes too.
    bool none = true;
    for (uint8_t octet : octets) none = none && octet == 0;
    if (!known || none) return false;
    uint8_t pattern[16];
    keyPattern(pattern);
    std::memcpy(key, pattern, 16);
    for (unsigned i = 0; i < 6; ++i) key[3 * i] = octets[i];
    return true;
}

bool dorevo_prepare_key_slot(DOREVO_RecordingContext* c, bool forRecording) {
    DorevoLock hold;
    if (c->encrypt != 1) return true;
    KeySlot::Settings settings;
    KeySlot::getDefaultSettings(&settings);
    settings.engine = KeySlot::ENGINE_MEMORY;
    KeySlot::AlgorithmSettings algorithm;
    KeySlot::getDefaultAlgorithmSettings(&algorithm);
    algorithm.algorithm = KeySlot::ALGORITHM_AES128_ECB;
    algorithm.termination = KeySlot::TERMINATION_CLEAR;
    algorithm.operation = forRecording ? KeySlot::OPERATION_ENCRYPT : KeySlot::OPERATION_DECRYPT;
    KeySlot* slot = ChipPlatform::instance().allocateKeySlot(settings);
    if (slot == nullptr) return false;
    (forRecording ? c->recordKeySlot : c->playbackKeySlot) = slot;
    if (slot->configAlgorithm(algorithm) != 0) return false;
    uint8_t key[16];
    if (!dorevo_recording_key(key)) {
        trace_output(&s_keyTracer, 1, 1, 0, trace_string("the box has no MAC address of its own: no recording key, the encrypted recording is refused\n"));
        return false;
    }
    bool loaded = slot->loadClearKey(KeySlot::ENTRY_EVEN, KeySlot::FORM_KEY, key, sizeof key) == 0;
    std::memset(key, 0, sizeof key);
    return loaded;
}

void dorevo_free_key_slot(DOREVO_RecordingContext* c, bool forRecording) {
    DorevoLock hold;
    KeySlot*& slot = forRecording ? c->recordKeySlot : c->playbackKeySlot;
    if (slot != nullptr) ChipPlatform::instance().freeKeySlot(slot);
    slot = nullptr;
}

void dorevo_record_event(DOREVO_RecordingContext* c, int event) { runEvent(c, recordEventOf(c), event); }

void dorevo_playback_event(DOREVO_RecordingContext* c, int event) { runEvent(c, playbackEventOf(c), event); }

void dorevo_set_mac_text(const char* text) {
    DorevoLock hold;
    std::snprintf(g_module.macText, sizeof g_module.macText, "%s", text != nullptr ? text : "");
}

// --- initialisation -----------------------------------------------------------------------

bool DOREVO_Init(const char* specification) {
    DorevoLock hold;
    DorevoModule& m = g_module;
    rewind_feasibility = 1;
    if (m.initialised) return true;
    for (DOREVO_RecordingContext& c : m.contexts) {
        ZIDAD_Mutex mutex = c.mutex;
        Recpump* recpump = c.recpump;
        Record* record = c.record;
        std::memset(&c, 0, sizeof c);
        // A context keeps its recpump and record between recordings.
        c.mutex = mutex;
        c.recpump = recpump;
        c.record = record;
    }
    std::memset(m.folder, 0, sizeof m.folder);
    bool collecting = false;
    size_t length = 0;
    for (const char* p = specification != nullptr ? specification : ""; *p != '\0'; ++p) {
        if (*p == ',' && p != specification) m.driveNumber = static_cast<uint8_t>(p[-1] - '0');
        if (*p == ':' && p != specification) {
            m.partition = p[-1];
            collecting = true;
            continue;
        }
        if (!collecting) continue;
        if (*p == '/' && length == 0) continue;
        if (length < DOREVO_FOLDER_MAX) m.folder[length++] = *p;
    }
    for (unsigned i = 0; i < DOREVO_CONTEXTS; ++i) {
        DOREVO_RecordingContext& c = m.contexts[i];
        dorevo_reset_context(&c);
        c.durationSeconds = 0;
        c.sizeKb = 0;
        c.slotIndex = i;
        c.encrypt = 0;
        if (c.mutex == nullptr) c.mutex = ZIDAD_MutexCreate();
    }
    if (m.queue == nullptr) m.queue = ZIDAD_MessageQueueCreate(kQueueSize);
    if (m.thread != nullptr) return false;
    if (m.queue == nullptr) return false;
    m.thread = ZIDAD_ThreadCreate(moduleThread, m.queue, kThreadStack, kThreadPriority, "dvr msg task");
    if (m.speedMutex == nullptr) m.speedMutex = ZIDAD_MutexCreate();
    if (m.thread == nullptr || m.speedMutex == nullptr) return false;
    m.initialised = true;
    return true;
}

// --- queries and switches -----------------------------------------------------------------

bool DOREVO_Enabled() {
    const char* disabled = std::getenv("DVR_DISABLED");
    if (disabled == nullptr) return true;
    return disabled[0] == 'n' || disabled[0] == 'N';
}

void DOREVO_SetRewindFeasible() {
    DorevoLock hold;
    rewind_feasibility = 1;
}

bool DOREVO_IsRewindFeasible() {
    DorevoLock hold;
    return rewind_feasibility != 0;
}

void DOREVO_SetEnableAESDMA(int flag) {
    DorevoLock hold;
    g_module.enableAesDma = flag;
}

void DOREVO_SetEncryptionType(uint8_t type) {
    DorevoLock hold;
    g_module.encryptionType = type;
}

void DOREVO_SetCurrentServiceAustrian(int value) {
    DorevoLock hold;
    g_module.austrian = value;
}

int DOREVO_IsRecordedServiceAustrian() { return 0; }

int dorevo_is_pid_recording() { return 0; }

int dorevo_get_recording_tuner_id() { return 50; }

int DOREVO_GetAESKey(char*) { return 1; }

bool DOREVO_SetScramblerKeySlot(unsigned index, bool forRecording, KeySlot* slot) {
    if (index >= 10) return false;
    DorevoLock hold;
    g_module.scramblerSlots[index][forRecording ? 0 : 1] = slot;
    return true;
}

int dorevo_is_record_active() {
    DorevoLock hold;
    for (const DOREVO_RecordingContext& c : g_module.contexts) {
        if (c.mode == DOREVO_MODE_RECORDING || c.mode == DOREVO_MODE_RECORDING_PLAYING) return 1;
    }
    return 0;
}

uint16_t DOREVO_GetPidChannel(uint16_t pid) {
    DorevoLock hold;
    for (const DOREVO_RecordingContext& c : g_module.contexts) {
        for (PidChannel* channel : c.pidChannels) {
            if (channel != nullptr && static_cast<uint16_t>(channel->pid()) == pid) return static_cast<uint16_t>(channel->index());
        }
    }
    return 0xFFFF;
}

KeySlot* DOREVO_GetKeySlotHandle(void*, bool forRecording) {
    DorevoLock hold;
    for (const DOREVO_RecordingContext& c : g_module.contexts) {
        if ((c.mode == DOREVO_MODE_RECORDING && forRecording) || (c.mode == DOREVO_MODE_PLAYING && !forRecording) ||
            c.mode == DOREVO_MODE_RECORDING_PLAYING) {
            return forRecording ? c.recordKeySlot : c.playbackKeySlot;
        }
    }
    return nullptr;
}

void DOREVO_SetErrorCallback(void*) {
    DOREVO_RecordingContext* found = nullptr;
    {
        DorevoLock hold;
        for (DOREVO_RecordingContext& c : g_module.contexts) {
            if (c.mode == DOREVO_MODE_RECORDING || c.mode == DOREVO_MODE_PLAYING || c.mode == DOREVO_MODE_RECORDING_PLAYING) {
                found = &c;
                break;
            }
        }
    }
    if (found == nullptr) return;
    dorevo_record_event(found, DOREVO_RECORD_ERROR);
    dorevo_playback_event(found, DOREVO_PLAYBACK_ERROR);
}

int DOREVO_InformDvlErrorCallback(int kind, int value) {
    {
        DorevoLock hold;
        if (kind >= 0 && kind < 3) g_module.dvlErrors[kind] = value;
    }
    if (value != 0) DOREVO_SetErrorCallback(nullptr);
    return 1;
}

void ZAZ_TraceInit_zaz_dvr() {}

int dorevo_notify_mw_about_inodes(void) {
    DOREVO_RecordingContext* first = &g_module.contexts[0];
    Event event = recordEventOf(first);
    if (event.callback == nullptr) return 0;
    runEvent(first, event, DOREVO_RECORD_INODES_LOW);
    return 1;
}

DOREVO_RecordingHandle dorevo_context(unsigned index) { return index < DOREVO_CONTEXTS ? &g_module.contexts[index] : nullptr; }

void dorevo_reset_for_test() {
    for (DOREVO_RecordingContext& c : g_module.contexts) {
        int state;
        {
            DorevoLock hold;
            state = c.state;
        }
        if (state == DOREVO_STATE_PLAYING || state == DOREVO_STATE_RECORDING_PLAYING || state == DOREVO_STATE_PAUSED) {
            DOREVO_PlaybackStop(&c);
        }
        {
            DorevoLock hold;
            state = c.state;
        }
        if (state == DOREVO_STATE_RECORDING) DOREVO_RecordStop(&c);
    }
    ZIDAD_Thread thread;
    ZIDAD_MessageQueue* queue;
    {
        DorevoLock hold;
        thread = g_module.thread;
        queue = g_module.queue;
    }
    if (thread != nullptr) {
        ZIDAD_Message message = {{DOREVO_MSG_TERMINATE, 0, 0}};
        ZIDAD_MessageSend(queue, &message, -1);
        ZIDAD_ThreadWaitForExit(thread);
        ZIDAD_ThreadDelete(thread);
    }
    DorevoLock hold;
    // What the thread did not take is dropped with its payload.
    ZIDAD_Message stale;
    while (queue != nullptr && ZIDAD_MessageGet(queue, &stale, 0)) {
        if (stale.word[0] == DOREVO_MSG_DELETE) std::free(reinterpret_cast<void*>(stale.word[2]));
    }
    g_module.thread = nullptr;
    g_module.initialised = false;
    g_module.macText[0] = '\0';
    g_module.pendingStartSeconds = 0;
    g_module.heldPositionMs = -1;
    for (DOREVO_RecordingContext& c : g_module.contexts) {
        dorevo_free_key_slot(&c, true);
        dorevo_free_key_slot(&c, false);
        dorevo_reset_context(&c);
    }
    dorevo_inodes_reset();
}
