#include "profile/nvds/NVDSPrivate.h"

#include "profile/nvds/NVDSDevice.h"
#include "profile/nvds/NVDSStore.h"
#include "utilities/QuoltTracer.h"

#include <cstdlib>
#include <cstring>
#include <new>

static QuoltTracer s_tracer("nvds_private", false);

namespace {

// The key index: sorted by client, then key.
NVElement* s_index = nullptr;
uint32_t s_count = 0;
uint32_t s_room = 0;

// One entry per block, created at the first need.
NVBlockStatistics* s_statistics = nullptr;
uint16_t s_statisticsCount = 0;

bool s_started = false;

const uint16_t kFillerClient = 0xFFFF;
const uint32_t kFillerKey = 0xFFFFFFFFu;
// A remainder of this many words or fewer is given away with the grant: the logical size of a
// segment holding a 1-byte value.
const uint32_t kSmallestUsefulSegment = 7;

void dropExtents(NVBlockStatistics& statistics) {
    NVFreeExtent* head = statistics.m_freeList;
    if (head == nullptr) return;
    NVFreeExtent* extent = head->next;
    while (extent != head) {
        NVFreeExtent* next = extent->next;
        delete extent;
        extent = next;
    }
    delete head;
    statistics.m_freeList = nullptr;
}

// Takes an extent out of its block's circular list.
void unlinkExtent(NVBlockStatistics& statistics, NVFreeExtent* extent) {
    if (extent->next == extent) {
        statistics.m_freeList = nullptr;
    } else {
        extent->previous->next = extent->next;
        extent->next->previous = extent->previous;
        if (statistics.m_freeList == extent) statistics.m_freeList = extent->next;
    }
    delete extent;
}

unsigned extentCount(const NVBlockStatistics& statistics) {
    const NVFreeExtent* head = statistics.m_freeList;
    if (head == nullptr) return 0;
    unsigned count = 1;
    for (const NVFreeExtent* e = head->next; e != head; e = e->next) ++count;
    return count;
}

// Erases a block, starts its counts again and puts it in use empty.
bool eraseAndUse(uint16_t block) {
    if (!NVReset(block)) return false;
    NVBlockStatistics& statistics = s_statistics[block];
    statistics.reset(block, NVNumberOfWords(block));
    return NVUseErasedBlock(block);
}

// The rule that keeps every block movable: a block qualifies for a new segment of n words when
// it has the room and, afterwards, its own used words still fit into the most free other block,
// and the block with the most used words still fits into some block. Returns the highest
// qualifying block, -1 when none does, -2 when no block has any free word.
int chooseQualifyingBlock(uint32_t n) {
    uint16_t blocks = s_statisticsCount;
    uint64_t F = 0, F2 = 0, U = 0;
    uint16_t Bf = 0, B2 = 0, Bu = 0;
    for (uint16_t b = 0; b < blocks; ++b) {
        if (s_statistics[b].m_free > F) {
            F = s_statistics[b].m_free;
            Bf = b;
        }
    }
    bool haveSecond = false;
    for (uint16_t b = 0; b < blocks; ++b) {
        if (b == Bf) continue;
        if (!haveSecond || s_statistics[b].m_free >= F2) {
            F2 = s_statistics[b].m_free;
            B2 = b;
            haveSecond = true;
        }
    }
    for (uint16_t b = 0; b < blocks; ++b) {
        if (s_statistics[b].m_used >= U) {
            U = s_statistics[b].m_used;
            Bu = b;
        }
    }
    if (F == 0) return -2;
    for (int b = blocks - 1; b >= 0; --b) {
        uint64_t Fo = b == Bf ? F2 : F;
        uint16_t Bo = b == Bf ? B2 : Bf;
        uint64_t free = s_statistics[b].m_free;
        uint64_t used = s_statistics[b].m_used;
        if (free < n) continue;
        bool qualifies;
        if (b == Bu) {
            qualifies = used + n <= Fo;
        } else {
            qualifies = used + n <= Fo && (!(Fo < U || Bo == Bu) || U <= free - n);
        }
        if (qualifies) return b;
    }
    return -1;
}

// Whether the segment of n words replaces the only used segment of its block: the old block
// then holds nothing but obsolete words and can be erased whole.
bool replacesWholeBlock(const NVElement& element) {
    int position = NVFind(element.client, element.key, false);
    if (position < 0) return false;
    const NVElement& old = s_index[position];
    uint32_t size = 0;
    if (old.block >= s_statisticsCount || !NVGetSizeInWords(old.block, old.word, size)) return false;
    return s_statistics[old.block].m_used == size;
}

}  // namespace

