#include "platform/chip/Dma.h"

#include "platform/chip/ChipResult.h"
#include "platform/chip/KeySlot.h"

int Dma::transfer(KeySlot* slot, uint8_t* data, size_t size) {
    if (slot == nullptr || slot->engine() != KeySlot::ENGINE_MEMORY) return CHIP_ERROR_BAD_ARGUMENT;
    int result = slot->processBuffer(data, size);
    if (result == 0) {
        ++m_transfers;
        m_bytes += size;
    }
    return result;
}
