#include "porting/media/zaz_descrambler.h"

#include "porting/media/zaz_descrambler_mheg_ics.h"
#include "utilities/os/zidad_debug.h"

#include <cstring>

namespace {

struct Channel {
    bool inUse;
    uint32_t reserved;
    uint16_t pid;  // ZAZ_DESCRAMBLER_NO_PID when closed
    uint32_t kind;
    void* kindChannel;
    const ZAZ_DescramblerKindTable* table;
};

Channel g_channels[ZAZ_DESCRAMBLER_CHANNELS];
bool g_channelsCleared = false;
ZAZ_DescramblerHandle g_bissChannel = nullptr;

const ZAZ_DescramblerKindTable* tableOf(uint32_t kind) {
    return kind == ZAZ_DESCRAMBLER_KIND_MHEG_ICS ? zaz_descrambler_mheg_ics_table() : nullptr;
}

void clearChannels() {
    for (Channel& c : g_channels) {
        std::memset(&c, 0, sizeof c);
        c.pid = ZAZ_DESCRAMBLER_NO_PID;
    }
    g_channelsCleared = true;
}

// The channel a handle names, null for anything else or a free channel.
Channel* channelOf(ZAZ_DescramblerHandle handle) {
    for (Channel& c : g_channels) {
        if (&c == handle) return c.inUse ? &c : nullptr;
    }
    return nullptr;
}

}  // namespace

bool ZAZ_DescramblerInit(const ZAZ_DescramblerInitRequest* request) {
    clearChannels();
    if (request == nullptr) return false;
    const ZAZ_DescramblerKindTable* table = tableOf(request->kind);
    if (table == nullptr) return true;
    return table->init != nullptr && table->init(request);
}

ZAZ_DescramblerHandle ZAZ_DescramblerChannelOpen(const ZAZ_DescramblerOpenRequest* request) {
    if (request == nullptr) return nullptr;
    if (!g_channelsCleared) clearChannels();
    Channel* free = nullptr;
    for (Channel& c : g_channels) {
        if (!c.inUse) {
            free = &c;
            break;
        }
    }
    if (free == nullptr) return nullptr;
    const ZAZ_DescramblerKindTable* table = tableOf(request->kind);
    free->inUse = true;
    free->kind = request->kind;
    free->table = table;
    void* kindChannel = table != nullptr && table->channelOpen != nullptr ? table->channelOpen(request) : nullptr;
    if (kindChannel == nullptr) {
        std::memset(free, 0, sizeof *free);
        free->pid = ZAZ_DESCRAMBLER_NO_PID;
        return nullptr;
    }
    free->kindChannel = kindChannel;
    free->pid = request->pid;
    return free;
}

bool ZAZ_DescramblerChannelClose(ZAZ_DescramblerHandle handle) {
    Channel* c = channelOf(handle);
    if (c == nullptr || c->table == nullptr || c->table->channelClose == nullptr) return false;
    if (!c->table->channelClose(c->kindChannel)) return false;
    std::memset(c, 0, sizeof *c);
    c->pid = ZAZ_DESCRAMBLER_NO_PID;
    return true;
}

// Passes an operation to the channel's kind: false for a null channel or a missing entry.
#define ZAZ_DESCRAMBLER_FORWARD(entry, ...)                                            \
    Channel* c = channelOf(handle);                                                    \
    if (c == nullptr || c->table == nullptr || c->table->entry == nullptr) return false; \
    return c->table->entry(c->kindChannel, __VA_ARGS__)

bool ZAZ_DescramblerSetKeys(ZAZ_DescramblerHandle handle, ZAZ_DescramblerKey key1, ZAZ_DescramblerKey key2) {
    ZAZ_DESCRAMBLER_FORWARD(setKeys, key1, key2);
}

bool ZAZ_DescramblerSetKeysAndIVs(ZAZ_DescramblerHandle handle, ZAZ_DescramblerKey key1, ZAZ_DescramblerKey key2,
                                  ZAZ_DescramblerKey iv1, ZAZ_DescramblerKey iv2) {
    ZAZ_DESCRAMBLER_FORWARD(setKeysAndIVs, key1, key2, iv1, iv2);
}

bool ZAZ_DescramblerSetProtectedKeys(ZAZ_DescramblerHandle handle, ZAZ_DescramblerKey key1, ZAZ_DescramblerKey key2) {
    ZAZ_DESCRAMBLER_FORWARD(setProtectedKeys, key1, key2);
}

bool ZAZ_DescramblerSetPid(ZAZ_DescramblerHandle handle, uint16_t pid) {
    Channel* c = channelOf(handle);
    if (c == nullptr || c->table == nullptr || c->table->setPid == nullptr) return false;
    if (!c->table->setPid(c->kindChannel, pid)) return false;
    c->pid = pid;
    return true;
}

bool ZAZ_DescramblerAddPid(ZAZ_DescramblerHandle handle, uint16_t pid) { ZAZ_DESCRAMBLER_FORWARD(addPid, pid); }

bool ZAZ_DescramblerRemovePid(ZAZ_DescramblerHandle handle, uint16_t pid) { ZAZ_DESCRAMBLER_FORWARD(removePid, pid); }

bool ZAZ_DescramblerSetStreamType(ZAZ_DescramblerHandle handle, uint32_t type) { ZAZ_DESCRAMBLER_FORWARD(setStreamType, type); }