// ---- NVBlockStatistics ----------------------------------------------------------------------

void NVBlockStatistics::reset(uint16_t block, uint32_t words) {
    dropExtents(*this);
    m_free = 0;
    m_used = 0;
    m_obsolete = words;
    m_block = block;
}

void NVBlockStatistics::addFree(uint32_t words) {
    if (m_obsolete < words) return;
    m_obsolete -= words;
    m_free += words;
}

void NVBlockStatistics::allocate(uint32_t words) {
    if (m_free < words) return;
    m_free -= words;
    m_used += words;
}

void NVBlockStatistics::used(uint32_t words) {
    if (m_used < words) return;
    m_used -= words;
    m_obsolete += words;
}

int NVBlockStatistics::getState() const {
    int state = 0;
    if (m_free > 0) state |= STATE_FREE;
    if (m_obsolete > 2) state |= STATE_OBSOLETE;
    if (m_used > 0) state |= STATE_USED;
    return state;
}

uint32_t NVBlockStatistics::getBlockStatistic(int which) const {
    switch (which) {
    case NV_STATISTIC_USED:
        return m_used;
    case NV_STATISTIC_OBSOLETE:
        return m_obsolete;
    case NV_STATISTIC_FREE:
        return m_free;
    case NV_STATISTIC_BLOCK:
        return m_block;
    default:
        return 0;
    }
}

// ---- Key index ------------------------------------------------------------------------------

NVElement* NVElementArray(int position) {
    if (position < 0 || static_cast<uint32_t>(position) >= s_count) return nullptr;
    return &s_index[position];
}

uint32_t NVNumberOfKeys() { return s_count; }

uint32_t NVIndexRoom() { return s_room; }

int NVOrder(uint16_t client, uint32_t key, int position) {
    if (position < 0 || static_cast<uint32_t>(position) >= s_count) {
        if (position < -1 || static_cast<int64_t>(position) > static_cast<int64_t>(s_count) + 1)
            trace_output(&s_tracer, 0, 1, 0, trace_string("parameter fail\n"));
        return 3;
    }
    const NVElement& e = s_index[position];
    if (client != e.client) return client < e.client ? 0 : 1;
    if (key != e.key) return key < e.key ? 0 : 1;
    return 2;
}

