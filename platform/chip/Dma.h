// Dma: the chip's memory-to-memory DMA engine. A transfer runs a buffer through the key slot of
// the memory engine it is given (encrypting a recording on its way to disk, decrypting it on its
// way back). Records and playbacks that are handed the engine and a key slot call it; one engine
// serves them all.
#ifndef PLATFORM_CHIP_DMA_H
#define PLATFORM_CHIP_DMA_H

#include <atomic>
#include <cstddef>
#include <cstdint>

class KeySlot;

class Dma {
public:
    Dma() : m_transfers(0), m_bytes(0) {}

    // Transforms data in place with the slot (KeySlot::processBuffer); CHIP_ERROR_BAD_ARGUMENT
    // without a slot or for a slot of the transport engine.
    int transfer(KeySlot* slot, uint8_t* data, size_t size);

    uint64_t transfers() const { return m_transfers; }
    uint64_t bytesTransferred() const { return m_bytes; }

private:
    Dma(const Dma&) = delete;
    Dma& operator=(const Dma&) = delete;

    std::atomic<uint64_t> m_transfers;
    std::atomic<uint64_t> m_bytes;
};

#endif
