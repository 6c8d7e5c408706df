#include "porting/media/zaz_descrambler_mheg_ics.h"

#include "platform/chip/ChipPlatform.h"
#include "platform/chip/Demux.h"
#include "porting/media/zaz_section_filter.h"

#include <cstring>

namespace {

const unsigned kNoChannel = 0xFFFF;

struct KeyEntry {
    uint32_t size;
    uint8_t bytes[ZAZ_DESCRAMBLER_KEY_BYTES];
};

// Key entries in the order they are stored and loaded: first key, second key, first IV, second IV.
enum { KEY1 = 0, KEY2 = 1, IV1 = 2, IV2 = 3, ENTRIES = 4 };

struct IcsSlot {
    KeySlot* keySlot;
    uint16_t pid;
    unsigned pidChannel;  // the chip's index, kNoChannel when none
    uint32_t algorithm;   // the request type: 0, 12, 13 or 14
    bool inUse;
    KeyEntry keys[ENTRIES];
    bool pending;
};

IcsSlot g_slots[ZAZ_ICS_SLOTS];

void clearSlot(IcsSlot* slot) {
    std::memset(slot, 0, sizeof *slot);
    slot->pidChannel = kNoChannel;
}

IcsSlot* slotOf(void* channel) {
    for (IcsSlot& s : g_slots) {
        if (&s == channel) return &s;
    }
    return nullptr;
}

// The chip algorithm of a request type; false for a type the kind does not take.
bool chipAlgorithm(uint32_t type, int* algorithm) {
    switch (type) {
    case 0: *algorithm = KeySlot::ALGORITHM_AES128_ECB; return true;
    case 12: *algorithm = KeySlot::ALGORITHM_AES128_CBC; return true;
    case 13:
    case 14: *algorithm = KeySlot::ALGORITHM_AES128_CTR; return true;
    default: return false;
    }
}

bool configure(KeySlot* keySlot, uint32_t type) {
    KeySlot::AlgorithmSettings settings;
    KeySlot::getDefaultAlgorithmSettings(&settings);
    if (!chipAlgorithm(type, &settings.algorithm)) return false;
    settings.operation = KeySlot::OPERATION_DECRYPT;
    return keySlot->configAlgorithm(settings) == 0;
}

// The chip channel of a PID as the porting layer uses it (capture, audio or video), or null.
PidChannel* chipChannel(uint16_t pid, unsigned* index) {
    uint16_t found = ZAZ_GetPidChannel(pid);
    if (found == 0xFFFF) return nullptr;
    *index = found;
    return Demux::instance().pidChannelByIndex(found);
}

bool addChannel(IcsSlot* slot, PidChannel* channel) { return Demux::instance().setKeySlot(channel, slot->keySlot); }

// Takes the slot's key slot off its PID channel. A channel that has gone, or that another key
// slot descrambles now, has nothing of this slot to remove.
bool removeChannel(IcsSlot* slot) {
    if (slot->pidChannel == kNoChannel) return true;
    PidChannel* channel = Demux::instance().pidChannelByIndex(slot->pidChannel);
    if (channel == nullptr || Demux::instance().keySlotOf(channel) != slot->keySlot) return true;
    return Demux::instance().setKeySlot(channel, nullptr);
}

bool load(KeySlot* keySlot, const KeyEntry& entry, int chipEntry, int form) {
    if (entry.size == 0) return true;
    return keySlot->loadClearKey(chipEntry, form, entry.bytes, entry.size) == 0;
}

bool copyKey(ZAZ_DescramblerKey key, KeyEntry* entry) {
    if (key.size > ZAZ_DESCRAMBLER_KEY_BYTES || (key.size != 0 && key.bytes == nullptr)) return false;
    entry->size = key.size;
    if (key.size != 0) std::memcpy(entry->bytes, key.bytes, key.size);
    return true;
}

bool icsClose(void* channel) {
    IcsSlot* slot = slotOf(channel);
    if (slot == nullptr) return false;
    if (!slot->inUse) return true;
    if (!removeChannel(slot)) return false;
    ChipPlatform::instance().freeKeySlot(slot->keySlot);
    clearSlot(slot);
    return true;
}

bool icsSetKeys(void* channel, ZAZ_DescramblerKey key1, ZAZ_DescramblerKey key2) {
    IcsSlot* slot = slotOf(channel);
    if (slot == nullptr || !slot->inUse) return false;
    unsigned index = kNoChannel;
    PidChannel* pidChannel = chipChannel(slot->pid, &index);
    if (pidChannel == nullptr) return false;
    KeyEntry first;
    KeyEntry second;
    if (!copyKey(key1, &first) || !copyKey(key2, &second)) return false;
    if (!load(slot->keySlot, first, KeySlot::ENTRY_EVEN, KeySlot::FORM_KEY) ||
        !load(slot->keySlot, second, KeySlot::ENTRY_ODD, KeySlot::FORM_KEY)) {
        return false;
    }
    if (!addChannel(slot, pidChannel)) return false;
    slot->pidChannel = index;
    return true;
}

bool icsSetPid(void* channel, uint16_t pid) {
    IcsSlot* slot = slotOf(channel);
    if (slot == nullptr || !slot->inUse) return false;
    unsigned index = kNoChannel;
    PidChannel* pidChannel = chipChannel(pid, &index);
    if (pidChannel == nullptr) return false;
    if (pid == slot->pid) return true;
    if (!removeChannel(slot) || !addChannel(slot, pidChannel)) return false;
    slot->pid = pid;
    slot->pidChannel = index;
    return true;
}

bool icsSetAlgorithm(void*, uint32_t algorithm) { return zaz_descrambler_mheg_ics_setAlgorithm(algorithm); }

bool icsIsAlgorithmSupported(uint32_t algorithm) { return algorithm == 0 || algorithm == 12 || algorithm == 13 || algorithm == 14; }

const ZAZ_DescramblerKindTable kTable = {
    ZAZ_DESCRAMBLER_KIND_MHEG_ICS,
    zaz_descrambler_mheg_ics_init,
    zaz_descrambler_mheg_ics_channelOpen,
    icsClose,
    icsSetKeys,
    zaz_descrambler_mheg_ics_setKeysAndIVs,
    nullptr,  // protected keys
    icsSetPid,
    nullptr,  // add PID
    nullptr,  // remove PID
    nullptr,  // stream type
    nullptr,  // metadata
    icsSetAlgorithm,
    nullptr,  // secure key mode
    nullptr,  // check handle
    icsIsAlgorithmSupported,
    nullptr,  // check PID channel
    nullptr,  // invalidate control-word keys
    nullptr,  // streaming clear-text encryption key
    nullptr,  // streaming clear-text decryption key
    nullptr,  // streaming protected decryption key
};

}  // namespace

