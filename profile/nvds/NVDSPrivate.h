// The in-memory state of the non-volatile data store: the key index from (client, key) to
// segment, the word counts of every block, the free extents new segments are cut from, the
// choice of block for a new segment and the reclaiming of space. Nothing here is stored; start-up
// recovery rebuilds it all from the blocks. None of these functions locks: the interface calls
// them under its store lock.
#ifndef PROFILE_NVDSPRIVATE_H
#define PROFILE_NVDSPRIVATE_H

#include <cstdint>

// One entry of the key index.
struct NVElement {
    uint16_t client;
    uint32_t key;
    uint16_t block;
    uint32_t word;  // the segment's first word in its block
};

// A run of erased words of one block; the extents of a block form a circular list.
struct NVFreeExtent {
    uint32_t size;
    uint16_t block;
    uint32_t word;
    NVFreeExtent* next;
    NVFreeExtent* previous;
};

// Which count getBlockStatistic returns.
enum BlockStatistic { NV_STATISTIC_USED = 0, NV_STATISTIC_OBSOLETE = 1, NV_STATISTIC_FREE = 2, NV_STATISTIC_BLOCK = 3 };

// The word counts of one block. Every word is counted once: free words lie in free extents, used
// words in allocated and valid segments, obsolete words are all the others. A count move larger
// than its source count is ignored.
class NVBlockStatistics {
public:
    enum { STATE_FREE = 1, STATE_OBSOLETE = 2, STATE_USED = 4 };

    // Forgets the extents and counts every word of the block obsolete.
    void reset(uint16_t block, uint32_t words);
    // Obsolete to free.
    void addFree(uint32_t words);
    // Free to used.
    void allocate(uint32_t words);
    // Used to obsolete.
    void used(uint32_t words);
    // 1 with free words, plus 2 with more than 2 obsolete words, plus 4 with used words.
    int getState() const;
    uint32_t getBlockStatistic(int which) const;

    uint32_t freeWords() const { return m_free; }
    uint32_t usedWords() const { return m_used; }
    uint32_t obsoleteWords() const { return m_obsolete; }
    uint16_t block() const { return m_block; }

    NVFreeExtent* m_freeList;
    uint32_t m_free;
    uint32_t m_used;
    uint32_t m_obsolete;
    uint16_t m_block;
};

// Mode of NVReleaseFreeList.
enum NVReleaseMode { NV_RELEASE_WRITE_FILLERS = 0, NV_RELEASE_FORGET = 1 };

// ---- Key index --------------------------------------------------------------------------------

// The index element at the position; null outside the index.
NVElement* NVElementArray(int position);
uint32_t NVNumberOfKeys();
// The room of the index array (0 before the first insertion).
uint32_t NVIndexRoom();
// 0 when the pair sorts before the element at the position, 1 after it, 2 equal; 3 for the
// position -1 or a position at or beyond the element count.
int NVOrder(uint16_t client, uint32_t key, int position);
// Binary search. Found: its position, or -1 in insert mode. Not found: -1, or in insert mode
// the position where the pair belongs.
int NVFind(uint16_t client, uint32_t key, bool insertMode);
// Inserts at the position; false beyond the end, for the same pair at the position, or when the
// array cannot grow.
bool NVInsert(const NVElement& element, int position);
// Removes the element; false for a position out of range.
bool NVDelete(int position);

// ---- Blocks and space -------------------------------------------------------------------------

// Creates the statistics of all blocks unless they exist; false when there is no memory.
bool NVInitialiseStatistics();
// The statistics of a block; null before they exist or for a block out of range.
NVBlockStatistics* NVStatistics(uint16_t block);
// Registers a free extent and counts its words free.
void NVAddToFreeList(uint16_t block, uint32_t word, uint32_t size);
// Counts a valid segment found at start-up used.
void NVActive(uint16_t block, uint32_t size);
// Counts the segment's words obsolete (its size word tells how many).
void NVObsolete(uint16_t block, uint32_t word);
// Takes room for a segment of size words from a block; the words granted (up to 7 more than
// asked when the rest of the extent would be too small to use), 0 when none.
uint32_t NVTakeFromFreeList(uint16_t block, uint16_t& outBlock, uint32_t& outWord, uint32_t size);
// Empties the block's extent list, writing each extent as a deleted filler segment unless the
// mode only forgets them.
void NVReleaseFreeList(uint16_t block, NVReleaseMode mode);
// Chooses a block for a value of length bytes under the element's client and key and takes the
// space; fills the element's block and word. The words granted, 0 when there is no space.
uint32_t NVFindFree(NVElement& element, uint32_t length);
// Moves the block's valid segments to another block; true when no used word is left in it.
bool NVEvacuateBlock(uint16_t block);
// Rewrites the block in place; only when the porting layer permits unsafe operations.
bool NVCompactBlock(uint16_t block);
// Reclaims space for a segment of words words and names the block to allocate from.
uint16_t NVReclaim(uint32_t words);

// ---- Life cycle -------------------------------------------------------------------------------

// True once start-up recovery processed at least one block.
bool NVHasStarted();
void NVSetStarted(bool started);
// Forgets every free extent, the statistics and the index; the store is no longer started.
void NVShutDown();

#endif
