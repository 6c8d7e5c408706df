#include "profile/nvds/NVDS.h"

#include "profile/nvds/NVDSDevice.h"
#include "profile/nvds/NVDSPrivate.h"
#include "profile/nvds/NVDSStore.h"
#include "utilities/QuoltTracer.h"
#include "utilities/ZidadMutex.h"

#include <cstdlib>
#include <cstring>

static QuoltTracer s_tracer("nvds", false);

namespace {

// The store lock: serialises every reader and writer of the index, the statistics and the
// blocks. Created by the first start-up and kept for the life of the program, so that a late
// reader never locks a destroyed mutex.
ZidadMutex s_storeLock;

// Whether the lock exists; operations before the first start-up find the store not started.
bool lockReady() { return s_storeLock.isInitialised(); }

bool valueSizeLocked(uint16_t client, uint32_t key, uint32_t& size) {
    size = 0;
    int position = NVFind(client, key, false);
    if (position < 0) return false;
    const NVElement* element = NVElementArray(position);
    return NVGetSizeOfValue(element->block, element->word, size);
}

// Restarts the store from its blocks (shutdown and start-up recovery) with the lock held.
void restartLocked() {
    NVShutDown();
    NVStartUp();
}

// Gives up a new segment whose write failed: it is marked obsolete so that a copy that reached
// the block after all cannot come back at the next start-up.
void abandonSegment(const NVElement& element) { NVMakeObsolete(element.block, element.word); }

// Puts a fully written new segment in place of the old one, or in the index when the pair is new.
bool commitSegmentLocked(const NVElement& element, bool existed) {
    if (!existed) {
        int position = NVFind(element.client, element.key, true);
        if (position >= 0 && NVInsert(element, position)) return true;
        // No room in the index: rebuild everything from the blocks, which hold the new value.
        restartLocked();
        return NVHasStarted() && NVFind(element.client, element.key, false) >= 0;
    }
    int position = NVFind(element.client, element.key, false);
    NVElement* old = NVElementArray(position);
    if (old == nullptr) return false;
    uint16_t oldBlock = old->block;
    uint32_t oldWord = old->word;
    NVObsolete(oldBlock, oldWord);
    old->block = element.block;
    old->word = element.word;
    NVDeleteFromStore(oldBlock, oldWord);
    return true;
}

// Writes a complete new value of length bytes under the pair: allocation, segment write and
// the switch of the index. With the lock held.
bool writeNewCopyLocked(uint16_t client, uint32_t key, uint32_t length, const void* bytes, bool existed) {
    NVElement element = {client, key, 0, 0};
    uint32_t granted = NVFindFree(element, length);
    if (granted == 0) return false;
    if (!NVAllocateSegment(element.block, element.word, client, key, granted)) return false;
    if (!NVWriteSegment(element.block, element.word, client, key, length, bytes)) {
        abandonSegment(element);
        return false;
    }
    return commitSegmentLocked(element, existed);
}

bool deleteKeyLocked(uint16_t client, uint32_t key) {
    int position = NVFind(client, key, false);
    if (position < 0) return true;
    NVElement element = *NVElementArray(position);
    // The deletion is kept only once its state word is in the block; otherwise the value stays,
    // as it would after the next start-up.
    if (!NVDeleteFromStore(element.block, element.word)) return false;
    NVObsolete(element.block, element.word);
    NVDelete(position);
    return NVFind(client, key, false) < 0;
}

bool parseClient(const char* text, uint16_t& client) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    unsigned long value = strtoul(text, &end, 10);
    if (end == text || value > 0xFFFFu) return false;
    client = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

// ---- Start-up recovery ----------------------------------------------------------------------

bool NVProcessBlock(uint16_t block) {
    uint32_t words = NVNumberOfWords(block);
    uint32_t head[NV_BLOCK_HEADER_WORDS];
    if (words < 9 || !NVRead(block, 0, NV_BLOCK_HEADER_WORDS, head)) return false;
    uint32_t state = head[0];

    if (state == NV_BLOCK_IN_USE) {
        bool holdsSomething = false;
        uint64_t w = NV_BLOCK_HEADER_WORDS;
        while (w < words) {
            uint32_t segment[NV_SEGMENT_HEADER_WORDS];
            if (!NVRead(block, static_cast<uint32_t>(w), NV_SEGMENT_HEADER_WORDS, segment)) break;
            uint32_t size = NVSegmentSizeWords(segment);
            if (size < NV_SEGMENT_HEADER_WORDS) break;
            uint32_t at = static_cast<uint32_t>(w);
            switch (NVSegmentState(segment)) {
            case NV_SEGMENT_ALLOCATED:
                NVMakeObsolete(block, at);
                w += size;
                break;
            case NV_SEGMENT_FREE: {
                uint32_t extent = size < words - at ? size : words - at;
                NVAddToFreeList(block, at, extent);
                holdsSomething = true;
                w += extent;
                break;
            }
            case NV_SEGMENT_VALID: {
                uint32_t* whole = w + size <= words ? static_cast<uint32_t*>(malloc(size * sizeof(uint32_t))) : nullptr;
                if (whole != nullptr && NVRead(block, at, size, whole)) {
                    bool sound = NVSegmentCheck(whole, size) == 0 && NVLogicalSegmentSize(NVSegmentSizeBytes(whole)) <= size;
                    if (sound) {
                        uint16_t client = NVSegmentClient(whole);
                        uint32_t key = NVSegmentKey(whole);
                        int position = NVFind(client, key, true);
                        if (position < 0) {
                            // A later copy of a pair already found: the first one met stays.
                            NVDeleteFromStore(block, at);
                        } else {
                            NVActive(block, size);
                            NVElement element = {client, key, block, at};
                            NVInsert(element, position);
                        }
                        holdsSomething = true;
                    } else {
                        NVMakeObsolete(block, at);
                    }
                }
                free(whole);
                w += size;
                break;
            }
            default:
                w += size;
                break;
            }
        }
        if (holdsSomething) return true;
        // Nothing but garbage: mark the block for erasure, erase it and start it again empty.
        NVWriteWord(block, 0, NV_BLOCK_MARKED);
        NVWriteWord(block, 0, NV_BLOCK_MARKED_AGAIN);
        NVReset(block);
    } else if (state == NV_BLOCK_MARKED) {
        NVWriteWord(block, 0, NV_BLOCK_MARKED_AGAIN);
        NVReset(block);
    } else if (state != NV_BLOCK_ERASED) {
        NVReset(block);
    }

    // Erased check: every word 0xFFFFFFFF, except that word 1 counts as dirty only when it
    // already holds the block's own number.
    int64_t firstDirty = -1;
    uint32_t* all = static_cast<uint32_t*>(malloc(words * sizeof(uint32_t)));
    if (all != nullptr) {
        if (NVRead(block, 0, words, all)) {
            for (uint32_t i = 0; i < words && firstDirty < 0; ++i) {
                bool dirty = i == 1 ? all[i] == block : all[i] != 0xFFFFFFFFu;
                if (dirty) firstDirty = i;
            }
        } else {
            firstDirty = 0;
        }
        free(all);
    } else {
        for (uint32_t i = 0; i < words && firstDirty < 0; ++i) {
            uint32_t value;
            if (!NVRead(block, i, 1, &value)) {
                firstDirty = i;
            } else if (i == 1 ? value == block : value != 0xFFFFFFFFu) {
                firstDirty = i;
            }
        }
    }
    if (firstDirty >= 0) {
        bool erased = NVIsFlash(block) ? NVReset(block) : NVEraseNonFlash(block, static_cast<uint32_t>(firstDirty) + 1);
        if (!erased) {
            NVWriteWord(block, 0, NV_BLOCK_UNUSABLE);
            return true;
        }
    }
    if (NVWriteWord(block, 0, NV_BLOCK_IN_USE)) {
        NVUseErasedBlock(block);
    } else {
        NVWriteWord(block, 0, NV_BLOCK_UNUSABLE);
    }
    return true;
}

bool NVStartUp() {
    uint16_t blocks = NVNumberOfBlocks();
    bool processed = false;
    for (uint16_t b = 0; b < blocks && blocks != 0xFFFF; ++b) {
        if (NVProcessBlock(b)) processed = true;
    }
    NVSetStarted(processed);
    return processed;
}

// ---- Interface ------------------------------------------------------------------------------

bool NVDS_StartUp() {
    // The lock comes first, so that no reader finds the store started without it.
    if (!s_storeLock.initialise()) return false;
    {
        ZidadMutexLock lock(s_storeLock);
        if (NVHasStarted()) return true;
        if (!NVStartUp()) return false;
    }
    NVRegisterTestToolCommands();
    return true;
}

bool NVDS_ShutDown() {
    if (!lockReady()) return true;
    ZidadMutexLock lock(s_storeLock);
    NVShutDown();
    return true;
}

uint32_t NVDS_NumberOfKeys() {
    if (!lockReady()) return 0;
    ZidadMutexLock lock(s_storeLock);
    return NVHasStarted() ? NVNumberOfKeys() : 0;
}

bool NVDS_KeyExists(uint16_t client, uint32_t key) {
    if (!lockReady()) return false;
    ZidadMutexLock lock(s_storeLock);
    return NVHasStarted() && NVFind(client, key, false) >= 0;
}

bool NVDS_ValueSize(uint16_t client, uint32_t key, uint32_t& size) {
    size = 0;
    if (!lockReady()) return false;
    ZidadMutexLock lock(s_storeLock);
    return NVHasStarted() && valueSizeLocked(client, key, size);
}

bool NVDS_ReadValue(uint16_t client, uint32_t key, uint32_t offset, uint32_t size, void* destination) {
    if (destination == nullptr && size != 0) return false;
    if (!lockReady()) return false;
    ZidadMutexLock lock(s_storeLock);
    if (!NVHasStarted()) return false;
    int position = NVFind(client, key, false);
    if (position < 0) return false;
    if (size == 0) return true;
    const NVElement* element = NVElementArray(position);
    uint32_t length = 0;
    if (!NVGetSizeOfValue(element->block, element->word, length)) return false;
    if (static_cast<uint64_t>(offset) + size > length) return false;
    return NVReadValue(element->block, element->word, offset, size, destination);
}

bool NVDS_WriteValue(uint16_t client, uint32_t key, uint32_t offset, uint32_t size, const void* source) {
    if (source == nullptr && size != 0) return false;
    if (!lockReady()) return false;
    ZidadMutexLock lock(s_storeLock);
    if (!NVHasStarted()) return false;

    uint32_t present = 0;
    bool exists = valueSizeLocked(client, key, present);
    uint64_t end = static_cast<uint64_t>(offset) + size;
    const NVElement* element = exists ? NVElementArray(NVFind(client, key, false)) : nullptr;
    if (exists && source != nullptr && end == present) {
        // Nothing to do when the bytes up to the value's end are already the same.
        void* held = size > 0 ? malloc(size) : nullptr;
        bool same = size == 0 || (held != nullptr && NVReadValue(element->block, element->word, offset, size, held) &&
                                  memcmp(held, source, size) == 0);
        free(held);
        if (same) return true;
    }
    if (end > 0xFFFFFFFFull) return false;

    uint32_t length;
    if (exists) {
        if (offset > present) return false;
        length = end > present ? static_cast<uint32_t>(end) : present;
    } else {
        if (offset != 0) return false;
        length = static_cast<uint32_t>(end);
    }
    if (!exists) return writeNewCopyLocked(client, key, length, source, false);

    uint8_t* value = static_cast<uint8_t*>(malloc(length > 0 ? length : 1));
    if (value == nullptr) return false;
    bool ok = true;
    if ((offset > 0 || end < present) && present > 0)
        ok = NVReadValue(element->block, element->word, 0, present, value);
    if (ok && size > 0) memcpy(value + offset, source, size);
    ok = ok && writeNewCopyLocked(client, key, length, value, true);
    free(value);
    return ok;
}

bool NVDS_WriteCompleteValue(uint16_t client, uint32_t key, uint32_t size, const void* source) {
    if (source == nullptr && size != 0) return false;
    if (!lockReady()) return false;
    ZidadMutexLock lock(s_storeLock);
    if (!NVHasStarted()) return false;
    bool exists = NVFind(client, key, false) >= 0;
    return writeNewCopyLocked(client, key, size, source, exists);
}

bool NVDS_DeleteKey(uint16_t client, uint32_t key) {
    if (!lockReady()) return false;
    ZidadMutexLock lock(s_storeLock);
    if (!NVHasStarted()) return false;
    return deleteKeyLocked(client, key);
}

bool NVDS_DeleteKeys(uint16_t client) {
    if (!lockReady()) return false;
    ZidadMutexLock lock(s_storeLock);
    if (!NVHasStarted()) return false;
    for (int position = static_cast<int>(NVNumberOfKeys()) - 1; position >= 0; --position) {
        const NVElement* element = NVElementArray(position);
        if (element != nullptr && element->client == client) deleteKeyLocked(client, element->key);
    }
    return true;
}

bool NVDS_DeleteAllKeys() {
    if (!lockReady()) return false;
    ZidadMutexLock lock(s_storeLock);
    if (!NVHasStarted()) return false;
    NVShutDown();
    for (int b = static_cast<int>(NVNumberOfBlocks()) - 1; b >= 0; --b) {
        if (!NVReset(static_cast<uint16_t>(b))) trace_output(&s_tracer, 0, 1, 0, trace_string("reset failed\n"));
    }
    NVStartUp();
    return NVHasStarted() && NVNumberOfKeys() == 0;
}

int NVDS_QueryResources(uint32_t flags) {
    if (!lockReady()) return 0;
    ZidadMutexLock lock(s_storeLock);
    if (!NVHasStarted()) return 0;
    uint64_t words = 0;
    for (uint16_t b = 0; b < NVNumberOfBlocks() && NVNumberOfBlocks() != 0xFFFF; ++b) words += NVNumberOfWords(b);
    return words == 0 ? 1 : 4;
}

bool NVDS_Backup() { return NVBackup(); }
bool NVDS_RestoreFromBackup() { return NVRestoreFromBackup(); }
bool NVDS_RevertBackup() { return NVRevertBackup(); }

// ---- Console commands -----------------------------------------------------------------------

void NVDebugMemoryUsage(const char* argument, ArrayOfClientDetails& details) {
    details.clear();
    if (!lockReady()) return;
    uint16_t only = 0;
    bool selectOne = argument != nullptr && argument[0] != 'a' && parseClient(argument, only);
    ZidadMutexLock lock(s_storeLock);
    if (!NVHasStarted()) return;
    for (int position = static_cast<int>(NVNumberOfKeys()) - 1; position >= 0; --position) {
        const NVElement* element = NVElementArray(position);
        if (selectOne && element->client != only) continue;
        uint32_t length = 0;
        if (!NVGetSizeOfValue(element->block, element->word, length)) {
            trace_output(&s_tracer, 0, 1, 0, trace_string("the key is skipped\n"));
            continue;
        }
        ClientDetails* entry = nullptr;
        for (ClientDetails& d : details) {
            if (d.client == element->client) entry = &d;
        }
        if (entry == nullptr) {
            ClientDetails fresh = {element->client, 0, 0, 0};
            details.push_back(fresh);
            entry = &details.back();
        }
        entry->keys += 1;
        entry->storageBytes += NVLogicalSegmentSize(length) * 4u;
        entry->valueBytes += length;
    }
}

void NVDebugDelete(const char* argument) {
    if (argument == nullptr || !lockReady()) return;
    {
        ZidadMutexLock lock(s_storeLock);
        if (!NVHasStarted()) return;
    }
    if (argument[0] == 'a') {
        NVDS_DeleteAllKeys();
        return;
    }
    uint16_t client = 0;
    if (parseClient(argument, client)) NVDS_DeleteKeys(client);
}
