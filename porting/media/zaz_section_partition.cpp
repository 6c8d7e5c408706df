#include "porting/media/zaz_section_partition.h"

#include "utilities/os/zidad_guard.h"

#include <atomic>
#include <cstring>

namespace {

const uint32_t BLOCK_GUARD = 0xdeaddead;

struct BlockHeader {
    uint32_t roundedSize;
    uint32_t sequence;
    uint32_t byteCount;
    uint32_t byteCountCopy;
};

std::atomic<unsigned> g_bytesInUse(0);
std::atomic<unsigned> g_largestBlock(0);
std::atomic<unsigned> g_blocksInUse(0);

unsigned roundUp4(unsigned n) { return (n + 3u) & ~3u; }

}  // namespace

bool SectionPartition::create(unsigned size) {
    unsigned params[1] = {size};
    m_pool = Pool_Create(POOL_KIND_VARIABLE, params);
    m_mutex = ZIDAD_MutexCreate();
    return m_pool != nullptr && m_mutex != nullptr;
}

void SectionPartition::destroy() {
    Pool_Destroy(m_pool);
    m_pool = nullptr;
    ZIDAD_MutexDestroy(m_mutex);
    m_mutex = nullptr;
}

void* SectionPartition::store(uint32_t sequence, const void* bytes, unsigned count) {
    unsigned blockSize = roundUp4(count + 12) + 16;
    unsigned largest = g_largestBlock.load();
    while (blockSize > largest && !g_largestBlock.compare_exchange_weak(largest, blockSize)) {
    }
    void* block;
    {
        ZidadMutexGuard hold(m_mutex);
        block = Pool_Alloc(m_pool, static_cast<int>(blockSize));
    }
    if (block == nullptr) return nullptr;
    g_bytesInUse += blockSize;
    ++g_blocksInUse;
    BlockHeader* header = static_cast<BlockHeader*>(block);
    header->roundedSize = blockSize;
    header->sequence = sequence;
    header->byteCount = count;
    header->byteCountCopy = count;
    std::memcpy(header + 1, bytes, count);
    reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(block) + blockSize)[-1] = BLOCK_GUARD;
    return block;
}

void SectionPartition::release(void* block) {
    if (block == nullptr) return;
    unsigned size = static_cast<BlockHeader*>(block)->roundedSize;
    std::memset(block, 0, size);
    {
        ZidadMutexGuard hold(m_mutex);
        Pool_Free(m_pool, block);
    }
    g_bytesInUse -= size;
    --g_blocksInUse;
}

const unsigned char* SectionPartition::bytesOf(const void* block) {
    return reinterpret_cast<const unsigned char*>(static_cast<const BlockHeader*>(block) + 1);
}

unsigned SectionPartition::countOf(const void* block) { return static_cast<const BlockHeader*>(block)->byteCount; }

uint32_t SectionPartition::sequenceOf(const void* block) { return static_cast<const BlockHeader*>(block)->sequence; }

unsigned SectionPartition::blocksInUse() { return g_blocksInUse.load(); }
unsigned SectionPartition::bytesInUse() { return g_bytesInUse.load(); }
unsigned SectionPartition::largestBlock() { return g_largestBlock.load(); }