bool ZAZ_DescramblerSetMetadata(ZAZ_DescramblerHandle handle, uint32_t first, uint32_t second) {
    ZAZ_DESCRAMBLER_FORWARD(setMetadata, static_cast<uint8_t>(first), static_cast<uint8_t>(second));
}

bool ZAZ_DescramblerSetAlgorithmForChannel(ZAZ_DescramblerHandle handle, uint32_t algorithm) {
    ZAZ_DESCRAMBLER_FORWARD(setAlgorithm, algorithm);
}

bool ZAZ_DescramblerSetSecureKeyMode(ZAZ_DescramblerHandle handle, uint32_t mode) { ZAZ_DESCRAMBLER_FORWARD(setSecureKeyMode, mode); }

bool ZAZ_DescramblerSetStreamingClearTextEncryptionKey(ZAZ_DescramblerHandle handle, ZAZ_DescramblerKey key) {
    ZAZ_DESCRAMBLER_FORWARD(setStreamingClearTextEncryptionKey, key);
}

bool ZAZ_DescramblerSetStreamingClearTextDecryptionKey(ZAZ_DescramblerHandle handle, ZAZ_DescramblerKey key) {
    ZAZ_DESCRAMBLER_FORWARD(setStreamingClearTextDecryptionKey, key);
}

bool ZAZ_DescramblerSetStreamingProtectedDecryptionKey(ZAZ_DescramblerHandle handle, ZAZ_DescramblerKey key) {
    ZAZ_DESCRAMBLER_FORWARD(setStreamingProtectedDecryptionKey, key);
}

#undef ZAZ_DESCRAMBLER_FORWARD

bool ZAZ_DescramblerCheckHandle(ZAZ_DescramblerHandle handle) {
    Channel* c = channelOf(handle);
    if (c == nullptr) return false;
    if (c->table == nullptr) return true;
    if (c->table->checkHandle == nullptr) return false;
    uint8_t area[32] = {};
    unsigned slot = static_cast<unsigned>(c - g_channels);
    return c->table->checkHandle(slot * 4, area);
}

bool ZAZ_Descrambler_checkPidChannel(void* source, uint16_t pid) {
    if (source != nullptr) return true;
    for (Channel& c : g_channels) {
        if (c.inUse && c.table != nullptr && c.table->checkPidChannel != nullptr) c.table->checkPidChannel(c.kindChannel, source, pid);
    }
    return true;
}

bool ZAZ_DescramblerInvalidateCWPK(uint16_t pid, uint32_t value) {
    for (Channel& c : g_channels) {
        if (c.inUse && c.table != nullptr && c.table->invalidateControlWordKeys != nullptr) {
            c.table->invalidateControlWordKeys(c.kindChannel, pid, value);
        }
    }
    return true;
}

int ZAZ_DescramblerIsAlgorithmSupported(uint32_t) { return 1; }

int ZAZ_DescramblerGetNUID() { return 1; }

void ZAZ_DescramblerSetAlgorithm(uint32_t) {}

void ZAZ_DescramblerSetStatus(uint32_t) {}

void ZAZ_DescramblerSelectSource(uint32_t) {}

bool ZAZ_DescramblerChannelOpen_Biss(uint16_t pid, ZAZ_DescramblerKey key) {
    ZAZ_DescramblerOpenRequest request = {0, pid, 0, ZAZ_DESCRAMBLER_KIND_BISS};
    ZAZ_DescramblerHandle channel = ZAZ_DescramblerChannelOpen(&request);
    if (channel == nullptr) {
        ZIDAD_DebugPrintf("[%s] Failed to open descrambler channel!!! \n", __func__);
        return false;
    }
    if (!ZAZ_DescramblerSetKeys(channel, key, key)) {
        ZIDAD_DebugPrintf("[%s] ZAZ_DescramblerSetKeys failed!!! \n", __func__);
        ZAZ_DescramblerChannelClose(channel);
        return false;
    }
    g_bissChannel = channel;
    return true;
}

bool ZAZ_DescramblerChannelClose_Biss() {
    if (g_bissChannel == nullptr) {
        ZIDAD_DebugPrintf("[%s] Descrambler channel is not valid!!! \n", __func__);
        return false;
    }
    if (!ZAZ_DescramblerChannelClose(g_bissChannel)) {
        ZIDAD_DebugPrintf("[%s] Failed to close descrambler channel!!! \n", __func__);
        return false;
    }
    g_bissChannel = nullptr;
    return true;
}

uint16_t zaz_descrambler_channel_pid(ZAZ_DescramblerHandle handle) {
    Channel* c = channelOf(handle);
    return c != nullptr ? c->pid : static_cast<uint16_t>(ZAZ_DESCRAMBLER_NO_PID);
}

void* zaz_descrambler_kind_channel(ZAZ_DescramblerHandle handle) {
    Channel* c = channelOf(handle);
    return c != nullptr ? c->kindChannel : nullptr;
}

void zaz_descrambler_reset_for_test() {
    for (Channel& c : g_channels) {
        if (c.inUse && c.table != nullptr && c.table->channelClose != nullptr) c.table->channelClose(c.kindChannel);
    }
    clearChannels();
    g_bissChannel = nullptr;
    ZAZ_DescramblerInitRequest request = {0, ZAZ_DESCRAMBLER_KIND_MHEG_ICS};
    zaz_descrambler_mheg_ics_init(&request);
}