int NVFind(uint16_t client, uint32_t key, bool insertMode) {
    int low = 0;
    int high = static_cast<int>(s_count) - 1;
    while (low <= high) {
        int middle = low + (high - low) / 2;
        int order = NVOrder(client, key, middle);
        if (order == 2) return insertMode ? -1 : middle;
        if (order == 0) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return insertMode ? low : -1;
}

bool NVInsert(const NVElement& element, int position) {
    if (position < 0 || static_cast<uint32_t>(position) > s_count) return false;
    if (static_cast<uint32_t>(position) < s_count && s_index[position].client == element.client &&
        s_index[position].key == element.key)
        return false;
    if (s_count == s_room) {
        uint64_t room = s_room == 0 ? 20 : 21ull * s_count - 2;
        NVElement* grown = nullptr;
        while (room > s_room) {
            grown = static_cast<NVElement*>(realloc(s_index, room * sizeof(NVElement)));
            if (grown != nullptr) break;
            room = room > 2 ? room - 2 : 0;
        }
        if (grown == nullptr) return false;
        s_index = grown;
        s_room = static_cast<uint32_t>(room);
    }
    memmove(&s_index[position + 1], &s_index[position], (s_count - position) * sizeof(NVElement));
    s_index[position] = element;
    ++s_count;
    return true;
}

bool NVDelete(int position) {
    if (position < 0 || static_cast<uint32_t>(position) >= s_count) return false;
    memmove(&s_index[position], &s_index[position + 1], (s_count - position - 1) * sizeof(NVElement));
    --s_count;
    return true;
}

// ---- Blocks and space -----------------------------------------------------------------------

bool NVInitialiseStatistics() {
    if (s_statistics != nullptr) return true;
    uint16_t blocks = NVNumberOfBlocks();
    if (blocks == 0 || blocks == 0xFFFF) return false;
    s_statistics = new (std::nothrow) NVBlockStatistics[blocks];
    if (s_statistics == nullptr) return false;
    s_statisticsCount = blocks;
    for (uint16_t b = 0; b < blocks; ++b) {
        s_statistics[b].m_freeList = nullptr;
        s_statistics[b].reset(b, NVNumberOfWords(b));
    }
    return true;
}

NVBlockStatistics* NVStatistics(uint16_t block) {
    if (s_statistics == nullptr || block >= s_statisticsCount) return nullptr;
    return &s_statistics[block];
}

void NVAddToFreeList(uint16_t block, uint32_t word, uint32_t size) {
    if (!NVInitialiseStatistics() || block >= s_statisticsCount) return;
    NVBlockStatistics& statistics = s_statistics[block];
    NVFreeExtent* extent = new (std::nothrow) NVFreeExtent;
    if (extent == nullptr) return;
    extent->size = size;
    extent->block = block;
    extent->word = word;
    NVFreeExtent* head = statistics.m_freeList;
    if (head == nullptr) {
        extent->next = extent;
        extent->previous = extent;
        statistics.m_freeList = extent;
    } else {
        extent->previous = head;
        extent->next = head->next;
        head->next->previous = extent;
        head->next = extent;
    }
    statistics.addFree(size);
}

void NVActive(uint16_t block, uint32_t size) {
    if (!NVInitialiseStatistics() || block >= s_statisticsCount) return;
    s_statistics[block].addFree(size);
    s_statistics[block].allocate(size);
}

void NVObsolete(uint16_t block, uint32_t word) {
    if (s_statistics == nullptr || block >= s_statisticsCount) return;
    uint32_t size = 0;
    if (!NVGetSizeInWords(block, word, size)) return;
    s_statistics[block].used(size);
}

uint32_t NVTakeFromFreeList(uint16_t block, uint16_t& outBlock, uint32_t& outWord, uint32_t size) {
    if (s_statistics == nullptr || block >= s_statisticsCount || size == 0) return 0;
    NVBlockStatistics& statistics = s_statistics[block];
    NVFreeExtent* head = statistics.m_freeList;
    if (head == nullptr) return 0;
    NVFreeExtent* extent = head;
    while (extent->size < size) {
        extent = extent->next;
        if (extent == head) return 0;
    }
    uint32_t granted;
    outBlock = extent->block;
    outWord = extent->word;
    if (extent->size > size + kSmallestUsefulSegment) {
        granted = size;
        extent->word += size;
        extent->size -= size;
    } else {
        granted = extent->size;
        unlinkExtent(statistics, extent);
    }
    statistics.allocate(granted);
    return granted;
}

void NVReleaseFreeList(uint16_t block, NVReleaseMode mode) {
    if (s_statistics == nullptr || block >= s_statisticsCount) return;
    NVBlockStatistics& statistics = s_statistics[block];
    while (statistics.m_freeList != nullptr) {
        NVFreeExtent* extent = statistics.m_freeList;
        if (mode == NV_RELEASE_WRITE_FILLERS) {
            statistics.allocate(extent->size);
            if (extent->size >= NV_SEGMENT_HEADER_WORDS)
                NVAllocateSegment(extent->block, extent->word, kFillerClient, kFillerKey, extent->size);
            statistics.used(extent->size);
            if (extent->size >= NV_SEGMENT_HEADER_WORDS) NVDeleteFromStore(extent->block, extent->word);
        }
        unlinkExtent(statistics, extent);
    }
}

uint32_t NVFindFree(NVElement& element, uint32_t length) {
    uint32_t n = NVLogicalSegmentSize(length);
    if (s_statistics == nullptr) return 0;
    uint16_t chosen;
    if (s_statisticsCount == 1) {
        chosen = s_statistics[0].m_free < n ? NVReclaim(n) : 0;
    } else {
        int qualifying = chooseQualifyingBlock(n);
        if (qualifying >= 0) {
            chosen = static_cast<uint16_t>(qualifying);
        } else {
            uint16_t named = NVReclaim(n);
            // Reclaiming changed the counts: the block must still keep every block movable, or
            // the store could fill up with scattered deleted values that no evacuation can ever
            // reach. Only a value that empties its old block may take the last room.
            qualifying = chooseQualifyingBlock(n);
            if (qualifying >= 0) {
                chosen = static_cast<uint16_t>(qualifying);
            } else if (replacesWholeBlock(element)) {
                chosen = named;
            } else {
                return 0;
            }
        }
    }
    uint16_t block = 0;
    uint32_t word = 0;
    uint32_t granted = NVTakeFromFreeList(chosen, block, word, n);
    if (granted == 0) return 0;
    element.block = block;
    element.word = word;
    return granted;
}

bool NVEvacuateBlock(uint16_t block) {
    if (s_statistics == nullptr || block >= s_statisticsCount) return false;
    NVBlockStatistics& victim = s_statistics[block];
    int target = -1;
    for (uint16_t b = 0; b < s_statisticsCount; ++b) {
        if (b == block) continue;
        if (s_statistics[b].m_free > victim.m_used && extentCount(s_statistics[b]) == 1) {
            target = b;
            break;
        }
    }
    if (target < 0) return false;

    uint32_t words = NVNumberOfWords(block);
    uint32_t* copy = static_cast<uint32_t*>(malloc(words * sizeof(uint32_t)));
    if (copy == nullptr || !NVRead(block, 0, words, copy)) {
        free(copy);
        return victim.m_used == 0;
    }
    uint32_t w = NV_BLOCK_HEADER_WORDS;
    while (static_cast<uint64_t>(w) + NV_SEGMENT_HEADER_WORDS <= words) {
        uint32_t* segment = copy + w;
        uint32_t state = NVSegmentState(segment);
        uint32_t size = NVSegmentSizeWords(segment);
        if (size < 5) break;
        bool inside = static_cast<uint64_t>(w) + size <= words;
        if (state == NV_SEGMENT_VALID) {
            if (!inside) break;
            uint16_t client = NVSegmentClient(segment);
            uint32_t key = NVSegmentKey(segment);
            int position = NVFind(client, key, false);
            if (position < 0 || s_index[position].block != block || s_index[position].word != w) {
                // A copy the index does not know (left by a write that reported failure): it must
                // not come back at the next start-up.
                if (NVDeleteFromStore(block, w)) victim.used(size);
            } else {
                uint16_t newBlock = 0;
                uint32_t newWord = 0;
                uint32_t granted = NVTakeFromFreeList(static_cast<uint16_t>(target), newBlock, newWord, size);
                if (granted != 0 && NVAllocateSegment(newBlock, newWord, client, key, granted)) {
                    if (NVWriteSegment(newBlock, newWord, client, key, NVSegmentSizeBytes(segment),
                                       NVSegmentValue(segment))) {
                        NVObsolete(block, w);
                        s_index[position].block = newBlock;
                        s_index[position].word = newWord;
                        NVDeleteFromStore(block, w);
                    } else {
                        NVMakeObsolete(newBlock, newWord);
                    }
                }
            }
            w += size;
        } else if (state == NV_SEGMENT_DELETED || state == NV_SEGMENT_OBSOLETE || state == NV_SEGMENT_ALLOCATED) {
            if (!inside) break;
            w += size;
        } else {
            if (!inside) break;
            w += size;
        }
    }
    free(copy);
    return victim.m_used == 0;
}

bool NVCompactBlock(uint16_t block) {
    if (!NVUnsafePermitted() || s_statistics == nullptr || block >= s_statisticsCount) return false;
    NVBlockStatistics& statistics = s_statistics[block];
    if (statistics.m_obsolete == 0 || statistics.m_used == 0) return false;
    uint32_t words = NVNumberOfWords(block);
    uint32_t* copy = static_cast<uint32_t*>(malloc(words * sizeof(uint32_t)));
    if (copy == nullptr) return false;
    if (!NVRead(block, 0, words, copy)) {
        free(copy);
        return false;
    }
    NVReleaseFreeList(block, NV_RELEASE_WRITE_FILLERS);
    bool result = NVReset(block);
    statistics.reset(block, words);
    NVUseErasedBlock(block);
    uint32_t w = NV_BLOCK_HEADER_WORDS;
    while (static_cast<uint64_t>(w) + NV_SEGMENT_HEADER_WORDS <= words) {
        uint32_t* segment = copy + w;
        uint32_t size = NVSegmentSizeWords(segment);
        if (size < NV_SEGMENT_HEADER_WORDS || static_cast<uint64_t>(w) + size > words) break;
        if (NVSegmentState(segment) == NV_SEGMENT_VALID) {
            uint16_t client = NVSegmentClient(segment);
            uint32_t key = NVSegmentKey(segment);
            int position = NVFind(client, key, false);
            uint16_t newBlock = 0;
            uint32_t newWord = 0;
            uint32_t granted = NVTakeFromFreeList(block, newBlock, newWord, size);
            result = granted != 0 && NVAllocateSegment(newBlock, newWord, client, key, granted) &&
                     NVWriteSegment(newBlock, newWord, client, key, NVSegmentSizeBytes(segment), NVSegmentValue(segment));
            if (position >= 0) {
                if (result) {
                    s_index[position].block = newBlock;
                    s_index[position].word = newWord;
                } else {
                    NVDelete(position);
                }
            }
        }
        w += size;
    }
    free(copy);
    return result;
}

uint16_t NVReclaim(uint32_t words) {
    if (s_statisticsCount == 1) NVCompactBlock(0);
    if (s_statistics == nullptr || s_statisticsCount < 2 || words == 0) return 0;
    int firstUsable = -1;
    int candidate = -1;
    for (uint16_t b = 0; b < s_statisticsCount; ++b) {
        NVBlockStatistics& statistics = s_statistics[b];
        bool usable = false;
        uint32_t reclaimed = 0;
        switch (statistics.getState()) {
        case NVBlockStatistics::STATE_FREE:
            usable = true;
            break;
        case NVBlockStatistics::STATE_OBSOLETE:
            usable = eraseAndUse(b);
            break;
        case NVBlockStatistics::STATE_FREE | NVBlockStatistics::STATE_OBSOLETE: {
            uint32_t obsolete = statistics.m_obsolete;
            NVReleaseFreeList(b, NV_RELEASE_WRITE_FILLERS);
            if (eraseAndUse(b)) {
                usable = true;
                reclaimed = obsolete;
            }
            break;
        }
        case NVBlockStatistics::STATE_FREE | NVBlockStatistics::STATE_USED:
            if (statistics.m_free >= words) candidate = b;
            break;
        case NVBlockStatistics::STATE_FREE | NVBlockStatistics::STATE_OBSOLETE | NVBlockStatistics::STATE_USED:
            if (statistics.m_free >= words) {
                candidate = b;
            } else if (static_cast<uint64_t>(statistics.m_free) + statistics.m_obsolete >= words) {
                // Erasing the block after its evacuation gains only the words that were obsolete
                // before it: the moved ones are as used as ever in their new block. Counting them
                // would end the visit before a block of nothing but deleted values is erased.
                uint32_t obsolete = statistics.m_obsolete;
                if (NVEvacuateBlock(b)) {
                    NVReleaseFreeList(b, NV_RELEASE_WRITE_FILLERS);
                    if (eraseAndUse(b)) {
                        usable = true;
                        reclaimed = obsolete;
                    }
                } else if (NVCompactBlock(b) && statistics.m_free >= words) {
                    candidate = b;
                }
            }
            break;
        case NVBlockStatistics::STATE_OBSOLETE | NVBlockStatistics::STATE_USED: {
            uint32_t obsolete = statistics.m_obsolete;
            if (NVEvacuateBlock(b)) {
                if (eraseAndUse(b)) {
                    usable = true;
                    reclaimed = obsolete;
                }
            } else if (NVCompactBlock(b) && statistics.m_free >= words) {
                candidate = b;
            }
            break;
        }
        default:
            break;
        }
        if (usable && firstUsable < 0) firstUsable = b;
        if (reclaimed > 0 && reclaimed >= words) break;
    }
    if (firstUsable < 0) return candidate >= 0 ? static_cast<uint16_t>(candidate) : 0;
    if (candidate > 0 && s_statistics[candidate].m_free >= words) return static_cast<uint16_t>(candidate);
    return static_cast<uint16_t>(firstUsable);
}

// ---- Life cycle -----------------------------------------------------------------------------

bool NVHasStarted() { return s_started; }

void NVSetStarted(bool started) { s_started = started; }

void NVShutDown() {
    if (s_statistics != nullptr) {
        for (uint16_t b = 0; b < s_statisticsCount; ++b) NVReleaseFreeList(b, NV_RELEASE_FORGET);
        delete[] s_statistics;
        s_statistics = nullptr;
        s_statisticsCount = 0;
    }
    free(s_index);
    s_index = nullptr;
    s_count = 0;
    s_room = 0;
    s_started = false;
}