const ZAZ_DescramblerKindTable* zaz_descrambler_mheg_ics_table() { return &kTable; }

bool zaz_descrambler_mheg_ics_init(const ZAZ_DescramblerInitRequest* request) {
    for (IcsSlot& slot : g_slots) clearSlot(&slot);
    return request != nullptr && request->reserved == 0;
}

void* zaz_descrambler_mheg_ics_channelOpen(const ZAZ_DescramblerOpenRequest* request) {
    if (request == nullptr) return nullptr;
    int algorithm = 0;
    if (!chipAlgorithm(request->type, &algorithm)) return nullptr;
    IcsSlot* free = nullptr;
    for (IcsSlot& slot : g_slots) {
        if (slot.inUse && slot.pid == request->pid && slot.algorithm == request->type) return &slot;
        if (!slot.inUse && free == nullptr) free = &slot;
    }
    if (free == nullptr) return nullptr;
    KeySlot::Settings settings;
    KeySlot::getDefaultSettings(&settings);
    settings.engine = KeySlot::ENGINE_TRANSPORT;
    KeySlot* keySlot = ChipPlatform::instance().allocateKeySlot(settings);
    if (keySlot == nullptr) return nullptr;
    if (!configure(keySlot, request->type)) {
        ChipPlatform::instance().freeKeySlot(keySlot);
        return nullptr;
    }
    clearSlot(free);
    free->keySlot = keySlot;
    free->pid = request->pid;
    free->algorithm = request->type;
    free->inUse = true;
    return free;
}

bool zaz_descrambler_mheg_ics_setKeysAndIVs(void* channel, ZAZ_DescramblerKey key1, ZAZ_DescramblerKey key2,
                                             ZAZ_DescramblerKey iv1, ZAZ_DescramblerKey iv2) {
    IcsSlot* slot = slotOf(channel);
    if (slot == nullptr || !slot->inUse) return false;
    KeyEntry entries[ENTRIES];
    if (!copyKey(key1, &entries[KEY1]) || !copyKey(key2, &entries[KEY2]) || !copyKey(iv1, &entries[IV1]) ||
        !copyKey(iv2, &entries[IV2])) {
        return false;
    }
    std::memcpy(slot->keys, entries, sizeof entries);
    unsigned index = kNoChannel;
    PidChannel* pidChannel = chipChannel(slot->pid, &index);
    if (pidChannel == nullptr) {
        slot->pending = true;
        return true;
    }
    slot->pending = false;
    bool ok = load(slot->keySlot, slot->keys[KEY1], KeySlot::ENTRY_EVEN, KeySlot::FORM_KEY);
    ok = load(slot->keySlot, slot->keys[KEY2], KeySlot::ENTRY_ODD, KeySlot::FORM_KEY) && ok;
    ok = load(slot->keySlot, slot->keys[IV1], KeySlot::ENTRY_EVEN, KeySlot::FORM_IV) && ok;
    ok = load(slot->keySlot, slot->keys[IV2], KeySlot::ENTRY_ODD, KeySlot::FORM_IV) && ok;
    if (!addChannel(slot, pidChannel)) return false;
    slot->pidChannel = index;
    return ok;
}

bool zaz_descrambler_mheg_ics_setAlgorithm(uint32_t algorithm) {
    int chip = 0;
    if (!chipAlgorithm(algorithm, &chip)) return false;
    for (IcsSlot& slot : g_slots) {
        if (!slot.inUse || slot.algorithm == algorithm) continue;
        if (!configure(slot.keySlot, algorithm)) return false;
        slot.algorithm = algorithm;
    }
    return true;
}

KeySlot* zaz_descrambler_mheg_ics_key_slot(void* channel) {
    IcsSlot* slot = slotOf(channel);
    return slot != nullptr && slot->inUse ? slot->keySlot : nullptr;
}

bool zaz_descrambler_mheg_ics_pending(void* channel) {
    IcsSlot* slot = slotOf(channel);
    return slot != nullptr && slot->pending;
}

unsigned zaz_descrambler_mheg_ics_slots_in_use() {
    unsigned n = 0;
    for (const IcsSlot& slot : g_slots) n += slot.inUse;
    return n;
}
